// The shape primitives of CSystemPort: lines, the rectangle, oval, rounded
// rectangle and region families, and frames.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "core/CoordinateCast.h"
#include "graphics/BRVRegion.h"
#include "graphics/CDrawTools.h"
#include "graphics/CSystemPort.h"
#include "graphics/CTemporaryClipContext.h"
#include "plat/gfx/Context.h"

namespace Dravon {
namespace {

using plat::gfx::Context;
using PlatformRect = plat::gfx::Rect;

// The platform rectangle of a rectangle, each value through a 32-bit float
// (the size worked out in 64 bits first).
PlatformRect FloatRect(CRectL const& r)
{
    auto f = [](std::int64_t v) { return static_cast<double>(static_cast<float>(v)); };
    return {{f(r.left), f(r.top)}, f(std::int64_t(r.right) - r.left), f(std::int64_t(r.bottom) - r.top)};
}

// The rounded rectangle's one path (CSystemPort.h).
void AddRoundRect(Context& context, CRectL const& r, int w, int h)
{
    double const left = r.left, top = r.top, right = r.right, bottom = r.bottom;
    context.BeginPath();
    context.MoveToPoint(left + w, top);
    context.AddLineToPoint(right - w, top);
    context.AddQuadCurveToPoint(right, top, right, top + h);
    context.AddLineToPoint(right, bottom - h);
    context.AddQuadCurveToPoint(right, bottom, right - w, bottom);
    context.AddLineToPoint(left + w, bottom);
    context.AddQuadCurveToPoint(left, bottom, left, bottom - h);
    context.AddLineToPoint(left, top + h);
    context.AddQuadCurveToPoint(left, top, left + w, top);
}

// A region's boxes as platform rectangles (hundredths of pixels divided
// back).
std::vector<PlatformRect> RegionBoxes(CRegion const& region)
{
    std::vector<PlatformRect> boxes;
    BRVRegionIterateRects(
        region.Rgn(),
        [](BRVRegionBox* box, void* data) {
            auto const x1 = static_cast<double>(box->x1), y1 = static_cast<double>(box->y1);
            static_cast<std::vector<PlatformRect>*>(data)->push_back(
                {{x1 / 100, y1 / 100}, (box->x2 - x1) / 100, (box->y2 - y1) / 100});
            return 1;
        },
        &boxes);
    return boxes;
}

CBrush const* InvertBrush()
{
    CDrawTools* const tools = CDrawTools::Get(true);
    return tools ? &tools->Brush_Invert() : nullptr;
}

// A point moved by an offset, stopping at the ends of the coordinate range.
CPointL Offset(CPointL const& p, int dx, int dy)
{
    return CPointL(SaturateToInt32(std::int64_t(p.x) + dx), SaturateToInt32(std::int64_t(p.y) + dy));
}

// Aliased strokes are the port's pixel lines. Where a unit is one device
// pixel, the platform strokes them at least a pixel wide and paints the
// column to the right of a path along x = n and the row above one along
// y = n (device space, y up): the whole unit pixels that the line and
// rectangle rules move their paths beside. On a screen of another scale
// the same stroke would be one device pixel wide and, on two sides, half a
// unit off its pixels; there the stroke is made as wide as the unit pixels
// it covers at one device pixel per unit and moved across its path onto
// them (x moved for a path along x = n, y for one along y = n), so it
// covers those pixels scaled, as fills do. Called with the pen applied and
// before the path is made.
void FitPixelLine(CSystemPort const& port, Context& context, CPen const& pen, bool moveX, bool moveY)
{
    // The platform context's own scale: a view that is also the port may
    // answer its window's factor instead.
    if (port.CSystemPort::GetBackingScaleFactor() == 1.0)
        return;
    CPenData const& data = pen.GetData();
    double const width = std::max(std::max(data.width, data.height) * 0.5, 1.0);
    double const before = std::floor(width / 2), after = std::ceil(width / 2);
    context.SetLineWidth(before + after);
    double const shift = (after - before) / 2;
    context.TranslateCTM(moveX ? shift : 0.0, moveY ? -shift : 0.0);
}

// Fills the shape. A colour brush whose texture has a dash fills as if each
// row of the shape were a dashed line from x = 0 of the drawing coordinates:
// the dash's on lengths are painted and its off lengths left as they were,
// so the brush shows upright stripes that move as its phase steps.
void FillThroughDash(CSystemPort const& port, Context& context, CBrush const& brush,
                     std::function<void(Context&)> const& fillShape)
{
    std::optional<std::vector<std::pair<double, double>>> runs;
    CRectL bounds;
    // Plain fills take no heap memory: only a dash makes runs.
    if (brush.GetData().theme == kDrawTheme_Color && brush.GetTexture().GetLengths().size() >= 2) {
        // Stripes only where drawing can land: the clip within the port.
        CRegion clip;
        port.GetClipRegion(clip);
        CRectL const clipBounds = clip.GetBounds();
        port.GetDrawBounds(bounds);
        bounds = Intersection(bounds, clipBounds);
        runs = brush.GetTexture().DashRuns(bounds.left, bounds.right);
    }
    if (!runs) {
        fillShape(context);
        return;
    }
    if (runs->empty())
        return;
    double const top = bounds.top, height = double(std::int64_t(bounds.bottom) - bounds.top);
    std::vector<PlatformRect> stripes;
    stripes.reserve(runs->size());
    for (auto const& [begin, end] : *runs)
        stripes.push_back({{begin, top}, end - begin, height});
    context.SaveGState();
    context.ClipToRects(stripes.data(), stripes.size());
    fillShape(context);
    context.RestoreGState();
}

// The choice of every shape family (CSystemPort.h): the shape filled and
// stroked, stroked, or erased, inside one clip context. The port keeps the
// brush, pen or eraser even when nothing can be drawn (no platform context,
// an empty clip); it is applied only to a prepared context.
void RenderShape(CSystemPort& port, CBrush const* fill, CPen const* pen, CBrush const* erase,
                 std::function<void(Context&)> const& fillShape, std::function<void(Context&)> const& strokeShape,
                 std::function<void(Context&)> const& eraseShape)
{
    if (!fill && !pen && !erase)
        return;
    CTemporaryClipContext scope;
    bool const drawing = scope.InitializeWithClip(port);
    Context* const context = scope.GetContext();
    if (fill) {
        port.SetBrush(*fill, drawing);
        if (drawing)
            FillThroughDash(port, *context, *fill, fillShape);
    }
    if (pen) {
        port.SetPen(*pen, drawing, 1.0f);
        if (drawing)
            strokeShape(*context);
    } else if (!fill && erase) {
        port.SetEraser(*erase, drawing);
        if (drawing)
            eraseShape(*context);
    }
}

} // namespace

// -- Lines

void CSystemPort::RenderLine(int x1, int y1, int x2, int y2, CPen const& pen)
{
    CTemporaryClipContext scope;
    if (!scope.InitializeWithClip(*this))
        return;
    Context& context = *scope.GetContext();
    pen.GetData().Apply(*this, 1.0f);
    context.SetShouldAntialias(false);
    // Worked in doubles, so the ends of the range take their extra pixel.
    double fromX = x1, fromY = y1, toX = x2, toY = y2;
    if (y1 == y2)
        (x2 >= x1 ? toX : fromX) += 1;
    if (fromX != toX) {
        fromY += 1;
        toY += 1;
    } else {
        (y2 >= y1 ? toY : fromY) += 1;
    }
    FitPixelLine(*this, context, pen, fromY != toY, fromX != toX);
    context.BeginPath();
    context.MoveToPoint(fromX, fromY);
    context.AddLineToPoint(toX, toY);
    context.StrokePath();
}

void CSystemPort::MoveTo(int x, int y) { mPenLocation = CPointL(x, y); }
void CSystemPort::MoveTo(CPointL const& point) { MoveTo(point.x, point.y); }

void CSystemPort::LineTo(int x, int y)
{
    RenderLine(mPenLocation.x, mPenLocation.y, x, y, mPen);
    mPenLocation = CPointL(x, y);
}

void CSystemPort::LineTo(CPointL const& point) { LineTo(point.x, point.y); }

void CSystemPort::Line(int dx, int dy)
{
    CPointL const to = Offset(mPenLocation, dx, dy);
    LineTo(to.x, to.y);
}

void CSystemPort::Line(CPointL const& delta) { Line(delta.x, delta.y); }

void CSystemPort::DrawLine(int x1, int y1, int x2, int y2) { DrawLine(x1, y1, x2, y2, mPen); }

void CSystemPort::DrawLine(int x1, int y1, int x2, int y2, CPen const& pen)
{
    RenderLine(x1, y1, x2, y2, pen);
    mPenLocation = CPointL(x2, y2);
}

void CSystemPort::DrawLine(CPointL const& from, CPointL const& to) { DrawLine(from.x, from.y, to.x, to.y); }

void CSystemPort::DrawLine(CPointL const& from, CPointL const& to, CPen const& pen)
{
    DrawLine(from.x, from.y, to.x, to.y, pen);
}

// -- Rectangles

void CSystemPort::RenderRect(CRectL const& rect, CBrush const* fill, CPen const* pen, CBrush const* erase)
{
    PlatformRect const r = FloatRect(rect);
    auto const fillRect = [&](Context& c) { c.FillRect(r); };
    RenderShape(*this, fill, pen, erase, fillRect, [&](Context& c) {
        c.SetShouldAntialias(false);
        // The pen just applied is the port's now; this and r are all the
        // lambda holds, so it needs no heap memory.
        FitPixelLine(*this, c, mPen, true, true);
        c.StrokeRect({{r.origin.x, r.origin.y + 1}, r.width - 1, r.height - 1});
        c.SetShouldAntialias(true);
    }, fillRect);
}

void CSystemPort::FillRect(CRectL const& rect) { RenderRect(rect, &mBrush, nullptr, nullptr); }
void CSystemPort::FillRect(CRectL const& rect, CBrush const& brush) { RenderRect(rect, &brush, nullptr, nullptr); }
void CSystemPort::StrokeRect(CRectL const& rect) { RenderRect(rect, nullptr, &mPen, nullptr); }
void CSystemPort::StrokeRect(CRectL const& rect, CPen const& pen) { RenderRect(rect, nullptr, &pen, nullptr); }
void CSystemPort::DrawRect(CRectL const& rect) { RenderRect(rect, &mBrush, &mPen, nullptr); }
void CSystemPort::DrawRect(CRectL const& rect, CBrush const& brush, CPen const& pen)
{
    RenderRect(rect, &brush, &pen, nullptr);
}
void CSystemPort::EraseRect(CRectL const& rect) { RenderRect(rect, nullptr, nullptr, &mEraser); }
void CSystemPort::EraseRect(CRectL const& rect, CBrush const& brush) { RenderRect(rect, nullptr, nullptr, &brush); }
void CSystemPort::InvertRect(CRectL const& rect) { RenderRect(rect, InvertBrush(), nullptr, nullptr); }

// -- Ovals

void CSystemPort::RenderOval(CRectL const& rect, CBrush const* fill, CPen const* pen, CBrush const* erase)
{
    PlatformRect const r = FloatRect(rect);
    RenderShape(
        *this, fill, pen, erase, [&](Context& c) { c.FillEllipseInRect(r); },
        [&](Context& c) { c.StrokeEllipseInRect(r); }, [&](Context& c) { c.FillRect(r); });
}

void CSystemPort::FillOval(CRectL const& rect) { RenderOval(rect, &mBrush, nullptr, nullptr); }
void CSystemPort::FillOval(CRectL const& rect, CBrush const& brush) { RenderOval(rect, &brush, nullptr, nullptr); }
void CSystemPort::StrokeOval(CRectL const& rect) { RenderOval(rect, nullptr, &mPen, nullptr); }
void CSystemPort::StrokeOval(CRectL const& rect, CPen const& pen) { RenderOval(rect, nullptr, &pen, nullptr); }
void CSystemPort::DrawOval(CRectL const& rect) { RenderOval(rect, &mBrush, &mPen, nullptr); }
void CSystemPort::DrawOval(CRectL const& rect, CBrush const& brush, CPen const& pen)
{
    RenderOval(rect, &brush, &pen, nullptr);
}
void CSystemPort::EraseOval(CRectL const& rect) { RenderOval(rect, nullptr, nullptr, &mEraser); }
void CSystemPort::EraseOval(CRectL const& rect, CBrush const& brush) { RenderOval(rect, nullptr, nullptr, &brush); }
void CSystemPort::InvertOval(CRectL const& rect) { RenderOval(rect, InvertBrush(), nullptr, nullptr); }

// -- Rounded rectangles

void CSystemPort::RenderRoundRect(CRectL const& rect, int width, int height, CBrush const* fill, CPen const* pen,
                                  CBrush const* erase)
{
    auto const fillPath = [&](Context& c) {
        AddRoundRect(c, rect, width, height);
        c.FillPath();
    };
    RenderShape(*this, fill, pen, erase, fillPath, [&](Context& c) {
        AddRoundRect(c, rect, width, height);
        c.StrokePath();
    }, fillPath);
}

void CSystemPort::FillRoundRect(CRectL const& rect, int width, int height)
{
    RenderRoundRect(rect, width, height, &mBrush, nullptr, nullptr);
}
void CSystemPort::FillRoundRect(CRectL const& rect, int width, int height, CBrush const& brush)
{
    RenderRoundRect(rect, width, height, &brush, nullptr, nullptr);
}
void CSystemPort::StrokeRoundRect(CRectL const& rect, int width, int height)
{
    RenderRoundRect(rect, width, height, nullptr, &mPen, nullptr);
}
void CSystemPort::StrokeRoundRect(CRectL const& rect, int width, int height, CPen const& pen)
{
    RenderRoundRect(rect, width, height, nullptr, &pen, nullptr);
}
void CSystemPort::DrawRoundRect(CRectL const& rect, int width, int height)
{
    RenderRoundRect(rect, width, height, &mBrush, &mPen, nullptr);
}
void CSystemPort::DrawRoundRect(CRectL const& rect, int width, int height, CBrush const& brush, CPen const& pen)
{
    RenderRoundRect(rect, width, height, &brush, &pen, nullptr);
}
void CSystemPort::EraseRoundRect(CRectL const& rect, int width, int height)
{
    RenderRoundRect(rect, width, height, nullptr, nullptr, &mEraser);
}
void CSystemPort::EraseRoundRect(CRectL const& rect, int width, int height, CBrush const& brush)
{
    RenderRoundRect(rect, width, height, nullptr, nullptr, &brush);
}
void CSystemPort::InvertRoundRect(CRectL const& rect, int width, int height)
{
    RenderRoundRect(rect, width, height, InvertBrush(), nullptr, nullptr);
}

// -- Regions

// Every box is filled (and erased) as a rectangle of its own, in one
// platform call that paints them in one pass.
void CSystemPort::RenderRegion(CRegion const& region, CBrush const* fill, CPen const* pen, CBrush const* erase)
{
    std::vector<PlatformRect> const boxes = RegionBoxes(region);
    auto const fillBoxes = [&](Context& c) { c.FillRects(boxes.data(), boxes.size()); };
    RenderShape(*this, fill, pen, erase, fillBoxes, [&](Context& c) {
        for (PlatformRect const& box : boxes)
            c.StrokeRect(box);
    }, fillBoxes);
}

void CSystemPort::FillRegion(CRegion const& region) { RenderRegion(region, &mBrush, nullptr, nullptr); }
void CSystemPort::FillRegion(CRegion const& region, CBrush const& brush)
{
    RenderRegion(region, &brush, nullptr, nullptr);
}
void CSystemPort::StrokeRegion(CRegion const& region) { RenderRegion(region, nullptr, &mPen, nullptr); }
void CSystemPort::StrokeRegion(CRegion const& region, CPen const& pen) { RenderRegion(region, nullptr, &pen, nullptr); }
void CSystemPort::DrawRegion(CRegion const& region) { RenderRegion(region, &mBrush, &mPen, nullptr); }
void CSystemPort::DrawRegion(CRegion const& region, CBrush const& brush, CPen const& pen)
{
    RenderRegion(region, &brush, &pen, nullptr);
}
void CSystemPort::EraseRegion(CRegion const& region) { RenderRegion(region, nullptr, nullptr, &mEraser); }
void CSystemPort::EraseRegion(CRegion const& region, CBrush const& brush)
{
    RenderRegion(region, nullptr, nullptr, &brush);
}
void CSystemPort::InvertRegion(CRegion const& region) { RenderRegion(region, InvertBrush(), nullptr, nullptr); }

// -- Frames

namespace {

// The edges of a frame: the outer rectangle's, and the inner one's that the
// widths leave, each stopping at the ends of the coordinate range.
struct FrameEdges {
    FrameEdges(CRectL const& outer, CRectL const& widths)
        : outer(outer),
          inner(SaturateToInt32(std::int64_t(outer.left) + widths.left),
                SaturateToInt32(std::int64_t(outer.top) + widths.top),
                SaturateToInt32(std::int64_t(outer.right) - widths.right),
                SaturateToInt32(std::int64_t(outer.bottom) - widths.bottom))
    {
    }

    CRectL outer;
    CRectL inner;
};

} // namespace

void CSystemPort::Frame(CRectL const& outer, CRectL const& widths, CBrush const& brush, bool)
{
    FrameEdges const e(outer, widths);
    FillRegion(CRegion(CRegion(e.outer), CRegion(e.inner), CRegion::DifferenceF), brush);
}

void CSystemPort::Frame(CRectL const& outer, CRectL const& widths, CBrush const* left, CBrush const* top,
                        CBrush const* right, CBrush const* bottom, bool bottomRightFirst)
{
    FrameEdges const e(outer, widths);
    CRectL const o = e.outer, i = e.inner;
    struct Strip {
        CRectL rect;
        CBrush const* brush;
    } const topStrip {{o.left, o.top, o.right, i.top}, top}, leftStrip {{o.left, o.top, i.left, o.bottom}, left},
        bottomStrip {{o.left, i.bottom, o.right, o.bottom}, bottom},
        rightStrip {{i.right, o.top, o.right, o.bottom}, right};
    Strip const order[2][4] = {{topStrip, leftStrip, bottomStrip, rightStrip},
                               {bottomStrip, rightStrip, topStrip, leftStrip}};
    for (Strip const& strip : order[bottomRightFirst ? 1 : 0]) {
        if (strip.brush)
            FillRect(strip.rect, *strip.brush);
    }
}

void CSystemPort::Frame(CRectL const& outer, CRectL const& widths, CBrush const* leftSide, CBrush const* topLeft,
                        CBrush const* topSide, CBrush const* topRight, CBrush const* rightSide,
                        CBrush const* bottomRight, CBrush const* bottomSide, CBrush const* bottomLeft)
{
    FrameEdges const e(outer, widths);
    CRectL const o = e.outer, i = e.inner;
    struct Piece {
        CRectL rect;
        CBrush const* brush;
    } const pieces[] = {
        {{o.left, i.top, i.left, i.bottom}, leftSide},       {{o.left, o.top, i.left, i.top}, topLeft},
        {{i.left, o.top, i.right, i.top}, topSide},          {{i.right, o.top, o.right, i.top}, topRight},
        {{i.right, i.top, o.right, i.bottom}, rightSide},    {{i.right, i.bottom, o.right, o.bottom}, bottomRight},
        {{i.left, i.bottom, i.right, o.bottom}, bottomSide}, {{o.left, i.bottom, i.left, o.bottom}, bottomLeft},
    };
    for (Piece const& piece : pieces) {
        if (piece.brush)
            FillRect(piece.rect, *piece.brush);
    }
}

} // namespace Dravon
