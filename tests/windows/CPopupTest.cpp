// The popup stack: opening and closing from the top down, the routing of a
// press while popups are open, the keys that close a popup, and a popup
// opened while another process is in front.
#include <cmath>
#include <limits>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/CMessage.h"
#include "core/CProcess.h"
#include "plat/loop/Clock.h"
#include "plat/loop/RunLoop.h"
#include "plat/testing/Processes.h"
#include "plat/ui/Application.h"
#include "plat/ui/KeyCodes.h"
#include "plat/ui/ProcessManager.h"
#include "support/KeyEvents.h"
#include "views/CPane.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CNonPollingTracker.h"
#include "windows/CPopup.h"
#include "windows/CViewTracker.h"
#include "windows/EventIDs.h"
#include "windows/WindowFixtures.h"
#include "windows/WindowIDs.h"

namespace Dravon {
namespace {

using test::TestWindow;

CWindowState At(CRectL const& bounds) { return CWindowState(EWindowState(1), bounds); }

// A popup of a given size that may refuse clicks behind it.
class TestPopup : public CPopup {
public:
    using CPopup::CPopup;

    bool clicksBehind = true;
    bool AllowClicksBehind() const override { return clicksBehind; }
    CPointL PopupSize() const override { return CPointL(80, 60); }
};

// A pane that hears the commands of the popups opened over it.
class OwnerPane : public CPane {
public:
    OwnerPane(CView& parent, CRectL const& frame) : CPane(parent, frame, 0, 0, CObjID()) {}

    std::vector<CObjID> commands;
    bool HandleCommand(CCommandMessage const& message) override
    {
        commands.push_back(message.ID());
        return true;
    }
};

// One pass of the main loop: what waits for the loop to wait runs.
void LoopOnce()
{
    plat::loop::RunLoop::main().run(plat::loop::kDefaultMode, plat::loop::Clock::now() + 0.01, false);
}

class CPopupTest : public test::WindowsTest {
protected:
    void SetUp() override
    {
        WindowsTest::SetUp();
        document.BuildWindow();
        document.Show();
        owner = new OwnerPane(document, CRectL(10, 10, 110, 40));
    }
    void TearDown() override
    {
        CPopup::CloseAllPopups(false);
        WindowsTest::TearDown();
    }

    // A press at a global point, in the window there.
    static bool Press(CPointL const& at) { return CPopup::PassWindowClick(CWindow::WindowFromPoint(CPointD(at.x, at.y)), at); }

    TestWindow document { kWin_Document, kWin_CanTarget, At(CRectL(100, 100, 500, 400)) };
    OwnerPane* owner = nullptr;
};

TEST_F(CPopupTest, PopupsStackInTheOrderTheyOpenAndCloseFromTheTop)
{
    TestPopup a(*owner, 0, CWindowState(), CObjID());
    TestPopup b(nullptr, 0, CWindowState(), CObjID());
    EXPECT_FALSE(CPopup::PopupsAreOpen());
    EXPECT_FALSE(CPopup::ClosePopupsAbove(nullptr, false)) << "nothing open";

    // The fractions place the size around the point: (0.5, 0.5) centres.
    a.Popup(CPointL(200, 200), 0.5, 0.5, std::round);
    b.Popup(CPointL(600, 150), 0, 0, nullptr);
    EXPECT_EQ(test::Bounds(a), CRectL(160, 170, 240, 230));
    EXPECT_EQ(test::Bounds(b), CRectL(600, 150, 680, 210));
    EXPECT_EQ(CPopup::OpenPopupCount(), 2u);
    EXPECT_EQ(CPopup::TopmostPopup(), &b);
    EXPECT_EQ(CPopup::BottommostPopup(), &a);
    EXPECT_EQ(a.PopupAbove(), &b);
    EXPECT_EQ(b.PopupBelow(), &a);
    EXPECT_TRUE(CPopup::IsPopupOwner(owner));
    EXPECT_FALSE(CPopup::IsPopupOwner(nullptr));
    EXPECT_EQ(CPopup::PopupFromPoint(CPointL(610, 160)), &b);
    EXPECT_EQ(CPopup::PopupFromPoint(CPointL(450, 350)), nullptr) << "the document is no popup";

    // Opening an open popup does nothing.
    b.Popup(CPointL(0, 0), 0, 0, nullptr);
    EXPECT_EQ(test::Bounds(b), CRectL(600, 150, 680, 210));
    EXPECT_EQ(CPopup::OpenPopupCount(), 2u);

    EXPECT_FALSE(CPopup::ClosePopupsAbove(&b, false)) << "the top closes nothing";
    EXPECT_TRUE(b.IsOpen());
    EXPECT_TRUE(CPopup::ClosePopupsAbove(&a, false));
    EXPECT_FALSE(b.IsOpen());
    EXPECT_TRUE(a.IsOpen());

    // A closing popup tells its owner view.
    EXPECT_TRUE(CPopup::ClosePopupsTo(nullptr, false)) << "null closes everything";
    EXPECT_FALSE(a.IsOpen());
    EXPECT_FALSE(CPopup::PopupsAreOpen());
    EXPECT_EQ(owner->commands, std::vector<CObjID>{kMsg_PopupClosed});
    EXPECT_FALSE(CPopup::IsPopupOwner(owner));
    EXPECT_FALSE(CPopup::ClosePopupsTo(nullptr, false));

    // Hidden popups alone close with CloseAllHiddenPopups.
    a.Popup(CPointL(200, 200), 0, 0, nullptr);
    b.Popup(CPointL(600, 150), 0, 0, nullptr);
    EXPECT_TRUE(CPopup::HideAllPopups());
    EXPECT_FALSE(a.IsVisible());
    EXPECT_TRUE(CPopup::ShowAllPopups());
    b.Hide();
    EXPECT_TRUE(CPopup::CloseAllHiddenPopups(false));
    EXPECT_EQ(CPopup::OpenPopupCount(), 1u);
    EXPECT_EQ(CPopup::TopmostPopup(), &a);
}

// A popup asked for at the ends of the coordinate range opens whole on the
// main monitor's work bounds (0, 22, 1440, 900), where a press reaches it.
// These used to stay out of sight, or end 0 wide with their top near the
// other end of the range.
TEST_F(CPopupTest, APopupAskedForAtTheEndsOfTheRangeOpensWholeOnScreen)
{
    constexpr int kMin = std::numeric_limits<int>::min();
    constexpr int kMax = std::numeric_limits<int>::max();
    struct Case {
        char const* name;
        CPointL at;
        double fraction;
        CRectL bounds;
    } const cases[] = {
        {"at the start of the range", CPointL(kMin, kMin), 0, CRectL(0, 22, 80, 82)},
        {"at the end of the range", CPointL(kMax, kMax), 0, CRectL(1360, 840, 1440, 900)},
        {"centred on the end of the range", CPointL(kMax, kMax), 0.5, CRectL(1360, 840, 1440, 900)},
        {"ending at the start of the range", CPointL(kMin, kMin), 1, CRectL(0, 22, 80, 82)},
        {"far right, in sight vertically", CPointL(kMax, 300), 0, CRectL(1360, 300, 1440, 360)},
        {"far up, in sight horizontally", CPointL(300, kMin), 0, CRectL(300, 22, 380, 82)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        TestPopup popup(nullptr, 0, CWindowState(), CObjID());
        popup.Popup(c.at, c.fraction, c.fraction, std::round);
        ASSERT_TRUE(popup.IsOpen());
        EXPECT_EQ(test::Bounds(popup), c.bounds);
        EXPECT_EQ(test::Frame(popup), c.bounds);
        CPointL const inside(c.bounds.left + 40, c.bounds.top + 30);
        EXPECT_EQ(CPopup::PopupFromPoint(inside), &popup);
        EXPECT_TRUE(Press(inside));
        EXPECT_TRUE(popup.IsOpen()) << "a press on it keeps it open";
        CPopup::CloseAllPopups(false);
    }
}

TEST_F(CPopupTest, APressWhilePopupsAreOpenClosesThoseAboveWhereItLands)
{
    TestPopup a(*owner, 0, CWindowState(), CObjID());
    TestPopup b(nullptr, 0, CWindowState(), CObjID());
    CPointL const inA(610, 160), inB(710, 160), onOwner(150, 130), inDocument(400, 300), onNothing(1200, 700);
    auto const openBoth = [&] {
        a.Popup(CPointL(600, 150), 0, 0, nullptr);
        b.Popup(CPointL(700, 150), 0, 0, nullptr);
    };
    struct Case {
        char const* name;
        CPointL at;
        bool passes;
        bool aOpen, bOpen;
    } const cases[] = {
        {"in the top popup", inB, true, true, true},
        {"in the popup below", inA, true, true, false},
        {"on the owner view of a popup", onOwner, true, true, true},
        {"in an ordinary window", inDocument, true, false, false},
        {"over no window", onNothing, true, false, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        openBoth();
        EXPECT_EQ(Press(c.at), c.passes);
        EXPECT_EQ(a.IsOpen(), c.aOpen);
        EXPECT_EQ(b.IsOpen(), c.bOpen);
        CPopup::CloseAllPopups(false);
    }

    // A top popup that takes no clicks behind closes alone and swallows the
    // press.
    openBoth();
    b.clicksBehind = false;
    EXPECT_FALSE(Press(inDocument));
    EXPECT_TRUE(a.IsOpen());
    EXPECT_FALSE(b.IsOpen());
    EXPECT_TRUE(Press(inDocument)) << "A takes clicks behind it";
    EXPECT_FALSE(CPopup::PopupsAreOpen());
    EXPECT_TRUE(Press(inDocument)) << "with no popup open every press passes";
}

TEST_F(CPopupTest, ReturnAndEscapeCloseAPopupOnceTheLoopWaits)
{
    struct Case {
        char const* name;
        char16_t key;
        std::uint16_t code;
        bool closes;
    } const cases[] = {
        {"Return", u'\r', plat::ui::kKeyReturn, true},
        {"Enter", 3, plat::ui::kKeyKeypadEnter, true},
        {"Escape", 27, plat::ui::kKeyEscape, true},
        {"a letter", u'x', plat::ui::kKeyX, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        TestPopup popup(nullptr, kWin_CanTarget, CWindowState(), CObjID());
        popup.Popup(CPointL(600, 150), 0, 0, nullptr);
        ASSERT_TRUE(popup.IsVisible());
        popup.Activate();
        plat::ui::Event event = plat::testing::KeyDownEvent(std::u16string(1, c.key));
        event.keyCode = c.code;
        CKeyboardMessage const key(event);
        EXPECT_EQ(popup.HandleKeyboard(key), c.closes);
        // Nothing goes while its own handler runs.
        EXPECT_TRUE(popup.IsOpen());
        LoopOnce();
        EXPECT_EQ(popup.IsOpen(), !c.closes);
        CPopup::CloseAllPopups(false);
    }
}

TEST_F(CPopupTest, APopupOpenedFromBehindAnotherProcessRunsTheQueuedEventsAndReturns)
{
    plat::ui::ProcessSerialNumber const other = plat::testing::Processes::launch();
    plat::ui::ProcessManager::setFrontProcess(other);
    CProcess process(false);
    ASSERT_FALSE(process.IsFrontProcess());

    // Two events wait; a third is posted while the first is handled, and
    // waits for its turn.
    plat::ui::Application& application = plat::ui::Application::shared();
    std::vector<int> handled;
    auto const previous = application.setEventDispatcher([&](plat::ui::EventPtr const& event) {
        handled.push_back(event->subtype);
        if (event->subtype == 1) {
            plat::ui::Event later;
            later.type = plat::ui::EventType::ApplicationDefined;
            later.subtype = 3;
            application.postEvent(plat::ui::makeEvent(later), false);
        }
    });
    for (int n : {1, 2}) {
        plat::ui::Event event;
        event.type = plat::ui::EventType::ApplicationDefined;
        event.subtype = static_cast<std::int16_t>(n);
        application.postEvent(plat::ui::makeEvent(event), false);
    }
    TestPopup popup(nullptr, 0, CWindowState(), CObjID());
    popup.Popup(CPointL(600, 150), 0, 0, nullptr);
    application.setEventDispatcher(previous);

    EXPECT_EQ(plat::ui::ProcessManager::frontProcess(), plat::ui::ProcessManager::currentProcess());
    EXPECT_TRUE(popup.IsOpen());
    EXPECT_EQ(handled, (std::vector<int>{1, 2}));
    EXPECT_EQ(application.queuedEventCount(), 1u);
    application.discardEvents(plat::ui::kEventMaskAny);
}

} // namespace
} // namespace Dravon

namespace Dravon {
namespace {

TEST_F(CPopupTest, AClickInAPopupIsTrackedByItsPopupView)
{
    TestPopup popup(*owner, kWin_CanTarget, CWindowState(), CObjID());
    CMouseClick const click(CPointD(620, 170), CKeyboardMod(), CSystemTime::Now(), kID_PrimaryButton, kMsg_MouseDown);
    popup.PopupWithClick(click, CPointL(600, 150), 0, 0, nullptr);
    ASSERT_TRUE(popup.IsOpen());
    std::shared_ptr<CNonPollingTracker> const tracker = CNonPollingTracker::gNonPollingTracker;
    ASSERT_NE(dynamic_cast<CViewTracker*>(tracker.get()), nullptr) << "the popup view's tracker runs";
    EXPECT_EQ(tracker->GetView(), &popup);
    EXPECT_NE(tracker->Flags() & CTracker::kKeyEvents, 0u);
    EXPECT_EQ(tracker->GetOriginalClick().Where(), CPointD(20, 20)) << "in the view's coordinates";

    // A click in the popup window itself is tracked too, with no keys.
    popup.Click(click);
    std::shared_ptr<CNonPollingTracker> const second = CNonPollingTracker::gNonPollingTracker;
    ASSERT_NE(second, nullptr);
    EXPECT_NE(second, tracker);
    EXPECT_EQ(second->Flags() & CTracker::kKeyEvents, 0u);
    second->Abort();
}

} // namespace
} // namespace Dravon
