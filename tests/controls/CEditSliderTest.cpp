// The edit slider: where it puts its field and slider and what it offers
// the children laid out inside it, how layouts measure it, the value
// messages it relays from both children, its keys, hot key, label and
// scrubbing, and the numbers it hands down.

#include "controls/CEditSlider.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/CEditNumber.h"
#include "controls/CStaticText.h"
#include "controls/EditFixtures.h"
#include "controls/SliderFixtures.h"
#include "core/CKeyboardMod.h"
#include "core/CProcess.h"
#include "core/CSystemTime.h"
#include "layout/CExpressView.h"
#include "plat/testing/User.h"
#include "support/WindowEvents.h"
#include "views/ViewFixtures.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CMouseState.h"
#include "windows/EventIDs.h"
#include "windows/WindowFixtures.h"

namespace Dravon {
namespace {

using test::Numbers;
using test::SentValue;

// An active window root, a target, that writes down the value messages
// that reach it.
class SliderRoot : public test::RecordingRoot {
public:
    SliderRoot(int width = 320, int height = 120) : RecordingRoot(width, height, 100, 100, CView::kView_Target)
    {
        Activate();
    }
};

using test::FrameOf;

CRectL InteriorOf(CView const& view, unsigned int kind)
{
    CRectL interior;
    view.GetInterior(interior, kind);
    return interior;
}

CKeyboardMessage TabChar(unsigned int modifiers = 0)
{
    return CKeyboardMessage(kMsg_KeyChar, CKeyboardKey(48, '\t'), CKeyboardMod(modifiers), CSystemTime());
}

class CEditSliderTest : public test::UITest {
protected:
    void SetUp() override
    {
        test::UITest::SetUp();
        root = std::make_unique<SliderRoot>();
    }
    void TearDown() override
    {
        plat::testing::User::clear();
        root.reset();
        test::UITest::TearDown();
    }

    CEditSlider* Build(char const* layout)
    {
        auto* const control = dynamic_cast<CEditSlider*>(MakeLyxaPane(layout, *root, nullptr));
        if (control)
            control->InitializeHierarchy();
        return control;
    }

    // 0 to 100 at 30, the field four digits wide: 4 x 7 + frame 4 + white
    // space 2 + 2 = 36 wide, one line of 14 + 4 + 2 = 20 high.
    CEditSlider* Standard(char const* more = "")
    {
        std::string const layout = std::string("CEditSlider(view_id: 'Test/Slider', width: 200, height: 40,"
                                               " slider_value: 30, slider_minimum: 0, slider_maximum: 100,"
                                               " text_digits: 4")
            + more + ");";
        return Build(layout.c_str());
    }

    test::BundleArtwork artwork;
    std::unique_ptr<SliderRoot> root;
};

// The field above the slider's right end, or at its right end with both
// centred; h = 6 for the standard style (13 / 2), 4 for the block style,
// the slider 12 (block 16) thick. The interiors reach from h to the field
// less 4 (kinds 0 and 1) or from the field + 4 to the right less h (2 and
// 3), down to the slider (0, 2) or the field's bottom (1, 3).
TEST_F(CEditSliderTest, PlacesTheFieldAndTheSliderByTheEditPosition)
{
    struct Case {
        char const* name;
        char const* layout;
        CRectL edit, slider, interior0, interior1, interior3;
    } const cases[] = {
        {"above, the slider reaching 4 into the gap",
         "width: 200, height: 40", CRectL(158, 0, 194, 20), CRectL(0, 24, 200, 40), CRectL(6, 0, 154, 24),
         CRectL(6, 0, 154, 20), CRectL(198, 0, 194, 20)},
        {"above, indented",
         "width: 200, height: 40, edit_indent: 10", CRectL(148, 0, 184, 20), CRectL(0, 24, 200, 40),
         CRectL(6, 0, 144, 24), CRectL(6, 0, 144, 20), CRectL(188, 0, 194, 20)},
        {"above, no gap to reach into",
         "width: 200, height: 30", CRectL(158, 0, 194, 20), CRectL(0, 18, 200, 30), CRectL(6, 0, 154, 18),
         CRectL(6, 0, 154, 20), CRectL(198, 0, 194, 20)},
        {"above, block style",
         "width: 200, height: 40, slider_style: kSlider_Block", CRectL(160, 0, 196, 20), CRectL(0, 20, 200, 40),
         CRectL(4, 0, 156, 20), CRectL(4, 0, 156, 20), CRectL(200, 0, 196, 20)},
        {"right, both centred",
         "width: 200, height: 30, slider_edit_pos: kPosEdit_Right", CRectL(158, 5, 194, 25),
         CRectL(0, 9, 148, 21), CRectL(6, 0, 154, 9), CRectL(6, 0, 154, 25), CRectL(198, 0, 194, 25)},
        {"right, a pane lower than the field keeps its top",
         "width: 200, height: 14, slider_edit_pos: kPosEdit_Right", CRectL(158, 0, 194, 20), CRectL(0, 1, 148, 13),
         CRectL(6, 0, 154, 1), CRectL(6, 0, 154, 20), CRectL(198, 0, 194, 20)},
        {"right, indented",
         "width: 200, height: 30, slider_edit_pos: kPosEdit_Right, edit_indent: 3", CRectL(155, 5, 191, 25),
         CRectL(0, 9, 145, 21), CRectL(6, 0, 151, 9), CRectL(6, 0, 151, 25), CRectL(195, 0, 194, 25)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::string const layout = std::string("CEditSlider(text_digits: 4, ") + c.layout + ");";
        CEditSlider* const control = Build(layout.c_str());
        ASSERT_NE(control, nullptr);
        ASSERT_NE(control->GetEditField(), nullptr);
        ASSERT_NE(control->GetSlider(), nullptr);
        EXPECT_EQ(FrameOf(*control->GetEditField()), c.edit);
        EXPECT_EQ(FrameOf(*control->GetSlider()), c.slider);
        EXPECT_EQ(InteriorOf(*control, 0), c.interior0);
        EXPECT_EQ(InteriorOf(*control, 1), c.interior1);
        EXPECT_EQ(InteriorOf(*control, 3), c.interior3);
        CRectL interior2 = c.interior3;
        interior2.bottom = c.interior0.bottom;
        EXPECT_EQ(InteriorOf(*control, 2), interior2);
        EXPECT_EQ(InteriorOf(*control, 5), c.interior0) << "an unknown kind is kind 0";
        delete control;
    }
}

// The children: the field a tab stop bound to the top right that ignores
// up and down arrows, the slider small and horizontal bound to the bottom
// and stretching; the control a target that redraws on activation.
TEST_F(CEditSliderTest, MakesTheChildrenWithTheirIdsAndBindings)
{
    CEditSlider* const control = Standard(", slider_ticks: kTicks_OneLoc, slider_tick_loc: 50, decimal_digits: 1,"
                                          " slider_fill: kSliderFill_GradientRGB, color1_r: 255, slider_default: 40");
    ASSERT_NE(control, nullptr);
    CEditNumber* const edit = control->GetEditField();
    CVeltranoSlider* const slider = control->GetSlider();
    EXPECT_EQ(edit->ID(), kID_EditSliderEdit);
    EXPECT_EQ(slider->ID(), kID_EditSliderSlider);
    EXPECT_EQ(edit->GetBinding().Get() & 0xFFFFu, unsigned(CView::kBind_FixedTopRight));
    EXPECT_EQ(slider->GetBinding().Get() & 0xFFFFu, unsigned(CView::kBind_XSizeable | CView::kBind_Bottom));
    EXPECT_TRUE(edit->GetOptions().Get() & CEditString::kIgnoreYArrows);
    EXPECT_TRUE(edit->IsFramed());
    EXPECT_EQ(edit->GetDecimalDigits(), 1);
    EXPECT_EQ(slider->GetSize(), kControlSize_Small);
    EXPECT_TRUE(slider->IsHorizontal());
    EXPECT_EQ(slider->GetTicks(), kTicks_OneLoc);
    EXPECT_EQ(double(slider->GetTickLocation()), 50.0);
    EXPECT_EQ(slider->GetFill(), kSliderFill_GradientRGB);
    EXPECT_EQ(slider->GetColor1().Get(), 0xFFFF0000u);
    EXPECT_EQ(double(slider->GetValue()), 30.0);
    EXPECT_EQ(double(edit->GetValue()), 30.0);
    EXPECT_TRUE(control->IsTargetView());

    // The sizes: the larger width, the heights with 2 between.
    CPointL const editSize = edit->GetMinSize();
    CPointL const sliderSize = slider->GetMinSize();
    EXPECT_EQ(control->GetMinSize(), CPointL(std::max(editSize.x, sliderSize.x), sliderSize.y + 2 + editSize.y));

    // The field keeps to the top right as the control widens; the slider
    // stretches. The interiors keep the measures of the first placement.
    control->ChangeEnclosureView(CRectL(0, 0, 40, 0));
    EXPECT_EQ(FrameOf(*edit), CRectL(198, 0, 234, 20));
    EXPECT_EQ(FrameOf(*slider), CRectL(0, 24, 240, 40));
    EXPECT_EQ(InteriorOf(*control, 0), CRectL(6, 0, 154, 24));
    EXPECT_EQ(InteriorOf(*control, 3), CRectL(238, 0, 234, 20));
}

// A layout without a width or a height is measured from the field's
// default size (one "0" of 7 wide without text keys), the slider's default
// length for its range (one pixel a unit plus 13, 9 for the block style)
// and thickness, the indent and the gap (2 unless given).
TEST_F(CEditSliderTest, LayoutsMeasureFromTheFieldAndTheSlider)
{
    struct Case {
        char const* layout;
        int width;
        int height;
    } const cases[] = {
        // max(12 + 15, 100 + 13); 12 + 2 + 20.
        {"slider_maximum: 100", 113, 34},
        // max(12 + 148, 113).
        {"slider_maximum: 100, text_digits: 20", 160, 34},
        // 3 + 12 + 113 + 15; max(20 + 2, 12).
        {"slider_maximum: 100, slider_edit_pos: kPosEdit_Right, edit_indent: 3", 143, 22},
        // max(8 + 15, 100 + 9); 16 + 2 + 20.
        {"slider_maximum: 100, slider_style: kSlider_Block", 109, 38},
        // White space 3: the field 7 + 4 + 6 + 2 wide, 14 + 4 + 6 high.
        {"slider_maximum: 100, white_space: 3, edit_gap: 5", 113, 41},
        // 33 positions at the least.
        {"slider_maximum: 5", 45, 34},
        {"slider_maximum: 100, width: 150", 150, 34},
        {"slider_maximum: 100, height: 50", 113, 50},
        // A field wider than any width: the largest, not a wrapped sum.
        {"slider_maximum: 100, text_characters: 2000000000", 2147483647, 34},
        {"slider_maximum: 100, slider_edit_pos: kPosEdit_Right, edit_indent: 2147483647", 2147483647, 22},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.layout);
        std::string const layout = std::string("CEditSlider(") + c.layout + ");";
        CEditSlider* const control = Build(layout.c_str());
        ASSERT_NE(control, nullptr);
        EXPECT_EQ(FrameOf(*control).Width(), c.width);
        EXPECT_EQ(FrameOf(*control).Height(), c.height);
        delete control;
    }
}

// The numbers go to both children corrected: a minimum above the maximum
// raises the maximum, the value is clamped. No message is sent.
TEST_F(CEditSliderTest, HandsTheCorrectedNumbersToBothChildren)
{
    CEditSlider* const control = Standard();
    ASSERT_NE(control, nullptr);
    struct Case {
        double value, minimum, maximum;
        double wantValue, wantMaximum;
    } const cases[] = {
        {50, 0, 100, 50, 100},
        {50, 80, 20, 80, 80},
        {-5, 10, 20, 10, 20},
        {500, 10, 20, 20, 20},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.minimum);
        control->SetValueAndLimits(c.value, c.minimum, c.maximum);
        for (CSliderControl const* model : {static_cast<CSliderControl const*>(control),
                                             static_cast<CSliderControl const*>(control->GetSlider())}) {
            EXPECT_EQ(double(model->GetValue()), c.wantValue);
            EXPECT_EQ(double(model->GetMinimum()), c.minimum);
            EXPECT_EQ(double(model->GetMaximum()), c.wantMaximum);
        }
        EXPECT_EQ(double(control->GetEditField()->GetValue()), c.wantValue);
        EXPECT_EQ(double(control->GetEditField()->GetMaximum()), c.wantMaximum);
    }
    control->SetMinimum(90);
    EXPECT_EQ(double(control->GetSlider()->GetMinimum()), 90.0);
    EXPECT_EQ(double(control->GetEditField()->GetValue()), 90.0);
    EXPECT_TRUE(root->values.empty());

    // A minimum above the maximum from the layout, too.
    CEditSlider* const inverted =
        Build("CEditSlider(width: 200, height: 40, slider_value: 3, slider_minimum: 60, slider_maximum: 10);");
    ASSERT_NE(inverted, nullptr);
    EXPECT_EQ(double(inverted->GetMaximum()), 60.0);
    EXPECT_EQ(double(inverted->GetSlider()->GetMaximum()), 60.0);
    EXPECT_EQ(double(inverted->GetEditField()->GetValue()), 60.0);
}

// The arrow keys step the slider by the minor increment, with Shift the
// major one (ten times by default); the slider's step comes back through
// the relay: the field shows it, all selected and focused, and the root
// hears it once, under the control's id, with the slider's kind and
// numbers. Nothing while disabled.
TEST_F(CEditSliderTest, ArrowKeysStepTheSliderAndTheFieldFollows)
{
    CEditSlider* const control = Standard(", minor_increment: 2");
    ASSERT_NE(control, nullptr);
    CObjID const id("Test/Slider");
    EXPECT_EQ(double(control->GetMajorInc()), 20.0);
    EXPECT_TRUE(control->HandleKeyboard(test::KeyDownMessage(126)));
    EXPECT_TRUE(control->HandleKeyboard(test::KeyDownMessage(126, CKeyboardMod::kShift)));
    EXPECT_TRUE(control->HandleKeyboard(test::KeyDownMessage(125)));
    EXPECT_EQ(root->From(id), (std::vector<SentValue> {Numbers(3, 32, 30, 30, id), Numbers(3, 52, 32, 32, id),
                                                       Numbers(3, 50, 52, 52, id)}));
    EXPECT_EQ(double(control->GetValue()), 50.0);
    EXPECT_EQ(double(control->GetEditField()->GetValue()), 50.0);
    EXPECT_EQ(std::string(control->GetEditField()->GetString().AsUTF8()), "50");
    int start = -1, end = -1;
    control->GetEditField()->GetSelection(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 2);
    EXPECT_TRUE(control->GetEditField()->IsBullseye());
    // The field's own messages (editing began) go on unrelayed.
    EXPECT_EQ(root->From(kID_EditSliderEdit), (std::vector<SentValue> {{1, 0, 0, 0, kID_EditSliderEdit, false}}));

    control->SetMajorInc(5);
    EXPECT_EQ(double(control->GetEditField()->GetMajorInc()), 5.0);
    root->values.clear();
    control->HandleKeyboard(test::KeyDownMessage(125, CKeyboardMod::kShift));
    EXPECT_EQ(root->From(id), (std::vector<SentValue> {Numbers(3, 45, 50, 50, id)}));

    control->Disable();
    EXPECT_FALSE(control->HandleKeyboard(test::KeyDownMessage(126)));
    EXPECT_EQ(double(control->GetValue()), 45.0);
}

// A control that takes no focus on a click leaves the focus where it is
// when the slider moves.
TEST_F(CEditSliderTest, NoFocusOnClickLeavesTheFocus)
{
    CEditSlider* const control = Standard();
    ASSERT_NE(control, nullptr);
    control->SetNoFocusOnClick(true);
    control->HandleKeyboard(test::KeyDownMessage(126));
    EXPECT_EQ(std::string(control->GetEditField()->GetString().AsUTF8()), "31");
    EXPECT_FALSE(control->GetEditField()->IsBullseye());
}

// The field's number messages move the slider, without a focus change,
// and go on under the control's id; its other messages (editing began) go
// on unrelayed, as do the value messages of anything else inside.
TEST_F(CEditSliderTest, TheFieldsNumbersMoveTheSlider)
{
    CEditSlider* const control = Standard();
    ASSERT_NE(control, nullptr);
    CObjID const id("Test/Slider");
    control->GetEditField()->Increment(7);
    EXPECT_EQ(root->values, (std::vector<SentValue> {Numbers(3, 37, 30, 30, id)}));
    EXPECT_EQ(double(control->GetValue()), 37.0);
    EXPECT_EQ(double(control->GetSlider()->GetValue()), 37.0);
    EXPECT_FALSE(control->GetEditField()->IsBullseye());

    root->values.clear();
    control->GetEditField()->DoEditOn();
    CValueMessage const other(nullptr, CObjID("Test/Other"), 4);
    EXPECT_FALSE(control->HandleValue(other));
    ASSERT_EQ(root->values.size(), 1u);
    EXPECT_EQ(root->values[0].id, kID_EditSliderEdit);
    EXPECT_EQ(root->values[0].kind, 1);
}

// Tab moves the focus on unless Command, Option or Control is held, and is
// used up even with no stop to go to.
TEST_F(CEditSliderTest, TabIsTakenWithoutOptionEvenWithNoNextStop)
{
    auto* const other = new CEditNumber(*root, CRectL(10, 60, 60, 80), CEditString::DefaultWhiteSpace(),
                                        CView::kView_TabStop, 0, CObjID("Test/Other"), 0, test::FieldFont(),
                                        kAlign_Default, 0, 0, 2, 0, 0, 10, 1, 10, false);
    CEditSlider* const control = Standard();
    ASSERT_NE(control, nullptr);
    ASSERT_TRUE(other->BecomeBullseye(false));
    EXPECT_FALSE(control->HandleKeyboard(TabChar(CKeyboardMod::kOption)));
    EXPECT_TRUE(other->IsBullseye());
    // From the control the next stop is its own field.
    EXPECT_TRUE(control->HandleKeyboard(TabChar()));
    EXPECT_TRUE(control->GetEditField()->IsBullseye());
    control->SetNoTabNavigate(true);
    EXPECT_FALSE(control->HandleKeyboard(TabChar()));

    // Alone in its window, with no stop to go to.
    delete other;
    delete control;
    CEditSlider* const alone = Build("CEditSlider(width: 200, height: 40, slider_maximum: 100);");
    ASSERT_NE(alone, nullptr);
    alone->GetEditField()->SetTargeting(false, false, false);
    EXPECT_TRUE(alone->HandleKeyboard(TabChar()));
    EXPECT_TRUE(alone->HandleKeyboard(TabChar(CKeyboardMod::kShift)));
}

// The first label inside becomes the hot-key label and the scrub handle,
// unless it names its own; the hot key focuses the field.
TEST_F(CEditSliderTest, TheLabelInsideIsBoundUnlessItNamesItsOwn)
{
    CPane* const pane = MakeLyxaPane(
        "CPane(width: 300, height: 100, view_target: true) {"
        " CEditSlider(view_id: 'Test/Bound', width: 200, height: 40, slider_maximum: 100) {"
        "  CStaticText(text: 'Size', width: 40, height: 14); CStaticText(text: 'Second', width: 40, height: 14); }"
        " CEditSlider(view_id: 'Test/Preset', width: 200, height: 40, slider_maximum: 100) {"
        "  CStaticText(text: 'Own', width: 40, height: 14, hotkey_id: 'Test/Hot', scrub_id: 'Test/Scrub'); } }",
        *root, nullptr);
    ASSERT_NE(pane, nullptr);
    root->InitializeHierarchy();
    auto* const first = dynamic_cast<CEditSlider*>(pane->FindChildPane(CObjID("Test/Bound"), true));
    auto* const preset = dynamic_cast<CEditSlider*>(pane->FindChildPane(CObjID("Test/Preset"), true));
    ASSERT_TRUE(first && preset);
    CStaticText* const label = first->GetLabel();
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(std::string(label->GetText().AsUTF8()), "Size");
    EXPECT_EQ(label->GetHotKeyID(), CObjID("Test/Bound"));
    EXPECT_EQ(label->GetScrubID(), CObjID("Test/Bound"));
    auto* const second = dynamic_cast<CStaticText*>(first->GetChild(first->ChildCount() - 1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->GetScrubID(), CObjID()) << "only the first label";
    EXPECT_EQ(preset->GetLabel()->GetHotKeyID(), CObjID("Test/Hot"));
    EXPECT_EQ(preset->GetLabel()->GetScrubID(), CObjID("Test/Scrub"));

    // The label asks for idle ticks with the control it scrubs.
    first->SetWantsTrackIdleMessages();
    EXPECT_TRUE(label->WantsTrackIdleMessages());
    EXPECT_FALSE(second->WantsTrackIdleMessages());
    EXPECT_TRUE(first->GetSlider()->WantsTrackIdleMessages());

    EXPECT_TRUE(first->HandleHotKey(test::KeyDownMessage(0)));
    EXPECT_TRUE(first->GetEditField()->IsBullseye());
}

// Scrubbing needs the slider and a usable control; it focuses the field
// first (unless no focus on click) and changes its number, which the
// control relays.
TEST_F(CEditSliderTest, ScrubbingChangesTheFieldsNumber)
{
    CEditSlider* const control = Standard();
    ASSERT_NE(control, nullptr);
    CObjID const id("Test/Slider");
    EXPECT_TRUE(control->CanScrub());
    CMouseState const mouse;
    control->Scrub(mouse, 0, 6);
    control->Scrub(mouse, 3, 7);
    control->Scrub(mouse, 0, 8);
    EXPECT_TRUE(control->GetEditField()->IsBullseye());
    EXPECT_EQ(root->From(id), (std::vector<SentValue> {Numbers(6, 30, 30, 30, id), Numbers(7, 33, 30, 30, id),
                                                       Numbers(8, 33, 30, 30, id), Numbers(2, 33, 30, 30, id)}));
    EXPECT_EQ(double(control->GetValue()), 33.0);
    EXPECT_EQ(double(control->GetSlider()->GetValue()), 33.0);

    // Without taking the focus.
    CEditSlider* const unfocused = Build("CEditSlider(width: 200, height: 40, slider_value: 10, slider_maximum: 100);");
    ASSERT_NE(unfocused, nullptr);
    unfocused->SetNoFocusOnClick(true);
    unfocused->Scrub(mouse, 0, 6);
    unfocused->Scrub(mouse, -2, 7);
    EXPECT_FALSE(unfocused->GetEditField()->IsBullseye());
    EXPECT_TRUE(control->GetEditField()->IsBullseye());
    EXPECT_EQ(double(unfocused->GetValue()), 8.0);
    control->Disable();
    EXPECT_FALSE(control->CanScrub());
}

// A drag of the slider through the window's routing: the begin, tracking
// and end messages under the control's id with the slider's numbers; the
// field shows the value and holds the focus.
TEST_F(CEditSliderTest, ASliderDragIsRelayedUnderTheControlsId)
{
    CProcess process(false);
    CEditSlider* const control = Standard();
    ASSERT_NE(control, nullptr);
    CObjID const id("Test/Slider");
    CVeltranoSlider* const slider = control->GetSlider();
    // Positions from 6 to 194 of the slider for 0 to 100: 30 at 62.4.
    int low = 0, high = 0;
    slider->GetPositionRange(low, high);
    double const at30 = low + (high - low) * 0.3;
    double const at60 = low + (high - low) * 0.6;
    test::WindowEvents events(*root);
    plat::testing::User::drag(test::ScreenPointOf(*slider, CPointD(at30, 6)),
                              test::ScreenPointOf(*slider, CPointD(at60, 6)), 0, 3);
    test::WindowEvents::Run(1.0);
    std::vector<SentValue> const sent = root->From(id);
    ASSERT_GE(sent.size(), 4u);
    EXPECT_EQ(sent.front(), Numbers(6, 30, 30, 30, id));
    double const dragged = control->GetValue();
    EXPECT_NEAR(dragged, 60, 1);
    for (std::size_t i = 1; i + 2 < sent.size(); ++i)
        EXPECT_EQ(sent[i].kind, 7);
    EXPECT_EQ(sent[sent.size() - 2], Numbers(2, dragged, 30, 30, id));
    EXPECT_EQ(sent.back(), Numbers(8, dragged, 30, 30, id));
    EXPECT_EQ(root->values.size(), sent.size() + 1) << "besides, only the field's editing began";
    EXPECT_NEAR(double(control->GetEditField()->GetValue()), dragged, 0.5);
    EXPECT_TRUE(control->GetEditField()->IsBullseye());
}

} // namespace
} // namespace Dravon
