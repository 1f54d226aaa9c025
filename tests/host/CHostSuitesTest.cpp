#include <gtest/gtest.h>

#include "host/CHostSuites.h"
#include "support/Text.h"
#include "testhost/HostServices.h"

#include <string>

namespace Dravon {
namespace {

using test::Text;
using testhost::HostServices;

// Suites over the stand-in host's basic suite, or over none.
class Suites : public CHostSuites {
public:
    explicit Suites(HostServices* host) : mHost(host) {}
    ~Suites() override = default;

    SPBasicSuite* GetSPBasic() const override
    {
        // Counted even when the answer is null, since the tests read from it how often the base
        // class asks.
        ++basicAsked;
        return mHost != nullptr && offerBasic ? &mHost->BasicSuite() : nullptr;
    }
    SPPluginRef GetSPRef() const override { return mHost != nullptr ? mHost->PluginRef() : nullptr; }

    bool offerBasic = true;
    mutable int basicAsked = 0;

private:
    // Not owned, and null for a plug-in without a host. It has to outlive this object, whose end
    // still gives suites back to it.
    HostServices* mHost;
};

TEST(CHostSuites, WithoutABasicSuiteNothingIsObtained)
{
    Suites suites(nullptr);
    EXPECT_EQ(suites.GetPaletteSuite(), nullptr);
    EXPECT_EQ(suites.GetHelpSuite2(), nullptr);
    EXPECT_EQ(suites.GetQZActionDescriptorProcs(), nullptr);
    // A translation that fails has to leave the text as it was, key and default together.
    CString text("$$$/Area/Key=Key");
    EXPECT_FALSE(suites.TranslateThroughHost(text));
    EXPECT_EQ(Text(text), "$$$/Area/Key=Key");
    suites.HideImagrixPalettes();
    // The 7 is a marker: with no suite to call, the output argument must not be written.
    int group = 7;
    suites.GlimmarkNewDataGroup("a", "b", "c", group);
    EXPECT_EQ(group, 7);
    EXPECT_FALSE(suites.ActivateController());
}

TEST(CHostSuites, ObtainedOnceAndCached)
{
    HostServices host;
    Suites suites(&host);
    EXPECT_EQ(suites.GetPaletteSuite(), host.SuiteTable(kPaletteSuite, 1));
    EXPECT_EQ(suites.GetPaletteSuite(), host.SuiteTable(kPaletteSuite, 1));
    // Two calls, one acquisition: the second answer comes from the kept pointer.
    EXPECT_EQ(host.Acquisitions(kPaletteSuite, 1), 1);
    // The basic suite is remembered with the first suite.
    EXPECT_EQ(suites.GetHelpSuite2(), host.SuiteTable(kHelpSuite, 2));
    EXPECT_EQ(suites.basicAsked, 1);
}

TEST(CHostSuites, AFailedAttemptIsTriedAgain)
{
    HostServices host;
    Suites suites(&host);
    // Only the first request fails. A null result must not be cached, or the getter would stay
    // null for the rest of the object's life.
    host.FailAcquires(kGlimmarkSuite, 1, 1);
    EXPECT_EQ(suites.GetGlimmarkSuite(), nullptr);
    EXPECT_EQ(suites.GetGlimmarkSuite(), host.SuiteTable(kGlimmarkSuite, 1));
    EXPECT_EQ(suites.GetGlimmarkSuite(), host.SuiteTable(kGlimmarkSuite, 1));
    // Three calls make two acquisitions: the failed one is counted, the second succeeds, and the
    // third is served from the cache.
    EXPECT_EQ(host.Acquisitions(kGlimmarkSuite, 1), 2);
}

TEST(CHostSuites, GivenBackInOrderWhenTheObjectGoes)
{
    HostServices host;
    {
        // The inner scope ends the object before the host's log is read, as the giving back
        // happens in its destructor.
        Suites suites(&host);
        // Obtained in another order than the one of giving back.
        suites.GetQZActionListProcs();
        suites.GetGlimmarkSuite();
        suites.GetHelpSuite2();
        suites.GetHelpSuite1();
        suites.GetBufferSuite1();
        suites.GetExternalControllerSuite1();
        suites.GetMouseTrackingSuite4();
        suites.GetMouseTrackingSuite3();
        suites.GetUIHooksSuite4();
        suites.GetUIHooksSuite2();
        suites.GetUIHooksSuite3();
        suites.GetUIHooksSuite1();
        suites.GetVQYarletDictionarySuite();
        suites.GetVQYarletSuite();
        suites.GetPaletteSuite();
        suites.GetQZUtilitiesSuite();
        suites.GetExpressViewSuite();
        suites.GetChannelPortsSuite();
        suites.GetQZActionDescriptorProcs();
        suites.GetQZActionReferenceProcs();
        suites.GetQZBasicActionControlProcs();
        // One for each getter above, which shows that none of them failed or shares a suite with
        // another; otherwise the order checked below would be incomplete.
        EXPECT_EQ(host.SuitesHeld(), 21);
        // Drops the acquisitions from the log, so that only the calls made by the destructor are
        // left to compare.
        host.ClearLogs();
    }
    // The order of giving back is fixed and does not depend on the order of obtaining: the action
    // list suite was obtained first and goes back last. A new suite needs its place in this list
    // as well as a getter call above.
    std::vector<HostServices::SuiteCall> expected;
    for (auto const& [name, version] : std::vector<std::pair<char const*, int>> {
             {kChannelPortsSuite, 3}, {kExpressViewSuite, 3}, {kQZUtilitiesSuite, 1}, {kPaletteSuite, 1},
             {kVQYarletSuite, 1}, {kVQYarletDictionarySuite, 1}, {kUIHooksSuite, 1}, {kUIHooksSuite, 2},
             {kUIHooksSuite, 3}, {kUIHooksSuite, 4}, {kMouseTrackingSuite, 3}, {kMouseTrackingSuite, 4},
             {kHelpSuite, 1}, {kHelpSuite, 2}, {kBufferSuite, 1}, {kExternalControllerSuite, 1},
             {kGlimmarkSuite, 1}, {kQZBasicActionControlSuite, 3}, {kQZActionReferenceSuite, 3},
             {kQZActionDescriptorSuite, 5}, {kQZActionListSuite, 3}})
        expected.push_back({false, name, version, kSPNoError});
    EXPECT_EQ(host.SuiteCalls(), expected);
    EXPECT_EQ(host.SuitesHeld(), 0);
    EXPECT_TRUE(host.Faults().empty());
}

TEST(CHostSuites, OnlyTheSuitesHeldAreGivenBack)
{
    HostServices host;
    // Leaves the slot of this suite empty after its getter has run, so giving back has to pass
    // over it.
    host.Withhold(kHelpSuite, 2);
    {
        Suites suites(&host);
        suites.GetHelpSuite2();
        suites.GetPaletteSuite();
        suites.ReleaseSuites();
        EXPECT_EQ(host.SuitesHeld(), 0);
        // A slot emptied by giving back is filled again on the next need.
        suites.GetPaletteSuite();
    }
    EXPECT_EQ(host.SuitesHeld(), 0);
    // Once before the explicit release and once after it; the second one is given back by the
    // destructor.
    EXPECT_EQ(host.Acquisitions(kPaletteSuite, 1), 2);
    EXPECT_TRUE(host.Faults().empty());
}

TEST(CHostSuites, ActionSuitesAskForTheBasicSuiteEachTime)
{
    HostServices host;
    {
        Suites suites(&host);
        host.FailAcquires(kQZActionDescriptorSuite, 5, 1);
        EXPECT_EQ(suites.GetQZActionDescriptorProcs(), nullptr);
        EXPECT_NE(suites.GetQZActionDescriptorProcs(), nullptr);
        EXPECT_NE(suites.GetQZActionDescriptorProcs(), nullptr);
        // Two questions for three calls: the failed attempt and the successful one each ask for
        // the basic suite, while the third call finds the table already kept and asks nothing.
        EXPECT_EQ(suites.basicAsked, 2);
        EXPECT_EQ(host.Acquisitions(kQZActionDescriptorSuite, 5), 2);
    }
    // Obtained without any other suite, the action suite still goes back.
    EXPECT_EQ(host.SuitesHeld(), 0);
}

TEST(CHostSuites, CallsOverTheSuites)
{
    HostServices host;
    Suites suites(&host);
    suites.ShowImagrixPalettes();
    suites.HideImagrixPalettes();
    suites.GlimmarkLogEvent("area", "feature", "value", 3);
    // Starts at 0 and must come back as the host's number, 1, which the next call hands on; the
    // log line "glimmark add 1" shows that it arrived.
    int group = 0;
    suites.GlimmarkNewDataGroup("area", "feature", "value", group);
    suites.GlimmarkAddToGroup(group, "name", "value");
    EXPECT_TRUE(suites.ActivateController());
    // Any success is the host's 0; with -1 the call still reaches the host, as the log shows, but
    // the answer is false.
    host.SetControllerResult(-1);
    EXPECT_FALSE(suites.DeactivateController());
    EXPECT_EQ(group, 1);
    EXPECT_EQ(host.Calls(), (std::vector<std::string> {
                                "palette 0", "palette 1", "glimmark event area feature value 3",
                                "glimmark group area feature value", "glimmark add 1 name value",
                                "controller activate 0 0 0", "controller deactivate"}));

    // A suite without the procedure does nothing.
    host.Palette().ShowHidePalettes = nullptr;
    // The palette suite is already held by now, so the procedure pointer has to be tested at each
    // call and not just when the suite is obtained.
    suites.HideImagrixPalettes();
    EXPECT_EQ(host.Calls().size(), 7u);
    EXPECT_TRUE(host.Faults().empty());
}

// Translation ----------------------------------------------------------------

void WithholdYarlets(HostServices& host)
{
    // With both gone the Yarlet route is closed, and a translation has to go on to the utilities
    // suite.
    host.Withhold(kVQYarletSuite, 1);
    host.Withhold(kVQYarletDictionarySuite, 1);
}

TEST(CHostSuites, TranslationRoutes)
{
    // The routes are tried in order: Yarlets, utilities suite, express view. A missing suite, or a
    // utilities suite without its procedure, passes on to the next route. Once both Yarlet suites
    // are there the choice is final, and a refused key or a failed copy ends in false although the
    // utilities suite could have answered.
    struct Case {
        char const* name;
        void (*setUp)(HostServices&);
        bool answer;
        char const* text; // afterwards
        char const* route; // the call that shows the route taken, if any
    } const cases[] = {
        {"the dictionary translates", [](HostServices&) {}, true, "Clef", "dictionary $$$/Area/Key=Key"},
        {"a translation of only the terminator empties the text",
         [](HostServices& host) { host.SetYarletUnitCount(1); }, true, "", "yarlet release"},
        {"a length of 0 empties it too", [](HostServices& host) { host.SetYarletUnitCount(0); }, true, "",
         "yarlet release"},
        {"a failed copy leaves the text", [](HostServices& host) { host.FailYarletCopy(-1); }, false,
         "$$$/Area/Key=Key", "yarlet release"},
        {"a key the dictionary refuses leaves the text",
         [](HostServices& host) {
             // Fails without making a Yarlet, so there is none to release and no route is looked
             // for in the log.
             host.YarletDictionary().MakeYarlet = [](SPPluginRef, char const*, std::uint32_t, YarletRef*) {
                 return SPErr(-1);
             };
         },
         false, "$$$/Area/Key=Key", nullptr},
        {"a Yarlet suite without its copy procedure ends the translation",
         [](HostServices& host) { host.Yarlet().CopyUnits = nullptr; }, false, "$$$/Area/Key=Key", nullptr},
        {"without Yarlets the utilities suite translates", WithholdYarlets, true, "Clef",
         "utilities $$$/Area/Key=Key"},
        {"with only the dictionary the utilities suite translates",
         [](HostServices& host) { host.Withhold(kVQYarletSuite, 1); }, true, "Clef", "utilities $$$/Area/Key=Key"},
        {"without utilities the express view translates",
         [](HostServices& host) { WithholdYarlets(host), host.Withhold(kQZUtilitiesSuite, 1); }, true, "Clef",
         "express view $$$/Area/Key=Key"},
        {"a utilities suite without the procedure passes to the express view",
         [](HostServices& host) { WithholdYarlets(host), host.Utilities().TranslateKey = nullptr; }, true, "Clef",
         "express view $$$/Area/Key=Key"},
        {"a translate-key answer of 1 empties the text",
         [](HostServices& host) { WithholdYarlets(host), host.AnswerTranslateKey(1); }, true, "", nullptr},
        {"a negative translate-key answer empties the text",
         [](HostServices& host) { WithholdYarlets(host), host.AnswerTranslateKey(-5); }, true, "", nullptr},
        {"no suite of translation", [](HostServices& host) { host.WithholdAll(); }, false, "$$$/Area/Key=Key",
         nullptr},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // A new host for each case, because the set-up functions change its tables and what it
        // offers.
        HostServices host;
        // Stored under the key without its "=Key" part, and different from that default, so a text
        // that merely fell back to the default is not taken for a translation.
        host.SetTranslation("$$$/Area/Key", u"Clef");
        c.setUp(host);
        Suites suites(&host);
        CString text("$$$/Area/Key=Key");
        EXPECT_EQ(suites.TranslateThroughHost(text), c.answer);
        EXPECT_EQ(Text(text), c.text);
        if (c.route != nullptr)
            EXPECT_NE(std::find(host.Calls().begin(), host.Calls().end(), c.route), host.Calls().end());
        // Whatever Yarlet was made has to be released, also when copying from it failed.
        EXPECT_EQ(host.LiveYarlets(), 0u);
        EXPECT_TRUE(host.Faults().empty());
    }
}

TEST(CHostSuites, TranslationKeepsUTF16AndSurrogates)
{
    HostServices host;
    host.SetTranslation("$$$/Area/Key", u"\u00e9t\u00e9 \U0001F600");
    Suites suites(&host);
    CString text("$$$/Area/Key=Summer");
    EXPECT_TRUE(suites.TranslateThroughHost(text));
    // The last character is a surrogate pair in UTF-16 and has to become one sequence of four
    // bytes in UTF-8; converting the two halves separately would give other bytes.
    EXPECT_EQ(Text(text), "\xC3\xA9t\xC3\xA9 \xF0\x9F\x98\x80");
}

TEST(CHostSuites, TranslateKeyCapsItsLengthByteAndItsAnswer)
{
    HostServices host;
    WithholdYarlets(host);
    Suites suites(&host);

    // 9 + 300 + 5 = 314 characters, more than a length byte can tell. The byte stops at 255, while
    // the whole key still follows it.
    std::string const longKey = "$$$/Area/" + std::string(300, 'k') + "=Long";
    CString text(longKey.c_str());
    EXPECT_TRUE(suites.TranslateThroughHost(text));
    ASSERT_EQ(host.KeyRequests().size(), 1u);
    EXPECT_EQ(host.KeyRequests()[0].lengthByte, 255u);
    EXPECT_EQ(host.KeyRequests()[0].text, longKey);
    EXPECT_EQ(Text(text), "Long");

    // A host that claims more units than the buffer holds is held to it.
    host.AnswerTranslateKey(5000);
    CString flooded("$$$/Area/Key=Key");
    EXPECT_TRUE(suites.TranslateThroughHost(flooded));
    // An answer of 5000 is cut, and the text ends up 4095 characters long.
    EXPECT_EQ(Text(flooded), std::string(4095, 'x'));
}

TEST(CHostSuites, TranslationSuitesAreLookedForOnce)
{
    HostServices host;
    host.WithholdAll();
    Suites suites(&host);
    CString text("$$$/Area/Key=Key");
    EXPECT_FALSE(suites.TranslateThroughHost(text));
    host.Offer(kVQYarletSuite, 1);
    host.Offer(kVQYarletDictionarySuite, 1);
    host.Offer(kQZUtilitiesSuite, 1);
    host.Offer(kExpressViewSuite, 3);
    // Clears the first search from the log, so that a second search would be the only thing in it.
    host.ClearLogs();
    // Still false although the suites are on offer now: for translation a search without result is
    // remembered, unlike the single getters, which try again after a failure.
    EXPECT_FALSE(suites.TranslateThroughHost(text));
    EXPECT_TRUE(host.SuiteCalls().empty());
}

TEST(CHostSuites, TranslationSuitesFoundFirstServeLaterCalls)
{
    HostServices host;
    host.SetTranslation("$$$/A/B", u"b");
    Suites suites(&host);
    CString first("$$$/A/B=B");
    CString second("$$$/A/B=B");
    EXPECT_TRUE(suites.TranslateThroughHost(first));
    EXPECT_TRUE(suites.TranslateThroughHost(second));
    EXPECT_EQ(Text(second), "b");
    EXPECT_EQ(host.Acquisitions(kVQYarletSuite, 1), 1);
    // Obtained once too, though the dictionary did the translating: the first translation looks
    // for the suites of the later routes as well.
    EXPECT_EQ(host.Acquisitions(kQZUtilitiesSuite, 1), 1);
}

} // namespace
} // namespace Dravon
