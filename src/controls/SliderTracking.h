#pragma once

#include "controls/CSliderControl.h"
#include "controls/SliderTypes.h"
#include "core/CFlags.h"
#include "core/CLifeline.h"
#include "core/CMessage.h"
#include "core/CNumber.h"
#include "core/CPointD.h"
#include "windows/CMouseState.h"

namespace Dravon {

// The tracking of a click that every slider shares, whatever its positions
// are (pixels along a track, degrees around a dial). The slider supplies
// GetState and SetState over (flags, value, position), InTrack, InDrag,
// PositionToValue and its state bits; the caller the position under the
// mouse.
//
//   Begin   in the track: pressed (and dragging when in the drag zone),
//           tracking; kind 6, and 7 when the value jumped under the mouse.
//           Outside: tracking only, nothing sent.
//   Change  a press from outside that enters the track begins there
//           (kind 6); inside the drag zone the value follows the mouse,
//           outside it the start value comes back; kind 7 on a change
//           (or whenever the caller asks).
//   End     the flags as they were before the click; the value stays, or
//           goes back to the start when cancelled: kind 7 when it moved
//           now, 2 when it differs from the start, always 8.
//
// Messages go from the slider up its messenger chain, stamped with the
// modifiers and time of the mouse state given. A handler may close the
// slider's window: the step ends there, touching nothing of the slider
// again (End answers whether the slider still stands).
template <class Slider, class Position>
class SliderTracking {
public:
    template <class PositionAt>
    void Begin(Slider& slider, CPointD const& point, CMouseState const& stamp, PositionAt const& positionAt)
    {
        CFlags<unsigned int> flags;
        CNumber value;
        Position position {};
        slider.GetState(flags, value, position);
        startFlags = flags;
        startValue = value;
        startPosition = position;
        inTrack = slider.InTrack(point);
        unsigned int bits = flags.Get() | Slider::kTracking;
        if (!inTrack) {
            inDrag = false;
            bits &= ~(Slider::kPressed | Slider::kDragging);
        } else {
            inDrag = slider.InDrag(point);
            bits |= Slider::kPressed;
            Follow(slider, point, bits, value, position, positionAt);
        }
        slider.SetState(CFlags<unsigned int>(bits), value, position, true);
        if (!inTrack)
            return;
        if (!Send(slider, stamp, kSliderValue_TrackBegun, startValue, startValue))
            return;
        CNumber const now = slider.GetValue();
        if (!SameNumber(now, startValue))
            Send(slider, stamp, kSliderValue_Tracking, now, startValue);
    }

    template <class PositionAt>
    void Change(Slider& slider, CPointD const& point, bool always, CMouseState const& stamp,
                PositionAt const& positionAt)
    {
        CFlags<unsigned int> flags;
        CNumber before;
        Position position {};
        slider.GetState(flags, before, position);
        unsigned int bits = flags.Get();
        bool entered = false;
        if (!inTrack) {
            if (slider.InTrack(point)) {
                inTrack = true;
                entered = true;
            } else {
                inDrag = false;
                bits &= ~Slider::kPressed;
            }
        }
        if (inTrack) {
            inDrag = slider.InDrag(point);
            bits |= Slider::kPressed;
        }
        CNumber value;
        Follow(slider, point, bits, value, position, positionAt);
        slider.SetState(CFlags<unsigned int>(bits), value, position, true);
        if (entered && !Send(slider, stamp, kSliderValue_TrackBegun, startValue, startValue))
            return;
        CNumber const now = slider.GetValue();
        if (inTrack && (!SameNumber(now, before) || always))
            Send(slider, stamp, kSliderValue_Tracking, now, before);
    }

    // Whether the slider still stands: a message's handler may have closed
    // its window.
    bool End(Slider& slider, bool cancelled, CMouseState const& stamp)
    {
        CFlags<unsigned int> flags;
        CNumber current;
        Position position {};
        slider.GetState(flags, current, position);
        if (!inTrack) {
            slider.SetState(startFlags, startValue, startPosition, false);
            return true;
        }
        CNumber const final = cancelled ? startValue : current;
        slider.SetState(startFlags, final, cancelled ? startPosition : position, true);
        if (!SameNumber(final, current) && !Send(slider, stamp, kSliderValue_Tracking, final, current))
            return false;
        if (!SameNumber(final, startValue) && !Send(slider, stamp, kSliderValue_Tracked, final, startValue))
            return false;
        return Send(slider, stamp, kSliderValue_TrackEnded, final, startValue);
    }

    CFlags<unsigned int> startFlags;
    CNumber startValue;
    Position startPosition {};
    bool inTrack = false;
    bool inDrag = false;

private:
    // In the drag zone the value follows the mouse; outside it the start
    // value and position hold.
    template <class PositionAt>
    void Follow(Slider& slider, CPointD const& point, unsigned int& bits, CNumber& value, Position& position,
                PositionAt const& positionAt) const
    {
        if (inDrag) {
            bits |= Slider::kDragging;
            position = positionAt(point);
            value = slider.PositionToValue(position);
        } else {
            bits &= ~Slider::kDragging;
            value = startValue;
            position = startPosition;
        }
    }

    // Whether the slider still stands after the message: its handler may
    // close the slider's window, and then nothing of the slider is touched
    // again.
    bool Send(Slider& slider, CMouseState const& stamp, int kind, CNumber value, CNumber previous) const
    {
        CLifeline::CWatch const alive = slider.Watch();
        slider.SendValue(CValMsg<CNumber>(&slider, stamp.Modifiers(), stamp.Time(), slider.ID(), kind, value,
                                          previous, startValue));
        return alive.Alive();
    }
};

} // namespace Dravon
