/*
 * Reads a window port's geometry from the platform window on each call and keeps no copy of it.
 * Scrolling comes in two independent halves: Scroll works out the region a move uncovers and
 * touches no pixels, while ScrollWindow moves the pixels and reports no region, so a caller that
 * needs both makes both calls.
 */
#include "graphics/CWindowPort.h"

#include "core/CoordinateCast.h"
#include "core/PlatformGeometry.h"
#include "graphics/CSaveGraphicsPort.h"
#include "graphics/CTemporaryClipContext.h"
#include "plat/ui/Window.h"

namespace Dravon {
namespace {

plat::ui::View* ContentView(plat::ui::Window const* window) { return window ? window->contentView() : nullptr; }

} // namespace

CPointL CWindowPort::GetGlobalOrigin() const
{
    plat::ui::Window const* const window = GetOSWindow();
    plat::ui::Rect const content =
        window ? window->contentRect() : plat::ui::Rect();
    CRectL const global = TranslateScreenCGtoCRect(content);
    return CPointL(global.left, global.top);
}

void CWindowPort::GetPortBounds(CRectL& bounds) const
{
    plat::ui::View const* const view = ContentView(GetOSWindow());
    if (!view) {
        bounds = CRectL();
        return;
    }
    plat::ui::Rect const frame = view->frame();
    bounds = CRectL(0, 0, TruncToInt32(frame.width), TruncToInt32(frame.height));
}

void CWindowPort::GetDrawBounds(CRectL& bounds) const
{
    plat::ui::View const* const view = ContentView(GetOSWindow());
    if (!view) {
        bounds = CRectL();
        return;
    }
    plat::ui::Rect const frame = view->frame();
    // The far edges truncate the sum, not its parts, so the size can differ from GetPortBounds: x
    // 10.6 and width 20.6 give 10 to 31, which is 21 wide against 20 there.
    bounds = CRectL(TruncToInt32(frame.origin.x), TruncToInt32(frame.origin.y),
                    TruncToInt32(frame.origin.x + frame.width), TruncToInt32(frame.origin.y + frame.height));
}

void CWindowPort::GetVisibleRegion(CRegion& region) const
{
    CRectL bounds;
    GetDrawBounds(bounds);
    region = CRegion(bounds);
}

// What stays covered is the rectangle cut on the side the content moves
// away from; the rest is exposed:
//
//   dx > 0: the left edge moves right by dx     dy > 0: the top moves down
//   dx < 0: the right edge moves left           dy < 0: the bottom moves up
void CWindowPort::Scroll(CRectL const& rect, int dx, int dy, CRegion& exposed)
{
    // For (0, 0, 100, 50) moved by (10, -5), the left edge is cut to 10 and the bottom to 45, so
    // (10, 0, 100, 45) is kept and the left and bottom strips are exposed.
    CRegion kept(rect);
    if (dx != 0) {
        CRectL cut = rect;
        // Adding in 64 bits and saturating keeps an edge near the integer limits from wrapping
        // round.
        if (dx < 0)
            cut.right = SaturateToInt32(std::int64_t(cut.right) + dx);
        else
            cut.left = SaturateToInt32(std::int64_t(cut.left) + dx);
        CRegion::IntersectF(kept, CRegion(cut), kept);
    }
    if (dy != 0) {
        CRectL cut = rect;
        if (dy < 0)
            cut.bottom = SaturateToInt32(std::int64_t(cut.bottom) + dy);
        else
            cut.top = SaturateToInt32(std::int64_t(cut.top) + dy);
        CRegion::IntersectF(kept, CRegion(cut), kept);
    }
    CRegion::DifferenceF(CRegion(rect), kept, exposed);
}

void CWindowPort::ScrollWindow(CRectL const& rect, int dx, int dy)
{
    // Declared before the clip scope, so it is destroyed after it.
    CSaveGraphicsPort save(this);
    CPointL const origin = GetOrigin();
    // The origin is read first because the same value also shifts the rectangle below.
    SubOrigin(origin);
    CTemporaryClipContext scope;
    scope.InitializeWithClip(*this);
    if (plat::ui::View* const view = ContentView(GetOSWindow())) {
        view->scrollRect({{double(rect.left) - origin.x, double(rect.top) - origin.y},
                          double(rect.Width()), double(rect.Height())},
                         {double(dx), double(dy)});
    }
}

} // namespace Dravon
