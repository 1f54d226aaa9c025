/*
 * Turns a pane's visible region into hit tests and clips for native views. SeenPart is the common
 * source: IsSeenAt asks it about one pixel, and ClipToSeenPart hands its rectangles to the
 * context. DrawSeenPart sets the clip inside DrawSavingState, so the clip ends with the drawing it
 * was made for.
 */
#include "controls/NativeSeenPart.h"

#include <cmath>
#include <vector>

#include "core/CPointL.h"
#include "graphics/CRegion.h"
#include "plat/gfx/Context.h"
#include "plat/gfx/GraphicsContext.h"
#include "plat/ui/Control.h"
#include "views/CView.h"

namespace Dravon {

CRegion SeenPart(CView const& pane)
{
    CRegion seen;
    if (!pane.IsVisible())
        return seen;
    pane.GetVisibleView(seen);
    pane.LocalToPort(seen);
    return seen;
}

bool IsSeenAt(CView const* pane, plat::ui::Control const& native, plat::ui::Point local)
{
    if (!pane)
        return true;
    plat::ui::Rect const frame = native.frameInContent();
    // The pixel under the point.
    double const x = std::floor(frame.origin.x + local.x);
    // Floor sends -0.5 to pixel -1, where the int cast alone would give 0.
    double const y = std::floor(frame.origin.y + local.y);
    // Keeps the int casts below in range. The negated form also turns NaN away, since a comparison
    // with NaN is false.
    if (!(std::fabs(x) < 2147483647.0 && std::fabs(y) < 2147483647.0))
        return false;
    return SeenPart(*pane).Contains(CPointL(int(x), int(y)));
}

void ClipToSeenPart(CView const& pane, plat::gfx::Context& context, plat::ui::Point origin)
{
    CRegion const seen = SeenPart(pane);
    // The call without a buffer gives the count, the next one fills the vector.
    std::vector<plat::ui::Rect> boxes(static_cast<std::size_t>(seen.GetCGRects(nullptr, 0)));
    seen.GetCGRects(boxes.data(), static_cast<int>(boxes.size()));
    for (plat::ui::Rect& box : boxes) {
        // From window content to the context's user space: with the origin at (100, 50), a box at
        // (120, 60) moves to (20, 10).
        box.origin.x -= origin.x;
        box.origin.y -= origin.y;
    }
    // No boxes: nothing shows, and the clip takes everything away.
    plat::ui::Rect none {};
    context.ClipToRects(boxes.empty() ? &none : boxes.data(), boxes.empty() ? 1 : boxes.size());
}

void DrawSavingState(std::function<void(plat::gfx::Context&)> const& draw)
{
    plat::gfx::GraphicsContext* const current = plat::gfx::GraphicsContext::Current();
    plat::gfx::Context* const context = current ? current->GraphicsPort() : nullptr;
    if (!context)
        return;
    struct Saved {
        plat::gfx::Context& context;
        explicit Saved(plat::gfx::Context& c) : context(c) { context.SaveGState(); }
        ~Saved() { context.RestoreGState(); }
    } const saved(*context);
    draw(*context);
}

void DrawSeenPart(CView const& pane, plat::ui::Point origin, std::function<void(plat::gfx::Context&)> const& draw)
{
    DrawSavingState([&](plat::gfx::Context& context) {
        ClipToSeenPart(pane, context, origin);
        draw(context);
    });
}

} // namespace Dravon
