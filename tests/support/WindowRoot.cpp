/*
 * Gives tests a root context with a platform window of its own, which they can draw and feed with
 * mouse events. Drawing runs from Display through UpdateNow and the content view's displayRect to
 * drawRect, which comes back to the root in DrawFromPlatform. Input enters at DeliverMouse, which
 * chooses between the tracker that has begun and the root's own views. The current tracker is
 * global, so it can concern the root's destructor as well as its input.
 */
#include "support/WindowRoot.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "core/Framework.h"
#include "core/PlatformGeometry.h"
#include "graphics/CSaveGraphicsPort.h"
#include "graphics/CRegion.h"
#include "plat/gfx/GraphicsContext.h"
#include "plat/testing/Graphics.h"
#include "plat/testing/Loop.h"
#include "plat/ui/Rect.h"
#include "plat/ui/Screen.h"
#include "plat/ui/View.h"
#include "windows/CDrag.h"
#include "windows/CMouseState.h"
#include "windows/CNonPollingTracker.h"
#include "windows/EventIDs.h"

namespace Dravon::test {

class WindowRoot::Content : public plat::ui::View {
public:
    Content(WindowRoot& root, plat::ui::Rect frame, double scale) : View(frame, scale), mRoot(root) {}

    // As the source of a platform drag, as a window's content view is:
    // every operation but the private one, and the end told to the drag
    // that runs.
    unsigned draggingSourceOperationMaskForLocal(bool) override { return 55; }
    void draggedImageEndedAt(plat::gfx::Image*, plat::ui::Point where, unsigned operation) override
    {
        // The cast gives null both when there is no tracker and when the current one is not a
        // drag, and the end is then dropped. trunc cuts toward zero: 10.7 becomes 10 and -10.7
        // becomes -10.
        if (auto const drag = std::dynamic_pointer_cast<CDrag>(CNonPollingTracker::gNonPollingTracker))
            drag->DoDragEnded(CPointD(std::trunc(where.x), std::trunc(where.y)), operation);
    }

protected:
    // The dirty rectangle as the platform gives it: whole pixels within
    // the view.
    void drawRect(plat::ui::Rect dirty) override
    {
        // Rounds outward so that partly covered pixels are drawn too, then clips to the view: x
        // 1.25 with width 2.5 ends at 3.75 and gives a left of 1 and a right of 4.
        CRectL const rect(std::max(0, int(std::floor(dirty.origin.x))), std::max(0, int(std::floor(dirty.origin.y))),
                          std::min(int(frame().width), int(std::ceil(dirty.origin.x + dirty.width))),
                          std::min(int(frame().height), int(std::ceil(dirty.origin.y + dirty.height))));
        if (!rect.IsEmpty())
            mRoot.DrawFromPlatform(rect);
    }

private:
    WindowRoot& mRoot;
};

WindowRoot::WindowRoot(int width, int height, int left, int top, CFlags<unsigned int> options, CObjID id)
    : CContext(nullptr, CRectL(0, 0, width, height), options, id)
{
    CRectL const global(left, top, left + width, top + height);
    mWindow = std::make_unique<plat::ui::Window>(TranslateScreenCRecttoCG(global), "Test");
    plat::ui::View const& made = *mWindow->contentView();
    // Frame and scale come from the content view the window made itself, so they are read before
    // the replacement takes its place.
    mWindow->setContentView(std::make_unique<Content>(*this, made.frame(), made.backingScaleFactor()));
    SetSeen(true);
    SetCapable(true);
}

WindowRoot::~WindowRoot()
{
    // A tracker that follows one of its views ends first, as a closing
    // window's does; then the views go while the window they draw into
    // still stands.
    if (std::shared_ptr<CNonPollingTracker> const tracker = CNonPollingTracker::gNonPollingTracker)
        tracker->Abort();
    DeleteAllChildren();
}

void WindowRoot::UpdateNow(CRegion const& region)
{
    // The first call, with no buffer, only asks for the count; the second fills the vector sized
    // by it.
    std::vector<plat::ui::Rect> rects(std::size_t(region.GetCGRects(nullptr, 0)));
    region.GetCGRects(rects.data(), int(rects.size()));
    for (plat::ui::Rect const& rect : rects)
        ContentView().displayRect(rect);
}

void WindowRoot::Display()
{
    CRegion invalid;
    GetContextInvalid(invalid);
    UpdateNow(invalid);
}

bool WindowRoot::DeliverMouse(plat::ui::Event const& event)
{
    // Takes the state by value and as any type, so one conversion serves both CMouseState and
    // CMouseClick.
    auto const local = [this](auto state) {
        CPointD where = state.Where();
        GlobalToLocal(where);
        state.SetWhere(where);
        return state;
    };
    using enum plat::ui::EventType;
    if (std::shared_ptr<CNonPollingTracker> const tracker = CNonPollingTracker::gNonPollingTracker;
        tracker && tracker->HasBegun()
        && plat::ui::eventIsOneOf(event, { LeftMouseDown, RightMouseDown, OtherMouseDown, LeftMouseUp, RightMouseUp,
                                           OtherMouseUp, MouseMoved, LeftMouseDragged, RightMouseDragged,
                                           OtherMouseDragged, KeyDown, KeyUp, FlagsChanged })) {
        // The tracker gets the event with its point still global; only the paths below convert it.
        tracker->ProcessOSMessage(plat::ui::makeEvent(event));
        return true;
    }
    switch (event.type) {
    case MouseMoved:
        MouseInView(local(CMouseState(event)));
        return true;
    case LeftMouseDown:
    case RightMouseDown:
    case OtherMouseDown:
    case LeftMouseUp:
    case RightMouseUp:
    case OtherMouseUp: {
        bool const press = plat::ui::eventIsOneOf(event, { LeftMouseDown, RightMouseDown, OtherMouseDown });
        CMouseClick const click = local(CMouseClick(event, press ? kMsg_MouseDown : kMsg_MouseUp));
        CSaveGraphicsPort const save(this);
        OrientAndClipAll();
        press ? ClickView(click) : MouseUpView(click);
        return true;
    }
    default:
        return false;
    }
}

void WindowRoot::DrawFromPlatform(CRectL const& dirty)
{
    // Origin and clip are read before the port gets the platform's context, and Back's destructor
    // restores them on leaving the function, also when a draw throws. It clears the context too,
    // which is meant for this draw alone.
    CPointL origin;
    CRegion clip;
    GetOriginAndClip(origin, clip);
    SetPortContext(plat::gfx::GraphicsContext::Current(), CRectL());
    struct Back {
        WindowRoot& root;
        CPointL origin;
        CRegion clip;
        ~Back()
        {
            root.SetPortContext(nullptr, CRectL());
            root.SetOriginAndClip(origin, clip);
        }
    } const back {*this, origin, clip};
    // The platform may ask for a part the root does not hold as invalid; without this step the
    // update would have no reason to draw it.
    CRegion const area(dirty);
    InvalidateContext(area);
    UpdateContext(area, false);
}

ArgbRaster WindowRoot::Raster() const { return RasterOfView(ContentView()); }

// The raster's own words, whatever the layout the stand-in keeps it in.
ArgbRaster RasterOfView(plat::ui::View const& view)
{
    return view.backing() ? RasterOf(*view.backing()) : ArgbRaster {};
}

void UITest::SetUp()
{
    DravonDispose();
    plat::testing::Loop::reset();
    plat::testing::ResetGraphics();
}

void UITest::TearDown() { DravonDispose(); }

} // namespace Dravon::test
