#pragma once

#include "core/CKeyboardMod.h"
#include "core/CObjID.h"
#include "core/CPointD.h"
#include "core/CSystemTime.h"

namespace plat::ui {
struct Event;
struct EventRecord;
} // namespace plat::ui

namespace Dravon {

// Where the mouse is, with which modifiers, when and how hard: the value all
// mouse code passes around. Positions are global (origin at the top left of
// the main screen, y downwards, as doubles) until a view moves them into its
// own coordinates. Pressure is 1.0 unless a tablet gave one; eraser is set
// while the tablet pen's eraser end is in use.
class CMouseState {
public:
    CMouseState() = default;
    CMouseState(CPointD const& where, CKeyboardMod const& modifiers, CSystemTime const& time)
        : mWhere(where), mModifiers(modifiers), mTime(time)
    {
    }
    CMouseState(CPointD const& where, CKeyboardMod const& modifiers, CSystemTime const& time, float pressure,
                bool eraser)
        : mWhere(where), mModifiers(modifiers), mTime(time), mPressure(pressure), mEraser(eraser)
    {
    }
    // A platform event's state: its modifiers and time stamp; for an event
    // with a mouse position, that position made global and the pressure and
    // eraser of a tablet; for any other event the current mouse location,
    // pressure 1.0 and no eraser.
    explicit CMouseState(plat::ui::Event const& event);
    // A location now, with the live modifiers.
    explicit CMouseState(CPointD const& where);

    CPointD const& Where() const { return mWhere; }
    CPointD const& Location() const { return mWhere; }
    CKeyboardMod const& Mods() const { return mModifiers; }
    CKeyboardMod const& Modifiers() const { return mModifiers; }
    CSystemTime const& When() const { return mTime; }
    CSystemTime const& Time() const { return mTime; }
    float Pressure() const { return mPressure; }
    bool Eraser() const { return mEraser; }

    void SetWhere(CPointD const& where) { mWhere = where; }
    void SetModifiers(CKeyboardMod const& modifiers) { mModifiers = modifiers; }
    void SetTime(CSystemTime const& time) { mTime = time; }

    // Same place and modifiers; time, pressure and eraser do not count, and
    // a NaN coordinate never equals.
    bool Equals(CMouseState const& other) const { return mWhere == other.mWhere && mModifiers == other.mModifiers; }

    // Whether the event is of a kind that carries a mouse position: button
    // down and up, moved, dragged, entered, exited and the scroll wheel.
    static bool HasValidMousePosition(plat::ui::Event const& event);

    // A classic mouse-down or mouse-up event record of this state: message
    // 0, the time in ticks, where (truncated to 16-bit coordinates) and the
    // classic modifier word.
    void MakeMacMouseDownEvent(plat::ui::EventRecord& record) const;
    void MakeMacMouseUpEvent(plat::ui::EventRecord& record) const;

    // The process's queue of states for smoothed mouse input, first in first
    // out, without a limit. GetNextSmoothMouse moves the oldest into `state`
    // and answers false, leaving `state` alone, when the queue is empty.
    static void AddSmoothMouse(CMouseState const& state);
    static bool GetNextSmoothMouse(CMouseState& state);
    static void ClearSmoothMouse();

private:
    CPointD mWhere;
    CKeyboardMod mModifiers;
    CSystemTime mTime;
    float mPressure = 1.0f;
    bool mEraser = false;
};

// A press or release of a mouse button: a state with the button's id
// (kID_PrimaryButton ...) and an id its maker chooses for the kind of click
// (kMsg_MouseDown ...; null by default).
class CMouseClick : public CMouseState {
public:
    CMouseClick() = default;
    CMouseClick(CMouseState const& state, CObjID button, CObjID click = CObjID())
        : CMouseState(state), mButton(button), mClick(click)
    {
    }
    CMouseClick(CPointD const& where, CKeyboardMod const& modifiers, CSystemTime const& time, CObjID button,
                CObjID click = CObjID())
        : CMouseState(where, modifiers, time), mButton(button), mClick(click)
    {
    }
    // A mouse event's state and button (ButtonOf).
    explicit CMouseClick(plat::ui::Event const& event, CObjID click = CObjID());

    CObjID Button() const { return mButton; }
    CObjID ClickID() const { return mClick; }
    void SetButton(CObjID button) { mButton = button; }
    void SetClickID(CObjID click) { mClick = click; }

    // Same button, click id, place, modifiers and time.
    bool Equals(CMouseClick const& other) const
    {
        return mButton == other.mButton && mClick == other.mClick && CMouseState::Equals(other)
            && Time() == other.Time();
    }

    // The button of a mouse event: the context button for right-button
    // presses and releases, the tertiary button for other-button ones, the
    // primary button for every other event.
    static CObjID ButtonOf(plat::ui::Event const& event);

private:
    CObjID mButton;
    CObjID mClick;
};

} // namespace Dravon
