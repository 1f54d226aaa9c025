/*
 * Lays out, draws and hit-tests a slider in either orientation, flipped or not, from one table of
 * pixel measurements. Style and size pick a row; the region methods work from it in along and
 * across terms, and small helpers turn those extents into real rectangles. Drawing goes from
 * background to track, tick and indicator, with a plain skin track when there is no fill, and
 * groove images plus a strip of colours when there is one. The strip is cached: a change of fill
 * marks it stale and invalidates the content, and the next drawing of the fill computes its
 * colours again. The size methods use the same table the other way round, from a number of
 * positions to a length.
 */
#include "controls/CVeltranoSlider.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>

#include "core/CoordinateCast.h"
#include "core/NumericUtilities.h"
#include "graphics/CBrush.h"
#include "graphics/CDrawTools.h"
#include "graphics/CIcon.h"
#include "graphics/CIconSet.h"
#include "graphics/CRegion.h"
#include "graphics/CSaveGraphicsPort.h"
#include "graphics/CSystemPort.h"
#include "graphics/CWidgetSkin.h"
#include "layout/CExpressView.h"
#include "layout/LyxaReaders.h"
#include "pixels/CMemoryPixmap.h"
#include "pixels/CPixels.h"
#include "pixels/ColourConversion.h"
#include "views/CViewState.h"

namespace Dravon {

namespace {

CPaneBuilder<CVeltranoSlider> gBuilder("CVeltranoSlider");

using Geometry = CVeltranoSlider::Geometry;

// The pixel geometry of the four looks. Columns: margin of the position
// range; track from far - a to far - b across, inset c along; indicator
// before / after the position, length across; tick length across; hit band
// across; track fill inset along, from far - b' to far - a' across;
// indicator image before / after, length and inset across; groove cap
// length; default thickness; default length (2 margins + 1).
constexpr Geometry kStandard { 6, 7, 2, 2, 5, 6, 9, 12, 14, 4, 3, 6, 4, 5, 11, 1, 6, 12, 13 };
// The values are matched to the members of Geometry by order alone, and all are ints, so a swapped
// pair would still compile. The last value must stay 2 * margin + 1, here 2 * 8 + 1 = 17, because
// the length calculations count on it leaving room for exactly one position.
constexpr Geometry kStandardLarge { 8, 9, 4, 4, 7, 8, 13, 16, 18, 8, 5, 8, 6, 7, 15, 1, 8, 16, 17 };
constexpr Geometry kBlock { 4, 10, 6, 3, 4, 5, 16, 16, 18, 4, 7, 9, 4, 5, 16, 0, 4, 16, 9 };
// In each row the hit band is two pixels deeper than the default thickness, here 14 against 12, so
// InTrack has to cut it back to the bounds.
constexpr Geometry kDunmere { 6, 9, 3, 4, 6, 7, 12, 12, 14, 6, 6, 8, 6, 7, 12, 0, 7, 12, 13 };

// The block style's stripe of fill colour across the indicator.
constexpr int kIndicatorFillNear = 4;
constexpr int kIndicatorFillFar = 14;

// The number of whole units between the limits, each rounded, counted in
// 64 bits and saturated: limits that are not numbers count as 0.
std::int64_t RoundedSpan(double minimum, double maximum)
{
    auto const rounded = [](double value) -> std::int64_t {
        // NaN has to be caught before the clamp, which would pass it on to the integer cast, where
        // the result is undefined. Infinities need no test of their own, as the clamp brings them
        // to the limit.
        double const r = RoundF(value);
        if (std::isnan(r))
            return 0;
        // Within a quarter of the 64-bit range the difference cannot
        // overflow.
        constexpr double kLimit = 2.0e18;
        return static_cast<std::int64_t>(std::clamp(r, -kLimit, kLimit));
    };
    std::int64_t const span = rounded(maximum) - rounded(minimum);
    // Limits given in reverse order count the same: 10 to 0 spans 10, just as 0 to 10 does.
    return span < 0 ? -span : span;
}

unsigned char ToByte(double value)
{
    // Written as a negated test so that NaN, which fails every comparison, also ends up as 0 and
    // never reaches the cast.
    if (!(value > 0.0))
        return 0;
    return value >= 255.0 ? 255 : static_cast<unsigned char>(value);
}

// u(x, y): the way from x to y at t, rounded to a byte.
unsigned char Blend(unsigned char from, unsigned char to, double t)
{
    // ToByte cuts off fractions, so the rounding has to come first. From 100 to 200 at t = 0.25
    // this gives 50 + 75 = 125; a t outside 0 to 1 may overshoot, and ToByte then holds the result
    // at 0 or 255.
    return ToByte(RoundF(double(to) * t + double(from) * (1.0 - t)));
}

// Narrows the port's clip to a region for the length of a scope.
class ClipScope {
public:
    // The member is built before the constructor's body runs, so the port's state is saved before
    // the clip is changed. Intersecting with the present clip means that a scope can only narrow
    // it, also when scopes are nested.
    ClipScope(CSystemPort& port, CRegion const& region) : mSave(&port)
    {
        CRegion clip;
        port.GetClipRegion(clip);
        CRegion::IntersectF(clip, region, clip);
        port.SetClipRegion(clip);
    }

private:
    CSaveGraphicsPort mSave;
};

// The cast keeps the low eight bits, so the top byte of a colour plays no part: 0x00123456 gives
// 0x12, 0x34 and 0x56.
unsigned char Red(CColor color) { return static_cast<unsigned char>(color.Get() >> 16); }
unsigned char Green(CColor color) { return static_cast<unsigned char>(color.Get() >> 8); }
unsigned char Blue(CColor color) { return static_cast<unsigned char>(color.Get()); }

} // namespace

CPaneBuilder<CVeltranoSlider>* CVeltranoSlider::GetBuilder() { return &gBuilder; }

CView* CPaneBuilder<CVeltranoSlider>::Build(CView& parent, CExpressView& view)
{
    return new CVeltranoSlider(parent, view);
}

void CPaneBuilder<CVeltranoSlider>::Measure(CContext& context, CExpressView& view)
{
    // Each dimension is tested on its own, so a layout that sets only its width keeps it and still
    // gets a default height.
    bool const width = CExpressView::IsDefined(view.GetMetric(CExpressView::kWidth));
    bool const height = CExpressView::IsDefined(view.GetMetric(CExpressView::kHeight));
    if (!width || !height) {
        ESliderStyle const style = LyxaSliderStyle(view, kSlider_Standard);
        EControlSize const size = LyxaControlSize(view, kControlSize_Normal);
        bool const vertical = IsVerticalOrient(LyxaControlOrient(view, kControlOrient_Default));
        int const length = CVeltranoSlider::CalcDefaultLength(view, style, size);
        int const thickness = CVeltranoSlider::DefaultThickness(style, size);
        if (!width)
            view.SetMetric(CExpressView::kWidth, vertical ? thickness : length);
        if (!height)
            view.SetMetric(CExpressView::kHeight, vertical ? length : thickness);
    }
    // Runs last, so that the pane's own measuring finds both metrics already filled in.
    CPaneBuilder<CPane>::Measure(context, view);
}

// A layout can name a custom fill but has no way to give its function, which stays null here; such
// a slider has a mid-grey fill until SetFillFunction is called.
CVeltranoSlider::CVeltranoSlider(CView& parent, CExpressView& layout)
    : CCustomSlider(parent, layout),
      mStyle(LyxaSliderStyle(layout, kSlider_Standard)),
      mTicks(LyxaSliderTicks(layout, kTicks_None)),
      mTickLocation(LyxaSliderTickLoc(layout, 0)),
      mFill(LyxaSliderFill(layout, kSliderFill_None)),
      mColor1(LyxaColor1(layout, 0xFF000000)),
      mColor2(LyxaColor2(layout, 0xFFFFFFFF))
{
    Initialize();
}

CVeltranoSlider::CVeltranoSlider(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                                 CFlags<unsigned int> binding, CObjID id, CNumber value, CNumber minimum,
                                 CNumber maximum)
    : CVeltranoSlider(parent, frame, options, binding, id, kSlider_Standard, kControlSize_Normal,
                      kControlOrient_Default, kTicks_None, 0, value, minimum, maximum)
{
}

CVeltranoSlider::CVeltranoSlider(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                                 CFlags<unsigned int> binding, CObjID id, EControlSize size, EControlOrient orient,
                                 CNumber value, CNumber minimum, CNumber maximum)
    : CVeltranoSlider(parent, frame, options, binding, id, kSlider_Standard, size, orient, kTicks_None, 0, value,
                      minimum, maximum)
{
}

CVeltranoSlider::CVeltranoSlider(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                                 CFlags<unsigned int> binding, CObjID id, EControlSize size, EControlOrient orient,
                                 ESliderTicks ticks, CNumber tickLocation, CNumber value, CNumber minimum,
                                 CNumber maximum)
    : CVeltranoSlider(parent, frame, options, binding, id, kSlider_Standard, size, orient, ticks, tickLocation,
                      value, minimum, maximum)
{
}

CVeltranoSlider::CVeltranoSlider(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                                 CFlags<unsigned int> binding, CObjID id, ESliderStyle style, EControlSize size,
                                 EControlOrient orient, ESliderTicks ticks, CNumber tickLocation, CNumber value,
                                 CNumber minimum, CNumber maximum)
    : CCustomSlider(parent, frame, options, binding, id, size, orient, value, minimum, maximum), mStyle(style),
      mTicks(ticks), mTickLocation(tickLocation)
{
    // The shorter constructors all delegate to this one, so Initialize runs once per object, after
    // the style and tick members are set.
    Initialize();
}

CVeltranoSlider::~CVeltranoSlider() = default;

void CVeltranoSlider::Initialize()
{
    SetInvalidOnActivate(true);
    SetDrawBuffer(true);
    CheckValues();
}

Geometry const& CVeltranoSlider::GeometryOf(ESliderStyle style, EControlSize size)
{
    switch (style) {
    case kSlider_Block:
        return kBlock;
    case kSlider_Dunmere:
        return kDunmere;
    default:
        // Size matters only to the standard style. A style that has no case of its own also lands
        // here, so a row is returned for every input.
        return size == kControlSize_Large ? kStandardLarge : kStandard;
    }
}

int CVeltranoSlider::DefaultThickness(ESliderStyle style, EControlSize size)
{
    return GeometryOf(style, size).thickness;
}

int CVeltranoSlider::DefaultLength(ESliderStyle style, EControlSize size) { return GeometryOf(style, size).length; }

int CVeltranoSlider::CalcDefaultLength(CExpressView& layout, ESliderStyle style, EControlSize size)
{
    std::int64_t const span =
        RoundedSpan(layout.Get_CNumber("slider_minimum", 0), layout.Get_CNumber("slider_maximum", 0));
    // The range has one position more than it has units. The clamp also makes the cast to int
    // lossless, however wide the limits are.
    int const fallback = static_cast<int>(std::clamp<std::int64_t>(span + 1, 33, 303));
    int const positions = LyxaSliderPositions(layout, fallback);
    // The default length already includes one position, hence the - 1, and the max keeps zero or
    // negative counts from shortening it. For 0 to 100 in the standard style, normal size: 101
    // positions give 100 + 13 = 113 pixels. The sum is made in 64 bits because a huge position
    // count would overflow an int.
    std::int64_t const length = std::max<std::int64_t>(std::int64_t(positions) - 1, 0) + DefaultLength(style, size);
    return SaturateToInt32(length);
}

CVeltranoSlider::Sides CVeltranoSlider::GetSides() const
{
    CRectL bounds;
    GetBounds(bounds);
    // Swaps the axes for a vertical slider; AlongAcross is the inverse and must swap in the same
    // way, or the regions would come out transposed.
    if (IsVertical())
        return {bounds.top, bounds.bottom, bounds.left, bounds.right};
    return {bounds.left, bounds.right, bounds.top, bounds.bottom};
}

CRectL CVeltranoSlider::AlongAcross(int along0, int along1, int across0, int across1) const
{
    return IsVertical() ? CRectL(across0, along0, across1, along1) : CRectL(along0, across0, along1, across1);
}

void CVeltranoSlider::AcrossFromSide(int from, int to, int& across0, int& across1) const
{
    // The two cases mirror each other, and both keep across0 as the lower edge. With across bounds
    // 0 to 12, the standard track of 2 to 7 becomes 5 to 10 when it stands against the far side
    // and 2 to 7 when flipped.
    Sides const sides = GetSides();
    if (IsFlipped()) {
        across0 = sides.nearAcross + from;
        across1 = sides.nearAcross + to;
    } else {
        across0 = sides.farAcross - to;
        across1 = sides.farAcross - from;
    }
}

void CVeltranoSlider::GetPositionRange(int& low, int& high) const
{
    Sides const sides = GetSides();
    int const margin = Rows().margin;
    low = sides.nearAlong + margin;
    // Both ends are positions the indicator can take, and the far edge of the bounds is exclusive,
    // hence the extra 1. With bounds 0 to 113 and margin 6 the range is 6 to 106, 101 positions.
    // Bounds too short for both margins collapse to the single position low instead of giving a
    // reversed range.
    high = std::max(low, sides.farAlong - (margin + 1));
}

void CVeltranoSlider::GetTrackRegion(CRegion& region) const
{
    Sides const sides = GetSides();
    Geometry const& g = Rows();
    int across0 = 0;
    int across1 = 0;
    AcrossFromSide(g.trackNear, g.trackFar, across0, across1);
    region.SetRectangle(AlongAcross(sides.nearAlong + g.trackInset, sides.farAlong - g.trackInset, across0, across1));
}

void CVeltranoSlider::GetIndicatorRegion(CRegion& region, int position) const
{
    // The extents are half-open, so the pixel at the position is the middle one: 5 before and 6
    // after in the standard style make 11 pixels, five on either side of it.
    Geometry const& g = Rows();
    int across0 = 0;
    int across1 = 0;
    AcrossFromSide(0, g.indicatorLength, across0, across1);
    region.SetRectangle(
        AlongAcross(position - g.indicatorBefore, position + g.indicatorAfter, across0, across1));
}

void CVeltranoSlider::GetTickRegion(CRegion& region, int position) const
{
    int across0 = 0;
    int across1 = 0;
    AcrossFromSide(0, Rows().tickLength, across0, across1);
    region.SetRectangle(AlongAcross(position, position + 1, across0, across1));
}

bool CVeltranoSlider::GetTrackFillRect(CRectL& rect) const
{
    Sides const sides = GetSides();
    Geometry const& g = Rows();
    int across0 = 0;
    int across1 = 0;
    // The rectangle is written even when the answer is false, which is what a slider shorter than
    // both insets gets; callers must test the answer before they draw.
    AcrossFromSide(g.fillNear, g.fillFar, across0, across1);
    rect = AlongAcross(sides.nearAlong + g.fillInset, sides.farAlong - g.fillInset, across0, across1);
    return rect.left < rect.right && rect.top < rect.bottom;
}

bool CVeltranoSlider::GetIndicatorFillRect(CRectL& rect, int position) const
{
    // For the other styles the rectangle is left as it was, so it must not be read after a false
    // answer.
    if (mStyle != kSlider_Block)
        return false;
    int across0 = 0;
    int across1 = 0;
    AcrossFromSide(kIndicatorFillNear, kIndicatorFillFar, across0, across1);
    rect = AlongAcross(position - 1, position + 2, across0, across1);
    return true;
}

void CVeltranoSlider::TrackDispose(CViewTracker* tracker)
{
    if (CView* const parent = GetParent())
        parent->TrackDispose(tracker);
}

bool CVeltranoSlider::InTrack(CPointD const& point) const
{
    Sides const sides = GetSides();
    int const band = Rows().hitBand;
    // The band is measured from the side the slider stands against and cut off at the opposite
    // edge, so a thin slider never answers for points outside its bounds. Along the axis the whole
    // bounds count, including the margins that no position reaches.
    int across0 = IsFlipped() ? sides.nearAcross : std::max(sides.nearAcross, sides.farAcross - band);
    int across1 = IsFlipped() ? std::min(sides.farAcross, sides.nearAcross + band) : sides.farAcross;
    int const x = TruncToInt32(point.x);
    int const y = TruncToInt32(point.y);
    int const along = IsVertical() ? y : x;
    int const across = IsVertical() ? x : y;
    return along >= sides.nearAlong && along < sides.farAlong && across >= across0 && across < across1;
}

void CVeltranoSlider::SetFill(ESliderFill fill, CColor color1, CColor color2, FillFunction function, void* data,
                              bool)
{
    // Only the data pointer is compared, not what it points to. A caller that changes the data
    // behind the same pointer has to call InvalidateFill, as this returns without doing anything.
    if (fill == mFill && color1.Get() == mColor1.Get() && color2.Get() == mColor2.Get()
        && function == mFillFunction && data == mFillData)
        return;
    mFill = fill;
    mColor1 = color1;
    mColor2 = color2;
    mFillFunction = function;
    mFillData = data;
    mFillValid = false;
    if (fill == kSliderFill_None)
        mFillStrip.reset();
    InvalidateContent();
}

void CVeltranoSlider::SetFillFunction(FillFunction function, void* data, bool redraw)
{
    // The kind of fill stays as it is, and CalculateFillColor consults the function only for
    // kSliderFill_Custom; under another fill it is merely stored.
    SetFill(mFill, mColor1, mColor2, function, data, redraw);
}

void CVeltranoSlider::RemoveFill(bool redraw)
{
    SetFill(kSliderFill_None, 0xFF000000, 0xFFFFFFFF, nullptr, nullptr, redraw);
}

void CVeltranoSlider::InvalidateFill(bool)
{
    // The pixmap itself is kept; DrawTrackFill writes new colours into it if its size and start
    // still fit.
    mFillValid = false;
    InvalidateContent();
}

void CVeltranoSlider::SetTickMarks(ESliderTicks ticks, CNumber location, bool)
{
    mTicks = ticks;
    mTickLocation = location;
    InvalidateContent();
}

void CVeltranoSlider::CalculateFillColor(double t, unsigned char& red, unsigned char& green,
                                         unsigned char& blue) const
{
    unsigned char const r1 = Red(mColor1);
    unsigned char const g1 = Green(mColor1);
    unsigned char const b1 = Blue(mColor1);
    unsigned char const r2 = Red(mColor2);
    unsigned char const g2 = Green(mColor2);
    unsigned char const b2 = Blue(mColor2);
    switch (mFill) {
    case kSliderFill_Custom:
        if (mFillFunction) {
            // The function takes over the outputs completely. Both callers in this class set them
            // to 0 beforehand, so a channel it leaves alone comes out as 0.
            mFillFunction(t, red, green, blue, *this, mFillData);
            return;
        }
        red = green = blue = 128;
        return;
    case kSliderFill_SolidRGB:
        red = r1, green = g1, blue = b1;
        return;
    case kSliderFill_SolidCMY:
        // The colour's three bytes are read as cyan, magenta and yellow, each the complement of
        // the matching light: a first byte of 255 gives no red.
        red = 255 - r1, green = 255 - g1, blue = 255 - b1;
        return;
    case kSliderFill_SolidHSV:
        red = r1, green = g1, blue = b1;
        // Converts in place: the three bytes go in as hue, saturation and value and come out as
        // red, green and blue.
        HSVToRGB_8(red, green, blue);
        return;
    case kSliderFill_GradientRGB:
    case kSliderFill_GradientHSV:
        // The HSV gradient blends the raw bytes and converts afterwards, so the hue moves in a
        // straight line between the two numbers and does not take the shorter way round the colour
        // circle.
        red = Blend(r1, r2, t), green = Blend(g1, g2, t), blue = Blend(b1, b2, t);
        if (mFill == kSliderFill_GradientHSV)
            HSVToRGB_8(red, green, blue);
        return;
    case kSliderFill_GradientCMY:
        // The blend is made in CMY and complemented at the end: bytes 0 and 200 at t = 0.25 blend
        // to 50, which gives 205.
        red = 255 - Blend(r1, r2, t), green = 255 - Blend(g1, g2, t), blue = 255 - Blend(b1, b2, t);
        return;
    default:
        red = green = blue = 128;
        return;
    }
}

// The strip covers only what of the fill can show, so that a slider far
// longer than its window costs what the window shows; its pixels take the
// colours they have in a strip of the whole fill.
void CVeltranoSlider::DrawTrackFill(CRectL const& rect)
{
    if (!IsAble() || !IsActive())
        return;
    bool const vertical = IsVertical();
    // Kept in 64 bits so that the difference of two far-apart coordinates cannot overflow.
    std::int64_t const nearEdge = vertical ? rect.top : rect.left;
    std::int64_t const count = (vertical ? std::int64_t(rect.bottom) : rect.right) - nearEdge;
    if (count <= 0)
        return;
    CRegion visible;
    GetVisibleView(visible);
    CRectL const seen = visible.GetBounds();
    std::int64_t const from = std::max<std::int64_t>(nearEdge, vertical ? seen.top : seen.left);
    std::int64_t const to = std::min<std::int64_t>(nearEdge + count, vertical ? seen.bottom : seen.right);
    if (to <= from)
        return;
    int const shown = static_cast<int>(to - from);
    // For a fill from 10 to 1010 of which 300 to 700 can be seen, the strip holds 400 pixels and
    // starts at 290. The start is part of what makes a strip reusable: scrolling can change it
    // while the size stays the same.
    int const first = static_cast<int>(from - nearEdge);
    CPointL const size = vertical ? CPointL(1, shown) : CPointL(shown, 1);
    if (mFillStrip && (mFillStrip->Size() != size || mFillStripStart != first))
        mFillStrip.reset();
    if (!mFillStrip || !mFillValid) {
        if (!mFillStrip)
            mFillStrip = std::make_unique<CMemoryPixmap>(CRectL(0, 0, size.x, size.y), 8, 3, 1, 0);
        mFillStripStart = first;
        // The strip counts as stale until the last pixel is written, so a fill cut short by an
        // exception is not taken for a finished one.
        mFillValid = false;
        CPixels pixels;
        mFillStrip->MakePixels(pixels, 0, 0, size.x, size.y, 0, 3);
        // One row, or one column: the step from one pixel to the next.
        long const step = vertical ? pixels.GetRowBytes() : 1;
        for (int i = 0; i < shown; ++i) {
            // The fraction is taken over the whole fill, not the visible part, so a colour does
            // not shift when the slider scrolls. The first pixel gets exactly 0 and the last
            // exactly 1; a fill of one pixel would divide 0 by 0 and takes 0 instead.
            double const t = count == 1 ? 0.0 : double(first + i) / double(count - 1);
            unsigned char red = 0;
            unsigned char green = 0;
            unsigned char blue = 0;
            CalculateFillColor(t, red, green, blue);
            pixels.GetPtr(0)[i * step] = red;
            pixels.GetPtr(1)[i * step] = green;
            pixels.GetPtr(2)[i * step] = blue;
        }
        mFillValid = true;
    }
    // The strip is one pixel deep, so it is stretched only across the slider; along the axis each
    // of its pixels covers exactly one.
    CRectL const part = vertical ? CRectL(rect.left, int(from), rect.right, int(to))
                                 : CRectL(int(from), rect.top, int(to), rect.bottom);
    if (CSystemPort* const port = GetPort())
        port->DrawPixmap(*mFillStrip, CRectL(0, 0, size.x, size.y), part, nullptr);
}

void CVeltranoSlider::DrawTick(CRegion const&, CRegion const& tick, int)
{
    if (!IsAble() || !IsActive())
        return;
    if (CSystemPort* const port = GetPort())
        port->FillRegion(tick, CDrawTools::Get(true)->Brush_3DShadow());
}

CIconSet const& CVeltranoSlider::IndicatorImages() const
{
    CDrawTools& tools = *CDrawTools::Get(true);
    bool const vertical = IsVertical();
    bool const flipped = IsFlipped();
    switch (mStyle) {
    case kSlider_Block:
        if (vertical)
            return flipped ? tools.IconSet_Slider2RtButton() : tools.IconSet_Slider2LfButton();
        return flipped ? tools.IconSet_Slider2DnButton() : tools.IconSet_Slider2UpButton();
    case kSlider_Dunmere:
        if (vertical)
            return flipped ? tools.IconSet_Slider3RtButton() : tools.IconSet_Slider3LfButton();
        return flipped ? tools.IconSet_Slider3DnButton() : tools.IconSet_Slider3UpButton();
    default:
        break;
    }
    // Reached only by the standard style, the one with separate images for the large size.
    if (GetSize() == kControlSize_Large) {
        if (vertical)
            return flipped ? tools.IconSet_SliderRtButtonLg() : tools.IconSet_SliderLfButtonLg();
        return flipped ? tools.IconSet_SliderDnButtonLg() : tools.IconSet_SliderUpButtonLg();
    }
    if (vertical)
        return flipped ? tools.IconSet_SliderRtButtonSm() : tools.IconSet_SliderLfButtonSm();
    return flipped ? tools.IconSet_SliderDnButtonSm() : tools.IconSet_SliderUpButtonSm();
}

void CVeltranoSlider::GrooveImages(CIcon const*& start, CIcon const*& middle, CIcon const*& end) const
{
    CDrawTools& tools = *CDrawTools::Get(true);
    bool const vertical = IsVertical();
    // The outputs are set on every path and point at icons that belong to the drawing tools, so
    // callers must not delete them.
    switch (mStyle) {
    case kSlider_Block:
        start = vertical ? &tools.Icon_Slider2GrooveTop() : &tools.Icon_Slider2GrooveLeft();
        middle = vertical ? &tools.Icon_Slider2GrooveVMid() : &tools.Icon_Slider2GrooveHMid();
        end = vertical ? &tools.Icon_Slider2GrooveBottom() : &tools.Icon_Slider2GrooveRight();
        return;
    case kSlider_Dunmere:
        start = vertical ? &tools.Icon_Slider3GrooveTop() : &tools.Icon_Slider3GrooveLeft();
        middle = vertical ? &tools.Icon_Slider3GrooveVMid() : &tools.Icon_Slider3GrooveHMid();
        end = vertical ? &tools.Icon_Slider3GrooveBottom() : &tools.Icon_Slider3GrooveRight();
        return;
    default:
        start = vertical ? &tools.Icon_SliderGrooveTop() : &tools.Icon_SliderGrooveLeft();
        middle = vertical ? &tools.Icon_SliderGrooveVMid() : &tools.Icon_SliderGrooveHMid();
        end = vertical ? &tools.Icon_SliderGrooveBottom() : &tools.Icon_SliderGrooveRight();
        return;
    }
}

// Images may have transparent pixels: what lies behind them is painted
// first, so that none of them shows what the port held before.
void CVeltranoSlider::DrawIndicator(CRegion const& clip, CRegion const&, int position)
{
    CSystemPort* const port = GetPort();
    if (!port)
        return;
    DrawBehind(CViewState(port, clip));
    // The image is plotted at its full extent, and this keeps it within the part that was asked
    // for. The scope needs its name: an unnamed temporary would end at once and take the narrowed
    // clip with it.
    ClipScope const scope(*port, clip);
    Geometry const& g = Rows();
    int across0 = 0;
    int across1 = 0;
    AcrossFromSide(g.imageInset, g.imageLength, across0, across1);
    CRectL const image = AlongAcross(position - g.imageBefore, position + g.imageAfter, across0, across1);
    unsigned int const flags = StateFlags().Get();
    port->Plot(IndicatorImages().State(IsAble(), IsActive(), (flags & kDragging) != 0, (flags & kRollover) != 0),
               image);
    CRectL stripe;
    if (mFill == kSliderFill_None || !GetIndicatorFillRect(stripe, position))
        return;
    int low = 0;
    int high = 0;
    GetPositionRange(low, high);
    // Only the block style gets this far. Its fill inset equals its margin, so the fill's first
    // and last pixels are the ends of the position range, and the stripe has the same colour as
    // the track fill at that pixel.
    double const t = high <= low ? 0.0 : double(position - low) / double(high - low);
    unsigned char red = 0;
    unsigned char green = 0;
    unsigned char blue = 0;
    CalculateFillColor(t, red, green, blue);
    // Opaque: the top byte, the transparency, is 0.
    CColor const color((unsigned int)red << 16 | (unsigned int)green << 8 | blue);
    port->FillRect(stripe, CBrush(color, kDrawMode_Normal));
}

void CVeltranoSlider::DrawTrack(CRegion const& clip, CRegion const&)
{
    CSystemPort* const port = GetPort();
    if (!port)
        return;
    DrawBehind(CViewState(port, clip));
    ClipScope const scope(*port, clip);
    Sides const sides = GetSides();
    Geometry const& g = Rows();
    int across0 = 0;
    int across1 = 0;
    AcrossFromSide(g.trackNear, g.trackFar, across0, across1);
    CIcon const* start = nullptr;
    CIcon const* middle = nullptr;
    CIcon const* end = nullptr;
    GrooveImages(start, middle, end);
    // The middle piece runs between the caps, and each cap runs from the track inset to the cap
    // length, pixels 2 to 6 in the standard style, so the three meet without overlapping.
    port->Plot(*middle, AlongAcross(sides.nearAlong + g.capLength, sides.farAlong - g.capLength, across0, across1));
    port->Plot(*start, AlongAcross(sides.nearAlong + g.trackInset, sides.nearAlong + g.capLength, across0, across1));
    port->Plot(*end, AlongAcross(sides.farAlong - g.capLength, sides.farAlong - g.trackInset, across0, across1));
    CRectL fill;
    if (GetTrackFillRect(fill))
        DrawTrackFill(fill);
}

void CVeltranoSlider::Draw(CViewState const& state)
{
    int const position = CurrentPosition();
    CRegion track;
    GetTrackRegion(track);
    CRegion indicator;
    GetIndicatorRegion(indicator, position);
    DrawBehind(state);
    CRegion const& area = state.GetDrawArea();
    CWidgetSkin skin(this, state.GetDrawBounds(), state.GetPort());
    CRegion part;
    // Each part is drawn only if it meets the area to be drawn, and later parts cover earlier
    // ones, so the indicator must stay last to lie over the tick and the track.
    if (CRegion::IntersectF(area, track, part)) {
        if (mFill == kSliderFill_None) {
            CRectL const bounds = track.GetBounds();
            bool const vertical = IsVertical();
            int const mid = vertical ? (bounds.left + bounds.right) / 2 : (bounds.top + bounds.bottom) / 2;
            // The skin gets a bar three pixels thick around the middle of the track region. With a
            // track across 5 to 10 the middle is 7 and the bar covers 6 to 9.
            skin.DrawSliderTrack(vertical ? CRectL(mid - 1, bounds.top, mid + 2, bounds.bottom)
                                          : CRectL(bounds.left, mid - 1, bounds.right, mid + 2));
        } else {
            DrawTrack(part, track);
        }
    }
    if (mTicks != kTicks_None) {
        int const tickPosition = ValueToPosition(mTickLocation);
        CRegion tick;
        GetTickRegion(tick, tickPosition);
        if (CRegion::IntersectF(area, tick, part))
            DrawTick(part, tick, tickPosition);
    }
    if (CRegion::IntersectF(area, indicator, part))
        skin.DrawSliderIndicator(indicator.GetBounds(), IsHorizontal(), IsFlipped());
}

CPointL CVeltranoSlider::SizeFor(std::int64_t positions) const
{
    // The reverse of GetPositionRange: a slider of this length has room for exactly this many
    // positions. With 101 positions and margin 6 it is 113 pixels long.
    int const along = SaturateToInt32(positions + 2 * Rows().margin);
    int const across = Rows().thickness;
    return IsVertical() ? CPointL(across, along) : CPointL(along, across);
}

CPointL CVeltranoSlider::GetMinSize() const
{
    // One pixel per value, but never more than 101 asked for: 0 to 10 needs 11 + 12 = 23 pixels in
    // the standard style, while 0 to 1000 settles for 113.
    return SizeFor(std::min<std::int64_t>(RoundedSpan(GetMinimum(), GetMaximum()) + 1, 101));
}

CPointL CVeltranoSlider::GetDefaultSize() const
{
    // The bounds here lie so that the default is never smaller than the minimum size. In the
    // standard style 0 to 10 gives 51 + 12 = 63 pixels and 0 to 1000 gives 213.
    return SizeFor(std::clamp<std::int64_t>(RoundedSpan(GetMinimum(), GetMaximum()) + 1, 51, 201));
}

} // namespace Dravon
