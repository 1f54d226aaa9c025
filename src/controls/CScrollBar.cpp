#include "controls/CScrollBar.h"

#include <cmath>
#include <limits>

#include "controls/STRAVELLCocoaScrollBar.h"
#include "controls/SliderTypes.h"
#include "core/CMessage.h"
#include "core/NumericUtilities.h"
#include "graphics/ThemeMetrics.h"
#include "layout/CExpressView.h"
#include "layout/LyxaReaders.h"
#include "windows/CWindow.h"

namespace Dravon {

namespace {

CPaneBuilder<CScrollBar> gBuilder("CScrollBar");

// A whole number of units from a double: nearest, halves away from zero,
// saturated to 64 bits; not a number gives 0.
std::int64_t WholeUnits(double x)
{
    if (std::isnan(x))
        return 0;
    double const rounded = RoundF(x);
    if (rounded >= 9.2e18)
        return std::numeric_limits<std::int64_t>::max();
    if (rounded <= -9.2e18)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(rounded);
}

} // namespace

CPaneBuilder<CScrollBar>* CScrollBar::GetBuilder() { return &gBuilder; }

void CPaneBuilder<CScrollBar>::Measure(CContext& context, CExpressView& view)
{
    bool const width = CExpressView::IsDefined(view.GetMetric(CExpressView::kWidth));
    bool const height = CExpressView::IsDefined(view.GetMetric(CExpressView::kHeight));
    if (!width || !height) {
        ESliderOrient const orient = LyxaSliderOrientation(view, kSlider_AutoOrient);
        int const thickness = CScrollBar::DefaultThickness();
        int const length = CScrollBar::DefaultLength();
        if (!width)
            view.SetMetric(CExpressView::kWidth, orient == kSlider_Horizontal ? length : thickness);
        if (!height)
            view.SetMetric(CExpressView::kHeight, orient == kSlider_Vertical ? length : thickness);
    }
    CPaneBuilder<CSystemControl>::Measure(context, view);
}

CView* CPaneBuilder<CScrollBar>::Build(CView& parent, CExpressView& view) { return new CScrollBar(parent, view); }

int CScrollBar::DefaultThickness() { return ThemeItemSize(0); }

int CScrollBar::DefaultOverlap() { return ThemeItemSize(9); }

std::int64_t CScrollBar::ScrollMax(CNumber minimum, CNumber maximum)
{
    double const range = std::fabs(double(maximum) - double(minimum));
    if (std::isnan(range))
        return 0;
    double const n = std::ceil(range);
    return n >= 9.2e18 ? std::numeric_limits<std::int64_t>::max() : static_cast<std::int64_t>(n);
}

std::int64_t CScrollBar::ValueToScroll(CNumber value, CNumber minimum, CNumber maximum)
{
    double const range = double(maximum) - double(minimum);
    if (range == 0 || std::isnan(range))
        return 0;
    double const n = double(ScrollMax(minimum, maximum));
    return WholeUnits(n * ((double(value) - double(minimum)) / range));
}

CNumber CScrollBar::ScrollToValue(std::int64_t units, CNumber minimum, CNumber maximum)
{
    std::int64_t const n = ScrollMax(minimum, maximum);
    if (n < 1)
        return minimum;
    double const range = double(maximum) - double(minimum);
    return double(minimum) + double(units) * (range / double(n));
}

std::int64_t CScrollBar::ScrollPage(CNumber page, CNumber minimum, CNumber maximum)
{
    double const range = std::fabs(double(maximum) - double(minimum));
    if (!(range > 0))
        return 0;
    return WholeUnits(double(ScrollMax(minimum, maximum)) * (double(page) / range));
}

double CScrollBar::KnobPosition(CNumber value, CNumber minimum, CNumber maximum)
{
    std::int64_t const n = ScrollMax(minimum, maximum);
    if (n < 1)
        return 0.0;
    double const position = double(ValueToScroll(value, minimum, maximum)) / double(n);
    return position < 0 ? 0.0 : position > 1 ? 1.0 : position;
}

CNumber CScrollBar::KnobValue(double position, CNumber minimum, CNumber maximum)
{
    double const limited = std::isnan(position) ? 0.0 : position < 0 ? 0.0 : position > 1 ? 1.0 : position;
    return ScrollToValue(WholeUnits(limited * double(ScrollMax(minimum, maximum))), minimum, maximum);
}

CScrollBar::CScrollBar(CView& parent, CExpressView& layout)
    : CSystemControl(parent, layout, CRectL(0, 0, 0, 0)),
      CScrollbarControl(LyxaSliderValue(layout, 0), LyxaSliderMin(layout, 0), LyxaSliderMax(layout, 0),
                        LyxaScrollPage(layout, 0), LyxaScrollButtonInc(layout, 1.0), LyxaScrollPageInc(layout, 10.0))
{
    CRectL frame;
    GetView(frame);
    Construct(frame, LyxaSliderOrientation(layout, kSlider_AutoOrient));
}

CScrollBar::CScrollBar(CView& parent, CRectL const& bounds, CFlags<unsigned int> options,
                       CFlags<unsigned int> binding, CObjID id, int orientation, CNumber value, CNumber minimum,
                       CNumber maximum, CNumber page)
    : CSystemControl(parent, bounds, CRectL(0, 0, 0, 0), options, binding, id, parent.ControlFont()),
      CScrollbarControl(value, minimum, maximum, page, 1.0, 10.0)
{
    Construct(bounds, orientation);
}

CScrollBar::~CScrollBar()
{
    if (STRAVELLCocoaScrollBar* const native = NativeScrollBar())
        native->init(nullptr);
}

STRAVELLCocoaScrollBar* CScrollBar::NativeScrollBar() const
{
    return static_cast<STRAVELLCocoaScrollBar*>(GetControl());
}

void CScrollBar::Construct(CRectL const& frame, int orientation)
{
    if (orientation == kSlider_Vertical)
        mVertical = true;
    else if (orientation == kSlider_Horizontal)
        mVertical = false;
    else
        mVertical = frame.Height() > frame.Width();
    if (!GetOSWindowOfPane())
        return;
    CRectL const rect = ControlRect();
    SetControl(std::make_shared<STRAVELLCocoaScrollBar>(
        this, plat::ui::Rect {{double(rect.left), double(rect.top)}, double(rect.Width()), double(rect.Height())}));
    InitializeControl();
    ApplyNative();
}

void CScrollBar::ApplyNative()
{
    STRAVELLCocoaScrollBar* const native = NativeScrollBar();
    if (!native)
        return;
    double const range = double(GetMaximum()) - double(GetMinimum());
    double const page = GetPage();
    double const proportion = page + range > 0 ? page / (page + range) : 1.0;
    if (proportion > 1 || proportion < 0 || !(range > 0) || std::isnan(proportion)) {
        native->setDoubleValue(0);
        native->setKnobProportion(1.0);
    } else {
        native->setDoubleValue(KnobPosition(GetValue(), GetMinimum(), GetMaximum()));
        native->setKnobProportion(proportion);
    }
    UpdateNativeEnabled();
}

void CScrollBar::UpdateNativeEnabled()
{
    if (STRAVELLCocoaScrollBar* const native = NativeScrollBar())
        native->setEnabled(IsActive() && IsAble() && native->knobProportion() < 1.0);
}

void CScrollBar::SetParameters(CNumber value, CNumber minimum, CNumber maximum, CNumber page)
{
    CNumber const oldPage = GetPage();
    StorePage(page);
    bool const changed = StoreAndCheck(value, minimum, maximum) || !SameNumber(oldPage, page);
    if (!changed)
        return;
    STRAVELLCocoaScrollBar* const native = NativeScrollBar();
    if (native) {
        bool const shown = !native->isHidden();
        native->setHidden(true);
        ApplyNative();
        native->setHidden(!shown);
    }
    InvalidateContent();
}

CPointL CScrollBar::GetMinSize() const
{
    int const thickness = DefaultThickness();
    return mVertical ? CPointL(thickness, DefaultLength()) : CPointL(DefaultLength(), thickness);
}

void CScrollBar::DoEnable()
{
    CSystemControl::DoEnable();
    UpdateNativeEnabled();
}

void CScrollBar::DoActivate()
{
    CSystemControl::DoActivate();
    UpdateNativeEnabled();
}

void CScrollBar::ClickControl(CMouseClick const& click)
{
    CNumber record[3] = {GetValue(), GetValue(), GetValue()};
    TrackControl(click, record);
}

bool CScrollBar::SendScrollValue(int kind, CNumber value, CNumber previous, CNumber start)
{
    CLifeline::CWatch const bar = Watch();
    SendValue(CValMsg<CNumber>(this, ID(), kind, value, previous, start));
    return bar.Alive();
}

void CScrollBar::StoreTrackedValue(CNumber value)
{
    StoreValue(value);
    if (STRAVELLCocoaScrollBar* const native = NativeScrollBar())
        native->setDoubleValue(KnobPosition(value, GetMinimum(), GetMaximum()));
}

void CScrollBar::HandleAction(ETrackAction action, TTrackData& data, void* context, short part)
{
    auto& values = static_cast<TScrollValues&>(data);
    switch (int(action)) {
    case kScrollAction_Begin:
        SendScrollValue(kSliderValue_TrackBegun, values.start, values.start, values.start);
        return;
    case kScrollAction_End:
        if (context && static_cast<TScrollTrack*>(context)->startPart == kScrollPart_Indicator
            && !SameNumber(values.current, values.start)
            && !SendScrollValue(kSliderValue_Tracked, values.current, values.start, values.start))
            return;
        SendScrollValue(kSliderValue_TrackEnded, values.current, values.lastSent, values.start);
        return;
    case kScrollAction_Change:
        break;
    default:
        return;
    }
    if (!context)
        return;
    auto& track = *static_cast<TScrollTrack*>(context);
    track.currentPart = part;
    CNumber const minimum = GetMinimum(), maximum = GetMaximum();
    if (part == kScrollPart_Indicator) {
        STRAVELLCocoaScrollBar* const native = NativeScrollBar();
        std::int64_t const units
            = native ? WholeUnits(native->doubleValue() * double(ScrollMax(minimum, maximum))) : track.lastUnits;
        if (units != track.lastUnits) {
            CNumber const value = ScrollToValue(units, minimum, maximum);
            StoreValue(value);
            values.current = value;
            if (!SameNumber(value, values.lastSent)) {
                if (!SendScrollValue(kSliderValue_Tracking, value, values.lastSent, values.start))
                    return;
                values.lastSent = value;
            }
            track.lastUnits = units;
        }
    } else {
        double step = 0;
        if (part == kScrollPart_UpButton)
            step = -double(GetButtonInc());
        else if (part == kScrollPart_DownButton)
            step = GetButtonInc();
        else if (part == kScrollPart_PageUp)
            step = -double(GetPageInc());
        else if (part == kScrollPart_PageDown)
            step = GetPageInc();
        double value = double(GetValue()) + (std::isfinite(step) ? step : 0.0);
        value = value < minimum ? double(minimum) : value > maximum ? double(maximum) : value;
        if (std::isnan(value))
            value = GetValue();
        StoreValue(value);
        values.current = value;
        if (!SameNumber(value, values.lastSent)) {
            std::int64_t const units = ValueToScroll(value, minimum, maximum);
            if (STRAVELLCocoaScrollBar* const native = NativeScrollBar()) {
                std::int64_t const n = ScrollMax(minimum, maximum);
                native->setDoubleValue(n < 1 ? 0.0 : double(units) / double(n));
            }
            if (!SendScrollValue(kSliderValue_Tracking, value, values.lastSent, values.start)
                || !SendScrollValue(kSliderValue_Tracked, value, values.lastSent, values.lastSent))
                return;
            values.lastSent = value;
            track.lastUnits = units;
        }
    }
    track.lastPart = track.currentPart;
}

} // namespace Dravon
