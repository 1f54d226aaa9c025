// The slider popup and the popup slider: a popup window holding a skinned
// slider that passes its messages on under its own identifier, and the
// button that opens it, in stand-in windows driven by the scripted user.
#include "controls/CPopupSlider.h"

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/CSliderPopup.h"
#include "controls/CVeltranoSlider.h"
#include "controls/PopupFixtures.h"
#include "controls/SliderFixtures.h"
#include "core/CMessage.h"
#include "core/PlatformGeometry.h"
#include "graphics/CButtonGraphic.h"
#include "layout/CExpressView.h"
#include "plat/testing/Screens.h"
#include "plat/testing/User.h"
#include "plat/ui/KeyCodes.h"
#include "support/WindowEvents.h"
#include "views/CPane.h"
#include "windows/CKeyboardKey.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CNonPollingTracker.h"
#include "windows/CWindow.h"
#include "windows/EventIDs.h"
#include "windows/WindowFixtures.h"

namespace Dravon {
namespace {

using plat::testing::User;
using test::Numbers;
using test::SentValue;

// Identifiers the listener should see. The popup built directly sends under kPopupID, the button
// under kButtonID. The slider inside either one carries kID_SliderPopupSlider, so a message heard
// under that identifier would mean the renaming was skipped.
CObjID const kPopupID("test/popup");
CObjID const kButtonID("test/button");

// The popup tests' window with a listening pane.
class SliderPopupTest : public test::PopupWindowTest {
protected:
    // The base goes first because the listening pane is built into its window. The pane covers 300
    // by 200, and the popups and buttons of these tests take it as their parent, which is how
    // their messages reach it.
    void SetUp() override
    {
        PopupWindowTest::SetUp();
        listener = new test::ListeningPane(window, CRectL(0, 0, 300, 200));
    }

    // A view's rectangle in its window's coordinates.
    static CRectL FrameIn(CWindow const& window, CView const& view)
    {
        // Goes through desktop coordinates: the view's top left is made global and the window's
        // desktop origin is taken off. A slider at (303, 306) in a popup at (300, 300) comes out
        // at (3, 6). The width and height come from the local rectangle.
        CRectL local;
        view.GetView(local);
        CPointL topLeft(local.left, local.top);
        view.LocalToGlobal(topLeft);
        CRectL desktop;
        window.GetDesktopBounds(desktop);
        int const left = topLeft.x - desktop.left;
        int const top = topLeft.y - desktop.top;
        return CRectL(left, top, left + local.right - local.left, top + local.bottom - local.top);
    }
    // Opens the popup with its top left at a global point.
    static void Open(CSliderPopup& popup, CPointL const& at = CPointL(300, 300)) { popup.Popup(at, 0, 0, nullptr); }

    // Filled in SetUp. Tests clear its values just before the step they check, so that messages
    // from opening or earlier clicks don't count.
    test::ListeningPane* listener = nullptr;
};

// Builds one popup per orientation and checks the size before opening, then the slider's place
// once the window exists.
TEST_F(SliderPopupTest, ThePopupSizesItselfAndPlacesItsSliderByOrientation)
{
    int const thickness = CVeltranoSlider::DefaultThickness(kSlider_Standard, kControlSize_Normal);
    // The 100 is the number of positions given to the constructor below, and the 5 is fixed.
    // Across the slider the popup adds 9: a margin of 6 on one side and 3 on the other. Along it
    // the margins are 3 at both ends, so the slider is 99 longer than its default length.
    int const length = CVeltranoSlider::DefaultLength(kSlider_Standard, kControlSize_Normal) + 100 + 5;
    struct Row {
        EControlOrient orient;
        CPointL size;
        CRectL slider;
    } const rows[] = {
        {kControlOrient_Default, {length, thickness + 9}, {3, 6, length - 3, 6 + thickness}},
        {kControlOrient_Up, {length, thickness + 9}, {3, 6, length - 3, 6 + thickness}},
        {kControlOrient_Down, {length, thickness + 9}, {3, 3, length - 3, 3 + thickness}},
        {kControlOrient_Vertical, {thickness + 9, length}, {6, 3, 6 + thickness, length - 3}},
        {kControlOrient_Left, {thickness + 9, length}, {6, 3, 6 + thickness, length - 3}},
        {kControlOrient_Right, {thickness + 9, length}, {3, 3, 3 + thickness, length - 3}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.orient);
        // After the orientation come the ticks, the tick's value (30), the value (40), the minimum
        // and maximum (0 and 100) and the small and large step (1 and 10). Using 30 and 40 makes a
        // swap of tick and value show up below.
        CSliderPopup popup(*listener, 100, kPopupID, kControlSize_Normal, row.orient, kTicks_OneLoc, 30, 40, 0, 100, 1,
                           10);
        // The size is known from the constructor's numbers alone, while the slider is made by
        // opening. Code that runs before the popup opens must therefore expect a null slider.
        EXPECT_EQ(popup.PopupSize(), row.size);
        EXPECT_EQ(popup.GetSlider(), nullptr);
        EXPECT_EQ(popup.PopupView(), nullptr);
        Open(popup);
        ASSERT_NE(popup.GetSlider(), nullptr);
        EXPECT_EQ(popup.PopupView(), popup.GetSlider());
        EXPECT_EQ(FrameIn(popup, *popup.GetSlider()), row.slider);
        EXPECT_EQ(popup.GetSlider()->ID(), kID_SliderPopupSlider);
        EXPECT_EQ(popup.GetSlider()->GetTicks(), kTicks_OneLoc);
        EXPECT_EQ(double(popup.GetSlider()->GetTickLocation()), 30) << "the further number is the tick's value";
        EXPECT_EQ(double(popup.GetSlider()->GetValue()), 40);
        // Closing takes the slider with it but leaves the popup object, so a slider pointer must
        // not be kept across a close.
        popup.Close();
        EXPECT_EQ(popup.GetSlider(), nullptr) << "disposed with the window";
    }
}

// Any number of positions gives a size: the length saturates, and fewer
// than none count as none, the least a popup is.
TEST_F(SliderPopupTest, AnyNumberOfPositionsGivesASoundSize)
{
    int const thickness = CVeltranoSlider::DefaultThickness(kSlider_Standard, kControlSize_Normal) + 9;
    // Adding base to a count above INT_MAX - base would overflow an int. The second row lands
    // exactly on INT_MAX, and the first has to stop there. On the low side, -base would give a
    // length of 0 if negative counts were added as they are; it has to give base, as 0 does.
    int const base = CVeltranoSlider::DefaultLength(kSlider_Standard, kControlSize_Normal) + 5;
    struct Row {
        int positions;
        int length;
    } const rows[] = {
        {INT_MAX, INT_MAX},
        {INT_MAX - base, INT_MAX},
        {1000000000, 1000000000 + base},
        {0, base},
        {-1, base},
        {-base, base},
        {INT_MIN, base},
    };
    // Both directions are checked because the length is the x of a horizontal popup's size and the
    // y of a vertical one's. The popups are never opened, so no window of these lengths is made.
    for (Row const& row : rows) {
        SCOPED_TRACE(row.positions);
        CSliderPopup across(*listener, row.positions, kPopupID, kControlSize_Normal, kControlOrient_Default,
                            kTicks_None, 0, 0, 0, 100, 1, 10);
        EXPECT_EQ(across.PopupSize(), CPointL(row.length, thickness));
        CSliderPopup upright(*listener, row.positions, kPopupID, kControlSize_Normal, kControlOrient_Vertical,
                             kTicks_None, 0, 0, 0, 100, 1, 10);
        EXPECT_EQ(upright.PopupSize(), CPointL(thickness, row.length));
    }
}

TEST_F(SliderPopupTest, ValueAndLimitsReachTheSliderOnceItExists)
{
    // A value of 150 in a range of 0 to 100 is brought down to 100 before there is any slider to
    // do it.
    CSliderPopup popup(*listener, 100, kPopupID, kControlSize_Normal, kControlOrient_Default, kTicks_None, 0, 150, 0,
                       100, 1, 10);
    EXPECT_EQ(double(popup.GetValue()), 100) << "checked at construction";
    // The arguments are value, minimum, maximum. The minimum wins over a smaller maximum: 10 and 5
    // become 10 and 10, and the value 20 then has just 10 left to go to.
    popup.SetValueAndLimits(20, 10, 5);
    EXPECT_EQ(double(popup.GetMaximum()), 10) << "the maximum raised to the minimum";
    EXPECT_EQ(double(popup.GetValue()), 10);
    Open(popup);
    EXPECT_EQ(double(popup.GetSlider()->GetValue()), 10) << "built with the model's numbers";
    // With the popup open the same call has to reach the existing slider too, since the slider
    // took its numbers when it was built.
    popup.SetValueAndLimits(30, 0, 50);
    EXPECT_EQ(double(popup.GetSlider()->GetValue()), 30);
    EXPECT_EQ(double(popup.GetSlider()->GetMaximum()), 50);
}

// Sends each key straight to the popup's keyboard handler, first without a slider and then with
// one. Every row starts from 50 with steps of 1 and 10.
TEST_F(SliderPopupTest, ArrowKeysStepTheSliderAndItsMessagesGoOnUnderThePopupsID)
{
    struct Row {
        char const* name;
        EControlOrient orient;
        unsigned int key;
        bool shift;
        double value;
    } const rows[] = {
        {"right", kControlOrient_Default, 124, false, 51},
        {"left", kControlOrient_Default, 123, false, 49},
        {"up on a horizontal popup", kControlOrient_Default, 126, false, 51},
        {"down on a horizontal popup", kControlOrient_Default, 125, false, 49},
        {"shift takes the large step", kControlOrient_Default, 124, true, 60},
        {"up on a vertical popup goes down", kControlOrient_Vertical, 126, false, 49},
        {"down on a vertical popup goes up", kControlOrient_Vertical, 125, false, 51},
        {"shift down on a vertical popup", kControlOrient_Right, 125, true, 60},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        CKeyboardMessage const key = test::KeyDownMessage(row.key, row.shift ? CKeyboardMod::kShift : 0);
        CSliderPopup popup(*listener, 100, kPopupID, kControlSize_Normal, row.orient, kTicks_None, 0, 50, 0, 100, 1,
                           10);
        // The same key is refused while there is no slider to step, and the popup must not count
        // it as handled.
        EXPECT_FALSE(popup.HandleKeyboard(key)) << "no slider before the window is built";
        Open(popup);
        listener->values.clear();
        EXPECT_TRUE(popup.HandleKeyboard(key));
        EXPECT_EQ(double(popup.GetSlider()->GetValue()), row.value);
        EXPECT_EQ(double(popup.GetValue()), row.value) << "the model follows its slider";
        // Exactly one message of kind 3 is expected. A key step stands alone, so its previous and
        // start values are both 50, unlike a drag, where the two differ after the first move.
        EXPECT_EQ(listener->values, std::vector<SentValue> {Numbers(3, row.value, 50, 50, kPopupID)});
    }
}

// Calls the popup's value handler directly with made-up messages, so no slider movement is
// involved. A message is forwarded when it has the slider's identifier and also carries numbers.
TEST_F(SliderPopupTest, OnlyTheSlidersNumbersArePassedOn)
{
    CSliderPopup popup(*listener, 100, kPopupID, kControlSize_Normal, kControlOrient_Default, kTicks_None, 0, 50, 0,
                       100, 1, 10);
    Open(popup);
    // Emptied after opening, so that the emptiness check below speaks for the two refused messages
    // alone.
    listener->values.clear();
    // From another control, or without numbers: the default handling.
    EXPECT_FALSE(popup.HandleValue(CValMsg<CNumber>(nullptr, CObjID("test/other"), 7, 1, 2, 3)));
    EXPECT_FALSE(popup.HandleValue(CValueMessage(nullptr, kID_SliderPopupSlider, 9)));
    EXPECT_TRUE(listener->values.empty());
    CKeyboardMod const shift(CKeyboardMod::kShift);
    // The kind and the three numbers go on unchanged and just the identifier is replaced. The
    // popup also takes the new value, 70, as its own.
    EXPECT_TRUE(popup.HandleValue(CValMsg<CNumber>(nullptr, shift, CSystemTime(4.0), kID_SliderPopupSlider, 7, 70, 60, 50)));
    EXPECT_EQ(listener->values, std::vector<SentValue> {Numbers(7, 70, 60, 50, kPopupID)});
    EXPECT_EQ(double(popup.GetValue()), 70);
}

// The popup slider: an icon button at (20, 20) of the window, 24 x 24.
class PopupSliderTest : public SliderPopupTest {
protected:
    // The base makes the listener that serves as the button's parent, so it runs first. The button
    // gets 101 positions, the value 50, the range 0 to 100 and steps of 1 and 10; the tests below
    // count on these numbers.
    void SetUp() override
    {
        SliderPopupTest::SetUp();
        button = new CPopupSlider(*listener, CRectL(20, 20, 44, 44), 0, 0, kButtonID, kControlSize_Normal,
                                  kControlOrient_Default, kTicks_None, 0, kButtonStyle_Default, 101, 50, 0, 100, 1, 10);
        window.InvalidateAll();
    }

    // A point of the button's on the screen (y up).
    plat::ui::Point OnScreen(double x, double y) const { return test::ScreenPointOf(*button, CPointD(x, y)); }
    // Asks whether the popup is open, and at each call also checks that the button's flag agrees.
    // The popup may be null before the first opening, or present but closed afterwards, so both
    // are tested. This name hides the base class's Open, which opens a popup.
    bool Open() const
    {
        CFlags<unsigned int> flags;
        button->GetState(flags);
        bool const shown = (flags.Get() & CPopupSlider::kPopupOpen) != 0;
        bool const open = button->GetPopup() && button->GetPopup()->IsOpen();
        EXPECT_EQ(shown, open) << "the button shows whether the popup is open";
        return open;
    }

    // Points into the window's panes. Once the window has been closed it must not be used, which
    // also rules out OnScreen and Open.
    CPopupSlider* button = nullptr;
};

TEST_F(PopupSliderTest, AQuickClickOpensThePopupASecondClosesIt)
{
    // The click is queued with the scripted user and takes effect while the events run, so a check
    // placed before Run would still see the old state.
    User::click(OnScreen(12, 12));
    test::WindowEvents::Run(0.1);
    ASSERT_TRUE(Open());
    CSliderPopup* const popup = button->GetPopup();
    // The popup's own identifier is a middle step: the slider's messages are renamed by the popup
    // and then again by the button, so the owner sees neither inner identifier.
    EXPECT_EQ(popup->ID(), kID_PopupSliderPopup);
    EXPECT_EQ(popup->GetExtraLength(), 101) << "the slider's positions";
    EXPECT_EQ(double(popup->GetLargeStep()), 10);
    // Under the button's bottom left, as the fractions (0, 1) say.
    CRectL bounds;
    popup->GetDesktopBounds(bounds);
    // The button is 24 high, so (0, 24) in its own coordinates is its bottom left, which is (20,
    // 44) in the window.
    CPointL corner(0, 24);
    button->LocalToGlobal(corner);
    EXPECT_EQ(CPointL(bounds.left, bounds.top), corner);
    EXPECT_EQ(CNonPollingTracker::gNonPollingTracker, nullptr) << "the release ended the carried press";

    User::click(OnScreen(12, 12));
    test::WindowEvents::Run(0.1);
    EXPECT_FALSE(Open());
    // Closing keeps the popup object for the next opening, so a non-null GetPopup does not mean
    // that a popup is showing.
    EXPECT_EQ(button->GetPopup(), popup) << "made once, kept";
}

// The counterpart of the quick click: here the release comes after the double click time and
// closes the popup, even though it happens over the popup's slider.
TEST_F(PopupSliderTest, APressHeldPastTheDoubleClickTimeClosesThePopupAtTheRelease)
{
    double const interval = CSystemTime::DoubleClick().Seconds();
    // The events are made by hand because the press and the release must be posted separately,
    // with a measured wait between them. The location is a screen point, and no window is set on
    // the event.
    plat::ui::Event press;
    press.type = plat::ui::EventType::LeftMouseDown;
    press.locationInWindow = OnScreen(12, 12);
    press.clickCount = 1;
    test::PostEvent(plat::ui::makeEvent(press));
    // The popup opens on the press itself, before any release.
    test::WindowEvents::Run(0.05);
    ASSERT_TRUE(Open());
    // Held, dragged into the popup's slider, released there.
    test::WindowEvents::Run(interval);
    // Can be fetched only now, as the slider exists while the popup is open.
    CVeltranoSlider* const slider = button->GetPopup()->GetSlider();
    plat::ui::Event drag = press;
    drag.type = plat::ui::EventType::LeftMouseDragged;
    drag.locationInWindow = test::ScreenPointOf(*slider, CPointD(60, 6));
    test::PostEvent(plat::ui::makeEvent(drag));
    // Copied from the drag, so the release happens at the same point of the slider.
    plat::ui::Event release = drag;
    release.type = plat::ui::EventType::LeftMouseUp;
    test::PostEvent(plat::ui::makeEvent(release));
    test::WindowEvents::Run(0.1);
    EXPECT_FALSE(Open());
}

TEST_F(PopupSliderTest, ThePopupsMessagesReachTheOwnerUnderTheButtonsID)
{
    User::click(OnScreen(12, 12));
    test::WindowEvents::Run(0.1);
    ASSERT_TRUE(Open());
    CVeltranoSlider* const slider = button->GetPopup()->GetSlider();
    // Drops whatever the opening click caused, so that the list below is the drag's alone.
    listener->values.clear();
    // The indicator at 50 stands at 56 of the slider; dragged to 76 is 70.
    User::drag(test::ScreenPointOf(*slider, CPointD(56, 6)), test::ScreenPointOf(*slider, CPointD(76, 6)), 0, 2);
    test::WindowEvents::Run(0.1);
    // Two steps of 10 pixels at one pixel a unit give 60 and 70. In the moves (7) the previous
    // value is that of the step before; in the change (2) and the end (8) it is 50, the value from
    // before the drag.
    EXPECT_EQ(listener->values,
              (std::vector<SentValue> {Numbers(6, 50, 50, 50, kButtonID), Numbers(7, 60, 50, 50, kButtonID),
                                       Numbers(7, 70, 60, 50, kButtonID), Numbers(2, 70, 50, 50, kButtonID),
                                       Numbers(8, 70, 50, 50, kButtonID)}));
    EXPECT_EQ(double(button->GetValue()), 70);
    EXPECT_TRUE(Open()) << "using the slider leaves the popup open";

    // A click beside the popup closes it; its closing clears the button.
    User::click(OnScreen(200, 150));
    test::WindowEvents::Run(0.1);
    EXPECT_FALSE(Open());
}

// The owner window closed by the pane that hears the popup's messages while
// the user drags the popup's slider, on each kind of message the drag sends
// (6 begun, 7 moved, 2 changed, 8 ended): the close deletes the button and
// its popup under the drag, which ends there with nothing of either touched
// again and no tracker left behind.
class PopupSliderClosedDuringADragTest : public PopupSliderTest, public testing::WithParamInterface<int> {};

TEST_P(PopupSliderClosedDuringADragTest, TheOwnerClosedFromAMessageEndsTheDragCleanly)
{
    // Opened explicitly, so that the check for a closed window at the end shows what the handler
    // did.
    window.Open();
    ASSERT_TRUE(window.IsOpen());
    User::click(OnScreen(12, 12));
    test::WindowEvents::Run(0.1);
    ASSERT_TRUE(Open());
    CVeltranoSlider* const slider = button->GetPopup()->GetSlider();
    // Both points are worked out before the drag, because the slider they refer to may be gone
    // partway through it.
    plat::ui::Point const from = test::ScreenPointOf(*slider, CPointD(56, 6));
    plat::ui::Point const to = test::ScreenPointOf(*slider, CPointD(76, 6));
    int const kind = GetParam();
    bool closed = false;
    listener->onValue = [&](test::SentValue const& heard) {
        // The drag sends two moves, so kind 7 comes round twice. The flag limits the closing to
        // the first, and it is set before Close so that a message arriving during the close finds
        // it set.
        if (heard.kind != kind || closed)
            return;
        closed = true;
        window.Close();
    };
    User::drag(from, to, 0, 2);
    test::WindowEvents::Run(0.3);

    // From here on nothing may go through the button, its popup or the slider, so the checks use
    // the window, the static state and the local flag.
    EXPECT_TRUE(closed);
    EXPECT_FALSE(window.IsOpen());
    EXPECT_FALSE(CPopup::PopupsAreOpen());
    EXPECT_EQ(CNonPollingTracker::gNonPollingTracker, nullptr) << "the drag's tracker ended with the window";
    // The rest of the drag was still played after the window closed, and those late events had to
    // find nothing to act on.
    EXPECT_EQ(User::pendingActions(), 0u);
}

// Listed in the order a drag sends them, so the owner disappears at the start, in the middle, at
// the change and at the very end.
INSTANTIATE_TEST_SUITE_P(EachMessageOfTheDrag, PopupSliderClosedDuringADragTest, testing::Values(6, 7, 2, 8));

TEST_F(PopupSliderTest, NearTheScreensBottomThePopupMovesUp)
{
    // Puts the window low on the screen, so that a popup placed under the button would run past
    // the visible frame.
    window.SetWindowState(CWindowState(EWindowState(1), CRectL(100, 860, 400, 1060)));
    window.ApplyWindowState();
    plat::ui::Rect const visible = plat::ui::Screen::mainScreen().visibleFrame;
    // Screen rectangles have y pointing up, so origin.y is the bottom edge. After conversion y
    // points down, and the bottom is the largest y a popup may reach.
    CPointD const bottomRight = TranslateScreenCGToCPointD({visible.origin.x + visible.width, visible.origin.y});
    User::click(OnScreen(12, 12));
    test::WindowEvents::Run(0.1);
    ASSERT_TRUE(Open());
    CRectL bounds;
    button->GetPopup()->GetDesktopBounds(bounds);
    // Where the popup's top left would be with enough room, as in the quick click test.
    CPointL corner(0, 24);
    button->LocalToGlobal(corner);
    EXPECT_LT(bounds.top, corner.y) << "moved up from under the button";
    EXPECT_LE(bounds.bottom, int(bottomRight.y)) << "inside the visible frame";
}

TEST_F(PopupSliderTest, ADisabledButtonOpensNothing)
{
    button->Disable();
    User::click(OnScreen(12, 12));
    test::WindowEvents::Run(0.1);
    // The popup is made on first opening, so a null pointer shows that the click did not even get
    // as far as building one.
    EXPECT_EQ(button->GetPopup(), nullptr);
    EXPECT_FALSE(CPopup::PopupsAreOpen());
}

TEST_F(PopupSliderTest, ValueAndLimitsPassToThePopupWithoutARedraw)
{
    // Draws the window and then validates an area far larger than it, so that any invalid region
    // found below can come only from the SetValueAndLimits call.
    window.UpdateNow(CRegion(CRectL(0, 0, 300, 200)));
    window.ValidateContext(CRegion(CRectL(-10000, -10000, 10000, 10000)));
    // There is no popup yet, so the button itself limits 120 to 100 and holds the numbers until
    // one is opened.
    button->SetValueAndLimits(120, 0, 100);
    EXPECT_EQ(double(button->GetValue()), 100);
    CRegion invalid;
    window.GetContextInvalid(invalid);
    EXPECT_TRUE(invalid.IsEmpty()) << "the button does not show the value";
    User::click(OnScreen(12, 12));
    test::WindowEvents::Run(0.1);
    ASSERT_TRUE(Open());
    // Now the popup exists, and the button has to hand the new numbers on to it and to its slider.
    button->SetValueAndLimits(30, 0, 50);
    EXPECT_EQ(double(button->GetPopup()->GetSlider()->GetValue()), 30);
    EXPECT_EQ(double(button->GetPopup()->GetMaximum()), 50);
}

// The numbers of a popup slider's layout, a few keys at a time, at the ends
// of their range, at 0 and below 0: a button the user can click opens a
// popup at least as large as the one a slider of its default length needs
// (a button of no size opens none); a click into the popup's slider leaves
// it open, and a click on the button (or, where the popup covers the
// button, beside both) or Escape dismisses it and the button comes up. A
// number of positions below nothing used to open a popup of no width, to be
// dismissed blind.
TEST_F(PopupSliderTest, AbsurdLayoutNumbersOpenASoundPopup)
{
    // All keys of a group get the same number in one layout, so the numbers also meet each other,
    // such as a value, minimum and maximum that are all INT_MAX.
    std::vector<std::string> const keys[] = {
        {"slider_positions"},
        {"slider_value", "slider_minimum", "slider_maximum"},
        {"minor_increment", "major_increment", "slider_tick_loc", "slider_ticks"},
        {"control_size", "control_orient"},
        {"popup_pos_x", "popup_pos_y"},
        {"menu_pos_x", "menu_pos_y", "icon_offset_x", "icon_offset_y"},
        {"interior_width", "interior_height"},
    };
    // The text goes into the layout and the value is what it should be read as. INT_MIN is written
    // as a subtraction because 2147483648 does not fit in an int. The last field picks Escape
    // instead of a click for dismissing.
    struct Number {
        char const* text;
        int value;
        bool escape;
    } const numbers[] = {
        {"-2147483647 - 1", INT_MIN, false}, {"-2147483647", -INT_MAX, true}, {"-1", -1, false},
        {"0", 0, true},                       {"2147483647", INT_MAX, false},
    };
    for (std::vector<std::string> const& group : keys) {
        for (Number const& number : numbers) {
            std::string text = "CPopupSlider(view_id: 'test/absurd'";
            for (std::string const& key : group)
                text += ", " + key + ": " + number.text;
            text += ");";
            SCOPED_TRACE(text);
            // Owned here, so each button goes at the end of its pass and the next one starts
            // without a predecessor over the same spot.
            std::unique_ptr<CView> const built(MakeLyxaPane(text.c_str(), *listener, nullptr));
            auto* const absurd = dynamic_cast<CPopupSlider*>(built.get());
            ASSERT_NE(absurd, nullptr);
            if (group.front() == "slider_positions")
                EXPECT_EQ(absurd->GetSliderPositions(), number.value);
            window.InvalidateAll();
            CRectL frame;
            absurd->GetView(frame);
            // Within the button and the window.
            CPointD const inside(std::min(frame.Width(), 24) / 2.0, std::min(frame.Height(), 24) / 2.0);
            User::click(test::ScreenPointOf(*absurd, inside));
            test::WindowEvents::Run(0.1);
            CSliderPopup* const popup = absurd->GetPopup();
            if (frame.IsEmpty()) {
                EXPECT_TRUE(popup == nullptr || !popup->IsOpen()) << "a button of no size opens nothing";
                continue;
            }
            ASSERT_NE(popup, nullptr);
            ASSERT_TRUE(popup->IsOpen());
            // The size of a popup with no positions at all: the same 5 and 9 as in the sizing
            // tests, with the slider's size taken from the popup because the layout may have
            // changed it.
            int const length = CVeltranoSlider::DefaultLength(kSlider_Standard, popup->GetSize()) + 5;
            int const thickness = CVeltranoSlider::DefaultThickness(kSlider_Standard, popup->GetSize()) + 9;
            CPointL const least = popup->IsVertical() ? CPointL(thickness, length) : CPointL(length, thickness);
            CRectL bounds;
            popup->GetDesktopBounds(bounds);
            // Widened before subtracting, since the difference between two extreme int edges may
            // not fit in an int.
            EXPECT_GE(std::int64_t(bounds.right) - bounds.left, least.x);
            EXPECT_GE(std::int64_t(bounds.bottom) - bounds.top, least.y);

            ASSERT_NE(popup->GetSlider(), nullptr);
            CRectL slider;
            popup->GetSlider()->GetView(slider);
            User::click(test::ScreenPointOf(*popup->GetSlider(), CPointD(slider.left + 6, slider.top + 6)));
            if (number.escape) {
                User::pressKey(plat::ui::kKeyEscape);
            } else {
                // Starts as the point already clicked on the button. If the popup lies over it, a
                // click there would go to the popup, so a point 5 beyond its bottom right corner
                // is used instead.
                CPointD away = inside;
                absurd->LocalToGlobal(away);
                if (CRegion(bounds).Contains(away.ToLPointForRectContainment()))
                    away = CPointD(bounds.right + 5, bounds.bottom + 5);
                User::click(TranslateScreenCPointToCG(away));
            }
            test::WindowEvents::Run(0.2);
            EXPECT_FALSE(popup->IsOpen());
            EXPECT_FALSE(CPopup::PopupsAreOpen());
            // Read from the button, not from the popup: its pressed look must be cleared whichever
            // way the popup was dismissed.
            CFlags<unsigned int> flags;
            absurd->GetState(flags);
            EXPECT_EQ(flags.Get() & CPopupSlider::kPopupOpen, 0u) << "the button comes up";
        }
    }
}

TEST_F(PopupSliderTest, TheLayoutBuildsItWithItsDefaults)
{
    char const* const text = R"(
CPane(placement: place_row, margin: 4) {
    CPopupSlider(view_id: 'test/built', slider_value: 5, slider_minimum: 0, slider_maximum: 20,
                 minor_increment: 2, control_orient: kControlOrient_Vertical);
}
)";
    // The returned pane is only checked for null. The button is then looked up through the
    // listener, under which the layout was built.
    ASSERT_NE(MakeLyxaPane(text, *listener, nullptr), nullptr);
    auto* const built = dynamic_cast<CPopupSlider*>(listener->FindChildPane(CObjID("test/built"), true));
    ASSERT_NE(built, nullptr);
    // The layout gives no slider_positions, and the default is 101 although the range here is just
    // 0 to 20.
    EXPECT_EQ(built->GetSliderPositions(), 101);
    EXPECT_EQ(double(built->GetMinorIncrement()), 2);
    // Without a major_increment, the large step follows from the small one: 2 times 10 is 20.
    EXPECT_EQ(double(built->GetMajorIncrement()), 20) << "ten minor steps";
    EXPECT_EQ(double(built->GetValue()), 5);
    EXPECT_TRUE(built->IsTargetView()) << "the layout's default options";
    ASSERT_NE(built->GetGraphic(), nullptr);
    CRectL frame;
    built->GetView(frame);
    CRectL const outset = built->GetGraphic()->Outset();
    // With no size in the layout, the frame is the graphic's default interior plus its outset. The
    // outset is a rectangle used as four margins, so left and right are added together rather than
    // subtracted.
    EXPECT_EQ(frame.right - frame.left, built->GetGraphic()->DefaultInteriorWidth() + outset.left + outset.right);
    EXPECT_EQ(frame.bottom - frame.top, built->GetGraphic()->DefaultInteriorHeight() + outset.top + outset.bottom);
}

} // namespace
} // namespace Dravon
