// The edit popup slider: its field and button, the slider popup its button
// opens and closes by the popup rule, where the popup goes near the top of
// the screen, the value messages it relays, its keys, and how layouts
// measure it.
#include "controls/CEditPopupSlider.h"

#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/CEditNumber.h"
#include "controls/CSliderPopup.h"
#include "controls/CVeltranoSlider.h"
#include "controls/EditFixtures.h"
#include "controls/PopupFixtures.h"
#include "controls/SliderFixtures.h"
#include "core/CMessage.h"
#include "graphics/CFontMetrics.h"
#include "layout/CExpressView.h"
#include "plat/testing/User.h"
#include "support/WindowEvents.h"
#include "views/CPane.h"
#include "views/ViewFixtures.h"
#include "windows/CDesktop.h"
#include "windows/CKeyboardKey.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CMonitor.h"
#include "windows/CMouseState.h"
#include "windows/CNonPollingTracker.h"
#include "windows/CWindow.h"
#include "windows/EventIDs.h"
#include "windows/WindowFixtures.h"
#include "windows/WindowIDs.h"

namespace Dravon {
namespace {

using plat::testing::User;
using test::Numbers;
using test::SentValue;

CObjID const kControlID("test/popupField");

using test::FrameOf;

// A document window on the main screen (a menu bar of 22) with a listening
// pane and the control at (20, 20), 100 x 22, for 0 to 100 at 50; the
// popups close before it goes.
class CEditPopupSliderTest : public test::PopupWindowTest {
protected:
    void SetUp() override
    {
        PopupWindowTest::SetUp();
        listener = new test::ListeningPane(window, CRectL(0, 0, 300, 200));
        control = new CEditPopupSlider(*listener, CRectL(20, 20, 120, 42), 0, 0, kControlID,
                                       test::FieldFont(), kAlign_Default, 0, 0, 0, 101, 50, 0, 100, 1, 10, false);
        window.InvalidateAll();
    }

    plat::ui::Point OnScreen(double x, double y) const { return test::ScreenPointOf(*control, CPointD(x, y)); }
    bool Open() const
    {
        bool const open = control->GetPopup() && control->GetPopup()->IsOpen();
        EXPECT_EQ(control->IsOpen(), open) << "the button shows whether the popup is open";
        return open;
    }

    test::ListeningPane* listener = nullptr;
    CEditPopupSlider* control = nullptr;
};

// The field in the area left of the button, inset 2; the button as wide as
// the theme's drop-down button for the height (18 below 22, else 22).
TEST_F(CEditPopupSliderTest, TheFieldAndTheButtonShareTheFrame)
{
    EXPECT_EQ(control->GetItemFrame(), CRectL(0, 0, 78, 22));
    EXPECT_EQ(control->GetItemRect(), CRectL(2, 2, 76, 20));
    EXPECT_EQ(control->GetPopupRect(), CRectL(78, 0, 100, 22));
    CEditNumber* const field = control->GetEditField();
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(FrameOf(*field), CRectL(2, 2, 76, 20));
    EXPECT_EQ(field->ID(), kID_EditPopupSliderEdit);
    EXPECT_FALSE(field->IsFramed());
    EXPECT_TRUE(field->GetOptions().Get() & CEditString::kIgnoreYArrows);
    EXPECT_EQ(field->GetBinding().Get() & 0xFFFFu, unsigned(CView::kBind_Sizeable));
    EXPECT_TRUE(control->IsTargetView());

    auto* const low = new CEditPopupSlider(*listener, CRectL(20, 60, 120, 80), 0, 0, CObjID(), test::FieldFont(),
                                           kAlign_Default, 0, 0, 0, 101, 0, 0, 10, 1, 10, false);
    EXPECT_EQ(low->GetPopupRect(), CRectL(82, 0, 100, 20));
    EXPECT_EQ(low->GetItemRect(), CRectL(2, 2, 80, 18));
    EXPECT_EQ(CEditPopupSlider::GetPopupWidth(21), 18);
    EXPECT_EQ(CEditPopupSlider::GetPopupWidth(22), 22);
    EXPECT_EQ(CEditPopupSlider::DefaultWidth(22), 6 + 22);
    EXPECT_EQ(CEditPopupSlider::DefaultHeight(CFontMetrics(10, 3, 1, 7)), 19);

    // The field's size with 2 around it and the button for that height.
    CPointL const field2 = field->GetMinSize();
    int const height = field2.y + 4;
    EXPECT_EQ(control->GetMinSize(), CPointL((height < 22 ? 18 : 22) + 4 + field2.x, height));
}

TEST_F(CEditPopupSliderTest, AQuickClickOpensThePopupUnderTheControlASecondClosesIt)
{
    User::click(OnScreen(90, 10));
    test::WindowEvents::Run(0.1);
    ASSERT_TRUE(Open());
    CSliderPopup* const popup = control->GetPopup();
    EXPECT_EQ(popup->ID(), kID_EditPopupSliderPopup);
    EXPECT_EQ(popup->GetExtraLength(), 101) << "the slider's positions";
    EXPECT_EQ(popup->GetSize(), kControlSize_Small);
    EXPECT_FALSE(popup->IsVertical());
    EXPECT_EQ(double(popup->GetLargeStep()), 10);
    EXPECT_EQ(double(popup->GetSlider()->GetValue()), 50);
    // Its right edge on the control's, its top on the control's bottom.
    CRectL bounds;
    popup->GetDesktopBounds(bounds);
    CPointL corner(100, 22);
    control->LocalToGlobal(corner);
    EXPECT_EQ(CPointL(bounds.right, bounds.top), corner);
    EXPECT_EQ(CNonPollingTracker::gNonPollingTracker, nullptr) << "the release ended the carried press";

    User::click(OnScreen(90, 10));
    test::WindowEvents::Run(0.1);
    EXPECT_FALSE(Open());
    EXPECT_EQ(control->GetPopup(), popup) << "made once, kept";
}

// Only the button opens the popup: a click on the field, at the button's
// right edge (outside it) or on a disabled control closes the popups above
// the control's window instead.
TEST_F(CEditPopupSliderTest, ClicksOffTheButtonCloseThePopups)
{
    auto const clickAt = [&](double x, double y) {
        control->Click(CMouseClick(CPointD(x, y), CKeyboardMod(), CSystemTime::Now(), kID_PrimaryButton));
    };
    clickAt(100, 10);
    EXPECT_EQ(control->GetPopup(), nullptr) << "the right edge is outside";
    clickAt(77.9, 10);
    EXPECT_EQ(control->GetPopup(), nullptr) << "the field";

    clickAt(78, 21.9);
    ASSERT_TRUE(Open());
    clickAt(100, 10);
    EXPECT_FALSE(Open());
    EXPECT_FALSE(CPopup::PopupsAreOpen());

    clickAt(78, 0);
    ASSERT_TRUE(Open());
    control->Disable();
    clickAt(80, 10);
    EXPECT_FALSE(Open());
    EXPECT_FALSE(CPopup::PopupsAreOpen());
}

TEST_F(CEditPopupSliderTest, APressHeldPastTheDoubleClickTimeClosesThePopupAtTheRelease)
{
    // Pressed on the button, held, moved down into the popup and released
    // there.
    User::press(OnScreen(90, 10));
    User::wait(CSystemTime::DoubleClick().Seconds() + 0.1);
    User::moveTo(OnScreen(60, 22 + 10));
    bool openWhileHeld = false;
    test::After const look(0.05, [&] { openWhileHeld = Open(); });
    test::WindowEvents::Run(CSystemTime::DoubleClick().Seconds() + 0.3);
    EXPECT_TRUE(openWhileHeld);
    User::release();
    test::WindowEvents::Run(0.1);
    EXPECT_FALSE(Open());
}

// Near the top of the screen the anchor goes down so that the popup's
// upper half keeps 22 below the work area's top: its top at least
// work top + 22 + half its height.
TEST_F(CEditPopupSliderTest, NearTheScreensTopThePopupMovesDown)
{
    window.SetWindowState(CWindowState(EWindowState(1), CRectL(100, 0, 400, 200)));
    window.ApplyWindowState();
    control->ChangeEnclosureView(CRectL(0, -20, 0, -20));
    CDesktop* const desktop = CDesktop::Get(true);
    desktop->UpdateMonitors();
    int const workTop = desktop->GetMainMonitor()->GetWorkBounds().top;
    ASSERT_EQ(workTop, 22);
    CPointL corner(100, 22);
    control->LocalToGlobal(corner);
    User::click(OnScreen(90, 10));
    test::WindowEvents::Run(0.1);
    ASSERT_TRUE(Open());
    CRectL bounds;
    control->GetPopup()->GetDesktopBounds(bounds);
    int const half = control->GetPopup()->PopupSize().y / 2;
    ASSERT_LT(corner.y, 22 + 22 + half) << "the control is near enough the top";
    EXPECT_EQ(bounds.top, 22 + 22 + half);
    EXPECT_EQ(bounds.right, corner.x);
}

// The popup's slider rewrites the field (all selected, not focused) and the
// field's steps move the popup's slider; both go on under the control's
// id with their kinds and numbers.
TEST_F(CEditPopupSliderTest, BothChildrensNumbersAreRelayedUnderTheControlsId)
{
    User::click(OnScreen(90, 10));
    test::WindowEvents::Run(0.1);
    ASSERT_TRUE(Open());
    CVeltranoSlider* const slider = control->GetPopup()->GetSlider();
    listener->values.clear();
    int low = 0, high = 0;
    slider->GetPositionRange(low, high);
    double const at50 = low + (high - low) * 0.5;
    User::drag(test::ScreenPointOf(*slider, CPointD(at50, 6)), test::ScreenPointOf(*slider, CPointD(at50 + 20, 6)),
               0, 2);
    test::WindowEvents::Run(0.1);
    std::vector<SentValue> const sent = listener->From(kControlID);
    ASSERT_EQ(sent.size(), 5u);
    EXPECT_EQ(sent.front(), Numbers(6, 50, 50, 50, kControlID));
    double const dragged = control->GetValue();
    EXPECT_GT(dragged, 55);
    EXPECT_EQ(sent[3], Numbers(2, dragged, 50, 50, kControlID));
    EXPECT_EQ(sent[4], Numbers(8, dragged, 50, 50, kControlID));
    EXPECT_EQ(listener->values.size(), sent.size()) << "nothing else";
    EXPECT_NEAR(double(control->GetEditField()->GetValue()), dragged, 0.5);
    EXPECT_FALSE(control->GetEditField()->IsBullseye());
    EXPECT_TRUE(Open());

    listener->values.clear();
    control->GetEditField()->Increment(3);
    double const stepped = control->GetEditField()->GetValue();
    EXPECT_EQ(listener->From(kControlID), (std::vector<SentValue> {Numbers(3, stepped, dragged, dragged, kControlID)}));
    EXPECT_EQ(double(control->GetValue()), stepped);
    EXPECT_EQ(double(control->GetPopup()->GetValue()), stepped);
    EXPECT_EQ(double(slider->GetValue()), stepped);
    // A message without numbers goes on unrelayed.
    EXPECT_FALSE(control->HandleValue(CValueMessage(nullptr, kID_EditPopupSliderEdit, 1)));
}

// Up and down step the field by the minor increment, with Shift the major
// one; the numbers reach the popup once it is made.
TEST_F(CEditPopupSliderTest, ArrowKeysStepTheField)
{
    EXPECT_TRUE(control->HandleKeyboard(test::KeyDownMessage(126)));
    EXPECT_TRUE(control->HandleKeyboard(test::KeyDownMessage(126, CKeyboardMod::kShift)));
    EXPECT_TRUE(control->HandleKeyboard(test::KeyDownMessage(125)));
    EXPECT_EQ(listener->From(kControlID),
              (std::vector<SentValue> {Numbers(3, 51, 50, 50, kControlID), Numbers(3, 61, 51, 51, kControlID),
                                       Numbers(3, 60, 61, 61, kControlID)}));
    EXPECT_EQ(double(control->GetValue()), 60);
    EXPECT_FALSE(control->HandleKeyboard(test::KeyDownMessage(124)));

    control->SetValueAndLimits(300, 200, 100);
    EXPECT_EQ(double(control->GetMaximum()), 200);
    EXPECT_EQ(double(control->GetEditField()->GetValue()), 200);
    User::click(OnScreen(90, 10));
    test::WindowEvents::Run(0.1);
    ASSERT_TRUE(Open());
    EXPECT_EQ(double(control->GetPopup()->GetSlider()->GetValue()), 200);
    control->SetValueAndLimits(5, 0, 10);
    EXPECT_EQ(double(control->GetPopup()->GetSlider()->GetValue()), 5);

    control->Disable();
    EXPECT_FALSE(control->HandleKeyboard(test::KeyDownMessage(126)));
}

// The field takes the focus for the control, unless the control takes none
// on clicks; scrubbing steps the field.
TEST_F(CEditPopupSliderTest, TheFieldIsTheControlsFocusAndScrubs)
{
    EXPECT_EQ(control->GetDefaultBullseye(), control->GetEditField());
    EXPECT_EQ(control->GetRetireBullseye(), control->GetEditField());
    EXPECT_TRUE(control->CanScrub());
    CMouseState const mouse;
    control->Scrub(mouse, 0, 6);
    control->Scrub(mouse, 4, 7);
    control->Scrub(mouse, 0, 8);
    EXPECT_EQ(double(control->GetValue()), 54);
    EXPECT_TRUE(control->GetEditField()->IsBullseye());

    control->SetNoFocusOnClick(true);
    EXPECT_NE(control->GetDefaultBullseye(), control->GetEditField());
    control->Disable();
    EXPECT_FALSE(control->CanScrub());
}

// Taking the control away with its popup open closes the popup.
TEST_F(CEditPopupSliderTest, GoingWithThePopupOpenClosesIt)
{
    User::click(OnScreen(90, 10));
    test::WindowEvents::Run(0.1);
    ASSERT_TRUE(Open());
    delete control;
    EXPECT_FALSE(CPopup::PopupsAreOpen());
}

// An open width or height is measured from the font: a field one line high
// (14 + 5) and wide enough for the digits of the larger limit, one more for
// a negative minimum, or the text digits or characters asked for; with the
// frame's 6, 2 more and the button.
TEST_F(CEditPopupSliderTest, LayoutsMeasureTheDigitsOfTheLimits)
{
    struct Case {
        char const* layout;
        int width;
        int height;
    } const cases[] = {
        // 3 digits and a sign of 7: 2 + 6 + 28 + 18.
        {"slider_minimum: -5, slider_maximum: 100", 54, 19},
        {"number_minimum: -5, number_maximum: 100", 54, 19},
        {"slider_minimum: 0, slider_maximum: 9", 33, 19},
        {"slider_minimum: -99999, slider_maximum: 10", 68, 19},
        {"slider_maximum: 100, text_digits: 6", 68, 19},
        {"slider_maximum: 100, text_characters: 5", 61, 19},
        {"slider_maximum: 100, pad_width: 4, pad_height: 4", 55, 23},
        {"slider_maximum: 100, height: 30", 51, 30},
        {"slider_maximum: 100, width: 70", 70, 19},
        // Ten digits and the sign.
        {"slider_minimum: -2147483647, slider_maximum: 10", 103, 19},
        // Room for more characters than any width holds: the largest.
        {"slider_maximum: 100, text_characters: 2000000000", 2147483647, 19},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.layout);
        std::string const layout = std::string("CEditPopupSlider(") + c.layout + ");";
        auto* const built = dynamic_cast<CEditPopupSlider*>(MakeLyxaPane(layout.c_str(), *listener, nullptr));
        ASSERT_NE(built, nullptr);
        EXPECT_EQ(FrameOf(*built).Width(), c.width);
        EXPECT_EQ(FrameOf(*built).Height(), c.height);
        delete built;
    }
    auto* const built = dynamic_cast<CEditPopupSlider*>(
        MakeLyxaPane("CEditPopupSlider(slider_value: 5, slider_maximum: 20, minor_increment: 2, decimal_digits: 1);",
                     *listener, nullptr));
    ASSERT_NE(built, nullptr);
    EXPECT_EQ(built->GetSliderPositions(), 101);
    EXPECT_EQ(double(built->GetMinorInc()), 2);
    EXPECT_EQ(double(built->GetMajorInc()), 20);
    EXPECT_EQ(built->GetEditField()->GetDecimalDigits(), 1);
    EXPECT_EQ(double(built->GetValue()), 5);
}

} // namespace
} // namespace Dravon
