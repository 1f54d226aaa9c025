#pragma once

#include <cstdint>

#include "controls/CScrollbarControl.h"
#include "controls/CSystemControl.h"

namespace Dravon {

class STRAVELLCocoaScrollBar;

// The scroll bar that wraps the platform's scroller: a native control pane
// and a scroll bar value model. The platform view (STRAVELLCocoaScrollBar)
// tracks the mouse itself (knob drags, accelerating arrows, page clicks)
// and reports every change as value messages of the bar (CValMsg<CNumber>:
// new, previous, start) with the kinds of ESliderValueKind: 6 when tracking
// begins, 7 for each change while tracking, 2 for a settled change, 8 when
// tracking ends.
//
// The platform knows the value only as the knob's position, a fraction
// from 0 to 1 of whole scroll units (ValueToScroll / ScrollMax), and the
// page only as the knob's proportion, page / (page + range).
class CScrollBar : public CSystemControl, public CScrollbarControl {
public:
    using Inherited = CSystemControl;

    // From a layout: "slider_value", "slider_minimum", "slider_maximum",
    // "scroll_page" (each 0), "scroll_button_increment" (1),
    // "scroll_page_increment" (10), checked; "slider_orientation" (0: by
    // the frame).
    CScrollBar(CView& parent, CExpressView& layout);
    // In code: the parent's control font, steps 1 and 10.
    CScrollBar(CView& parent, CRectL const& bounds, CFlags<unsigned int> options, CFlags<unsigned int> binding,
               CObjID id, int orientation, CNumber value, CNumber minimum, CNumber maximum, CNumber page);
    ~CScrollBar() override;

    static CPaneBuilder<CScrollBar>* GetBuilder();

    // Across the bar: the theme's scroll bar width.
    static int DefaultThickness();
    // Along the bar.
    static int DefaultLength() { return 64; }
    // The theme's overlap of two bars meeting at a corner.
    static int DefaultOverlap();

    // Whole scroll units, counted in 64 bits: n = ceil(|range|) units span
    // the range (saturated; none for a range that is not a number).
    static std::int64_t ScrollMax(CNumber minimum, CNumber maximum);
    // The value's unit, to the nearest (halves away from zero); 0 for an
    // empty range.
    static std::int64_t ValueToScroll(CNumber value, CNumber minimum, CNumber maximum);
    // The unit's value; the minimum when there is not one whole unit.
    static CNumber ScrollToValue(std::int64_t units, CNumber minimum, CNumber maximum);
    // The page in units, to the nearest; 0 for an empty range.
    static std::int64_t ScrollPage(CNumber page, CNumber minimum, CNumber maximum);
    // The knob's position for a value: its unit over ScrollMax, within 0…1
    // (0 for an empty range); and the value of a knob position.
    static double KnobPosition(CNumber value, CNumber minimum, CNumber maximum);
    static CNumber KnobValue(double position, CNumber minimum, CNumber maximum);

    CObjID ID() const override { return CMessenger::ID(); }
    void ID(CObjID id) override { CMessenger::ID(id); }

    bool IsVertical() const { return mVertical; }
    STRAVELLCocoaScrollBar* NativeScrollBar() const;

    // Stores and checks the numbers; when any changed, shows them natively
    // (hidden meanwhile) and invalidates the content. Nothing is sent.
    void SetParameters(CNumber value, CNumber minimum, CNumber maximum, CNumber page) override;

    // (thickness, 64) upright, (64, thickness) across.
    CPointL GetMinSize() const override;
    CPointL GetDefaultSize() const override { return GetMinSize(); }

    // The current value in a track record, to TrackControl.
    void ClickControl(CMouseClick const& click) override;
    // The tracking reported as actions: `data` holds three numbers (the
    // value at the start, the last value sent, the current value), `context`
    // a TScrollTrack.
    void HandleAction(ETrackAction action, TTrackData& data, void* context, short part) override;

    // The actions and parts of a platform that reports tracking that way.
    enum : int {
        kScrollAction_Begin = 1,
        kScrollAction_Change = 2,
        kScrollAction_End = 3,
    };
    enum : short {
        kScrollPart_UpButton = 20,
        kScrollPart_DownButton = 21,
        kScrollPart_PageUp = 22,
        kScrollPart_PageDown = 23,
        kScrollPart_Indicator = 129,
    };
    // The numbers of an action: the value at the start, the last sent, the
    // current one.
    struct TScrollValues : TTrackData {
        CNumber start = 0;
        CNumber lastSent = 0;
        CNumber current = 0;
    };
    // The track record: the last and current positions in units, and the
    // parts at the start, last and now.
    struct TScrollTrack {
        std::int64_t lastUnits = 0;
        std::int64_t currentUnits = 0;
        short startPart = 0;
        short lastPart = 0;
        short currentPart = 0;
    };

    // Sends a value message of the bar: kind, new, previous, start. False
    // when its handler closed the bar's window, and the bar with it:
    // nothing of it is touched then.
    bool SendScrollValue(int kind, CNumber value, CNumber previous, CNumber start);
    // Stores a tracked value (no checks, no message) and moves the knob.
    void StoreTrackedValue(CNumber value);

protected:
    void DoEnable() override;
    void DoActivate() override;

private:
    void Construct(CRectL const& frame, int orientation);
    // The knob's position and proportion and the native enabled state from
    // the numbers (hidden while they change when `hide`).
    void ApplyNative();
    // Enabled exactly when active, able and the knob does not fill the bar.
    void UpdateNativeEnabled();

    bool mVertical = false;
};

template <>
class CPaneBuilder<CScrollBar> : public CPaneBuilder<CSystemControl> {
public:
    using CPaneBuilder<CSystemControl>::CPaneBuilder;

    // A missing width or height from "slider_orientation": upright gives
    // thickness × 64, across 64 × thickness, otherwise the thickness both
    // ways.
    void Measure(CContext& context, CExpressView& view) override;
    CView* Build(CView& parent, CExpressView& view) override;
};

} // namespace Dravon
