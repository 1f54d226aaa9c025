#include <cerrno>
#include <filesystem>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "core/CMemoryContainer.h"
#include "core/CService.h"
#include "core/Framework.h"
#include "host/CImagrixFormat.h"
#include "host/PFormatElectricImage.h"
#include "host/PPreferences.h"
#include "host/ScriptedFormat.h"
#include "host/electric_image/CodecTestSupport.h"
#include "plat/testing/Alert.h"
#include "plat/testing/DescriptorFaults.h"
#include "plat/testing/FileSandbox.h"
#include "plat/testing/Loop.h"
#include "plat/testing/Resources.h"
#include "plat/res/Resources.h"
#include "plat/testing/User.h"
#include "plat/ui/Application.h"
#include "support/ResourceFiles.h"
#include "support/TempDir.h"
#include "support/Text.h"
#include "testhost/FormatHost.h"

namespace Project {
namespace {

using codec_test::ExpectImage;
using codec_test::Inputs;
using codec_test::LoadExpected;
using Dravon::CPointL;
using Dravon::CRectL;
using Dravon::CWindowState;
using Dravon::test::ElectricImageEntry;
using plat::testing::User;
using testhost::FormatHost;

constexpr char kPrefsFolder[] = "home/.config/Veltrano Imagrix 2022 Settings";
constexpr char kPrefsFile[] = "home/.config/Veltrano Imagrix 2022 Settings/Electric Image Format Prefs.qzp";

// Preferences whose window state puts the dialog where the user last left
// it, as the dialog saves it: its defaults, state 1 and its bounds (the
// size its layout gives it, 292 x 114, moved to (60, 80)).
CWindowState UserPlaced()
{
    CWindowState state(Dravon::EMonitor(0), CPointL(0, 0), CPointL(-50, -33));
    state.SetState(Dravon::EWindowState(1), CRectL(60, 80, 352, 194));
    return state;
}

std::string PrefsBytes(CWindowState const& state)
{
    PPreferences prefs;
    prefs.GetWindowState() = state;
    Dravon::CMemoryContainer container(4096);
    prefs.Save(container);
    return std::string(reinterpret_cast<char const*>(container.Block().Data()), container.GetLength());
}

CWindowState WindowStateIn(std::string const& bytes)
{
    Dravon::CMemoryContainer container(4096);
    container.Put(bytes.data(), bytes.size());
    PPreferences prefs;
    prefs.Load(container);
    return prefs.GetWindowState();
}

// The live modifiers become these, as when the user holds them down.
void HoldModifiers(plat::ui::ModifierFlags flags)
{
    plat::ui::Event event;
    event.type = plat::ui::EventType::FlagsChanged;
    event.modifierFlags = flags;
    plat::ui::Application& application = plat::ui::Application::shared();
    application.postEvent(plat::ui::makeEvent(event), false);
    application.nextEvent(plat::ui::kEventMaskAny, 0, "default", true);
}

class PFormatTest : public testing::Test {
protected:
    // The user's preferences directory is there, as on any account; the
    // dialog's layout comes from the bundle's resources.
    void SetUp() override
    {
        std::filesystem::create_directories(mSandbox.path("home/.config"));
        ASSERT_GT(plat::res::OpenResFile(DRAVON_BUNDLE_RESOURCE_FILE), 0);
        Dravon::ClearResourceRefNum();
    }

    // The preferences file of a run before, its folder made if need be.
    void WritePrefs(std::string const& bytes)
    {
        std::filesystem::create_directories(mSandbox.path(kPrefsFolder));
        dravon_test::WriteFile(mSandbox.path(kPrefsFile), bytes);
    }

    void TearDown() override
    {
        Dravon::CService::DisposeAll();
        Dravon::ClearResourceRefNum();
    }

    // Reads the three-frame file through the plug-in object, the dialog
    // answered by the scripted user.
    short ReadThreeFrames(FormatHost& host)
    {
        host.SetTakeFirstFrame(false);
        return host.Read(Inputs("frames3.ei"));
    }

    // The resource files' own sandbox first: the test's is the innermost.
    Dravon::test::ResourceFiles mFiles;
    plat::testing::FileSandbox mSandbox;
    plat::testing::AlertRecorder mAlerts;
};

TEST_F(PFormatTest, TheUserChoosesTheFrame)
{
    FormatHost host(ElectricImageEntry);
    User::typeText("2\n");
    EXPECT_EQ(ReadThreeFrames(host), 0);
    ExpectImage(host.Image(), LoadExpected(Inputs("frames3.f2.expected")));
    EXPECT_EQ(Dravon::CImagrixFormat::Get(Dravon::test::kElectricImage), nullptr);
}

TEST_F(PFormatTest, CancellingTheDialogCancelsTheRead)
{
    FormatHost host(ElectricImageEntry);
    User::pressKey(plat::ui::kKeyEscape);
    EXPECT_EQ(ReadThreeFrames(host), -128);
    // The preferences are saved all the same.
    EXPECT_TRUE(dravon_test::FileExists(mSandbox.path(kPrefsFile)));
}

// Regression: a bundle without the dialog's layout made a dialog with no
// field and no button, a modal window nobody could end.
TEST_F(PFormatTest, ADialogWithoutItsLayoutFailsTheReadInsteadOfWaiting)
{
    plat::testing::CloseAllResourceFiles();
    Dravon::ClearResourceRefNum();
    FormatHost host(ElectricImageEntry);
    // The missing resource is reported, and the read fails after the
    // report.
    EXPECT_EQ(ReadThreeFrames(host), 1);
    EXPECT_EQ(mAlerts.Alerts().size(), 1u);
    EXPECT_EQ(Dravon::CImagrixFormat::Get(Dravon::test::kElectricImage), nullptr);
}

TEST_F(PFormatTest, TheDialogKeepsItsPlaceInThePreferencesFile)
{
    {
        FormatHost host(ElectricImageEntry);
        User::typeText("1\n");
        EXPECT_EQ(ReadThreeFrames(host), 0);
    }
    // Opened where the defaults put it, it is saved where it was.
    CWindowState const first = WindowStateIn(dravon_test::ReadFile(mSandbox.path(kPrefsFile)));
    EXPECT_EQ(first.GetPosition(), CPointL(-50, -33));
    EXPECT_FALSE(first.LastBounds().IsEmpty());

    WritePrefs(PrefsBytes(UserPlaced()));
    {
        FormatHost host(ElectricImageEntry);
        User::typeText("1\n");
        EXPECT_EQ(ReadThreeFrames(host), 0);
    }
    EXPECT_EQ(WindowStateIn(dravon_test::ReadFile(mSandbox.path(kPrefsFile))).LastBounds(),
              UserPlaced().LastBounds());
}

TEST_F(PFormatTest, CommandOptionShiftSkipsReadingThePreferencesButNotSavingThem)
{
    struct Case {
        char const* name;
        plat::ui::ModifierFlags held;
        bool read;
    };
    Case const cases[] = {
        { "command, option and shift", plat::ui::kModifierCommand | plat::ui::kModifierOption | plat::ui::kModifierShift,
          false },
        { "and control as well", plat::ui::kModifierCommand | plat::ui::kModifierOption | plat::ui::kModifierShift
              | plat::ui::kModifierControl,
          false },
        { "command and shift only", plat::ui::kModifierCommand | plat::ui::kModifierShift, true },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        plat::testing::Loop::reset();
        WritePrefs(PrefsBytes(UserPlaced()));
        HoldModifiers(c.held);
        FormatHost host(ElectricImageEntry);
        User::typeText("1\n");
        EXPECT_EQ(ReadThreeFrames(host), 0);
        // Where the dialog was is saved either way; it was there only when
        // the preferences were read.
        CWindowState const saved = WindowStateIn(dravon_test::ReadFile(mSandbox.path(kPrefsFile)));
        EXPECT_EQ(saved.GetState(), Dravon::EWindowState(1));
        EXPECT_EQ(saved.LastBounds() == UserPlaced().LastBounds(), c.read);
    }
}

TEST_F(PFormatTest, AMalformedPreferencesFileLeavesTheDefaults)
{
    std::string bytes = PrefsBytes(UserPlaced());
    // The window state's chunk claims more than the file holds.
    bytes[36] = '\x7f';
    WritePrefs(bytes);
    FormatHost host(ElectricImageEntry);
    User::typeText("1\n");
    EXPECT_EQ(ReadThreeFrames(host), 0);
    EXPECT_NE(WindowStateIn(dravon_test::ReadFile(mSandbox.path(kPrefsFile))).LastBounds(), UserPlaced().LastBounds());
}

TEST_F(PFormatTest, ASecondDialogOfTheSameObjectUsesThePreferencesItRead)
{
    WritePrefs(PrefsBytes(UserPlaced()));
    PFormatElectricImage plugin;
    unsigned int frame = 1;
    User::typeText("3\n");
    EXPECT_EQ(ElectricImage::SelectImage(nullptr, 3, &frame), 0);
    EXPECT_EQ(frame, 3u);
    EXPECT_EQ(WindowStateIn(dravon_test::ReadFile(mSandbox.path(kPrefsFile))).LastBounds(), UserPlaced().LastBounds());

    std::remove(mSandbox.path(kPrefsFile).c_str());
    User::pressKey(plat::ui::kKeyEscape);
    EXPECT_EQ(ElectricImage::SelectImage(nullptr, 3, &frame), -128);
    EXPECT_EQ(frame, 3u);
    EXPECT_EQ(WindowStateIn(dravon_test::ReadFile(mSandbox.path(kPrefsFile))).LastBounds(), UserPlaced().LastBounds());
}

TEST_F(PFormatTest, PreferencePathStringsAndWindowClassesNameTheHostAndTheLayer)
{
    FormatHost host(ElectricImageEntry);
    PFormatElectricImage plugin;
    Dravon::CString regPath, fileName;
    // The record of a call names the host.
    plugin.DispatchRawSettings(&host.Record(), nullptr, 27);
    plugin.GetPreferenceFilePathStrings(regPath, fileName);
    EXPECT_EQ(Dravon::test::Text(fileName), "$$$/PFormatElectricImage/Prefs/FileName=Electric Image Format Prefs.qzp");
    EXPECT_EQ(Dravon::test::Text(regPath),
              "$$$/private/PFormatElectricImage/Prefs/RegPath/Imagrix=Software^LVeltrano^LElectric Image "
              "Format^L2022^LImagrix");

    EXPECT_STREQ(plugin.GetWindowClassName(Dravon::EWindowClass(3)), "Stravell_FloatingClass");
    EXPECT_STREQ(plugin.GetWindowClassName(Dravon::EWindowClass(9)), "Stravell_WindowClass");
    EXPECT_TRUE(plugin.IsPluginHiDPI());
    EXPECT_TRUE(plugin.Is1080pCompliant());

    PFormatElectricImage consumer;
    host.Record().hostSig = kLumettaHostSignature;
    consumer.DispatchRawSettings(&host.Record(), nullptr, 27);
    consumer.GetPreferenceFilePathStrings(regPath, fileName);
    EXPECT_EQ(Dravon::test::Text(regPath),
              "$$$/private/PFormatElectricImage/Prefs/RegPath/Lumetta=Software^LVeltrano^LElectric Image "
              "Format^LLumetta");
}

TEST_F(PFormatTest, ALayerCallFailsOnlyWhereItsResultCounts)
{
    FormatHost host(ElectricImageEntry);
    ASSERT_EQ(host.Call(1), 0);
    // The codec knows no layer selectors: it answers -30500 to each.
    EXPECT_EQ(host.Call(36), -30500);
    EXPECT_EQ(host.Call(37), 0);
    EXPECT_EQ(host.Call(40), 0);
    EXPECT_NE(Dravon::CImagrixFormat::Get(Dravon::test::kElectricImage), nullptr);
    // A failed layer Start unloads.
    EXPECT_EQ(host.Call(35), -30500);
    EXPECT_EQ(Dravon::CImagrixFormat::Get(Dravon::test::kElectricImage), nullptr);
    EXPECT_TRUE(mAlerts.Alerts().empty());
}

// The codec's entry, with every write of its Finish call failing.
std::unique_ptr<plat::testing::DescriptorFaults> gFinishFaults;

void FailingFinishEntry(short selector, FormatRecord* record, void** data, short* result)
{
    if (selector == 16) {
        gFinishFaults = std::make_unique<plat::testing::DescriptorFaults>();
        gFinishFaults->add({ plat::testing::DescriptorFaults::Call::Write, ENOSPC, 0, 0, 0 });
    }
    ElectricImageEntry(selector, record, data, result);
    gFinishFaults.reset();
}

TEST_F(PFormatTest, AWriteThatFailsAtItsFinishIsNotReportedAsSaved)
{
    dravon_test::TempDir dir;
    testhost::HostImage const image
        = codec_test::MakeImage(kImageModeRGBColor, 40, 12, 3, [](int p, int y, int x) { return (x / 5 + y + p) % 7; });
    FormatHost host(FailingFinishEntry);
    EXPECT_NE(host.Write(image, dir.File("out.ei")), 0);
}

} // namespace
} // namespace Project
