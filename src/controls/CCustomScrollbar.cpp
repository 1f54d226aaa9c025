/*
 * Lays out, paints and drives a scroll bar whose geometry is derived afresh from its numbers
 * instead of being stored. CalcBoxes turns value, range and page into four boxes; hit testing,
 * drawing, redrawing and the conversions between value and thumb offset go through it, so they
 * agree on where a part lies. Mouse moves become a rollover part by way of FollowMouse and
 * PointToPart, while a click is handed to a CScrollbarTracker. The rollover and pressed parts are
 * shared state that the setters change and Draw reads in the flat-coloured styles. The layout
 * builder supplies missing sizes before the pane is measured.
 */
#include "controls/CCustomScrollbar.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "controls/CScrollBar.h"
#include "controls/CScrollbarTracker.h"
#include "core/CoordinateCast.h"
#include "core/NumericUtilities.h"
#include "graphics/CBrush.h"
#include "graphics/CColor.h"
#include "graphics/CDrawTools.h"
#include "graphics/CPen.h"
#include "graphics/CSystemPort.h"
#include "graphics/CCursor.h"
#include "graphics/Cursors.h"
#include "layout/CExpressView.h"
#include "layout/LyxaReaders.h"
#include "views/CViewState.h"
#include "windows/CMouseState.h"
#include "views/CSizeBox.h"

namespace Dravon {

namespace {

CPaneBuilder<CCustomScrollbar> gBuilder("CCustomScrollbar");

// The flat colours of the plain styles.
constexpr unsigned int kPressedColour = 0xFF00FF;
constexpr unsigned int kRolloverColour = 0x00FF00;
constexpr unsigned int kTroughColour = 0xFFFF00;
constexpr unsigned int kArrowColour = 0x0000FF;
constexpr unsigned int kThumbColour = 0xFF0000;

// Lengths along the bar, in pixels: one arrow box, and the least length of the thumb.
struct StyleSizes {
    int arrow;
    int minThumb;
};

StyleSizes SizesOf(EScrollbarStyle style)
{
    switch (style) {
    case kScrollbarStyle_KavroMini:
        return {10, 8};
    case kScrollbarStyle_Kavro:
        return {14, 15};
    default:
        return {18, 18};
    }
}

// An automatic orientation follows the longer side of the frame; a square frame counts as
// horizontal because the comparison is strict.
bool Vertical(ESliderOrient orient, CRectL const& frame)
{
    if (orient == kSlider_Vertical)
        return true;
    if (orient == kSlider_Horizontal)
        return false;
    return frame.Height() > frame.Width();
}

bool IsEmpty(CRectL const& rect) { return rect.right <= rect.left || rect.bottom <= rect.top; }

// A whole number of pixels from a double, saturated.
std::int64_t Pixels(double x) { return SaturateToInt32(std::int64_t(std::clamp(RoundF(x), -2e9, 2e9))); }

} // namespace

CPaneBuilder<CCustomScrollbar>* CCustomScrollbar::GetBuilder() { return &gBuilder; }

void CPaneBuilder<CCustomScrollbar>::Measure(CContext& context, CExpressView& view)
{
    // Both flags are read before any metric is set, so a size given by the layout is kept and only
    // a missing one is filled in. A horizontal Kavro bar with neither size becomes 64 wide and 15
    // high. With automatic orientation both become the thickness, as neither direction can yet be
    // called the length.
    bool const width = CExpressView::IsDefined(view.GetMetric(CExpressView::kWidth));
    bool const height = CExpressView::IsDefined(view.GetMetric(CExpressView::kHeight));
    if (!width || !height) {
        EScrollbarStyle const style = LyxaScrollbarStyle(view, kScrollbarStyle_Default);
        ESliderOrient const orient = LyxaSliderOrientation(view, kSlider_AutoOrient);
        int const thickness = CCustomScrollbar::DefaultThickness(style);
        int const length = CCustomScrollbar::DefaultLength(style);
        if (!width)
            view.SetMetric(CExpressView::kWidth, orient == kSlider_Horizontal ? length : thickness);
        if (!height)
            view.SetMetric(CExpressView::kHeight, orient == kSlider_Vertical ? length : thickness);
    }
    // Comes last so that the pane's own measure sees the sizes filled in above.
    CPaneBuilder<CPane>::Measure(context, view);
}

CView* CPaneBuilder<CCustomScrollbar>::Build(CView& parent, CExpressView& view)
{
    return new CCustomScrollbar(parent, view);
}

int CCustomScrollbar::DefaultThickness(EScrollbarStyle style)
{
    switch (style) {
    case kScrollbarStyle_KavroMini:
        return 11;
    case kScrollbarStyle_Kavro:
        return 15;
    case kScrollbarStyle_Outline:
        return CSizeBox::DefaultWidth();
    default:
        return CScrollBar::DefaultThickness();
    }
}

// The test relies on the order of the enumerators: a style placed between Outline and KavroMini
// also gets 64 here and an overlap of 0 in DefaultOverlap. For Outline, 64 leaves room for two
// arrows of 18 and a least thumb of 18, 54 together.
int CCustomScrollbar::DefaultLength(EScrollbarStyle style)
{
    return style >= kScrollbarStyle_Outline && style <= kScrollbarStyle_KavroMini ? 64 : CScrollBar::DefaultLength();
}

int CCustomScrollbar::DefaultOverlap(EScrollbarStyle style)
{
    return style >= kScrollbarStyle_Outline && style <= kScrollbarStyle_KavroMini ? 0 : CScrollBar::DefaultOverlap();
}

CCustomScrollbar::CCustomScrollbar(CView& parent, CExpressView& layout)
    : CPane(parent, layout),
      CScrollbarControl(LyxaSliderValue(layout, 0), LyxaSliderMin(layout, 0), LyxaSliderMax(layout, 0),
                        LyxaScrollPage(layout, 0), LyxaScrollButtonInc(layout, 1.0), LyxaScrollPageInc(layout, 10.0)),
      mStyle(LyxaScrollbarStyle(layout, kScrollbarStyle_Default))
{
    // The frame is asked of the pane, which the base constructor has already set up from the
    // layout; an automatic orientation needs it.
    CRectL frame;
    GetView(frame);
    Construct(frame, LyxaSliderOrientation(layout, kSlider_AutoOrient));
}

CCustomScrollbar::CCustomScrollbar(CView& parent, CRectL const& bounds, CFlags<unsigned int> options,
                                   CFlags<unsigned int> binding, CObjID id, EScrollbarStyle style,
                                   ESliderOrient orient, CNumber value, CNumber minimum, CNumber maximum,
                                   CNumber page, bool integral)
    : CPane(parent, bounds, options, binding, id), CScrollbarControl(value, minimum, maximum, page, 1.0, 10.0),
      mStyle(style), mIntegral(integral)
{
    Construct(bounds, orient);
}

// Run from this destructor, while the members and the CScrollbarControl base still exist; by the
// time the CPane destructor runs they are gone.
CCustomScrollbar::~CCustomScrollbar() { CPane::DestructPane(); }

void CCustomScrollbar::Construct(CRectL const& frame, ESliderOrient orient)
{
    // The direction is settled once, here. A later change of the pane's size does not turn the
    // bar, even when its orientation was automatic.
    mVertical = Vertical(orient, frame);
    SetInvalidOnActivate(true);
    SetStateBits(kStateDrawBuffer, true);
}

// A reversed range counts as valid, since only the distance between the ends matters. Equal ends
// do not, nor does a NaN end, because the comparison is then false.
bool CCustomScrollbar::HasValidRange() const { return std::fabs(double(GetMaximum()) - double(GetMinimum())) > 0; }

void CCustomScrollbar::SetParameters(CNumber value, CNumber minimum, CNumber maximum, CNumber page)
{
    // The old page must be read before StorePage overwrites it, or a change of page alone would go
    // unnoticed.
    CNumber const oldPage = GetPage();
    StorePage(page);
    // StoreAndCheck has to stand on the left of the or: it does the storing, and short-circuiting
    // would skip it whenever the page had changed.
    bool const changed = StoreAndCheck(value, minimum, maximum) || !SameNumber(oldPage, page);
    if (changed && IsVisible())
        InvalidateContent();
}

void CCustomScrollbar::CalcBoxes(CNumber value, CNumber minimum, CNumber maximum, CNumber page, CRectL* trough,
                                 CRectL* thumb, CRectL* startArrow, CRectL* endArrow) const
{
    // The boxes start out empty and stay so when the numbers below are unusable, so callers test
    // for an empty box instead of a separate result.
    CRectL boxes[4];
    CRectL& troughBox = boxes[0];
    CRectL& thumbBox = boxes[1];
    CRectL& startBox = boxes[2];
    CRectL& endBox = boxes[3];
    double span = double(maximum) - double(minimum);
    double offset = double(value) - double(minimum);
    // A reversed range is mirrored into a forward one. With minimum 100, maximum 0 and value 75,
    // span becomes 100 and offset 25, so the thumb stands a quarter of the way along.
    if (double(maximum) < double(minimum)) {
        span = -span;
        offset = -offset;
    }
    double const pageSize = std::fabs(double(page));
    // Keeps out a zero span, which would divide by zero below, and numbers that are NaN or
    // infinite, which would give no usable pixel position.
    if (span > 0 && std::isfinite(span) && std::isfinite(offset) && std::isfinite(pageSize)) {
        // The page is added to the span because at the maximum value a whole page still lies
        // beyond it. A range of 0 to 90 with page 10 gives 10 / 100, a thumb of one tenth of the
        // trough.
        double const thumbFraction = std::min(1.0, pageSize / (span + pageSize));
        double const positionFraction = std::clamp(offset, 0.0, span) / span;
        StyleSizes const sizes = SizesOf(mStyle);
        CRectL bounds;
        GetBounds(bounds);
        std::int64_t const nearEdge = mVertical ? bounds.top : bounds.left;
        std::int64_t const farEdge = mVertical ? bounds.bottom : bounds.right;
        // The sums are done in 64 bits, so bounds near the integer limits cannot overflow; along
        // saturates the results on the way back to 32 bits.
        std::int64_t const troughStart = nearEdge + sizes.arrow;
        std::int64_t const troughEnd = farEdge - sizes.arrow;
        std::int64_t const troughLength = troughEnd - troughStart;
        std::int64_t const t = Pixels(thumbFraction * double(troughLength));
        // The thumb travels over what it leaves free of the trough, not over the whole trough.
        // Take a default-style vertical bar from 0 to 236, range 0 to 90, page 10, value 45: the
        // trough runs from 18 to 218, 200 long; the thumb is 20, above the minimum of 18; its
        // start is 18 + 0.5 * 180 = 108, so it covers 108 to 128. With page 0 the computed length
        // is 0 and the minimum of 18 is used.
        std::int64_t const thumbLength = t < sizes.minThumb ? sizes.minThumb : std::min(t, troughLength);
        std::int64_t const thumbStart
            = troughStart + Pixels(positionFraction * double(troughLength - thumbLength));
        // Makes a box from two positions along the bar, spanning the full breadth of the bounds
        // across it.
        auto const along = [&](std::int64_t from, std::int64_t to) {
            return mVertical ? CRectL(bounds.left, SaturateToInt32(from), bounds.right, SaturateToInt32(to))
                             : CRectL(SaturateToInt32(from), bounds.top, SaturateToInt32(to), bounds.bottom);
        };
        startBox = along(nearEdge, troughStart);
        endBox = along(troughEnd, farEdge);
        troughBox = along(troughStart, troughEnd);
        thumbBox = along(thumbStart, thumbStart + thumbLength);
    }
    if (trough)
        *trough = troughBox;
    if (thumb)
        *thumb = thumbBox;
    if (startArrow)
        *startArrow = startBox;
    if (endArrow)
        *endArrow = endBox;
}

void CCustomScrollbar::GetBoxes(CRectL* trough, CRectL* thumb, CRectL* startArrow, CRectL* endArrow) const
{
    CalcBoxes(GetValue(), GetMinimum(), GetMaximum(), GetPage(), trough, thumb, startArrow, endArrow);
}

int CCustomScrollbar::ValueToPosition(CNumber value) const
{
    // Uses the stored range and page but the caller's value, so a position can be asked for
    // without changing the bar. In a 200 pixel trough with a 20 pixel thumb, value 45 of 0 to 90
    // gives 90.
    CRectL trough, thumb;
    CalcBoxes(value, GetMinimum(), GetMaximum(), GetPage(), &trough, &thumb, nullptr, nullptr);
    if (IsEmpty(thumb))
        return 0;
    return mVertical ? thumb.top - trough.top : thumb.left - trough.left;
}

CNumber CCustomScrollbar::PositionToValue(int position) const
{
    CNumber const minimum = GetMinimum(), maximum = GetMaximum();
    CRectL trough, thumb;
    // Placing the thumb at the maximum yields its greatest offset, the travel, under the same
    // rounding and minimum length that CalcBoxes uses for drawing.
    CalcBoxes(maximum, minimum, maximum, GetPage(), &trough, &thumb, nullptr, nullptr);
    std::int64_t const travel
        = mVertical ? std::int64_t(thumb.top) - trough.top : std::int64_t(thumb.left) - trough.left;
    // With no thumb, or one that fills the trough, there is no travel to divide by, and the
    // minimum is the answer.
    if (IsEmpty(thumb) || travel <= 0)
        return minimum;
    // Positions outside the travel count as its ends. With travel 180 and range 0 to 90, position
    // 40 gives 90 * 40 / 180 = 20. A reversed range needs no special case, as the difference is
    // then negative and the value falls from the minimum.
    double const p = std::clamp<double>(position, 0.0, double(travel));
    double const value = double(minimum) + (double(maximum) - double(minimum)) * p / double(travel);
    return mIntegral ? RoundF(value) : value;
}

void CCustomScrollbar::GetPartBounds(EScrollbarPart part, CRectL& bounds, bool half) const
{
    CRectL trough, thumb, start, end;
    GetBoxes(&trough, &thumb, &start, &end);
    // Cleared first, so an unknown part, or a page part without a thumb, comes back empty.
    bounds = CRectL();
    // The half variant lets a page area run under the thumb to its middle. For a thumb from 108 to
    // 128, the area before it ends at 108, or at 118 with half.
    int const middle = mVertical ? thumb.top + (thumb.bottom - thumb.top) / 2
                                 : thumb.left + (thumb.right - thumb.left) / 2;
    switch (part) {
    case kScrollbarPart_Trough:
        bounds = trough;
        break;
    case kScrollbarPart_Thumb:
        bounds = thumb;
        break;
    case kScrollbarPart_StartArrow:
        bounds = start;
        break;
    case kScrollbarPart_EndArrow:
        bounds = end;
        break;
    case kScrollbarPart_PageBefore:
        if (IsEmpty(thumb))
            break;
        bounds = trough;
        (mVertical ? bounds.bottom : bounds.right) = half ? middle : (mVertical ? thumb.top : thumb.left);
        break;
    case kScrollbarPart_PageAfter:
        if (IsEmpty(thumb))
            break;
        bounds = trough;
        (mVertical ? bounds.top : bounds.left) = half ? middle : (mVertical ? thumb.bottom : thumb.right);
        break;
    default:
        break;
    }
}

EScrollbarPart CCustomScrollbar::PointToPart(CPointL const& point) const
{
    CRectL bounds;
    // The order decides: the trough encloses the thumb and the page areas, so it is tried last, or
    // it would hide them. Right and bottom edges are exclusive, so a pixel on the border of two
    // neighbouring parts belongs to just one.
    for (EScrollbarPart const part : {kScrollbarPart_Thumb, kScrollbarPart_StartArrow, kScrollbarPart_EndArrow,
                                      kScrollbarPart_PageBefore, kScrollbarPart_PageAfter, kScrollbarPart_Trough}) {
        GetPartBounds(part, bounds, false);
        if (!IsEmpty(bounds) && point.x >= bounds.left && point.x < bounds.right && point.y >= bounds.top
            && point.y < bounds.bottom)
            return part;
    }
    return kScrollbarPart_None;
}

void CCustomScrollbar::RedrawPart(EScrollbarPart part, bool now)
{
    if (part == kScrollbarPart_None)
        return;
    CRectL bounds;
    // Asks for the half variant, as Draw does, so the region matches the shape that is painted for
    // a page part.
    GetPartBounds(part, bounds, true);
    RedrawContent(CRegion(bounds), now);
}

void CCustomScrollbar::SetRolloverPart(EScrollbarPart part, bool invalidate)
{
    if (part == mRollover)
        return;
    // The old part is redrawn before mRollover is overwritten; afterwards nothing would tell which
    // part has to lose its highlight.
    RedrawPart(mRollover, false);
    RedrawPart(part, false);
    mRollover = part;
    if (invalidate && IsVisible())
        InvalidateContent();
}

void CCustomScrollbar::SetPressedPart(EScrollbarPart part, bool invalidate)
{
    if (part == mPressed)
        return;
    RedrawPart(mPressed, false);
    RedrawPart(part, false);
    mPressed = part;
    if (invalidate && IsVisible())
        InvalidateContent();
}

void CCustomScrollbar::SetPartState(EScrollbarPart rollover, EScrollbarPart pressed, bool invalidate)
{
    // Both comparisons must come before the setters, which overwrite the members. The setters are
    // told not to invalidate, so a change of both parts invalidates the content once, here.
    bool const pressedChanged = pressed != mPressed;
    bool const rolloverChanged = rollover != mRollover;
    SetRolloverPart(rollover, false);
    SetPressedPart(pressed, false);
    if (invalidate && IsVisible() && (pressedChanged || rolloverChanged))
        InvalidateContent();
}

void CCustomScrollbar::SetScrollbarState(CNumber value, EScrollbarPart rollover, EScrollbarPart pressed,
                                         bool invalidate)
{
    // A NaN value keeps the stored one, so the parts can still change while the value stays.
    double clamped = std::isnan(double(value)) ? double(GetValue())
                                               : std::clamp(double(value), double(GetMinimum()), double(GetMaximum()));
    // Noted before SetPartState, after which the members already equal the arguments.
    bool const partsChanged = rollover != mRollover || pressed != mPressed;
    SetPartState(rollover, pressed, false);
    bool const valueChanged = !SameNumber(clamped, GetValue());
    if (valueChanged) {
        // Redrawing the trough covers the place the thumb leaves as well as the one it moves to,
        // as the trough's box does not depend on the value.
        StoreValue(clamped);
        RedrawPart(kScrollbarPart_Trough, false);
    }
    if (invalidate && IsVisible() && (partsChanged || valueChanged))
        InvalidateContent();
}

void CCustomScrollbar::Draw(CViewState const& state)
{
    CSystemPort* const port = state.GetPort();
    if (!port)
        return;
    CRectL trough, thumb, start, end;
    GetBoxes(&trough, &thumb, &start, &end);
    CDrawTools* const tools = CDrawTools::Get(true);
    CRectL bounds;
    GetBounds(bounds);
    // These two styles paint a background, two line arrows and a plain thumb, then return; the
    // rollover and pressed parts do not alter their look.
    if (mStyle == kScrollbarStyle_Kavro || mStyle == kScrollbarStyle_KavroMini) {
        port->FillRect(bounds, CBrush(tools->Color_ScrollBarBackground(), kDrawMode_Normal));
        CPen const pen(tools->Color_ScrollBarArrow(), 1, 1, kDrawMode_Normal);
        auto const chevron = [&](CRectL const& box, bool isStart) {
            if (IsEmpty(box))
                return;
            // Half the box's width places the arrow in both directions. A horizontal Kavro start
            // box 14 wide at the origin gives h = 7: the tip is at (4, 7) and the arms end at (7,
            // 10) and (7, 4), centred on row 7 of the default thickness of 15.
            int const h = (box.right - box.left) / 2;
            int const x0 = box.left, y0 = box.top, x1 = box.right, y1 = box.bottom;
            if (!mVertical && isStart) {
                port->DrawLine(x0 + h - 3, y0 + h, x0 + h, y0 + h + 3, pen);
                port->DrawLine(x0 + h - 3, y0 + h, x0 + h, y0 + h - 3, pen);
            } else if (!mVertical) {
                port->DrawLine(x1 - h, y0 + h, x1 - h - 3, y0 + h + 3, pen);
                port->DrawLine(x1 - h, y0 + h, x1 - h - 3, y0 + h - 3, pen);
            } else if (isStart) {
                port->DrawLine(x0 + h, y0 + h - 3, x0 + h - 3, y0 + h, pen);
                port->DrawLine(x0 + h, y0 + h - 3, x0 + h + 3, y0 + h, pen);
            } else {
                port->DrawLine(x0 + h, y1 - h, x0 + h - 3, y1 - h - 3, pen);
                port->DrawLine(x0 + h, y1 - h, x0 + h + 3, y1 - h - 3, pen);
            }
        };
        chevron(start, true);
        chevron(end, false);
        if (!IsEmpty(thumb))
            port->FillRect(thumb, CBrush(tools->Color_ScrollBarKnob(), kDrawMode_Normal));
        return;
    }
    CRectL before, after;
    GetPartBounds(kScrollbarPart_PageBefore, before, true);
    GetPartBounds(kScrollbarPart_PageAfter, after, true);
    // The pieces are listed from back to front: page areas cover the trough, and the thumb comes
    // last to cover the halves that run under it. The boxes are held by reference, so the
    // rectangles above must outlive the array.
    struct Piece {
        EScrollbarPart part;
        CRectL const& box;
        unsigned int colour; // 0: not painted unless pressed or rolled over
    } const pieces[] = {{kScrollbarPart_Trough, trough, kTroughColour}, {kScrollbarPart_PageBefore, before, 0},
                        {kScrollbarPart_PageAfter, after, 0},           {kScrollbarPart_StartArrow, start, kArrowColour},
                        {kScrollbarPart_EndArrow, end, kArrowColour},   {kScrollbarPart_Thumb, thumb, kThumbColour}};
    for (Piece const& piece : pieces) {
        if (IsEmpty(piece.box))
            continue;
        // Pressed wins over rollover when a part is both.
        unsigned int const colour = piece.part == mPressed    ? kPressedColour
                                    : piece.part == mRollover ? kRolloverColour
                                                              : piece.colour;
        if (colour == 0)
            continue;
        port->FillRect(piece.box, CBrush(CColor(colour), kDrawMode_Normal));
    }
}

void CCustomScrollbar::FollowMouse(CMouseState const& state)
{
    // Without a range there are no parts to point at, so a highlight left from an earlier range is
    // removed.
    if (!HasValidRange()) {
        SetRolloverPart(kScrollbarPart_None, true);
        return;
    }
    CPointD const where = state.Where();
    // Floor, not truncation, so that -0.5 becomes -1 and falls outside a bar starting at 0 instead
    // of on its first pixel. The clamp comes before the cast, because converting a double beyond
    // the integer's range is undefined.
    CPointL const point(SaturateToInt32(std::int64_t(std::clamp(std::floor(where.x), -2e9, 2e9))),
                        SaturateToInt32(std::int64_t(std::clamp(std::floor(where.y), -2e9, 2e9))));
    SetRolloverPart(PointToPart(point), true);
}

void CCustomScrollbar::MouseEnter(CMouseState const& state) { FollowMouse(state); }

void CCustomScrollbar::MouseMove(CMouseState const& state) { FollowMouse(state); }

void CCustomScrollbar::MouseMoveContextual(CMouseState const& state) { FollowMouse(state); }

void CCustomScrollbar::MouseLeave() { SetRolloverPart(kScrollbarPart_None, true); }

void CCustomScrollbar::SetCursor(CMouseState const&) { ArrowCursor()->Set(); }

void CCustomScrollbar::SetContextualCursor(CMouseState const& state) { SetCursor(state); }

void CCustomScrollbar::Click(CMouseClick const& click)
{
    if (!HasValidRange() || !IsActive() || !IsAble())
        return;
    // The maker captures the click and the bar by reference, so it may be run only while this call
    // lasts. The original click is set on the tracker before it is handed over.
    CCoalescedTracker::Start([&] {
        auto tracker = std::make_shared<CScrollbarTracker>(*this);
        tracker->SetOriginalClick(click);
        return tracker;
    });
}

CPointL CCustomScrollbar::GetMinSize() const
{
    // Derived from style and direction alone, not from the current size: a vertical KavroMini bar
    // answers 11 by 64, a horizontal one 64 by 11.
    int const thickness = DefaultThickness(mStyle);
    int const length = DefaultLength(mStyle);
    return mVertical ? CPointL(thickness, length) : CPointL(length, thickness);
}

} // namespace Dravon
