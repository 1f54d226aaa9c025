#pragma once

// What the trackers' tests share: a process, a root over a stand-in window
// holding a pane that scrolls its content, the window's side of input, and
// mouse events and clicks at the pane's points.

#include <optional>

#include <gtest/gtest.h>

#include "core/CProcess.h"
#include "core/PlatformGeometry.h"
#include "graphics/CSaveGraphicsPort.h"
#include "plat/loop/Clock.h"
#include "plat/ui/Application.h"
#include "plat/ui/Event.h"
#include "support/TrackerInvariants.h"
#include "support/WindowEvents.h"
#include "support/WindowRoot.h"
#include "views/CPane.h"
#include "windows/CDrag.h"
#include "windows/CNonPollingTracker.h"
#include "windows/EventIDs.h"

namespace Dravon::test {

// A pane at (20, 30) of its root, 100 x 80, over content of 400 x 300 that
// it scrolls both ways (or neither).
class ScrollingPane : public CPane {
public:
    explicit ScrollingPane(CView& parent, bool scrolls = true, CRectL const& frame = CRectL(20, 30, 120, 110))
        : CPane(parent, frame, 0, scrolls ? (kBind_XScrollable | kBind_YScrollable) : 0, 400, 300, CObjID())
    {
    }
};

// A drag (of class D) that looks for its targets among a root's views, as
// the windows' own search will once it has a platform side.
template <class D>
class RootDrag : public D {
public:
    template <class... Args>
    explicit RootDrag(CView& root, Args&&... args) : D(std::forward<Args>(args)...), mRoot(root)
    {
    }

protected:
    CView* ViewUnder(CPointD const& global) const override
    {
        CPointD local = global;
        mRoot.GlobalToLocal(local);
        return mRoot.FindViewByLocation(local);
    }

private:
    CView& mRoot;
};

class TrackerTest : public UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        process.emplace(true);
        root.emplace(200, 150, 100, 100);
        root->GetOSWindow()->makeKeyAndOrderFront();
        pane = new ScrollingPane(*root);
    }
    void TearDown() override
    {
        CNonPollingTracker::gNonPollingTracker.reset();
        root.reset();
        process.reset();
        UITest::TearDown();
    }

    // A point of a view's coordinates on the screen (y up), and its event.
    static plat::ui::Point Screen(CView const& view, CPointD local) { return ScreenPointOf(view, local); }
    static plat::ui::EventPtr MouseAt(CView const& view, plat::ui::EventType type, CPointD local,
                                      plat::ui::ModifierFlags modifiers = 0)
    {
        return MouseEventAt(view, type, local, modifiers);
    }
    // The left-button press at a point of the view (its coordinates).
    static CMouseClick PressAt(CPointD const& local)
    {
        return CMouseClick(local, CKeyboardMod(), CSystemTime::Now(), kID_PrimaryButton, kMsg_MouseDown);
    }
    static void Post(plat::ui::EventPtr const& event) { PostEvent(event); }

    // The port oriented and clipped for the pane, as the click code leaves it.
    void OrientFor(CView& view)
    {
        view.Orient();
        view.ClipView();
    }

    std::optional<CProcess> process;
    std::optional<WindowRoot> root;
    ScrollingPane* pane = nullptr;
};

} // namespace Dravon::test
