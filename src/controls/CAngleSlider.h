#pragma once

#include "controls/CSliderControl.h"
#include "controls/SliderTracking.h"
#include "controls/SliderTypes.h"
#include "layout/CPaneBuilder.h"
#include "views/CPane.h"

namespace Dravon {

class CMouseClick;
class CMouseState;

// A round dial: the value shown as a direction from the centre. The value
// range maps linearly onto an arc of `range` degrees (0 to 360) that starts
// at `offset` degrees (0 pointing right) and turns counter-clockwise, or
// clockwise with the option. Values outside the limits wrap around the
// range, or are pinned with the option; a direction in the gap of a
// shorter arc snaps to its nearer end.
//
//                90 (value 25 of 0 ... 100, full arc, offset 0)
//                 |
//   180 (50) ---- o ---- 0 (0 and 100)
//                 |
//               270 (75)
class CAngleSlider : public CPane, public CSliderControl {
public:
    using Inherited = CPane;

    // The options ("angle_slider_options").
    enum : unsigned int {
        kClockwise = 0x1,
        kBiDirectional = 0x2,
        kPinValue = 0x4,
    };
    // The state flags, as the custom slider's.
    enum : unsigned int {
        kPressed = 0x1,
        kDragging = 0x2,
        kRollover = 0x4,
        kTracking = 0x8,
        kStateBits = kPressed | kDragging | kRollover | kTracking,
    };
    // The size of a dial at font scale 1.
    static constexpr int kDefaultSize = 36;

    // Value and limits from "slider_value", "slider_minimum" and
    // "slider_maximum", the options from "angle_slider_options", the offset
    // from "angle_offset" (0) and the range from "angle_range" (360).
    CAngleSlider(CView& parent, CExpressView& layout);
    CAngleSlider(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                 CObjID id, CFlags<unsigned int> angleOptions, double offset, double range, CNumber value,
                 CNumber minimum, CNumber maximum);

    static CPaneBuilder<CAngleSlider>* GetBuilder();

    CObjID ID() const override { return CMessenger::ID(); }
    void ID(CObjID id) override { CMessenger::ID(id); }
    // Stores the numbers and pins the value; when anything changed the
    // stored position follows and the content is invalidated.
    void SetValueAndLimits(CNumber value, CNumber minimum, CNumber maximum) override;
    // Inside the bounds.
    virtual bool InTrack(CPointD const& point) const;
    // A dial follows the mouse wherever it goes.
    virtual bool InDrag(CPointD const& point) const { return true; }
    // Degrees from the offset: the stored position while tracking, else the
    // value's.
    virtual double CurrentPosition() const;
    // Pinned between the limits with the pin option, else wrapped into
    // them; a value that is not a number gives the minimum.
    virtual CNumber PinValue(CNumber value) const;
    // Into [0, 360), a direction in the gap snapped to the nearer end.
    virtual double PinPosition(double position) const;
    virtual double ValueToPosition(CNumber value) const;
    virtual CNumber PositionToValue(double position) const;
    virtual void GetState(CFlags<unsigned int>& flags, CNumber& value, double& position) const;
    // As the custom slider's, with the value pinned or wrapped and the
    // position snapped; any change invalidates the whole content.
    virtual void SetState(CFlags<unsigned int> flags, CNumber value, double position, bool redraw);
    // Moves the value by the step (its sign kept), pinned or wrapped, and
    // reports a change with kind 3.
    virtual void Increment(CNumber step);
    virtual void Decrement(CNumber step);
    // The value pinned (or wrapped); the limits are left as they are.
    void CheckValues() override;
    virtual void GetPositionRange(double& low, double& high) const;

    // The position of the direction from the centre to a point (local
    // coordinates), snapped into the arc.
    double PositionOfPoint(CPointD const& point) const;
    // The end point of the dial's hand for the current position.
    CPointL HandEnd() const;

    // The background, then the skin's circle with its hand.
    void Draw(CViewState const& state) override;
    // The rollover flag follows the mouse.
    void MouseEnter(CMouseState const& state) override;
    void MouseMove(CMouseState const& state) override;
    void MouseMoveContextual(CMouseState const& state) override;
    void MouseLeave() override;
    // While active and able, a view tracker follows the mouse to the
    // release: the dial turns to the mouse's direction wherever it goes (a
    // press outside starts turning it once the mouse enters the dial), and
    // reports as the custom slider's tracker does (kinds 6, 7, 2, 8; the
    // start value back on a cancel).
    void Click(CMouseClick const& click) override;
    void ClickContextual(CMouseClick const& click) override;
    bool TrackBegin(CViewTracker* tracker) override;
    bool TrackChange(CViewTracker* tracker, bool moved, bool modifiersChanged) override;
    void TrackEnd(CViewTracker* tracker, bool cancelled) override;
    CPointL GetMinSize() const override { return CPointL(kDefaultSize, kDefaultSize); }
    CPointL GetDefaultSize() const override { return GetMinSize(); }

    CFlags<unsigned int> GetOptions() const { return mOptions; }
    double GetOffset() const { return mOffset; }
    double GetRange() const { return mRange; }

private:
    void Initialize();
    void SetRollover(bool on);
    bool Has(unsigned int option) const { return (mOptions.Get() & option) != 0; }

    CFlags<unsigned int> mOptions;
    double mOffset = 0;
    double mRange = 360;
    CFlags<unsigned int> mFlags;
    double mPosition = 0;
    // The start flags, value and position, in-track and in-drag of the
    // click being tracked.
    SliderTracking<CAngleSlider, double> mTracking;
};

// "CAngleSlider" gives an undefined width or height the dial's size, then
// scales both by the interface's font scale.
template <>
class CPaneBuilder<CAngleSlider> : public CPaneBuilder<CPane> {
public:
    using CPaneBuilder<CPane>::CPaneBuilder;

    CView* Build(CView& parent, CExpressView& view) override;
    void Measure(CContext& context, CExpressView& view) override;
    // The measuring at a given font scale (at least 1; 1 when the layout's
    // view options hold "no_scale_ui_for_font").
    void MeasureAtScale(CContext& context, CExpressView& view, double scale);
};

} // namespace Dravon
