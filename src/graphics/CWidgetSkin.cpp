/*
 * Paints the faces of buttons, check boxes, radio buttons, drop-downs, sliders, angle controls and
 * progress bars on a platform context. Each public painter hands a lambda to the Draw template,
 * which opens a session, runs the lambda with the live context and the rectangle's edges, and
 * closes the session on every way out. Sessions nest by a depth count: the outermost BeginDrawing
 * retains the context, saves its state, moves the origin and clips, and the last EndDrawing undoes
 * that. Without a context, nothing is painted.
 */
#include "graphics/CWidgetSkin.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "core/UpperLayers.h"
#include "graphics/CBrush.h"
#include "graphics/CDrawTools.h"
#include "graphics/CSystemPort.h"
#include "plat/gfx/GraphicsContext.h"

namespace Dravon {
namespace {

using plat::gfx::Context;

// Integer edges are worked in 64 bits and drawn as doubles, so no sum of a
// coordinate and an offset overflows at the ends of the coordinate range.
struct Edges {
    explicit Edges(CRectL const& rect) : L(rect.left), T(rect.top), R(rect.right), B(rect.bottom) {}

    std::int64_t L;
    std::int64_t T;
    std::int64_t R;
    std::int64_t B;
};

double D(std::int64_t value) { return static_cast<double>(value); }

plat::gfx::Rect RectAt(double x, double y, double width, double height) { return {{x, y}, width, height}; }

// A skin colour: the top byte is a transparency; every channel passes
// through single precision. `alpha`, when given, replaces the colour's.
struct SkinColor {
    // A negative alpha, the default, means the opacity comes from the colour: top byte 0 is opaque
    // and 255 fully clear. For 0x80FF0000 red is 1, green and blue are 0, and alpha is 1 - 128 /
    // 255, about 0.5.
    explicit SkinColor(CColor color, float alpha = -1.0f)
    {
        unsigned int const value = color.Get();
        red = static_cast<float>((value >> 16) & 255) / 255.0f;
        green = static_cast<float>((value >> 8) & 255) / 255.0f;
        blue = static_cast<float>(value & 255) / 255.0f;
        this->alpha = alpha >= 0.0f ? alpha : 1.0f - static_cast<float>((value >> 24) & 255) / 255.0f;
    }

    float red;
    float green;
    float blue;
    float alpha;
};

void SetFill(Context& context, SkinColor const& color)
{
    context.SetRGBFillColor(color.red, color.green, color.blue, color.alpha);
}

void SetStroke(Context& context, SkinColor const& color)
{
    context.SetRGBStrokeColor(color.red, color.green, color.blue, color.alpha);
}

// Marks drawn over a control's face (check mark, radio dot, arrows) are
// half opaque when the control is disabled.
float MarkAlpha(bool enabled) { return enabled ? 1.0f : 0.5f; }

// A straight diagonal, drawn as a cubic curve whose control points are its
// end points.
void AddCorner(Context& context, double fromX, double fromY, double toX, double toY)
{
    // The current point must already be (fromX, fromY): the pair passed here is only the first
    // control point and moves nothing.
    context.AddCurveToPoint(fromX, fromY, toX, toY, toX, toY);
}

void AddPolyline(Context& context, std::initializer_list<plat::gfx::Point> points)
{
    // The first point starts a new subpath and the others are joined to it by lines. BeginPath and
    // ClosePath are left to the caller, so open shapes such as the check mark can use this too.
    bool first = true;
    for (plat::gfx::Point const& point : points) {
        if (first)
            context.MoveToPoint(point.x, point.y);
        else
            context.AddLineToPoint(point.x, point.y);
        first = false;
    }
}

// The framed box of the rectangle (L, T, R, B): its edges on the half-pixel
// lines inside it, its corners cut by one pixel.
//
//       (L+1.5, t) ------------- (R-1.5, t)
//          /                           \
//   (l, T+1.5)                      (r, T+1.5)
//       |                                |
//   (l, B-1.5)                      (r, B-1.5)
//          \                           /
//       (L+1.5, b) ------------- (R-1.5, b)
void AddFramedBox(Context& context, double L, double T, double R, double B)
{
    // A one-pixel line centred on a half-pixel coordinate covers one whole pixel row instead of
    // straddling two. For the box 0, 0, 10, 10 the edges are 0.5 and 9.5, and the corners begin at
    // 1.5 and 8.5.
    double const l = L + 0.5;
    double const t = T + 0.5;
    double const r = R - 0.5;
    double const b = B - 0.5;
    // Single precision holds these halves exactly while they stay below 8388608 in magnitude.
    double const left = static_cast<float>(L + 1.5);
    double const right = static_cast<float>(R - 1.5);
    double const top = static_cast<float>(T + 1.5);
    double const bottom = static_cast<float>(B - 1.5);
    context.BeginPath();
    context.MoveToPoint(left, t);
    context.AddLineToPoint(right, t);
    AddCorner(context, right, t, r, top);
    context.AddLineToPoint(r, bottom);
    AddCorner(context, r, bottom, right, b);
    context.AddLineToPoint(left, b);
    AddCorner(context, left, b, l, bottom);
    context.AddLineToPoint(l, top);
    // Closing draws the fourth corner, from (l, top) back to the starting point (left, t).
    context.ClosePath();
}

// The framed box filled, then outlined one pixel wide.
void PaintFramedBox(Context& context, double L, double T, double R, double B, CColor fill, CColor border)
{
    // The fill has to come first: it reaches the centre line of the border, so it would cover the
    // inner half of an outline already drawn.
    AddFramedBox(context, L, T, R, B);
    SetFill(context, SkinColor(fill));
    context.FillPath();
    // Built again so that the outline does not depend on the path outliving the fill.
    AddFramedBox(context, L, T, R, B);
    SetStroke(context, SkinColor(border));
    context.SetLineWidth(1.0);
    context.StrokePath();
}

// The whole rectangle in the skin's background colour.
void FillBackground(Context& context, Edges const& e, CColor background)
{
    SetFill(context, SkinColor(background));
    context.FillRect(RectAt(D(e.L), D(e.T), D(e.R - e.L), D(e.B - e.T)));
}

struct FillAndBorder {
    CColor fill;
    CColor border;
};

// The drop-down colours, which the rounded push button shares.
FillAndBorder DropDownColors(bool pressed, bool enabled, bool focused)
{
    CDrawTools& tools = *CDrawTools::Get(true);
    // The order sets the priority: disabled hides pressed, and pressed hides focus. Focus changes
    // the border alone, never the fill.
    if (!enabled)
        return {tools.Color_DropDownDisabledFill(), tools.Color_DropDownDisabledBorder()};
    if (pressed)
        return {tools.Color_DropDownPressFill(), tools.Color_DropDownPressBorder()};
    return {tools.Color_DropDownFill(), focused ? tools.Color_DropDownFocusBorder() : tools.Color_DropDownBorder()};
}

// The check box's colours, which the radio button shares (on for checked).
FillAndBorder CheckColors(bool checked, bool pressed, bool enabled, bool focused)
{
    CDrawTools& tools = *CDrawTools::Get(true);
    // A checked control uses its fill colour as its border too, so the outline merges with the
    // face. The exception is focus, which shows when the control is enabled and not pressed.
    if (checked) {
        if (!enabled)
            return {tools.Color_RadioCheckONFillDisabled(), tools.Color_RadioCheckONFillDisabled()};
        if (pressed)
            return {tools.Color_RadioCheckONFillPressed(), tools.Color_RadioCheckONFillPressed()};
        return {tools.Color_RadioCheckONFill(),
                focused ? tools.Color_RadioCheckFocusBorder() : tools.Color_RadioCheckONFill()};
    }
    if (!enabled)
        return {tools.Color_RadioCheckDisabledFill(), tools.Color_RadioCheckDisabledBorder()};
    if (pressed)
        return {tools.Color_RadioCheckPressFill(), tools.Color_RadioCheckPressBorder()};
    return {tools.Color_RadioCheckFill(),
            focused ? tools.Color_RadioCheckFocusBorder() : tools.Color_RadioCheckBorder()};
}

// The top of a check box's or radio button's 16-pixel cell: centred in a
// rectangle 17 or more high, else at its top.
std::int64_t CellTop(Edges const& e)
{
    // A height of 20 gives T + 2, and 17 gives T + 0 because the half is truncated. Below 16 the
    // cell runs past the bottom of the rectangle instead of starting above its top.
    std::int64_t const height = e.B - e.T;
    return height >= 17 ? e.T + (height - 16) / 2 : e.T;
}

// The middle row of a drop-down's or pop-down's inner area.
std::int64_t MiddleRow(Edges const& e) { return e.T + ((e.B - 1) - (e.T + 1)) / 2; }

// A chevron pointing down, 6 wide and 3 high, its left end at (x, y).
void StrokeArrow(Context& context, double x, double y, bool enabled)
{
    // The line width is not set here; both callers have just stroked their frame one pixel wide,
    // and the arrow relies on that.
    context.BeginPath();
    AddPolyline(context, {{x, y}, {x + 3, y + 3}, {x + 6, y}});
    SetStroke(context, SkinColor(CDrawTools::Get(true)->Color_DropDownArrow(), MarkAlpha(enabled)));
    context.StrokePath();
}

// Adds a closed five-sided outline: a tip, two shoulders where the taper ends, and a flat base. It
// paints nothing, so the caller fills or strokes it, and adds it again for a second pass.
void AddSliderIndicator(Context& context, Edges const& e, bool pointsVertically, bool pointsDown)
{
    context.BeginPath();
    if (pointsVertically) {
        // Doubling the truncated half keeps the tip exactly midway between the sides on whole
        // coordinates. A width of 11 gives a half of 5, so the right side lies at L + 10.
        double const halfWidth = std::trunc(D(e.R - e.L) * 0.5);
        std::int64_t const reach = e.B - 1 - e.T;
        double const tip = D(pointsDown ? e.B - 1 : e.T);
        // The taper takes 60 percent of the height in both directions. In a rectangle 21 high at
        // 0, reach is 20: pointing down, the base is 0, the shoulder 8 and the tip 20; pointing
        // up, the tip is 0, the shoulder 12 and the base 20.
        double const shoulder = D(e.T) + std::trunc((pointsDown ? 0.4 : 0.6) * D(reach));
        double const base = D(pointsDown ? e.T : e.B - 1);
        AddPolyline(context, {{D(e.L) + halfWidth, tip},
                              {D(e.L), shoulder},
                              {D(e.L), base},
                              {D(e.L) + 2 * halfWidth, base},
                              {D(e.L) + 2 * halfWidth, shoulder}});
    } else {
        // The sideways form has its tip at the left, and pointsDown plays no part in it. At 0, 0
        // with width 20 and height 11, the tip is (0, 5), the shoulders are at x 12 and the base
        // runs along x 20 from 0 to 10.
        double const halfHeight = std::trunc(D(e.B - e.T) * 0.5);
        double const shoulder = D(e.L) + std::trunc(D(e.R - e.L) * 0.6);
        AddPolyline(context, {{D(e.L), D(e.T) + halfHeight},
                              {shoulder, D(e.T) + 2 * halfHeight},
                              {D(e.R), D(e.T) + 2 * halfHeight},
                              {D(e.R), D(e.T)},
                              {shoulder, D(e.T)}});
    }
    context.ClosePath();
}

} // namespace

// No context is fetched here: each outermost BeginDrawing asks the port it is given for one. The
// rectangle stays as the outer limit of the clip.
CWidgetSkin::CWidgetSkin(CView const* view, CRectL const& rect, CSystemPort const* port)
    : mView(view), mPort(port), mSkinRect(rect)
{
}

CWidgetSkin::~CWidgetSkin() = default;

// Opens a session, or joins the one already open. A nested call changes only mCurrentRect; its
// view, port and rectangle affect neither the origin nor the clip. The depth is counted before the
// context is looked up, so each call needs its EndDrawing even when there is nothing to draw on.
void CWidgetSkin::BeginDrawing(CRectL const& rect, CView const* view, CSystemPort const* port)
{
    mCurrentRect = rect;
    if (mDepth++ > 0)
        return;
    plat::gfx::GraphicsContext* const graphics = port ? port->GetOSPort() : nullptr;
    // The reference is held for the whole session, so the context still exists when EndDrawing
    // restores its state.
    mContext = graphics ? plat::gfx::Ref<Context>::RetainOf(graphics->GraphicsPort()) : nullptr;
    if (!mContext)
        return;
    mContext->SaveGState();
    // The part of the rectangle that also lies in the skin's own rectangle, both in the view's
    // coordinates. Rectangles that do not meet give crossed edges, such as left 50 and right 30.
    CRectL clip(std::max(rect.left, mSkinRect.left), std::max(rect.top, mSkinRect.top),
                std::min(rect.right, mSkinRect.right), std::min(rect.bottom, mSkinRect.bottom));
    // Replaces crossed edges before a width or height is worked out from them.
    if (clip.IsEmpty())
        clip = CRectL();
    // Moves the origin to the view's place in the port, so the painters can use view coordinates
    // unchanged. This has to precede ClipToRect, whose rectangle is in those coordinates as well.
    if (view) {
        CPointL offset;
        ViewsLayer().ViewLocalToPort(*view, offset);
        mContext->TranslateCTM(offset.x, offset.y);
    }
    // One operand of each subtraction is made a double first, so a very wide rectangle cannot
    // overflow the integer type.
    mContext->ClipToRect(RectAt(clip.left, clip.top, D(clip.right) - clip.left, D(clip.bottom) - clip.top));
}

// Neither argument is used: what to undo is known from the depth and the held context. A call with
// no session open does nothing, and inner calls only lower the count.
void CWidgetSkin::EndDrawing(CView const*, CSystemPort const*)
{
    if (mDepth == 0 || --mDepth > 0)
        return;
    // The state is restored before the reference is dropped, matching the SaveGState of the
    // outermost BeginDrawing.
    if (mContext)
        mContext->RestoreGState();
    mContext = nullptr;
}

// Leaves the depth alone, so open sessions still need their EndDrawing calls. Painting then finds
// no context and does nothing until the next outermost BeginDrawing.
void CWidgetSkin::ReleaseResources() { mContext = nullptr; }

// Runs paint within a session of its own, or within the caller's if one is open. Paint is called
// at most once, and not at all without a context, so the lambdas need no null test.
template <class Paint>
void CWidgetSkin::Draw(CRectL const& rect, bool normalBlend, Paint paint)
{
    BeginDrawing(rect, mView, mPort);
    // A local guard, so EndDrawing also runs on the early return and when paint throws; otherwise
    // the depth would stay raised and later sessions would never count as outermost.
    struct End {
        CWidgetSkin& skin;
        ~End() { skin.EndDrawing(skin.mView, skin.mPort); }
    } const end {*this};
    if (!mContext)
        return;
    // With normalBlend false the context's current blend mode stays in force.
    if (normalBlend)
        mContext->SetBlendMode(plat::gfx::kBlendModeNormal);
    // The edges are those of the full rectangle, not of the clip, so a partly hidden control keeps
    // its shape.
    paint(*mContext, Edges(rect));
}

CColor CWidgetSkin::Background() const
{
    // ViewEraser fills in the brush, which is read only when the call reports success. With no
    // view, or no eraser for it, the 3D face colour stands in.
    CBrush eraser(kDrawMode_Normal);
    if (mView && ViewsLayer().ViewEraser(*mView, eraser))
        return eraser.GetData().foreground;
    return CDrawTools::Get(true)->Color_3DFace();
}

// Leaves the path in the context for the caller to fill or stroke, so it belongs between
// BeginDrawing and EndDrawing. With no session open it has no effect.
void CWidgetSkin::CreateRoundedRectPath(CRectL const& rect)
{
    if (mContext) {
        Edges const e(rect);
        AddFramedBox(*mContext, D(e.L), D(e.T), D(e.R), D(e.B));
    }
}

// Works like CreateRoundedRectPath: the outline is added to the open session's context and left
// unpainted.
void CWidgetSkin::CreateSliderIndicatorPath(CRectL const& rect, bool pointsVertically, bool pointsDown)
{
    if (mContext)
        AddSliderIndicator(*mContext, Edges(rect), pointsVertically, pointsDown);
}

void CWidgetSkin::DrawCapsuleButton(CRectL const& rect, bool isDefault, bool pressed, bool enabled, bool focused,
                                    bool)
{
    Draw(rect, false, [&](Context& context, Edges const& e) {
        FillBackground(context, e, Background());
        CDrawTools& tools = *CDrawTools::Get(true);
        // The first match wins: disabled, then pressed, with its own colour for a default button,
        // then focus, then default. A focused default button therefore shows the focus colour.
        CColor border;
        if (!enabled)
            border = tools.Color_ButtonDisabled();
        else if (isDefault && pressed)
            border = tools.Color_ButtonOKPressed();
        else if (pressed)
            border = tools.Color_ButtonPressed();
        else if (focused)
            border = tools.Color_ButtonFocus();
        else if (isDefault)
            border = tools.Color_ButtonOKNormal();
        else
            border = tools.Color_ButtonNormal();
        // Two half circles d across the ends, joined by straight lines.
        double const y1 = D(e.T + 1);
        double const y2 = D(e.B - 1);
        // At 0, 0 with width 100 and height 22, y1 is 1, y2 is 21, d is 15, x1 is 16 and x2 is 84.
        // The control points lie at x 1 and 99, but such a curve goes only three quarters of the
        // way to them, so the right end reaches 84 + 11.25 = 95.25.
        double const d = std::trunc((y2 - y1) * 0.75);
        double const x1 = D(e.L) + d + 1;
        double const x2 = D(e.R - 1) - d;
        double const outerLeft = D(e.L + 1);
        double const outerRight = D(e.R - 1);
        // Captures the geometry once, so the fill and the outline follow exactly the same path.
        auto const addCapsule = [&] {
            context.BeginPath();
            context.MoveToPoint(x1, y1);
            context.AddLineToPoint(x2, y1);
            context.AddCurveToPoint(outerRight, y1, outerRight, y2, x2, y2);
            context.AddLineToPoint(x1, y2);
            context.AddCurveToPoint(outerLeft, y2, outerLeft, y1, x1, y1);
            context.ClosePath();
        };
        // Only a pressed button gets a face of its own; otherwise the background shows inside the
        // outline.
        if (pressed) {
            addCapsule();
            SetFill(context, SkinColor(isDefault ? tools.Color_ButtonOKPressed() : tools.Color_ButtonPressed()));
            context.FillPath();
        }
        addCapsule();
        SetStroke(context, SkinColor(border));
        context.SetLineWidth(1.0);
        context.StrokePath();
    });
}

// The two unnamed flags have no effect on this face, so a default button looks like any other
// here.
void CWidgetSkin::DrawRoundedRectButton(CRectL const& rect, bool, bool pressed, bool enabled, bool focused, bool)
{
    Draw(rect, true, [&](Context& context, Edges const& e) {
        FillBackground(context, e, Background());
        FillAndBorder const colors = DropDownColors(pressed, enabled, focused);
        // Inset by one pixel on each side, which leaves a margin of background around the frame.
        PaintFramedBox(context, D(e.L + 1), D(e.T + 1), D(e.R - 1), D(e.B - 1), colors.fill, colors.border);
    });
}

void CWidgetSkin::DrawCheckButton(CRectL const& rect, CB_STATE state, bool pressed, bool enabled, bool focused)
{
    Draw(rect, true, [&](Context& context, Edges const& e) {
        // Everything below is placed from the cell's corner (x, y). In the rectangle 0, 0, 100, 20
        // the cell starts at y 2, so the box spans 2 to 14 across and 4 to 16 down.
        double const y = D(CellTop(e));
        double const x = D(e.L);
        FillBackground(context, e, Background());
        // The mixed state wears the checked colours, a dash across the
        // middle of the box in place of the mark, so the user tells all
        // three values apart.
        bool const mixed = state == kCB_Mixed;
        bool const marked = state == kCB_Checked || mixed;
        FillAndBorder const colors = CheckColors(marked, pressed, enabled, focused);
        PaintFramedBox(context, x + 2, y + 2, x + 14, y + 14, colors.fill, colors.border);
        // Leaves only the lambda; Draw still closes the session.
        if (!marked)
            return;
        context.BeginPath();
        if (mixed)
            AddPolyline(context, {{x + 4, y + 8}, {x + 12, y + 8}});
        else
            AddPolyline(context, {{x + 4, y + 7}, {x + 7, y + 10}, {x + 12, y + 5}});
        SetStroke(context, SkinColor(CDrawTools::Get(true)->Color_RadioCheckDotCheckFill(), MarkAlpha(enabled)));
        // Set again because PaintFramedBox left the width at 1. Two pixels centred on y + 8 make
        // the mixed dash cover the rows from y + 7 to y + 9.
        context.SetLineWidth(2.0);
        context.StrokePath();
    });
}

void CWidgetSkin::DrawRadioButton(CRectL const& rect, bool on, bool pressed, bool enabled, bool focused)
{
    Draw(rect, true, [&](Context& context, Edges const& e) {
        double const y = D(CellTop(e));
        double const x = D(e.L);
        FillBackground(context, e, Background());
        // Colours and cell are those of the check box, so the two kinds of control line up when
        // placed side by side.
        FillAndBorder const colors = CheckColors(on, pressed, enabled, focused);
        SetFill(context, SkinColor(colors.fill));
        context.FillEllipseInRect(RectAt(x + 2, y + 2, 12, 12));
        SetStroke(context, SkinColor(colors.border));
        context.StrokeEllipseInRect(RectAt(x + 2, y + 2, 12, 12));
        if (!on)
            return;
        SetFill(context, SkinColor(CDrawTools::Get(true)->Color_RadioCheckDotCheckFill(), MarkAlpha(enabled)));
        // The dot and the ring share the centre (x + 8, y + 8): 6 plus half of 4, and 2 plus half
        // of 12.
        context.FillEllipseInRect(RectAt(x + 6, y + 6, 4, 4));
    });
}

// No background is laid here, unlike the rounded push button, so whatever was there before shows
// in the margin and at the cut corners.
void CWidgetSkin::DrawDropDown(CRectL const& rect, bool pressed, bool enabled, bool focused)
{
    Draw(rect, true, [&](Context& context, Edges const& e) {
        FillAndBorder const colors = DropDownColors(pressed, enabled, focused);
        PaintFramedBox(context, D(e.L + 1), D(e.T + 1), D(e.R - 1), D(e.B - 1), colors.fill, colors.border);
        // The arrow spans R - 12 to R - 6 and is drawn last, on top of the fill.
        StrokeArrow(context, D(e.R - 12), D(MiddleRow(e)), enabled);
    });
}

void CWidgetSkin::DrawPopDownWithFrame(CRectL const& rect, int arrowWidth, bool pressed, bool enabled,
                                       bool focused)
{
    Draw(rect, true, [&](Context& context, Edges const& e) {
        FillAndBorder const colors = DropDownColors(pressed, enabled, focused);
        // Where the arrow part begins. At 0, 0 with width 100, height 20 and arrowWidth 16, split
        // is 82, the arrow part runs from 82 to 98, its centre is 90 and the arrow spans 87 to 93
        // from row 9 down.
        double const split = D((e.R - 2) - arrowWidth);
        double const top = D(e.T + 1);
        double const bottom = D(e.B - 1);
        // The arrow part, filled.
        context.BeginPath();
        // Only the right corners are cut, by one pixel; the left side is straight where it meets
        // the divider. The area left of split is not filled.
        AddPolyline(context, {{split, top},
                              {D(e.R - 3), top},
                              {D(e.R - 2), D(e.T + 2)},
                              {D(e.R - 2), D(e.B - 2)},
                              {D(e.R - 3), bottom},
                              {split, bottom},
                              {split, top}});
        context.ClosePath();
        SetFill(context, SkinColor(colors.fill));
        context.FillPath();
        // The frame, open on the left; then the divider.
        context.BeginPath();
        // The last point repeats the first, so the line also runs up the left side at L + 1, with
        // square corners there.
        AddPolyline(context, {{D(e.L + 1), top},
                              {D(e.R - 3), top},
                              {D(e.R - 2), D(e.T + 2)},
                              {D(e.R - 2), D(e.B - 2)},
                              {D(e.R - 3), bottom},
                              {D(e.L + 1), bottom},
                              {D(e.L + 1), top}});
        SetStroke(context, SkinColor(colors.border));
        context.SetLineWidth(1.0);
        context.StrokePath();
        context.BeginPath();
        // Uses the colour and width just set for the frame.
        AddPolyline(context, {{split, top}, {split, bottom}});
        context.StrokePath();
        std::int64_t const centre = (e.R - 2) - arrowWidth / 2;
        StrokeArrow(context, D(centre - 3), D(MiddleRow(e)), enabled);
    });
}

void CWidgetSkin::DrawSliderTrack(CRectL const& rect)
{
    Draw(rect, false, [&](Context& context, Edges const& e) {
        double const L = D(e.L);
        double const T = D(e.T);
        double const R = D(e.R);
        double const B = D(e.B);
        context.BeginPath();
        // The longer side gives the direction of the track, and a square counts as vertical.
        if (e.R - e.L <= e.B - e.T) {
            // At 0, 0 with width 10 and height 100, r is 5 and the straight sides run from 5 to
            // 95. The caps have their control points on the rectangle's corners and bulge by three
            // quarters of r, so the lower one ends at 98.75.
            double const r = std::trunc((R - L) * 0.5);
            context.MoveToPoint(R, T + r);
            context.AddLineToPoint(R, B - r);
            context.AddCurveToPoint(R, B, L, B, L, B - r);
            context.AddLineToPoint(L, T + r);
            context.AddCurveToPoint(L, T, R, T, R, T + r);
        } else {
            double const r = std::trunc((B - T) * 0.5);
            context.MoveToPoint(L + r, T);
            context.AddLineToPoint(R - r, T);
            context.AddCurveToPoint(R, T, R, B, R - r, B);
            context.AddLineToPoint(L + r, B);
            context.AddCurveToPoint(L, B, L, T, L + r, T);
        }
        context.ClosePath();
        SetFill(context, SkinColor(CDrawTools::Get(true)->Color_SliderBackground()));
        context.FillPath();
    });
}

void CWidgetSkin::DrawSliderIndicator(CRectL const& rect, bool pointsVertically, bool pointsDown)
{
    Draw(rect, true, [&](Context& context, Edges const& e) {
        CDrawTools& tools = *CDrawTools::Get(true);
        // Added once for the fill and once for the stroke, with the stroke last so the fill does
        // not cover its inner half.
        AddSliderIndicator(context, e, pointsVertically, pointsDown);
        SetFill(context, SkinColor(tools.Color_SliderKnobFill()));
        context.FillPath();
        AddSliderIndicator(context, e, pointsVertically, pointsDown);
        SetStroke(context, SkinColor(tools.Color_SliderKnobOuterStroke()));
        context.SetLineWidth(1.0);
        context.StrokePath();
    });
}

void CWidgetSkin::DrawAngleControl(CRectL const& rect, CPointL point)
{
    Draw(rect, true, [&](Context& context, Edges const& e) {
        SkinColor const color(CDrawTools::Get(true)->Color_AnglePicker());
        // The diameter comes from the height alone: 40 high gives a circle 38 across. In a wider
        // rectangle the circle stays at the left end.
        double const across = D(e.B - e.T - 2);
        SetStroke(context, color);
        context.SetLineWidth(1.0);
        context.StrokeEllipseInRect(RectAt(D(e.L + 1), D(e.T + 1), across, across));
        SetFill(context, color);
        // The point is in the same coordinates as the rectangle and becomes the centre of a dot 4
        // across. It is not pulled onto the circle, so the caller decides where the dot sits.
        context.FillEllipseInRect(RectAt(D(point.x) - 2, D(point.y) - 2, 4, 4));
    });
}

void CWidgetSkin::DrawProgressBar(CRectL const& rect, float fraction)
{
    Draw(rect, false, [&](Context& context, Edges const& e) {
        // The bar is 8 high around this line whatever the rectangle's height. At 0, 0 with width
        // 100 and height 20, m is 9, x0 is 1, x1 is 7, x2 is 93 and x3 is 99.
        double const m = D((e.B + e.T - 1) / 2);
        std::int64_t const x0 = e.L + 1;
        std::int64_t const x3 = e.R - 1;
        double const x1 = D(e.L + 7);
        double const x2 = D(e.R - 7);
        context.BeginPath();
        // This background ends at B - 1, one row short of what FillBackground covers.
        AddPolyline(context, {{D(e.L), D(e.T)}, {D(e.R), D(e.T)}, {D(e.R), D(e.B - 1)}, {D(e.L), D(e.B - 1)}});
        context.ClosePath();
        SetFill(context, SkinColor(Background()));
        context.FillPath();
        // The filled end, truncated in single precision.
        float const done = std::isnan(fraction) ? 0.0f : std::clamp(fraction, 0.0f, 1.0f);
        // In that rectangle a fraction of 0.5 gives 98 * 0.5 + 1 = 50. NaN is turned into 0
        // beforehand because clamp would pass it through, and values outside 0 to 1 are held to
        // the ends.
        double const xf = std::trunc(static_cast<float>(x3 - x0) * done + static_cast<float>(x0));
        CDrawTools& tools = *CDrawTools::Get(true);
        context.BeginPath();
        // The done part has a straight edge at xf and a rounded left end, whose control points lie
        // at x0.
        context.MoveToPoint(x1, m - 4);
        context.AddLineToPoint(xf, m - 4);
        context.AddLineToPoint(xf, m + 4);
        context.AddLineToPoint(x1, m + 4);
        context.AddCurveToPoint(D(x0), m + 4, D(x0), m - 4, x1, m - 4);
        context.ClosePath();
        SetFill(context, SkinColor(tools.Color_3DSelect()));
        context.FillPath();
        context.BeginPath();
        // The remaining part starts at the same xf, so the two colours meet without a gap, and its
        // rounded end mirrors the left one.
        context.MoveToPoint(xf, m - 4);
        context.AddLineToPoint(x2, m - 4);
        context.AddCurveToPoint(D(x3), m - 4, D(x3), m + 4, x2, m + 4);
        context.AddLineToPoint(xf, m + 4);
        context.ClosePath();
        SetFill(context, SkinColor(tools.Color_3DContent()));
        context.FillPath();
    });
}

} // namespace Dravon
