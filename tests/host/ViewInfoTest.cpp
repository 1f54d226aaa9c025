#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "controls/CButton.h"
#include "controls/CEditNumber.h"
#include "core/CObjID.h"
#include "core/VirtualHeapFixture.h"
#include "host/FilterFixture.h"
#include "host/ScriptedFormat.h"
#include "host/ViewInfo.h"
#include "plat/font/Font.h"
#include "testhost/FormatHost.h"
#include "views/CPane.h"
#include "windows/CWindow.h"

namespace Dravon {
namespace {

using test::FilterRecordTest;
using test::ScriptedFilter;
using test::ScriptedFilterEntry;
using testing_support::kGiB;

// A dialog of the plug-in, opened where it was last: (100, 200) to (400, 350)
// on the screen.
class Dialog : public CWindow {
public:
    // The bounds are left, top, right, bottom, so the window is 300 wide and 150 high. Its origin
    // (100, 200) is what the expected global coordinates below add to each child.
    Dialog()
        : CWindow(nullptr, kWin_Document, kWin_CanMove | kWin_CanSize,
                  CWindowState(EWindowState(1), CRectL(100, 200, 400, 350)), CObjID("dialog"), false)
    {
        OpenFromResourceName("Dialog.lyxa");
        Activate();
    }
};

// The descriptors the filter writes, with the stand-in host's descriptor
// suites behind its record.
class ViewInfo : public FilterRecordTest {
protected:
    ViewInfo()
    {
        // The window's descriptor is expected to carry this name as its "filter" entry.
        host.Services().SetPluginName(u"Sharpen More");
        Attach();
    }

    testhost::ActionDescriptors& Actions() { return host.Services().Actions(); }

    // The descriptor `describe` writes into a new one, as text.
    template <class Describe>
    std::string Written(Describe describe)
    {
        QZActionDescriptor descriptor = nullptr;
        Actions().DescriptorTable().Make(&descriptor);
        // A fatal gtest assertion cannot be used in a function that returns a string. Going on
        // also means that the descriptor is taken back after a failure.
        EXPECT_TRUE(describe(descriptor));
        std::optional<testhost::Descriptor> const taken = Actions().Take(descriptor);
        // An empty result becomes a readable text that fails the comparison, so it is never
        // dereferenced.
        return taken ? Actions().Text(*taken) : "(none)";
    }
    std::string ViewText(CView& view)
    {
        return Written([&](QZActionDescriptor& d) { return GetViewInfo(&filter, &view, d); });
    }
    std::string WindowText(CWindow& window)
    {
        return Written([&](QZActionDescriptor& d) { return GetWindowInfo(&filter, &window, d); });
    }

    // The flags every view writes after its name and bounds.
    static std::string Flags(bool visible, bool enabled, bool target = false, bool bullseye = false)
    {
        auto const b = [](bool on) { return on ? std::string("true") : std::string("false"); };
        // Minimized, maximized and isCapable are the same for all views expected here, so they are
        // no parameters. The spaces in keys such as "Fcs " and "Nm  " belong to the four-character
        // key and must stay.
        return "Vsbl: " + b(visible) + ", enab: " + b(enabled) + ", minimized: false, maximized: false, isCapable: "
            + "true, isTarget: " + b(target) + ", Fcs : " + b(bullseye);
    }
    static std::string Bounds(int left, int top, int right, int bottom)
    {
        // The parameters follow the order of CRectL, but the text puts top before left.
        return "null{Top : " + std::to_string(top) + ", Left: " + std::to_string(left) + ", Rght: "
            + std::to_string(right) + ", Btom: " + std::to_string(bottom) + "}";
    }
};

// The whole tree of a small dialog: every view in global coordinates, the
// children nested in order, a leaf without "subViews", and the host holding
// nothing of the plug-in's afterwards.
TEST_F(ViewInfo, TheTreeOfADialog)
{
    Dialog dialog;
    // Child bounds are relative to the parent: (10, 20) in the dialog becomes (110, 220) on the
    // screen, and the button's (5, 6) in this group becomes (115, 226).
    auto* const group = new CPane(dialog, CRectL(10, 20, 210, 120), 0, 0, CObjID("group"));
    // Disabling the button shows twice in its text, as the common "enab" flag and as the button's
    // own "Stte"; the group around it stays enabled.
    new CButton(*group, CRectL(5, 6, 85, 26), CView::kView_Disabled, 0, CObjID("ok"), kButtonStyle_Push,
                kPushButton, kButtonOn);
    // An invisible view is still listed, with "Vsbl" false.
    new CPane(*group, CRectL(90, 6, 100, 16), CView::kView_Invisible, 0, CObjID("spacer"));
    // The one view here with kView_TabStop, and the one expected to be target and to have "Fcs "
    // true.
    new CPane(dialog, CRectL(0, 130, 300, 150), CView::kView_TabStop, 0, CObjID("status"));

    // Nested objects are printed with their class "null" before the brace, the outermost one
    // without it. A leaf closes its brace straight after its last entry.
    std::string const expected = "{Nm  : \"dialog\", globalBounds: " + Bounds(100, 200, 400, 350) + ", "
        + Flags(true, true) + ", subViews: [null{Nm  : \"group\", globalBounds: " + Bounds(110, 220, 310, 320) + ", "
        + Flags(true, true) + ", subViews: [null{Nm  : \"ok\", globalBounds: " + Bounds(115, 226, 195, 246) + ", "
        + Flags(true, false)
        + ", Type: \"button\", Knd : \"pushButton\", Vl  : \"on\", Stte: \"disabled\", Styl: \"push\"}, "
          "null{Nm  : \"spacer\", globalBounds: "
        + Bounds(200, 226, 210, 236) + ", " + Flags(false, true) + "}]}, null{Nm  : \"status\", globalBounds: "
        + Bounds(100, 330, 400, 350) + ", " + Flags(true, true, true, true) + "}]}";
    // Compared whole, so the order of the entries and of the children counts too.
    EXPECT_EQ(ViewText(dialog), expected);
    EXPECT_EQ(Actions().LiveDescriptors(), 0u);
    EXPECT_EQ(Actions().LiveLists(), 0u);
    EXPECT_TRUE(Actions().Faults().empty());
}

// The window's own descriptor: the plug-in's name, handed back to the host
// once put, and the user bounds of its state.
TEST_F(ViewInfo, TheWindowGivesThePluginsNameAndItsUserBounds)
{
    Dialog dialog;
    EXPECT_EQ(WindowText(dialog), "{filter: \"Sharpen More\", bounds: " + Bounds(100, 200, 400, 350) + "}");
    // The plug-in's name reaches it as a Yarlet, which has to be released once it is in the
    // descriptor.
    EXPECT_EQ(host.Services().LiveYarlets(), 0u);
    EXPECT_TRUE(host.Services().Faults().empty());
    EXPECT_TRUE(Actions().Faults().empty());
}

// Without the interface hooks, or the Yarlet suite that gives the name
// back, the name cannot be had: only the bounds.
TEST(ViewInfoWithout, TheNameSuitesOnlyTheBounds)
{
    for (char const* suite : {kUIHooksSuite, kVQYarletSuite}) {
        SCOPED_TRACE(suite);
        // A fresh host for each suite, so that only one of the two is missing at a time.
        testhost::FilterHost without(ScriptedFilterEntry);
        without.Services().SetPluginName(u"Sharpen More");
        // A suite is withheld by name and version, before the record is published to the plug-in.
        without.Services().Withhold(suite, std::string(suite) == kUIHooksSuite ? 4 : kVQYarletSuiteVersion);
        without.Publish();
        ScriptedFilter plugin;
        // Called on the object itself, without the entry or the factory. The scripted hook for
        // continuing just answers true.
        plugin.DispatchContinue(&without.Record(), nullptr);
        Dialog dialog;
        testhost::ActionDescriptors& actions = without.Services().Actions();
        QZActionDescriptor descriptor = nullptr;
        actions.DescriptorTable().Make(&descriptor);
        EXPECT_TRUE(GetWindowInfo(&plugin, &dialog, descriptor));
        std::optional<testhost::Descriptor> const taken = actions.Take(descriptor);
        // Fatal, because the next line dereferences the result.
        ASSERT_TRUE(taken.has_value());
        EXPECT_EQ(actions.Text(*taken), "{bounds: null{Top : 200, Left: 100, Rght: 400, Btom: 350}}");
        // Without the Yarlet suite a name could not be given back, so none may be left alive in
        // either case.
        EXPECT_EQ(without.Services().LiveYarlets(), 0u);
    }
    // No fixture cleans up here, and the constructor of the scripted filter makes the reporter
    // service.
    CService::DisposeAll();
}

// A button's numbers by name, and numbers the names do not cover.
TEST_F(ViewInfo, ButtonsByKindValueStateAndStyle)
{
    Dialog dialog;
    struct Case {
        int kind;
        int value;
        int style;
        char const* expected;
    };
    // Kinds 0 to 3 and values 0 to 2 have names. The last two rows go just past either end, with
    // kind 4, value 3 and style 12, and then -1 for all three, and expect the fallback texts.
    Case const cases[] = {
        {0, 0, 0, "Knd : \"pushButton\", Vl  : \"off\", Stte: \"normal\", Styl: \"default\""},
        {1, 1, 3, "Knd : \"checkButton\", Vl  : \"on\", Stte: \"normal\", Styl: \"check\""},
        {2, 2, 7, "Knd : \"radioButton\", Vl  : \"neutral\", Stte: \"normal\", Styl: \"smallRadio\""},
        {3, 0, 11, "Knd : \"ctaGroupButton\", Vl  : \"off\", Stte: \"normal\", Styl: \"none\""},
        {4, 3, 12,
         "Knd : \"unexpected button kind\", Vl  : \"unexpected button value\", Stte: \"normal\", "
         "Styl: \"unexpected button style\""},
        {-1, -1, -1,
         "Knd : \"unexpected button kind\", Vl  : \"unexpected button value\", Stte: \"normal\", "
         "Styl: \"unexpected button style\""},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.expected);
        // The casts let numbers without an enumerator reach the button.
        CButton button(dialog, CRectL(0, 0, 10, 10), 0, 0, CObjID("b"), EButtonStyle(c.style), EButtonKind(c.kind),
                       EButtonValue(c.value));
        std::string const text = ViewText(button);
        // The closing brace in the searched text makes sure that the button's entries come last
        // and that nothing follows the style.
        EXPECT_NE(text.find(std::string("Type: \"button\", ") + c.expected + "}"), std::string::npos) << text;
        // This button is a local variable, so it leaves the dialog before its scope ends, and the
        // next case starts without it.
        dialog.RemoveChild(&button);
    }
}

// An edit number writes the edit string's entries, then its own, so 'Type'
// and "string" come again with the number's values; the integers are the
// values rounded.
TEST_F(ViewInfo, AnEditNumberIsAnEditStringToo)
{
    Dialog dialog;
    CFont const font(plat::font::Font::SystemFont(12), 12, 0, kTextMode_Transparent);
    // The value is 2.5 in a range from -0.5 to 250.4. As integers these are expected to be 3, -1
    // and 250, so halves round away from zero.
    auto* const field = new CEditNumber(dialog, CRectL(0, 0, 60, 20), CEditString::DefaultWhiteSpace(), 0, 0,
                                        CObjID("radius"), 0, font, kAlign_Default, 0, CEditNumber::kDecimalNumber, 1,
                                        2.5, -0.5, 250.4, 1, 10, false);
    field->SetEditable(true);
    // Selects ".5" of the string "2.5", which gives the "fsel" entry its start and end.
    field->SetSelection(1, 3);
    std::string const text = ViewText(*field);
    // "Type" stands once, at the front, already as "editNumber": the second put replaces the value
    // and keeps the place. 250.4 has no exact binary form and shows all 17 digits, while 2.5 and
    // -0.5 are exact.
    EXPECT_NE(text.find("Type: \"editNumber\", isEditable: true, string: \"2.5\", hasSelection: true, "
                        "fsel: null{start: 1, end: 3}, hasFrame: true, canUndo: true, canPaste: true, "
                        "integerValue: 3, floatValue: 2.5, integerMinimum: -1, floatMinimum: -0.5, "
                        "integerMaximum: 250, floatMaximum: 250.40000000000001, mixed: false, canScrub: true, "
                        "valueInRange: true}"),
              std::string::npos)
        << text;

    // A read-only, unframed string field without a selection.
    auto* const name = new CEditString(dialog, CRectL(0, 30, 60, 50), CEditString::DefaultWhiteSpace(), 0, 0,
                                       CObjID("name"), CEditString::kText_ReadOnly | CEditString::kText_Unframed,
                                       font, kAlign_Default, 0);
    // The accented letters are given as UTF-8 bytes, two for each. The escape ends before the "t"
    // because that is no hexadecimal digit.
    name->SetString(CString().AssignUTF8(reinterpret_cast<unsigned char const*>("\xC3\xA9t\xC3\xA9")));
    // Without a selection the "fsel" entry is missing altogether, not written as an empty range.
    EXPECT_NE(ViewText(*name).find("Type: \"editString\", isEditable: false, string: \"été\", hasSelection: false, "
                                   "hasFrame: false, canUndo: false, canPaste: false}"),
              std::string::npos)
        << ViewText(*name);
}

// Keys the host's action control cannot make are left out; the rest stays.
TEST_F(ViewInfo, WithoutTheListSuiteTheChildrenAreLeftOut)
{
    Dialog dialog;
    new CPane(dialog, CRectL(0, 0, 10, 10), 0, 0, CObjID("child"));
    host.Services().Withhold(kQZActionListSuite, kQZActionListSuiteVersion);
    std::string const text = ViewText(dialog);
    EXPECT_EQ(text.find("subViews"), std::string::npos) << text;
    // The brace right after the last flag shows that the dialog's own entries are complete and end
    // there.
    EXPECT_NE(text.find("Fcs : false}"), std::string::npos) << text;
    EXPECT_EQ(Actions().LiveDescriptors(), 0u);
}

// The host asks a filter about its window through the external controller.
class FilterController : public testing_support::VirtualHeapTest {
protected:
    FilterController() { UseVolumes({Volume("volume", 100 * kGiB), TemporaryVolume(100 * kGiB)}); }
    // Finish is sent while the host member still exists, after the test body's dialog is gone. The
    // filter object must not survive it.
    ~FilterController() override
    {
        host.Call(kFilterSelectorFinish);
        EXPECT_EQ(CImagrixFilter::Get(), nullptr);
    }

    // A Start that registers with the controller, its owner window `window`.
    void Start(CWindow* window)
    {
        // The window pointer is captured by value, since the hook runs later, inside the Start
        // selector. The reference to the filter stays good because the filter itself holds the
        // hook.
        test::gFilterScript = [window](ScriptedFilter& f) {
            f.start = [&f, window] {
                // With null, the scripted filter falls back to the owner of its base class.
                f.ownerWindow = window != nullptr ? window->GetOSWindow() : nullptr;
                // The outcome of the activation becomes the answer of the start hook.
                return f.ActivateController();
            };
        };
        ASSERT_EQ(host.Call(kFilterSelectorStart), 0);
        // Cleared so that filters made later do not get a script that holds this test's window.
        test::gFilterScript = nullptr;
    }

    testhost::FilterHost host {ScriptedFilterEntry};
};

TEST_F(FilterController, TheHostIsAnsweredWithTheWindowAndItsViews)
{
    Dialog dialog;
    new CPane(dialog, CRectL(1, 2, 3, 4), 0, 0, CObjID("pane"));
    host.Services().SetPluginName(u"Blur");
    Start(&dialog);

    testhost::HostServices::ControllerAnswer const answer = host.Services().AskViewInfo();
    // 1 means that the plug-in answered and left a descriptor; the cases without an answer give 0
    // and none.
    EXPECT_EQ(answer.result, 1);
    ASSERT_TRUE(answer.descriptor.has_value());
    std::string const text = host.Services().Actions().Text(*answer.descriptor);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The window's entries come first and the view's follow in the same descriptor.
    EXPECT_EQ(text.rfind("{filter: \"Blur\", bounds: null{Top : 200, Left: 100, Rght: 400, Btom: 350}, Nm  : "
                         "\"dialog\", globalBounds: ",
                         0),
              0u)
        << text;
    // The pane's (1, 2) to (3, 4) with the window's origin added.
    EXPECT_NE(text.find("subViews: [null{Nm  : \"pane\", globalBounds: null{Top : 202, Left: 101, Rght: 103, "
                        "Btom: 204}"),
              std::string::npos)
        << text;

    // Another event is not the plug-in's to answer.
    testhost::HostServices::ControllerAnswer const other
        = host.Services().AskController(host.Services().Actions().KeyOf("getPluginInfo"));
    EXPECT_EQ(other.result, 0);
    EXPECT_FALSE(other.descriptor.has_value());
    EXPECT_TRUE(host.Services().Faults().empty());
    EXPECT_TRUE(host.Services().Actions().Faults().empty());
}

TEST_F(FilterController, WithoutAWindowThereIsNoAnswer)
{
    // The activation itself still has to succeed, as Start asserts; just the question about the
    // window goes unanswered.
    Start(nullptr);
    testhost::HostServices::ControllerAnswer const answer = host.Services().AskViewInfo();
    EXPECT_EQ(answer.result, 0);
    EXPECT_FALSE(answer.descriptor.has_value());
}

TEST_F(FilterController, WithoutTheDescriptorSuiteThereIsNoAnswer)
{
    Dialog dialog;
    // Withheld before Start, which still has to succeed: the missing suite shows when the host
    // asks, not when the controller is activated.
    host.Services().Withhold(kQZActionDescriptorSuite, kQZActionDescriptorSuiteVersion);
    Start(&dialog);
    testhost::HostServices::ControllerAnswer const answer = host.Services().AskViewInfo();
    EXPECT_EQ(answer.result, 0);
    EXPECT_FALSE(answer.descriptor.has_value());
    EXPECT_EQ(host.Services().Actions().LiveDescriptors(), 0u);
}

// A format answers for its current target window.
TEST(FormatController, TheTargetWindowIsDescribed)
{
    testhost::FormatHost host(test::ScriptedEntry);
    // This first call makes the scripted object, so Get can find it afterwards.
    ASSERT_EQ(host.Call(1), 0);
    CImagrixFormat* const object = CImagrixFormat::Get(test::kTestIndex);
    ASSERT_NE(object, nullptr);
    ASSERT_TRUE(object->ActivateController());

    // No target window yet.
    EXPECT_EQ(host.Services().AskViewInfo().result, 0);

    {
        // The inner scope ends the dialog's life before the controller is deactivated and the
        // closing calls are made.
        Dialog dialog;
        // The dialog gets the format as its owner before it is made the target.
        dialog.SetOwner(object);
        ASSERT_TRUE(object->DirectTarget(&dialog, true));
        testhost::HostServices::ControllerAnswer const answer = host.Services().AskViewInfo();
        EXPECT_EQ(answer.result, 1);
        ASSERT_TRUE(answer.descriptor.has_value());
        std::string const text = host.Services().Actions().Text(*answer.descriptor);
        // No plug-in name was set on this host, so the search begins at the bounds and not at the
        // start of the text.
        EXPECT_NE(text.find("bounds: null{Top : 200, Left: 100, Rght: 400, Btom: 350}, Nm  : \"dialog\""),
                  std::string::npos)
            << text;
        // Withdrawn while the dialog still exists, so the format is not left with a target window
        // that is gone.
        object->VoidTarget(&dialog);
    }
    EXPECT_TRUE(object->DeactivateController());
    EXPECT_TRUE(host.Services().Faults().empty());
    EXPECT_EQ(host.Call(4), 0);
    host.Call(25);
}

} // namespace
} // namespace Dravon
