// End to end: fields from a layout text in a stand-in window; the scripted
// user moves, clicks and types through the application's loop, and a
// dispatcher hands the events to the root as a window does. The focus
// follows the click and Tab, the tip shows after its delay, and the screen
// with the tip over the window is compared with the approved picture
// (inputs/view-input.png).
#include <string>

#include <gtest/gtest.h>

#include "graphics/CBrush.h"
#include "graphics/CPen.h"
#include "graphics/CSystemPort.h"
#include "graphics/TextOptions.h"
#include "layout/CExpressView.h"
#include "layout/CPaneBuilder.h"
#include "layout/LyxaReaders.h"
#include "plat/testing/User.h"
#include "plat/ui/Application.h"
#include "plat/ui/Event.h"
#include "plat/ui/KeyCodes.h"
#include "support/ScreenPicture.h"
#include "support/WindowRoot.h"
#include "views/CPane.h"
#include "views/CViewState.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CTip.h"
#include "windows/STRAVELLToolTip.h"

namespace Dravon {
namespace {

using plat::testing::User;
using plat::ui::EventType;
using test::WindowRoot;

// A field from a layout: white with a grey outline and its "text" at the
// left; the field with the focus wears a blue ring inside its outline.
class TestField : public CPane {
public:
    TestField(CView& parent, CExpressView& view) : CPane(parent, view), mText(LyxaText(view, CString())) {}

    void Draw(CViewState const& state) override
    {
        CSystemPort& port = *state.GetPort();
        CRectL view;
        GetView(view);
        port.FillRect(view, CBrush(CColor(0xFFFFFF), kDrawMode_Normal));
        port.StrokeRect(view, CPen(CColor(0x808080), 1, -1, kDrawMode_Normal));
        if (IsBullseye()) {
            CRectL ring(view.left + 1, view.top + 1, view.right - 1, view.bottom - 1);
            port.StrokeRect(ring, CPen(CColor(0x3366CC), 2, -1, kDrawMode_Normal));
        }
        CRectL label(view.left + 6, view.top, view.right - 6, view.bottom);
        port.DrawString(mText, label, LabelFont(), kAlign_Left, kAlign_Center, 0);
    }

    // The ring comes and goes with the focus.
    void Bullseye_Activate() override { InvalidateAll(); }
    void Bullseye_Deactivate() override { InvalidateAll(); }

private:
    CString mText;
};

CPaneBuilder<TestField> gFieldBuilder("TestField");

char const* const kLayout = R"(
CPane(view_id: 'Test/Form', view_target: true, placement: place_column, margin: 8, spacing: 6) {
    TestField(view_id: 'Test/First', width: 160, height: 22, text: 'First', view_tabstop: true,
              view_tip: 'Type a number.');
    TestField(view_id: 'Test/Second', width: 160, height: 22, text: 'Second', view_tabstop: true,
              view_tip: 'Or a name.');
    TestField(view_id: 'Test/Third', width: 160, height: 22, text: 'Third', view_tabstop: true);
}
)";

// The window's side of the events: the mouse as the root's window hands it
// on (a press clears the tip first), keys to the focus as a key and as a
// character; the display pass after each. A modifier key ends the run.
class Dispatcher {
public:
    explicit Dispatcher(WindowRoot& root) : mRoot(root) {}

    void operator()(plat::ui::EventPtr const& event)
    {
        if (event->type == EventType::LeftMouseDown)
            CTip::ClearCurrentTip();
        if (mRoot.DeliverMouse(*event)) {
            mRoot.Display();
            return;
        }
        switch (event->type) {
        case EventType::KeyDown: {
            CKeyboardMessage message(*event);
            CMessenger::Bullseye()->ReceiveKeyboard(message);
            message.SetID(kMsg_KeyChar);
            CMessenger::Bullseye()->ReceiveKeyboard(message);
            break;
        }
        case EventType::FlagsChanged:
            plat::ui::Application::shared().stop();
            break;
        default:
            break;
        }
        mRoot.Display();
    }

private:
    WindowRoot& mRoot;
};

class ViewInputEndToEndTest : public test::UITest {
protected:
    void TearDown() override
    {
        CTip::ClearCurrentTip();
        UITest::TearDown();
    }
};

TEST_F(ViewInputEndToEndTest, FocusFollowsClickAndTabAndTheTipShowsAfterItsDelay)
{
    WindowRoot root(176, 94, 200, 200, CView::kView_Target);
    root.GetOSWindow()->makeKeyAndOrderFront();
    root.Activate();
    ASSERT_NE(MakeLyxaPane(kLayout, root, nullptr), nullptr);
    root.InitializeHierarchy();
    CPane* const first = root.FindChildPane(CObjID("Test/First"), true);
    CPane* const second = root.FindChildPane(CObjID("Test/Second"), true);
    CPane* const third = root.FindChildPane(CObjID("Test/Third"), true);
    ASSERT_TRUE(first && second && third);
    root.Display();

    // The fields stand at (208, 208), (208, 236) and (208, 264) on the
    // screen; the screen's y runs up from its bottom, 900 points down.
    auto const onScreen = [](double x, double y) { return plat::ui::Point {x, 900 - y}; };
    User::click(onScreen(250, 245));
    User::pressKey(plat::ui::kKeyTab);
    User::moveTo(onScreen(250, 215));
    User::wait(1.5);
    User::pressKey(plat::ui::kKeyShift);
    plat::ui::Application& application = plat::ui::Application::shared();
    auto const previous = application.setEventDispatcher(Dispatcher(root));
    application.run();
    application.setEventDispatcher(previous);

    EXPECT_EQ(CMessenger::Bullseye(), third) << "clicked into Second, then Tab";
    EXPECT_EQ(CView::GetMouseView(), first);
    CTip* const tip = CTip::GetCurrentTip();
    ASSERT_NE(tip, nullptr);
    EXPECT_EQ(tip->GetView(), first);
    EXPECT_TRUE(tip->IsVisible());
    // "Type a number." is 14 characters of 7 points: the window 110 x 16,
    // centred below the field.
    EXPECT_EQ(CTip::GetFrame(), (plat::ui::Rect {{233, 900 - 230 - 16}, 110, 16}));

    test::ArgbRaster const screen =
        test::ScreenPicture({root.GetOSWindow(), STRAVELLToolTip::Shared()->Window()}, CRectL(200, 200, 376, 294));
    EXPECT_EQ(screen.At(9, 65), 0xFF3366CCu) << "the focus ring of Third";
    EXPECT_TRUE(test::MatchesApprovedPicture(screen, std::string(DRAVON_TEST_INPUTS) + "/view-input.png",
                                             std::string(DRAVON_TEST_OUTPUT) + "/view-input.png"));
}

} // namespace
} // namespace Dravon
