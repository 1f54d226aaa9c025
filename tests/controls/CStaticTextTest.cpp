// Labels: their measured size and when it is measured again, hot keys
// passed on, the scrub pane and its cursor, and labels from layouts. Every
// test measures with the metrics font: characters 7 wide, lines 10 + 3 + 1.
#include <climits>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "controls/ButtonFixtures.h"
#include "controls/CEditNumber.h"
#include "controls/CStaticText.h"
#include "core/CMessage.h"
#include "core/CProcess.h"
#include "graphics/CDrawTools.h"
#include "graphics/Cursors.h"
#include "layout/CExpressView.h"
#include "layout/CPaneBuilder.h"
#include "plat/testing/Cursors.h"
#include "plat/testing/User.h"
#include "plat/ui/Cursor.h"
#include "windows/CKeyboardKey.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CMouseState.h"
#include "windows/CNonPollingTracker.h"
#include "windows/CWindow.h"
#include "windows/WindowUtilities.h"
#include "support/WindowEvents.h"

namespace Dravon {
namespace {

using test::CommandRoot;
using test::FocusPane;

constexpr int kLine = 14;
constexpr int kAdvance = 7;

class CStaticTextTest : public test::UITest {};

CStaticText* MakeLabel(CView& parent, CRectL const& frame, char const* text, bool wrap = false,
                       CObjID hotKeyID = CObjID(), CObjID id = CObjID())
{
    return new CStaticText(parent, frame, 0, 0, id, hotKeyID, CObjID(), text, GetDrawToolsFont(kFont_UI),
                           kAlign_Left, kAlign_Top, kTrim_None, wrap, false);
}

CKeyboardMessage HotKey() { return CKeyboardMessage(kMsg_KeyDown, CKeyboardKey(0, 'n'), CKeyboardMod(), CSystemTime(0.0)); }

// One line is its text's width + 4 by a line; a wrapped label is its box at
// its width less 2, + 2 wide, at least a line high, and a label narrower
// than 19 wraps at 256. The accelerator marker counts only without a
// hot-key id.
TEST_F(CStaticTextTest, TheLeastSizeComesFromTheText)
{
    struct Case {
        char const* name;
        char const* text;
        int width;
        bool wrap;
        bool hotKey;
        CPointL size;
    };
    Case const cases[] = {
        {"one line", "Hello", 100, false, false, CPointL(5 * kAdvance + 4, kLine)},
        {"the marker as text", "&Open", 100, false, false, CPointL(5 * kAdvance + 4, kLine)},
        {"the marker taken out", "&Open", 100, false, true, CPointL(4 * kAdvance + 4, kLine)},
        {"empty", "", 100, false, false, CPointL(4, kLine)},
        {"wrapped in 38", "aaaa bbbb cccc", 40, true, false, CPointL(4 * kAdvance + 2, 3 * kLine)},
        {"wrapped, one short line", "ab", 40, true, false, CPointL(2 * kAdvance + 2, kLine)},
        {"wrapped, empty", "", 40, true, false, CPointL(2, kLine)},
        {"19 wide wraps in 17", "aa bb", 19, true, false, CPointL(2 * kAdvance + 2, 2 * kLine)},
        {"18 wide wraps in 256", "aaaa bbbb cccc", 18, true, false, CPointL(14 * kAdvance + 2, kLine)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CommandRoot root(300, 100);
        CStaticText* const label =
            MakeLabel(root, CRectL(10, 10, 10 + c.width, 50), c.text, c.wrap, c.hotKey ? CObjID("Test/Field") : CObjID());
        EXPECT_EQ(label->GetMinSize(), c.size);
        EXPECT_EQ(label->GetDefaultSize(), c.size);
    }
}

// Outside a window's tree nothing is measured: 0 by 0 at first, then the
// size last measured.
TEST_F(CStaticTextTest, BeforeAWindowTheSizeIsTheLastMeasured)
{
    CView outside(nullptr, nullptr, CRectL(0, 0, 100, 100), 0, 0, 0, 0, CObjID());
    CStaticText* const label = MakeLabel(outside, CRectL(0, 0, 80, 20), "Hello");
    EXPECT_EQ(label->GetMinSize(), CPointL(0, 0));

    CommandRoot root(300, 100);
    root.AppendChild(label);
    EXPECT_EQ(label->GetMinSize(), CPointL(39, kLine));
    root.RemoveChild(label);
    label->SetText("Hello, world", false);
    EXPECT_EQ(label->GetMinSize(), CPointL(39, kLine));
    delete label;
}

// The size is kept until the text, font, an alignment that changes,
// wrapping or the hot-key id change; trim, scrub id and group title keep
// it. A wrapped label's size would follow its width, so a kept size shows.
TEST_F(CStaticTextTest, TheSizeIsMeasuredAgainOnlyAfterWhatChangesIt)
{
    struct Case {
        char const* name;
        void (*change)(CStaticText&);
        bool measuredAgain;
    };
    Case const cases[] = {
        {"same text", [](CStaticText& l) { l.SetText("aaaa bbbb cccc", false); }, true},
        {"font", [](CStaticText& l) { l.SetFont(l.GetFont(), false); }, true},
        {"wrap", [](CStaticText& l) { l.SetWrap(true, false); }, true},
        {"hot-key id", [](CStaticText& l) { l.SetHotKeyID(CObjID(), false); }, true},
        {"horizontal alignment", [](CStaticText& l) { l.SetXAlign(kAlign_Right, false); }, true},
        {"vertical alignment", [](CStaticText& l) { l.SetYAlign(kAlign_Bottom, false); }, true},
        {"the same horizontal alignment", [](CStaticText& l) { l.SetXAlign(kAlign_Left, false); }, false},
        {"the same vertical alignment", [](CStaticText& l) { l.SetYAlign(kAlign_Top, false); }, false},
        {"trim", [](CStaticText& l) { l.SetTrim(kTrim_End, false); }, false},
        {"scrub id", [](CStaticText& l) { l.SetScrubID(CObjID("Test/Field"), false); }, false},
        {"group title", [](CStaticText& l) { l.SetGroupTitle(true, false); }, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CommandRoot root(300, 100);
        CStaticText* const label = MakeLabel(root, CRectL(10, 10, 50, 80), "aaaa bbbb cccc", true);
        EXPECT_EQ(label->GetMinSize(), CPointL(30, 3 * kLine));
        label->SetViewSize(200, 70);
        c.change(*label);
        EXPECT_EQ(label->GetMinSize(), c.measuredAgain ? CPointL(14 * kAdvance + 2, kLine) : CPointL(30, 3 * kLine));
    }
}

// A setter draws the label again, except one that changes nothing.
TEST_F(CStaticTextTest, AnUnchangedAlignmentInvalidatesNothing)
{
    CommandRoot root(300, 100);
    CStaticText* const label = MakeLabel(root, CRectL(10, 10, 90, 30), "Hello");
    root.Display();
    CRegion invalid;
    label->SetXAlign(kAlign_Left, true);
    label->SetYAlign(kAlign_Top, true);
    label->SetTrim(kTrim_None, true);
    root.GetContextInvalid(invalid);
    EXPECT_TRUE(invalid.IsEmpty());
    label->SetXAlign(kAlign_Center, true);
    root.GetContextInvalid(invalid);
    EXPECT_EQ(invalid.GetBounds(), CRectL(10, 10, 90, 30));
    root.Display();
    label->SetGroupTitle(false, true);
    root.GetContextInvalid(invalid);
    EXPECT_FALSE(invalid.IsEmpty()) << "the flag setters draw again in any case";
}

// A text that marks an accelerator makes the label's own id its hot-key
// id: the hot key then gives the focus to the next pane and the label
// answers false; the last child passes it to no one.
TEST_F(CStaticTextTest, AnAcceleratorPassesTheHotKeyToTheNextPane)
{
    CommandRoot root(300, 100);
    CStaticText* const label = MakeLabel(root, CRectL(10, 10, 90, 30), "Name", false, CObjID(), CObjID("Test/Label"));
    auto* const field = new FocusPane(root, CRectL(100, 10, 200, 30));
    auto* const other = new FocusPane(root, CRectL(100, 40, 200, 60));
    ASSERT_TRUE(other->BecomeBullseye(true));

    EXPECT_FALSE(label->HandleHotKey(HotKey())) << "no hot-key id";
    label->SetText("Plain", false);
    EXPECT_EQ(label->GetHotKeyID(), CObjID());
    label->SetHotKey(5);
    label->SetText("&Name", false);
    EXPECT_EQ(label->GetHotKeyID(), CObjID("Test/Label"));
    EXPECT_EQ(label->GetHotKey(), 0u) << "a label holds no hot key of its own";
    EXPECT_EQ(label->GetHotKeyPane(), label);

    EXPECT_FALSE(label->HandleHotKey(HotKey())) << "the label reports the key as not handled";
    EXPECT_TRUE(field->IsBullseye());

    root.RemoveChild(label);
    root.AppendChild(label);
    ASSERT_TRUE(other->BecomeBullseye(true));
    EXPECT_FALSE(label->HandleHotKey(HotKey()));
    EXPECT_TRUE(other->IsBullseye()) << "the last child passes the key to no one";

    // Without a parent the text changes nothing.
    CStaticText* const loose = MakeLabel(root, CRectL(10, 40, 90, 60), "Loose");
    root.RemoveChild(loose);
    loose->SetText("&Loose", false);
    EXPECT_EQ(loose->GetHotKeyID(), CObjID());
    delete loose;
}

// A pane that can be scrubbed while it is usable.
class ScrubbedPane : public FocusPane {
public:
    ScrubbedPane(CView& parent, CRectL const& frame, CObjID id) : FocusPane(parent, frame) { ID(id); }
    bool CanScrub() const override { return IsVisible() && IsActive() && IsAble() && scrubbable; }
    bool scrubbable = true;

    // What scrubbing told the pane: phase and horizontal distance.
    std::vector<std::pair<int, double>> scrubs;
    void Scrub(CMouseState const&, double delta, int phase) override { scrubs.emplace_back(phase, delta); }
};

// "Width" at (10, 10, 90, 30) scrubbing "Test/Field".
CStaticText* ScrubLabel(CView& parent)
{
    return new CStaticText(parent, CRectL(10, 10, 90, 30), 0, 0, CObjID(), CObjID(), CObjID("Test/Field"), "Width",
                           GetDrawToolsFont(kFont_UI), kAlign_Left, kAlign_Top, kTrim_None, false, false);
}

// The hot-key pane is the nearest ancestor pane of the id, else the first
// pane of it below the parent; the scrub pane may also be found below the
// grandparent and further up. Without a parent or an id there is none.
TEST_F(CStaticTextTest, NeighboursAreFoundByTheirIds)
{
    CommandRoot root(300, 200);
    auto* const outer = new FocusPane(root, CRectL(0, 0, 300, 200));
    outer->ID(CObjID("Test/Outer"));
    auto* const aside = new FocusPane(*outer, CRectL(0, 150, 100, 170));
    auto* const far = new ScrubbedPane(*aside, CRectL(0, 0, 50, 20), CObjID("Test/Far"));
    auto* const group = new FocusPane(*outer, CRectL(0, 0, 300, 100));
    auto* const nested = new FocusPane(*group, CRectL(0, 50, 100, 70));
    auto* const deep = new ScrubbedPane(*nested, CRectL(0, 0, 50, 20), CObjID("Test/Deep"));
    CStaticText* const label = MakeLabel(*group, CRectL(10, 10, 90, 30), "Label");

    struct Case {
        CObjID id;
        CPane* hotKeyPane;
        CPane* scrubPane;
    };
    Case const cases[] = {
        {CObjID(), nullptr, nullptr},
        {CObjID("Test/Outer"), outer, outer},
        {CObjID("Test/Deep"), deep, deep},
        {CObjID("Test/Far"), nullptr, far},
        {CObjID("Test/Nowhere"), nullptr, nullptr},
    };
    for (Case const& c : cases) {
        label->SetHotKeyID(c.id, false);
        label->SetScrubID(c.id, false);
        EXPECT_EQ(label->GetHotKeyPane(), c.hotKeyPane);
        EXPECT_EQ(label->GetScrubPane(), c.scrubPane);
    }

    // A hot key aimed at another pane is that pane's to answer.
    label->SetHotKeyID(CObjID("Test/Deep"), false);
    EXPECT_TRUE(label->HandleHotKey(HotKey()));
    EXPECT_TRUE(deep->IsBullseye());
    deep->Hide();
    EXPECT_FALSE(label->HandleHotKey(HotKey()));

    group->RemoveChild(label);
    EXPECT_EQ(label->GetHotKeyPane(), nullptr);
    EXPECT_EQ(label->GetScrubPane(), nullptr);
    delete label;
}

// Scrubbing is possible only while the scrub pane is visible, active, able
// and can be scrubbed; the label then shows the scrub cursor (which the
// tests have no picture of, so no cursor is set), else
// the arrow.
TEST_F(CStaticTextTest, TheScrubCursorShowsWhileScrubbingIsPossible)
{
    struct Case {
        char const* name;
        void (*prepare)(CView&, test::FocusPane&, CStaticText&);
        bool paneScrubs;
        bool scrubCursor;
    };
    Case const cases[] = {
        {"usable", [](CView&, test::FocusPane&, CStaticText&) {}, true, true},
        {"hidden", [](CView&, test::FocusPane& field, CStaticText&) { field.Hide(); }, false, false},
        {"disabled", [](CView&, test::FocusPane& field, CStaticText&) { field.Disable(); }, false, false},
        {"inactive", [](CView& root, test::FocusPane&, CStaticText&) { root.Deactivate(); }, false, false},
        {"cannot be scrubbed",
         [](CView&, test::FocusPane& field, CStaticText&) { static_cast<ScrubbedPane&>(field).scrubbable = false; },
         false, false},
        {"the label disabled", [](CView&, test::FocusPane&, CStaticText& label) { label.Disable(); }, true, false},
        {"no scrub id", [](CView&, test::FocusPane&, CStaticText& label) { label.SetScrubID(CObjID(), false); }, false,
         false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CommandRoot root(300, 100);
        auto* const field = new ScrubbedPane(root, CRectL(100, 10, 200, 30), CObjID("Test/Field"));
        CStaticText* const label = ScrubLabel(root);
        c.prepare(root, *field, *label);
        EXPECT_EQ(label->CanScrubPane(), c.paneScrubs);
        plat::testing::ResetCursors();
        label->SetCursor(CMouseState());
        EXPECT_EQ(plat::testing::CurrentCursor() == plat::ui::Cursor::arrowCursor(), !c.scrubCursor);
    }
    plat::testing::ResetCursors();
}

// A press on the label and a drag scrub the pane: begin, each horizontal
// move with its distance, end. A move that is only vertical tells the pane
// nothing; a press while scrubbing is impossible starts no tracking.
TEST_F(CStaticTextTest, DraggingOnTheLabelScrubsItsPaneSideways)
{
    using Scrubs = std::vector<std::pair<int, double>>;
    // The root's top left is at (100, 100) on a screen 900 high.
    auto const onScreen = [](double x, double y) { return plat::ui::Point {100 + x, 800 - y}; };
    struct Case {
        char const* name;
        void (*prepare)(ScrubbedPane&, CStaticText&);
        plat::ui::Point to;
        Scrubs scrubs;
    } const cases[] = {
        {"sideways in three steps", [](ScrubbedPane&, CStaticText&) {}, onScreen(50, 20),
         {{6, 0.0}, {7, 10.0}, {7, 10.0}, {7, 10.0}, {8, 0.0}}},
        {"back and down", [](ScrubbedPane&, CStaticText&) {}, onScreen(14, 32),
         {{6, 0.0}, {7, -2.0}, {7, -2.0}, {7, -2.0}, {8, 0.0}}},
        {"only down", [](ScrubbedPane&, CStaticText&) {}, onScreen(20, 29), {{6, 0.0}, {8, 0.0}}},
        {"the pane hidden", [](ScrubbedPane& field, CStaticText&) { field.Hide(); }, onScreen(50, 20), {}},
        {"the pane refuses", [](ScrubbedPane& field, CStaticText&) { field.scrubbable = false; }, onScreen(50, 20),
         {}},
        {"the label disabled", [](ScrubbedPane&, CStaticText& label) { label.Disable(); }, onScreen(50, 20), {}},
        {"no scrub pane", [](ScrubbedPane&, CStaticText& label) { label.SetScrubID(CObjID(), false); },
         onScreen(50, 20), {}},
    };
    // Trackers take their events through the process.
    CProcess process(false);
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CommandRoot root(300, 100);
        auto* const field = new ScrubbedPane(root, CRectL(100, 10, 200, 30), CObjID("Test/Field"));
        CStaticText* const label = ScrubLabel(root);
        c.prepare(*field, *label);
        test::WindowEvents events(root);
        plat::testing::User::drag(onScreen(20, 20), c.to, 0, 3);
        test::WindowEvents::Run(1.0);
        EXPECT_EQ(field->scrubs, c.scrubs);
        EXPECT_EQ(root.GetCurrentTracker(), nullptr) << "no tracking is left running";
        plat::testing::User::clear();
    }
}

// A pane that closes its window as the number field's scrub begins.
class ClosingSheet : public CPane {
public:
    using CPane::CPane;

    bool HandleValue(CValueMessage const& message) override
    {
        if (message.ID() == CObjID("Test/Number") && message.Value() == 6 && close)
            std::exchange(close, nullptr)();
        return true;
    }

    static inline std::function<void()> close;
};

CPaneBuilder<ClosingSheet> gClosingSheetBuilder("TestClosingSheet");

// The window is closed (its own Close) or deleted as the scrub that the
// user's drag on the label starts begins: the drag ends with the window, no
// tracker stays registered, and nothing of the window is touched again, up
// to the process's exit.
TEST_F(CStaticTextTest, AWindowClosedAsItsLabelsScrubBeginsLeavesNoTrackerBehind)
{
    char const* const layout = R"(
CDocumentWindow(window_title: 'Scrub', window_can_target: true, window_can_bullseye: true, placement: place_row,
                margin: 10) {
    TestClosingSheet(placement: place_row, spacing: 8, view_target: true) {
        CStaticText(view_id: 'Test/Label', text: 'Width', width: 50, height: 16, scrub_id: 'Test/Number');
        CEditNumber(view_id: 'Test/Number', width: 60, height: 20, number_value: 5, number_minimum: 0,
                    number_maximum: 100);
    }
}
)";
    CProcess process(false);
    for (bool const deleting : {false, true}) {
        SCOPED_TRACE(deleting ? "deleted" : "closed");
        std::unique_ptr<CWindow> window(MakeWindow(layout, nullptr));
        ASSERT_NE(window, nullptr);
        auto* const label = dynamic_cast<CStaticText*>(window->FindChildPane(CObjID("Test/Label"), true));
        ASSERT_NE(label, nullptr);
        window->Open();
        window->Select();
        bool closed = false;
        ClosingSheet::close = [&] {
            closed = true;
            if (deleting)
                window.reset();
            else
                window->Close();
        };
        plat::testing::User::drag(test::ScreenPointOf(*label, 10, 8), test::ScreenPointOf(*label, 40, 8), 0, 3);
        test::WindowEvents::Run(1.0);
        EXPECT_TRUE(closed) << "the scrub began";
        EXPECT_EQ(CNonPollingTracker::gNonPollingTracker, nullptr) << "the scrub's tracker went with its window";
        EXPECT_EQ(plat::testing::User::pendingActions(), 0u);
        ClosingSheet::close = nullptr;
        plat::testing::User::clear();
    }
}

// An idle step of scrubbing tells the scrub pane's owners, with a value
// message of kind 9 from the label; without a scrub pane nothing is sent.
TEST_F(CStaticTextTest, AnIdleStepSendsTheScrubPanesOwnersAValueMessage)
{
    struct ValueRoot : CommandRoot {
        using CommandRoot::CommandRoot;
        std::vector<std::pair<CMessenger*, int>> values;
        bool HandleValue(CValueMessage const& message) override
        {
            values.emplace_back(message.Sender(), message.Value());
            return true;
        }
    };
    ValueRoot root(300, 100);
    new ScrubbedPane(root, CRectL(100, 10, 200, 30), CObjID("Test/Field"));
    CStaticText* const label = ScrubLabel(root);
    label->ID(CObjID("Test/Label"));
    EXPECT_TRUE(label->TrackIdle(nullptr, CSystemTime(1.0)));
    using Values = std::vector<std::pair<CMessenger*, int>>;
    EXPECT_EQ(root.values, (Values {{label, 9}}));
    label->SetScrubID(CObjID(), false);
    EXPECT_TRUE(label->TrackIdle(nullptr, CSystemTime(2.0)));
    EXPECT_EQ(root.values.size(), 1u);
}

// A number field can be scrubbed while usable.
TEST_F(CStaticTextTest, ANumberFieldIsAScrubPane)
{
    CommandRoot root(300, 100);
    new CEditNumber(root, CRectL(100, 10, 200, 30), CEditString::DefaultWhiteSpace(), 0, 0, CObjID("Test/Number"), 0,
                    test::SystemFontOf(12), kAlign_Default, 0, CEditNumber::kDecimalNumber, 2, 1.0, 0.0, 10.0, 1, 10,
                    false);
    auto* const label = new CStaticText(root, CRectL(10, 10, 90, 30), 0, 0, CObjID(), CObjID(),
                                        CObjID("Test/Number"), "Width", GetDrawToolsFont(kFont_UI), kAlign_Left,
                                        kAlign_Top, kTrim_None, false, false);
    EXPECT_TRUE(label->CanScrubPane());
    root.FindChildPane(CObjID("Test/Number"), false)->Disable();
    EXPECT_FALSE(label->CanScrubPane());
}

// A label from a layout: its keys, invalid on activation, the text
// localised with its marker kept.
TEST_F(CStaticTextTest, ALabelFromALayoutReadsItsKeys)
{
    CommandRoot root(300, 100);
    auto* const label = dynamic_cast<CStaticText*>(
        MakeLyxaPane("CStaticText(width: 120, height: 16, view_id: 'Test/Label', text: '$$$/Test/Label=&Frames:', "
                     "text_font: kFont_UISmall, text_align: kAlign_Right, text_align_y: kAlign_Bottom, "
                     "text_trim: kTrim_Middle, hotkey_id: 'Test/Field', scrub_id: 'Test/Other', "
                     "static_options: kStatic_Wrap, static_group_title: true);",
                     root, nullptr));
    ASSERT_NE(label, nullptr);
    EXPECT_TRUE(label->GetText().EqualsASCII("&Frames:"));
    EXPECT_TRUE(label->GetFont().Equals(GetDrawToolsFont(kFont_UISmall)));
    EXPECT_EQ(label->GetXAlign(), kAlign_Right);
    EXPECT_EQ(label->GetYAlign(), kAlign_Bottom);
    EXPECT_EQ(label->GetTrim(), kTrim_Middle);
    EXPECT_EQ(label->GetHotKeyID(), CObjID("Test/Field"));
    EXPECT_EQ(label->GetScrubID(), CObjID("Test/Other"));
    EXPECT_TRUE(label->GetWrap());
    EXPECT_TRUE(label->IsGroupTitle());
    EXPECT_TRUE((label->GetState().Get() & CView::kStateInvalidOnActivate) != 0);

    auto* const plain = dynamic_cast<CStaticText*>(
        MakeLyxaPane("CStaticText(width: 50, height: 16, text: 'A', text_align_x: kAlign_Center, "
                     "text_align: kAlign_Right, static_wrap: false);",
                     root, nullptr));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->GetXAlign(), kAlign_Center) << "text_align_x before text_align";
    EXPECT_EQ(plain->GetYAlign(), kAlign_Default);
    EXPECT_EQ(plain->GetTrim(), kTrim_None);
    EXPECT_FALSE(plain->GetWrap());
    EXPECT_TRUE(plain->GetFont().Equals(GetDrawToolsFont(kFont_UI)));
    EXPECT_EQ(plain->GetHotKeyID(), CObjID());
}

// A layout that leaves the size open gets the text's: one line, its width
// + 4 + "pad_width" by a line + "pad_height"; wrapped, its box at 256; a
// wrapped label of a given width, its box at that width less 2. The
// marker counts only without a hot-key id; sums stop at the ends of the
// range.
TEST_F(CStaticTextTest, TheLayoutMeasuresWhatItLeavesOpen)
{
    struct Case {
        char const* layout;
        CPointL size;
    };
    Case const cases[] = {
        {"CStaticText(text: 'Hello');", CPointL(39, kLine)},
        {"CStaticText(text: '&Hello');", CPointL(46, kLine)},
        {"CStaticText(text: '&Hello', hotkey_id: 'Test/Field');", CPointL(39, kLine)},
        {"CStaticText(text: 'Hello', pad_width: 10, pad_height: 4);", CPointL(49, kLine + 4)},
        {"CStaticText(text: 'Hello', width: 100);", CPointL(100, kLine)},
        {"CStaticText(text: 'Hello', height: 30);", CPointL(39, 30)},
        {"CStaticText(text: 'aaaa bbbb cccc', static_wrap: true);", CPointL(14 * kAdvance + 4, kLine)},
        {"CStaticText(text: 'aaaa bbbb cccc', static_wrap: true, width: 40);", CPointL(40, 3 * kLine)},
        // Not wider than twice the widest advance + 2: one line.
        {"CStaticText(text: 'aaaa bbbb cccc', static_wrap: true, width: 16);", CPointL(16, kLine)},
        {"CStaticText(text: '$$$/Test/Measure=Frames');", CPointL(6 * kAdvance + 4, kLine)},
        {"CStaticText(text: 'Hello', pad_width: 2147483647, pad_height: 2147483647);", CPointL(INT_MAX, INT_MAX)},
        {"CStaticText(text: 'Hello', pad_width: -2147483647, pad_height: -2147483647);",
         CPointL(-2147483647 + 39, -2147483647 + kLine)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.layout);
        CommandRoot root(300, 100);
        CPane* const label = MakeLyxaPane(c.layout, root, nullptr);
        ASSERT_NE(label, nullptr);
        CRectL frame;
        label->GetEnclosureView(frame);
        EXPECT_EQ(CPointL(frame.Width(), frame.Height()), c.size);
    }
}

} // namespace
} // namespace Dravon
