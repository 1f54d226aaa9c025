#pragma once

// What of a native view its pane lets be seen. Native views sit in the
// window's content over everything the view tree draws, so nothing of the
// tree cuts them: what covers a part of a pane (its parent's edges, a pane
// in front of it, the window's size box, the edge of a scroll pane) must cut
// the native view's drawing and its presses, as a platform view that shows
// only a part of its frame cuts them in its drawRect and its hitTest. The
// rest of the view draws and takes its presses, whatever is covered.

#include <functional>

namespace plat::gfx {
class Context;
}
namespace plat::ui {
class Control;
struct Point;
} // namespace plat::ui

namespace Dravon {

class CRegion;
class CView;

// The pane's visible region (GetVisibleView) in the coordinates of the
// window's content, which are the port's and those native views have their
// frames in; empty while the pane is not visible.
CRegion SeenPart(CView const& pane);
// Whether a point of a native view (its own coordinates, from its frame's
// top left) lies where the pane can be seen. Always, without a pane: a view
// bound to none is the platform's own.
bool IsSeenAt(CView const* pane, plat::ui::Control const& native, plat::ui::Point local);
// Clips the context, whose user space has its origin at `origin` of the
// window's content, to what of the pane can be seen: nothing while it is
// not visible.
void ClipToSeenPart(CView const& pane, plat::gfx::Context& context, plat::ui::Point origin);
// Runs `draw` on the current context and puts the context's state back
// afterwards, also when it throws; nothing without a current context.
void DrawSavingState(std::function<void(plat::gfx::Context&)> const& draw);
// The same with the context clipped first (ClipToSeenPart).
void DrawSeenPart(CView const& pane, plat::ui::Point origin, std::function<void(plat::gfx::Context&)> const& draw);

} // namespace Dravon
