/*
 * Turns drawing calls in user space into shapes in raster space and hands them to Impl for
 * painting. Points go through UserToRaster as they are added, so a later change of the matrix
 * leaves the path built so far where it is. The rectangle, ellipse and image calls build their
 * shape in scratch storage and leave the current path alone, while FillPath and StrokePath use it
 * up. Clips gather in the graphics state, which SaveGState and RestoreGState copy to and from a
 * stack of slots.
 */
#include "plat/gfx/Context.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>

#include "gfx/ContextImpl.h"
#include "gfx/LogText.h"
#include "gfx/Unit.h"

namespace plat::gfx {

using logtext::Num;
using logtext::Nums;

namespace {

// Atomic, so one thread may flip the switch while another reads it.
std::atomic<bool> gRecordNew { false };

// The control points of a quarter ellipse lie this far along the tangents.
constexpr double kKappa = 0.5522847498307936;

bool Finite(Point p) { return std::isfinite(p.x) && std::isfinite(p.y); }

// The corners go round in order: a 10 by 5 rectangle at the origin gives (0, 0), (10, 0), (10, 5),
// (0, 5) before the transform. All four are mapped, since a rotation or skew makes a figure that
// two corners cannot describe.
std::array<Point, 4> RasterCorners(Rect r, AffineTransform const& userToRaster)
{
    return { userToRaster.Apply(r.origin), userToRaster.Apply({ r.origin.x + r.width, r.origin.y }),
             userToRaster.Apply({ r.origin.x + r.width, r.origin.y + r.height }),
             userToRaster.Apply({ r.origin.x, r.origin.y + r.height }) };
}

PixelBox BoxOf(std::array<Point, 4> const& corners)
{
    return PixelBox::Around(corners.data(), corners.size());
}

void AddQuad(DevicePath& path, std::array<Point, 4> const& corners)
{
    path.MoveTo(corners[0]);
    for (int i = 1; i < 4; ++i)
        path.LineTo(corners[i]);
    path.Close();
}

void AppendText(DevicePath& path, std::string const& text)
{
    if (!path.text.empty())
        path.text += ' ';
    path.text += text;
}

// Adds a rectangle path and answers false when a corner is not finite. When
// `box` is given it is set to the pixels the rectangle covers, and
// `whole` tells whether it lies on whole pixels (otherwise `box` means
// nothing).
bool AddRectTo(DevicePath& path, Rect rect, AffineTransform const& userToRaster, bool withText, char const* word,
               pixman_box32_t* box = nullptr, bool* whole = nullptr)
{
    std::array<Point, 4> const corners = RasterCorners(Standardized(rect), userToRaster);
    // The corners are checked before anything is added, so a refused rectangle leaves the path,
    // `box` and `whole` untouched.
    for (Point const& p : corners) {
        if (!Finite(p))
            return false;
    }
    AddQuad(path, corners);
    if (withText)
        AppendText(path, std::string(word) + logtext::Quad(corners));
    // Whoever passes `box` must pass `whole` too, as only `box` is tested before `whole` is
    // written.
    if (box)
        *whole = WholePixelBox(corners, *box);
    return true;
}

// The ellipse as the platform builds it: from the right end of the middle
// line, four quarter curves counter-clockwise in user space, closed.
void AddEllipseTo(DevicePath& path, Rect rect, AffineTransform const& userToRaster, bool withText, char const* word)
{
    Rect const r = Standardized(rect);
    double const rx = r.width / 2, ry = r.height / 2;
    double const cx = r.origin.x + rx, cy = r.origin.y + ry;
    double const kx = kKappa * rx, ky = kKappa * ry;
    auto at = [&](double x, double y) { return userToRaster.Apply({ x, y }); };
    Point const start = at(cx + rx, cy);
    // Tested before the first element goes in, so a refused ellipse adds nothing to the path.
    if (!Finite(start) || !Finite(at(cx - rx, cy - ry)) || !Finite(at(cx + rx, cy + ry)))
        return;
    path.MoveTo(start);
    // In user space, a 100 by 50 rectangle at the origin has rx 50 and ry 25, so this curve runs
    // from (100, 25) to (50, 50) with control points near (100, 38.8) and (77.6, 50).
    path.CurveTo(at(cx + rx, cy + ky), at(cx + kx, cy + ry), at(cx, cy + ry));
    path.CurveTo(at(cx - kx, cy + ry), at(cx - rx, cy + ky), at(cx - rx, cy));
    path.CurveTo(at(cx - rx, cy - ky), at(cx - kx, cy - ry), at(cx, cy - ry));
    path.CurveTo(at(cx + kx, cy - ry), at(cx + rx, cy - ky), start);
    path.Close();
    if (withText)
        AppendText(path, std::string(word) + logtext::Quad(RasterCorners(r, userToRaster)));
}

} // namespace

bool RecordNewContexts() { return gRecordNew.load(); }
void SetRecordNewContexts(bool on) { gRecordNew.store(on); }

// -- PixelBox and DevicePath

PixelBox PixelBox::Intersect(PixelBox const& o) const
{
    // Boxes that do not meet come out inverted: 0 to 10 against 20 to 30 gives left 20 and right
    // 10. What IsEmpty reports as empty is replaced by the default box, so no inverted edges
    // travel on.
    PixelBox r { std::max(left, o.left), std::max(top, o.top), std::min(right, o.right), std::min(bottom, o.bottom) };
    return r.IsEmpty() ? PixelBox() : r;
}

PixelBox PixelBox::Union(PixelBox const& o) const
{
    // An empty box is passed over, or its coordinates would stretch the result. ClipToRects counts
    // on this when it starts from a default box and adds one quad at a time.
    if (IsEmpty())
        return o;
    if (o.IsEmpty())
        return *this;
    return { std::min(left, o.left), std::min(top, o.top), std::max(right, o.right), std::max(bottom, o.bottom) };
}

void DevicePath::Clear()
{
    elements.clear();
    text.clear();
    // Lines and curves are refused from here on until a move, a rectangle or an ellipse begins a
    // new subpath.
    hasCurrent = false;
    current = subpathStart = Point();
}

// Order counts, so the same outline begun at another corner is a different path. The text and the
// current point are not compared.
bool DevicePath::SameElements(DevicePath const& other) const
{
    if (elements.size() != other.elements.size())
        return false;
    for (std::size_t i = 0; i < elements.size(); ++i) {
        if (elements[i].op != other.elements[i].op || elements[i].points != other.elements[i].points)
            return false;
    }
    return true;
}

void DevicePath::MoveTo(Point p)
{
    elements.push_back({ Op::Move, { p } });
    hasCurrent = true;
    current = subpathStart = p;
}

// Does not check for a current point itself; callers must have one, as AddLineToPoint makes sure
// and AddQuad does by moving first.
void DevicePath::LineTo(Point p)
{
    elements.push_back({ Op::Line, { p } });
    current = p;
}

void DevicePath::CurveTo(Point c1, Point c2, Point p)
{
    elements.push_back({ Op::Curve, { c1, c2, p } });
    current = p;
}

void DevicePath::Close()
{
    elements.push_back({ Op::Close, {} });
    // The current point goes back to where the subpath began, so a line added next starts there.
    // hasCurrent stays true.
    current = subpathStart;
}

namespace {

// The pixels a span of points covers: the one that holds points, rounded out.
struct Span {
    // The extremes start inverted, so the first point sets all four and a span without points can
    // be told by x1 lying above x2.
    double x1 = INFINITY, y1 = INFINITY, x2 = -INFINITY, y2 = -INFINITY;

    void Add(Point const& p)
    {
        // With the running value as the first argument, a NaN coordinate loses each comparison and
        // leaves the extremes as they were.
        x1 = std::min(x1, p.x), x2 = std::max(x2, p.x);
        y1 = std::min(y1, p.y), y2 = std::max(y2, p.y);
    }
    PixelBox RoundedOut() const
    {
        // Without points this gives the default box. A single point passes, since x1 equals x2
        // then.
        if (!(x1 <= x2) || !(y1 <= y2))
            return {};
        // Within a range every int holds, so far-off points cannot wrap.
        auto clamp = [](double v) { return static_cast<int>(std::fmax(-1e9, std::fmin(1e9, v))); };
        // Rounding goes outward: a span from 1.2 to 3.5 touches pixels 1, 2 and 3 and gives 1 to
        // 4, while 2 to 4 stays as it is.
        return { clamp(std::floor(x1)), clamp(std::floor(y1)), clamp(std::ceil(x2)), clamp(std::ceil(y2)) };
    }
};

} // namespace

PixelBox PixelBox::Around(Point const* points, std::size_t count)
{
    Span span;
    for (std::size_t i = 0; i < count; ++i)
        span.Add(points[i]);
    return span.RoundedOut();
}

PixelBox DevicePath::Bounds() const
{
    Span span;
    for (Element const& e : elements) {
        // A Bézier curve stays within the hull of its end and control points, so counting all
        // three encloses it without solving for its extremes, though the box may be larger than
        // the curve needs. A close brings no point of its own.
        int const n = e.op == Op::Curve ? 3 : e.op == Op::Close ? 0 : 1;
        for (int i = 0; i < n; ++i)
            span.Add(e.points[i]);
    }
    return span.RoundedOut();
}

// -- Context

Context::Context(std::size_t width, std::size_t height)
    : Object(ObjectKind::Context), m_impl(std::make_unique<Impl>(*this, width, height, nullptr))
{
}

Context::Context(std::size_t width, std::size_t height, void* data, std::size_t bytesPerRow, PixelFormat format)
    : Object(ObjectKind::Context)
{
    // This description is a local, so Impl must take what it needs from it during construction and
    // not keep the pointer.
    Store const store { static_cast<std::uint8_t*>(data), bytesPerRow, format };
    m_impl = std::make_unique<Impl>(*this, width, height, &store);
}

// Defaulted here, where ContextImpl.h has made Impl a complete type, as unique_ptr needs in order
// to delete it.
Context::~Context() = default;

bool Context::DrawsInPlace() const { return m_impl->inPlace; }

std::size_t Context::RasterWidth() const { return m_impl->width; }
std::size_t Context::RasterHeight() const { return m_impl->height; }

// States are copied into kept slots, so that saving and restoring reuse
// their storage instead of making it anew.
void Context::SaveGState()
{
    Impl& s = *m_impl;
    // depth counts the slots in use, and `saved` may hold more. With depth 1 and two slots the
    // copy goes over slot 1; the vector grows only when depth has reached its size.
    if (s.depth < s.saved.size())
        s.saved[s.depth] = s.state;
    else
        s.saved.push_back(s.state);
    ++s.depth;
    s.Record("save");
}

void Context::RestoreGState()
{
    Impl& s = *m_impl;
    // A restore without a matching save keeps the state as it is, but is counted and recorded.
    if (s.depth == 0) {
        ++s.unbalancedRestores;
        s.Record("restore refused");
        return;
    }
    // The depth drops first, so with two states saved this takes slot 1, the latest one.
    GState& slot = s.saved[--s.depth];
    s.state = slot;
    // The slot keeps its storage but lets go of the clip it held.
    slot.clips.clear();
    slot.mask = nullptr;
    s.Record("restore");
}

AffineTransform Context::GetCTM() const { return m_impl->state.ctm; }

void Context::ConcatCTM(AffineTransform const& t)
{
    // The new transform applies first and the old matrix after it, so it acts in the user space of
    // the moment: under a scale of 2, a translation by 10 shifts later drawing by 20. TranslateCTM
    // and ScaleCTM keep the same order.
    m_impl->state.ctm = t.Then(m_impl->state.ctm);
    m_impl->Record([&] { return "concat " + Nums({ t.a, t.b, t.c, t.d, t.tx, t.ty }); });
}

void Context::TranslateCTM(double tx, double ty)
{
    m_impl->state.ctm = AffineTransform::Translation(tx, ty).Then(m_impl->state.ctm);
    m_impl->Record([&] { return "translate " + Nums({ tx, ty }); });
}

void Context::ScaleCTM(double sx, double sy)
{
    m_impl->state.ctm = AffineTransform::Scale(sx, sy).Then(m_impl->state.ctm);
    m_impl->Record([&] { return "scale " + Nums({ sx, sy }); });
}

void Context::SetRGBFillColor(double red, double green, double blue, double alpha)
{
    // A reference into the state, so the record below shows the clamped components and not the
    // ones passed in.
    auto& c = m_impl->state.fill;
    c = { ClampUnit(red), ClampUnit(green), ClampUnit(blue), ClampUnit(alpha) };
    m_impl->Record([&] { return "fill-color " + Nums({ c[0], c[1], c[2], c[3] }); });
}

void Context::SetRGBStrokeColor(double red, double green, double blue, double alpha)
{
    auto& c = m_impl->state.stroke;
    c = { ClampUnit(red), ClampUnit(green), ClampUnit(blue), ClampUnit(alpha) };
    m_impl->Record([&] { return "stroke-color " + Nums({ c[0], c[1], c[2], c[3] }); });
}

std::array<double, 4> Context::GetRGBFillColor() const { return m_impl->state.fill; }
std::array<double, 4> Context::GetRGBStrokeColor() const { return m_impl->state.stroke; }
int Context::GetBlendMode() const { return m_impl->state.blendMode; }
double Context::GetAlpha() const { return m_impl->state.alpha; }

void Context::SetLineWidth(double width)
{
    // The negated comparison also catches NaN. A refused width leaves the old one in force; zero
    // is accepted.
    if (!(width >= 0) || !std::isfinite(width))
        return;
    m_impl->state.lineWidth = width;
    m_impl->Record([&] { return "line-width " + Num(width); });
}

void Context::SetLineDash(double phase, double const* lengths, std::size_t count)
{
    GState& s = m_impl->state;
    if (!lengths || count == 0) {
        s.dash.clear();
        s.dashPhase = 0;
        m_impl->Record("line-dash none");
        return;
    }
    // The entire list is checked before any of it is stored, so one negative, infinite or NaN
    // length leaves the old pattern in place. Single lengths may be zero but not all of them: 0
    // and 4 pass with a sum of 4, while 0 and 0 are refused.
    double sum = 0;
    for (std::size_t i = 0; i < count; ++i) {
        if (!(lengths[i] >= 0) || !std::isfinite(lengths[i]))
            return;
        sum += lengths[i];
    }
    if (!(sum > 0) || !std::isfinite(sum) || !std::isfinite(phase))
        return;
    s.dash.assign(lengths, lengths + count);
    s.dashPhase = phase;
    m_impl->Record([&] {
        std::string text = "line-dash " + Num(phase);
        for (double length : s.dash)
            text += ' ' + Num(length);
        return text;
    });
}

void Context::SetBlendMode(int mode)
{
    m_impl->state.blendMode = mode;
    m_impl->Record([&] { return "blend-mode " + std::to_string(mode); });
}

void Context::SetAlpha(double alpha)
{
    // Comparisons with NaN are all false, so std::clamp could not bring it into range. It is
    // turned away first and the old alpha stays.
    if (std::isnan(alpha))
        return;
    m_impl->state.alpha = std::clamp(alpha, 0.0, 1.0);
    m_impl->Record([&] { return "alpha " + Num(m_impl->state.alpha); });
}

void Context::SetShouldAntialias(bool antialias)
{
    m_impl->state.antialias = antialias;
    m_impl->Record(antialias ? "antialias on" : "antialias off");
}

void Context::SetPatternPhase(Size phase)
{
    m_impl->state.patternPhase = phase;
    m_impl->Record([&] { return "pattern-phase " + Nums({ phase.width, phase.height }); });
}

// -- The current path

void Context::BeginPath() { m_impl->path.Clear(); }

void Context::MoveToPoint(double x, double y)
{
    Point const p = m_impl->UserToRaster().Apply({ x, y });
    // A move to a point that is not finite is dropped, and the path goes on from its former
    // current point.
    if (!Finite(p))
        return;
    m_impl->path.MoveTo(p);
    if (m_impl->Recording())
        AppendText(m_impl->path, "M " + Nums({ p.x, p.y }));
}

void Context::AddLineToPoint(double x, double y)
{
    DevicePath& path = m_impl->path;
    Point const p = m_impl->UserToRaster().Apply({ x, y });
    // Without a current point the line has no start, so the call is ignored and does not act as a
    // move.
    if (!path.hasCurrent || !Finite(p))
        return;
    path.LineTo(p);
    if (m_impl->Recording())
        AppendText(path, "L " + Nums({ p.x, p.y }));
}

void Context::AddQuadCurveToPoint(double cpx, double cpy, double x, double y)
{
    DevicePath& path = m_impl->path;
    AffineTransform const t = m_impl->UserToRaster();
    Point const q = t.Apply({ cpx, cpy }), p = t.Apply({ x, y });
    if (!path.hasCurrent || !Finite(q) || !Finite(p))
        return;
    // The cubic curve that traces the quadratic one.
    Point const o = path.current;
    // Each control point lies two thirds of the way from an end to the quadratic one: from (0, 0)
    // by (3, 3) to (6, 0) gives (2, 2) and (4, 2). An affine map keeps such ratios, so working on
    // raster points gives the same curve as working in user space.
    path.CurveTo({ o.x + 2.0 / 3.0 * (q.x - o.x), o.y + 2.0 / 3.0 * (q.y - o.y) },
                 { p.x + 2.0 / 3.0 * (q.x - p.x), p.y + 2.0 / 3.0 * (q.y - p.y) }, p);
    // The text keeps the quadratic form, while the elements hold the cubic one.
    if (m_impl->Recording())
        AppendText(path, "Q " + Nums({ q.x, q.y, p.x, p.y }));
}

void Context::AddCurveToPoint(double cp1x, double cp1y, double cp2x, double cp2y, double x, double y)
{
    DevicePath& path = m_impl->path;
    AffineTransform const t = m_impl->UserToRaster();
    Point const c1 = t.Apply({ cp1x, cp1y }), c2 = t.Apply({ cp2x, cp2y }), p = t.Apply({ x, y });
    if (!path.hasCurrent || !Finite(c1) || !Finite(c2) || !Finite(p))
        return;
    path.CurveTo(c1, c2, p);
    if (m_impl->Recording())
        AppendText(path, "C " + Nums({ c1.x, c1.y, c2.x, c2.y, p.x, p.y }));
}

void Context::ClosePath()
{
    DevicePath& path = m_impl->path;
    if (!path.hasCurrent)
        return;
    path.Close();
    if (m_impl->Recording())
        AppendText(path, "Z");
}

// Needs no current point, as the rectangle begins its own subpath. Afterwards the current point is
// its first corner.
void Context::AddRect(Rect rect)
{
    AddRectTo(m_impl->path, rect, m_impl->UserToRaster(), m_impl->Recording(), "rect ");
}

void Context::AddEllipseInRect(Rect rect)
{
    AddEllipseTo(m_impl->path, rect, m_impl->UserToRaster(), m_impl->Recording(), "ellipse ");
}

bool Context::IsPathEmpty() const { return m_impl->path.IsEmpty(); }

// -- Painting

namespace {

using Kind = Context::Impl::Paint::Kind;

// The path is handed over to the paint, and the current path starts over in
// the storage the last one painted used.
void PaintCurrentPath(Context::Impl& impl, Kind kind)
{
    std::swap(impl.figure, impl.path);
    impl.path.Clear();
    // The paint holds a pointer to the figure, so that path must not be rebuilt before PaintShape
    // returns.
    impl.PaintShape({ kind, &impl.figure });
}

void PaintFigure(Context::Impl& impl, Kind kind, Rect rect, bool ellipse)
{
    DevicePath& shape = impl.figure;
    shape.Clear();
    if (ellipse) {
        AddEllipseTo(shape, rect, impl.UserToRaster(), impl.Recording(), "ellipse ");
        impl.PaintShape({ kind, &shape });
        return;
    }
    std::vector<pixman_box32_t>& boxes = impl.figureBoxes;
    // One slot for AddRectTo to fill. If it refuses the rectangle, `whole` stays false and no box
    // list is passed on.
    boxes.resize(1);
    bool whole = false;
    AddRectTo(shape, rect, impl.UserToRaster(), impl.Recording(), "rect ", &boxes[0], &whole);
    // A whole-pixel rectangle without width or height covers no pixel. The list is then emptied
    // but still passed: an empty list means nothing to fill, while null means that boxes cannot
    // stand for the shape.
    if (whole && (boxes[0].x2 == boxes[0].x1 || boxes[0].y2 == boxes[0].y1))
        boxes.clear();
    // Only a fill may use the boxes, since a stroke follows the outline and not the inside.
    impl.PaintShape({ kind, &shape, nullptr, {}, whole && kind == Kind::Fill ? &boxes : nullptr });
}

// Whether whole-pixel boxes share no pixel. The boxes of a region come in
// bands, from the top or from the bottom, which takes one look at each; a
// few others are compared pairwise, and many others are taken as sharing.
bool ShareNoPixel(std::vector<pixman_box32_t> const& boxes)
{
    // Neighbours must either stand side by side in one band, left to right, or lie in bands that
    // keep moving one way. (0, 0)-(4, 2), (4, 0)-(8, 2), (0, 2)-(8, 5) passes going down: the
    // second box shares the first one's band and the third starts the next. An empty list or a
    // single box passes at once.
    auto banded = [&](bool down) {
        for (std::size_t i = 1; i < boxes.size(); ++i) {
            pixman_box32_t const &a = boxes[i - 1], &b = boxes[i];
            bool const sameBand = a.y1 == b.y1 && a.y2 == b.y2 && a.x2 <= b.x1;
            bool const nextBand = down ? a.y2 <= b.y1 : b.y2 <= a.y1;
            if (!sameBand && !nextBand)
                return false;
        }
        return true;
    };
    if (banded(true) || banded(false))
        return true;
    // The pairwise test below takes n(n - 1) / 2 looks, 496 for 32 boxes. Answering false sends
    // FillRects to painting one rectangle at a time.
    if (boxes.size() > 32)
        return false;
    for (std::size_t i = 0; i < boxes.size(); ++i) {
        for (std::size_t j = i + 1; j < boxes.size(); ++j) {
            pixman_box32_t const &a = boxes[i], &b = boxes[j];
            // Boxes overlap when the larger left edge lies before the smaller right edge, and
            // likewise from top to bottom. Boxes from 0 to 4 and from 4 to 8 only touch, so they
            // pass.
            if (std::max(a.x1, b.x1) < std::min(a.x2, b.x2) && std::max(a.y1, b.y1) < std::min(a.y2, b.y2))
                return false;
        }
    }
    return true;
}

} // namespace

void Context::FillPath() { PaintCurrentPath(*m_impl, Kind::Fill); }
void Context::StrokePath() { PaintCurrentPath(*m_impl, Kind::Stroke); }
void Context::FillRect(Rect rect) { PaintFigure(*m_impl, Kind::Fill, rect, false); }

void Context::FillRects(Rect const* rects, std::size_t count)
{
    Impl& s = *m_impl;
    if (!rects || count == 0)
        return;
    AffineTransform const toRaster = s.UserToRaster();
    DevicePath& shape = s.figure;
    shape.Clear();
    std::vector<pixman_box32_t>& boxes = s.figureBoxes;
    boxes.clear();
    bool allWhole = true;
    for (std::size_t i = 0; i < count; ++i) {
        pixman_box32_t box;
        bool whole = false;
        // Marks where this rectangle's elements begin, so that they can be copied out for its
        // record.
        std::size_t const before = shape.elements.size();
        // A rectangle with a corner that is not finite is skipped and does not count against
        // allWhole.
        if (!AddRectTo(shape, rects[i], toRaster, false, "", &box, &whole))
            continue;
        // Each rectangle gets a record of its own, whichever way the painting below goes.
        if (s.Recording()) {
            DevicePath one;
            one.elements.assign(shape.elements.begin() + static_cast<std::ptrdiff_t>(before), shape.elements.end());
            one.text = "rect " + logtext::Quad(RasterCorners(Standardized(rects[i]), toRaster));
            s.RecordPaint({ Kind::Fill, &one });
        }
        allWhole = allWhole && whole;
        // Boxes without area are left out, since they cover no pixel and ShareNoPixel expects
        // boxes that do.
        if (whole && box.x1 < box.x2 && box.y1 < box.y2)
            boxes.push_back(box);
    }
    // One paint serves for all only when no pixel would be painted twice. Two overlapping fills at
    // half alpha must leave two coats where they meet, and a single shape would leave one.
    if (allWhole && ShareNoPixel(boxes)) {
        s.PaintShape({ Kind::Fill, &shape, nullptr, {}, &boxes }, false);
        return;
    }
    // Rectangles off whole pixels, or sharing some, are painted one after
    // another, as their pixels may take paint from more than one.
    for (std::size_t i = 0; i < count; ++i) {
        // Borrows the clip's scratch path, which ClipToRects clears before it builds there.
        DevicePath& one = s.clipPath;
        one.Clear();
        if (AddRectTo(one, rects[i], toRaster, false, ""))
            s.PaintShape({ Kind::Fill, &one }, false);
    }
}
void Context::StrokeRect(Rect rect) { PaintFigure(*m_impl, Kind::Stroke, rect, false); }
void Context::FillEllipseInRect(Rect rect) { PaintFigure(*m_impl, Kind::Fill, rect, true); }
void Context::StrokeEllipseInRect(Rect rect) { PaintFigure(*m_impl, Kind::Stroke, rect, true); }

namespace {

// Image pixels (x right, y down from the first row) to user space: the first
// row at the top of the rectangle, which in user space is its largest y.
AffineTransform ImageToUser(Image const& image, Rect r)
{
    // For a 200 by 100 image in a rectangle 100 wide and 50 high at (10, 20), the scales are 0.5
    // and -0.5 and the offset is (10, 70), so row 0 lands at y 70 and the end of the last row at y
    // 20.
    return { r.width / static_cast<double>(image.Width()), 0, 0, -r.height / static_cast<double>(image.Height()),
             r.origin.x, r.origin.y + r.height };
}

} // namespace

void Context::DrawImage(Rect rect, Image* image)
{
    Rect const r = Standardized(rect);
    if (!image || r.width == 0 || r.height == 0)
        return;
    AffineTransform const toRaster = m_impl->UserToRaster();
    DevicePath& shape = m_impl->figure;
    shape.Clear();
    if (!AddRectTo(shape, r, toRaster, m_impl->Recording(), ""))
        return;
    if (m_impl->Recording())
        shape.text += " size " + std::to_string(image->Width()) + "x" + std::to_string(image->Height());
    AffineTransform const imageToRaster = ImageToUser(*image, r).Then(toRaster);
    // Flat rectangles are ruled out above, but the current matrix may be flat itself, as after a
    // scale by 0.
    if (!imageToRaster.IsInvertible())
        return;
    m_impl->PaintShape({ Kind::Image, &shape, image, imageToRaster });
}

// -- Clipping

void Context::ClipToRect(Rect rect) { ClipToRects(&rect, 1); }

// Narrows the clip and never widens it: the box is intersected and the new shape joins those
// already held. A null or empty list makes a clip that is empty; it does not lift the clip.
void Context::ClipToRects(Rect const* rects, std::size_t count)
{
    Impl& s = *m_impl;
    AffineTransform const toRaster = s.UserToRaster();
    // The same rectangles through the same transform make the same clip as
    // a recent one: the shape made then serves again, so a clip that stays
    // or comes back is neither built nor applied anew.
    std::size_t const given = rects ? count : 0;
    // The antialias flag belongs to the key because the shape is made with it. The rectangles are
    // compared as bytes, so 0.0 and -0.0 differ, which costs no more than building the shape
    // again.
    auto const memoFound = std::find_if(s.clipMemos.begin(), s.clipMemos.end(), [&](Impl::ClipMemo const& m) {
        return m.shape && m.antialias == s.state.antialias && m.toRaster == toRaster && m.rects.size() == given
            && (given == 0 || std::memcmp(m.rects.data(), rects, given * sizeof(Rect)) == 0);
    });
    bool const same = memoFound != s.clipMemos.end();
    // A miss takes the slots in turn: with four of them, say, 0, 1, 2, 3 and then 0 again. The
    // counter does not move on a hit.
    Impl::ClipMemo& memo = same ? *memoFound : s.clipMemos[s.nextClipMemo++ % s.clipMemos.size()];
    // While recording, a hit still runs through the loop below, which makes the text, but the kept
    // shape is used all the same.
    if (same && !s.Recording()) {
        s.state.clipBox = s.state.clipBox.Intersect(memo.box);
        s.state.clips.push_back(memo.shape);
        return;
    }
    DevicePath& path = s.clipPath;
    path.Clear();
    PixelBox box;
    std::size_t added = 0;
    std::string text;
    for (std::size_t i = 0; rects && i < count; ++i) {
        std::array<Point, 4> const corners = RasterCorners(Standardized(rects[i]), toRaster);
        if (!Finite(corners[0]) || !Finite(corners[1]) || !Finite(corners[2]) || !Finite(corners[3]))
            continue;
        AddQuad(path, corners);
        // The union takes in the gaps between rectangles, so it only bounds the clip; the outline
        // itself is in the path.
        box = box.Union(BoxOf(corners));
        if (s.Recording())
            text += (added ? ", " : "") + logtext::Quad(corners);
        ++added;
    }
    s.state.clipBox = s.state.clipBox.Intersect(box);
    // A slot is filled completely, as a later hit relies on every field. The box kept is the one
    // from before the cut with the current clip, so the memo also serves under a different clip.
    if (!same) {
        memo.shape = s.MakeClipShape(path, s.state.antialias);
        memo.rects.assign(rects, rects + given);
        memo.toRaster = toRaster;
        memo.antialias = s.state.antialias;
        memo.box = box;
    }
    s.state.clips.push_back(memo.shape);
    if (added == 0)
        s.Record("clip empty");
    else
        s.Record([&] { return (count == 1 ? "clip rect " : "clip rects ") + text; });
}

void Context::ClipToMask(Rect rect, Image* mask)
{
    Impl& s = *m_impl;
    Rect const r = Standardized(rect);
    // A missing mask or one that is not gray is ignored, and the clip stays as it was.
    if (!mask || mask->GetColorSpace()->GetModel() != ColorSpace::Model::Gray)
        return;
    AffineTransform const toRaster = s.UserToRaster();
    std::array<Point, 4> const corners = RasterCorners(r, toRaster);
    AffineTransform const maskToRaster = ImageToUser(*mask, r).Then(toRaster);
    DevicePath shape;
    if (r.width != 0 && r.height != 0 && maskToRaster.IsInvertible())
        AddQuad(shape, corners);
    s.AddMask(*mask, maskToRaster, shape);
    // A flat rectangle or matrix has left the shape empty, and the clip box then becomes empty as
    // well, so nothing more is let through.
    s.state.clipBox = s.state.clipBox.Intersect(shape.IsEmpty() ? PixelBox() : BoxOf(corners));
    s.Record([&] { return "clip mask " + logtext::Quad(corners); });
}

// Paints nothing; the call only leaves a record.
void Context::Flush() { m_impl->Record("flush"); }

} // namespace plat::gfx
