/*
 * Checks the record that describes a file panel before it is shown: its owner, flags and codes,
 * its optional texts, its list of file types and its default directory. An optional part that is
 * not set is reported as a null pointer, and a text that translates to nothing counts as not set.
 * The last tests turn to state of the whole process: the flag that a panel is open, and the probes
 * that depend on the system version, which keep their first answer and therefore run in child
 * processes.
 */
#include "core/CNavigator.h"

#include <cstdlib>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "core/CDirectory.h"
#include "core/CException.h"
#include "core/CProcess.h"
#include "plat/testing/SystemVersion.h"
#include "support/Text.h"

namespace Dravon {
namespace {

using test::Text;

// Keeps a null pointer apart from an empty text: null becomes nullopt, while an empty string would
// compare as "".
std::optional<std::string> TextOf(CString const* kept)
{
    return kept ? std::optional<std::string>(Text(*kept)) : std::nullopt;
}

// Stands in as the running process and supplies the name that a navigator takes as its client
// name.
class NamedProcess : public CProcess {
public:
    explicit NamedProcess(char const* name) : CProcess(false), mName(name) {}
    void GetProcessName(CString& name) const override { name = mName; }

private:
    CString mName;
};

TEST(CNavigator, KeepsWhatItWasMadeWith)
{
    CNavigator const navigator(nullptr, CFlags<unsigned int>(0x12), 'GetF');
    EXPECT_EQ(navigator.GetOwner(), nullptr);
    EXPECT_EQ(navigator.GetFlags().Get(), 0x12u);
    EXPECT_EQ(navigator.GetKindCode(), unsigned('GetF'));
    EXPECT_EQ(navigator.GetSignature(), unsigned('****'));
    EXPECT_EQ(navigator.CountTypes(), 0u);
    EXPECT_EQ(navigator.GetTitle(), nullptr);
    EXPECT_EQ(navigator.GetDefaultDirectory(), nullptr);
}

TEST(CNavigator, TheProcessNameIsTheClientName)
{
    struct Case {
        char const* name;
        char const* processName; // null: no process
        std::optional<std::string> clientName;
    };
    Case const cases[] = {
        { "no process", nullptr, std::nullopt },
        { "a process without a name", "", std::nullopt },
        { "a plain name", "Viewer", "Viewer" },
        { "a key is translated", "$$$/Test/Navigator/Client=Image Viewer", "Image Viewer" },
        { "a key that translates to nothing", "$$$/Test/Navigator/Nobody=", std::nullopt },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Lives for one pass of the loop, so each case starts without the process of the case
        // before. A null name makes no process at all.
        std::optional<NamedProcess> process;
        if (c.processName)
            process.emplace(c.processName);
        CNavigator const navigator(nullptr, CFlags<unsigned int>(), 0);
        // A key such as "$$$/Test/Navigator/Client=Image Viewer" yields the part after the equals
        // sign, and nothing after it means no client name.
        EXPECT_EQ(TextOf(navigator.GetClientName()), c.clientName);
    }
}

TEST(CNavigator, TextsAreTranslatedAndAnEmptyOneIsNone)
{
    // One navigator serves all rows; each row ends by clearing its text.
    CNavigator navigator(nullptr, CFlags<unsigned int>(), 0);
    using Setter = void (CNavigator::*)(CString const&);
    using Clearer = void (CNavigator::*)();
    using Getter = CString const* (CNavigator::*)() const;
    // Inside this test the name hides the helper test::Text, so the texts are read through TextOf.
    struct Text {
        char const* name;
        Setter set;
        Clearer clear;
        Getter get;
    };
    Text const texts[] = {
        { "title", &CNavigator::SetTitle, &CNavigator::ClearTitle, &CNavigator::GetTitle },
        { "action", &CNavigator::SetActionLabel, &CNavigator::ClearActionLabel, &CNavigator::GetActionLabel },
        { "cancel", &CNavigator::SetCancelLabel, &CNavigator::ClearCancelLabel, &CNavigator::GetCancelLabel },
        { "message", &CNavigator::SetMessageString, &CNavigator::ClearMessageString,
          &CNavigator::GetMessageString },
        { "client", &CNavigator::SetClientName, &CNavigator::ClearClientName, &CNavigator::GetClientName },
    };
    for (Text const& t : texts) {
        SCOPED_TRACE(t.name);
        (navigator.*t.set)(CString("$$$/Test/Navigator/Open=Open Image"));
        EXPECT_EQ(TextOf((navigator.*t.get)()), "Open Image");
        (navigator.*t.set)(CString("Replaced"));
        EXPECT_EQ(TextOf((navigator.*t.get)()), "Replaced");
        (navigator.*t.set)(CString("$$$/Test/Navigator/Empty="));
        // Setting an empty translation has to remove the text that was there, "Replaced", and not
        // leave it standing.
        EXPECT_EQ(TextOf((navigator.*t.get)()), std::nullopt);
        (navigator.*t.set)(CString("Again"));
        (navigator.*t.set)(CString());
        // A text was set just before, so a null result shows that the empty string removed it.
        EXPECT_EQ(TextOf((navigator.*t.get)()), std::nullopt);
        (navigator.*t.set)(CString("Again"));
        (navigator.*t.clear)();
        EXPECT_EQ(TextOf((navigator.*t.get)()), std::nullopt);
    }
}

TEST(CNavigator, TypesInTheOrderAddedAndNoIndexPastThem)
{
    CNavigator navigator(nullptr, CFlags<unsigned int>(), 0);
    CFileType const images(CString("Images"), 0, 0, 'ei  ');
    navigator.AddType(images);
    navigator.AddType(CFileType(CString("Any"), '****', 0, 0));
    ASSERT_EQ(navigator.CountTypes(), 2u);
    EXPECT_EQ(Text(navigator.GetTypeAtIndex(0).Description()), "Images");
    EXPECT_EQ(Text(navigator.GetTypeAtIndex(1).Description()), "Any");
    // The navigator shares the type's record.
    EXPECT_EQ(navigator.GetTypeAtIndex(0).Data(), images.Data());
    try {
        navigator.GetTypeAtIndex(2);
        // Reached only if the call returns. The try block is needed because EXPECT_THROW would
        // check the type of the exception but not its code.
        ADD_FAILURE() << "an index past the types was taken";
    } catch (CSystemError const& error) {
        EXPECT_EQ(error.GetCode(), -50);
    }
    navigator.ClearTypes();
    EXPECT_EQ(navigator.CountTypes(), 0u);
    // After clearing, even index 0 lies past the end.
    EXPECT_THROW(navigator.GetTypeAtIndex(0), CSystemError);
}

TEST(CNavigator, TheDefaultDirectoryIsACopy)
{
    CNavigator navigator(nullptr, CFlags<unsigned int>(), 0);
    {
        CDirectory const root(CString("/"));
        navigator.SetDefaultDirectory(root);
    }
    ASSERT_NE(navigator.GetDefaultDirectory(), nullptr);
    // The directory passed in was destroyed at the end of the block above, so the navigator must
    // hold one of its own.
    EXPECT_EQ(Text(navigator.GetDefaultDirectory()->Path()), "/");
    navigator.ClearDefaultDirectory();
    EXPECT_EQ(navigator.GetDefaultDirectory(), nullptr);
}

TEST(CExternalNavigator, FlagsThePanelOpenForItsLife)
{
    EXPECT_FALSE(CNavigator::sNavIsOpen);
    {
        CExternalNavigator const navigator;
        EXPECT_TRUE(CNavigator::sNavIsOpen);
        EXPECT_EQ(navigator.GetOwner(), CExecutable::GetRunning());
        EXPECT_EQ(navigator.GetKindCode(), 0u);
    }
    // The flag is static and outlives the navigator, so the destructor has to take it back.
    EXPECT_FALSE(CNavigator::sNavIsOpen);
}

// The probes ask the system once per process and remember the answer, so
// each version is tried in a process of its own.
TEST(CNavigatorDeathTest, ThePanelProbesFollowTheSystemVersion)
{
    struct Case {
        char const* name;
        std::optional<plat::sys::SystemVersion> version;
        bool outOfProcess, bigSurOrLater, catalina;
    };
    // Only 10.14 has the panel inside the process, and the Big Sur answer holds from 11 on. The
    // Catalina answer covers the rest: out of process but not Big Sur, which includes 9.0 and an
    // unknown version.
    Case const cases[] = {
        { "10.14", plat::sys::SystemVersion { 10, 14, 6 }, false, false, false },
        { "10.15", plat::sys::SystemVersion { 10, 15, 0 }, true, false, true },
        { "11.0", plat::sys::SystemVersion { 11, 0, 0 }, true, true, false },
        { "13.2", plat::sys::SystemVersion { 13, 2, 1 }, true, true, false },
        { "9.0", plat::sys::SystemVersion { 9, 0, 0 }, true, false, true },
        { "unknown", std::nullopt, true, false, true },
    };
    // In this style the test program is started afresh for each child, so no answer remembered
    // earlier is carried over.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Expectations that fail in the child would not reach the parent, so the result travels as
        // the exit code: 0 if all three probes agree with the row, otherwise 1.
        EXPECT_EXIT(
            {
                plat::testing::SystemVersionOverride const version(c.version);
                bool const right = CNavigator::IsOutOfProcessNavPanel() == c.outOfProcess
                    && CNavigator::IsBigSurOrLaterNavPanel() == c.bigSurOrLater
                    && CNavigator::IsCatalinaNavPanel() == c.catalina;
                std::exit(right ? 0 : 1);
            },
            testing::ExitedWithCode(0), "");
    }
}

} // namespace
} // namespace Dravon
