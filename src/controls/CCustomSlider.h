#pragma once

#include "controls/CSliderControl.h"
#include "controls/SliderTypes.h"
#include "graphics/EControlSize.h"
#include "layout/CPaneBuilder.h"
#include "views/CPane.h"

namespace Dravon {

class CCustomSlider;
class CKeyboardMessage;
class CMouseClick;
class CMouseState;

// The framework's own drawn slider: a value between a minimum and a maximum
// shown as an indicator on a track, moved by the arrow keys and restored to
// a default by a double click on the indicator. The geometry of track and
// indicator and their drawing belong to a subclass (the skinned slider);
// layout texts build that class, and "CCustomSlider" builds nothing.
//
// Positions are pixels along the slider's axis, from GetPositionRange's low
// to its high end. Values map linearly onto them, rounded to whole pixels;
// a map procedure may bend the mapping both ways:
//
//   value  --ValueToPosition-->  position   (map procedure: toValue false)
//   value  <--PositionToValue--  position   (map procedure: toValue true)
//
// While the tracking flag is set the slider shows its stored position
// instead of its value's, so that the indicator follows the mouse pixel by
// pixel whatever the mapping makes of the value.
//
// Value messages (CValMsg<CNumber>: value, previous, start) are sent from
// the slider up its messenger chain: kind 3 for an arrow key's step, 5 for
// a default restored by a double click, and 6 to 9 and 2 while a click is
// tracked (CSliderTracker).
class CCustomSlider : public CPane, public CSliderControl {
public:
    using Inherited = CPane;

    // The state flags.
    enum : unsigned int {
        kPressed = 0x1,
        kDragging = 0x2,
        kRollover = 0x4,
        kTracking = 0x8,
        kStateBits = kPressed | kDragging | kRollover | kTracking,
    };

    // (position, value, toValue, model, length of the position range, data)
    using MapProc = void (*)(int&, CNumber&, bool, CSliderControl const&, int, void*);
    // (click, click count, slider, data)
    using MultiClickProc = void (*)(CMouseClick const&, unsigned int, CCustomSlider&, void*);

    // Value, minimum and maximum from "slider_value", "slider_minimum" and
    // "slider_maximum" (or the "number_" keys), size from "control_size",
    // orientation from "control_orient"; "slider_default", when the layout
    // defines it, is the double-click default.
    CCustomSlider(CView& parent, CExpressView& layout);
    CCustomSlider(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                  CObjID id, EControlSize size, EControlOrient orient, CNumber value, CNumber minimum,
                  CNumber maximum);

    static CPaneBuilder<CCustomSlider>* GetBuilder();

    CObjID ID() const override { return CMessenger::ID(); }
    void ID(CObjID id) override { CMessenger::ID(id); }
    // Stores the procedure and its data (null data without a procedure),
    // recomputes the stored position and invalidates the content.
    virtual void SetMapProc(MapProc proc, void* data);
    virtual void SetMultiClickProc(MultiClickProc proc, void* data);
    // Stores and checks the numbers; when any changed, the stored position
    // follows the value and the content is invalidated. Sends nothing.
    void SetValueAndLimits(CNumber value, CNumber minimum, CNumber maximum) override;
    virtual void SetDoubleClickDefault(CNumber value);
    virtual void ClearDoubleClickDefault();
    virtual void SetShiftDoubleClickDefault(CNumber value);
    virtual void ClearShiftDoubleClickDefault();
    virtual bool IsHorizontal() const { return !IsVertical(); }
    virtual bool IsVertical() const { return IsVerticalOrient(mOrient); }
    virtual bool IsFlipped() const { return IsFlippedOrient(mOrient); }
    virtual EControlSize GetSize() const { return mSize; }
    // Hit tests in local coordinates: the indicator at the current position
    // and the track, each holding the point's pixel.
    virtual bool InIndicator(CPointD const& point) const;
    virtual bool InTrack(CPointD const& point) const;
    // The zone in which a drag follows the mouse: the bounds grown by 100
    // along the axis and 50 across it.
    virtual bool InDrag(CPointD const& point) const;
    // The stored position while tracking, else the value's.
    virtual int CurrentPosition() const;
    virtual int PinPosition(int position) const;
    virtual int ValueToPosition(CNumber value) const;
    virtual CNumber PositionToValue(int position) const;
    virtual void GetState(CFlags<unsigned int>& flags, CNumber& value, int& position) const;
    // Takes the four state bits, the value (clamped) and the position
    // (pinned), invalidating what changes: the two indicators grown by 5
    // when only the place moved, the whole content when a flag changed.
    virtual void SetState(CFlags<unsigned int> flags, CNumber value, int position, bool redraw);
    // Steps the value by the step's size up (down), within the limits, and
    // reports a change with kind 3.
    virtual void Increment(CNumber step);
    virtual void Decrement(CNumber step);

    // The geometry and drawing a subclass supplies.
    virtual void GetPositionRange(int& low, int& high) const = 0;
    virtual void GetTrackRegion(CRegion& region) const = 0;
    virtual void GetIndicatorRegion(CRegion& region, int position) const = 0;
    virtual void DrawIndicator(CRegion const& clip, CRegion const& indicator, int position) = 0;
    virtual void DrawTrack(CRegion const& clip, CRegion const& track) = 0;
    // The background: the parent paints what lies under an unbuffered
    // slider, a buffered one is erased with its eraser.
    virtual void DrawBehind(CViewState const& state);

    // The indicator, then the track, then the background, each where the
    // ones before did not draw.
    void Draw(CViewState const& state) override;

    // The rollover flag follows the mouse.
    void MouseEnter(CMouseState const& state) override;
    void MouseMove(CMouseState const& state) override;
    void MouseMoveContextual(CMouseState const& state) override;
    void MouseLeave() override;
    // Only while active and able: a click beside the indicator forgets the
    // click series, so that a double click counts only on the indicator;
    // then a slider tracker follows the mouse to the release.
    void Click(CMouseClick const& click) override;
    void ClickContextual(CMouseClick const& click) override;
    // The multi-click procedure hears every count; a double click on the
    // indicator restores the default (the shift default with Shift held)
    // and reports kind 5. Answers whether it restored one.
    bool MultiClick(CMouseClick const& click, unsigned int count) override;
    // The arrow keys step the value by a hundredth of the range (at least 1
    // when the range exceeds 5) while visible, active and able.
    bool HandleKeyboard(CKeyboardMessage const& message) override;

    // The step of one arrow key.
    CNumber KeyStep() const;

protected:
    CFlags<unsigned int> StateFlags() const { return mFlags; }
    int StoredPosition() const { return mPosition; }
    // Sends a value message of the kind from the slider, stamped now.
    void SendNumbers(int kind, CNumber value, CNumber previous, CNumber start);

private:
    void SetRollover(bool on);
    // Sets the value (through the model) and reports the change.
    void ChangeTo(CNumber value, int kind);

    EControlSize mSize = kControlSize_Normal;
    EControlOrient mOrient = kControlOrient_Default;
    CFlags<unsigned int> mFlags;
    int mPosition = 0;
    MapProc mMapProc = nullptr;
    void* mMapData = nullptr;
    MultiClickProc mMultiClickProc = nullptr;
    void* mMultiClickData = nullptr;
    CNumber mDoubleClickDefault;
    bool mHasDoubleClickDefault = false;
    CNumber mShiftDoubleClickDefault;
    bool mHasShiftDoubleClickDefault = false;
};

// "CCustomSlider" measures as a pane and builds nothing: the class is
// abstract.
template <>
class CPaneBuilder<CCustomSlider> : public CPaneBuilder<CPane> {
public:
    using CPaneBuilder<CPane>::CPaneBuilder;

    CView* Build(CView& parent, CExpressView& view) override { return nullptr; }
};

} // namespace Dravon
