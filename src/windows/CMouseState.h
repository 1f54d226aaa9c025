#pragma once

#include "core/CKeyboardMod.h"
#include "core/CSystemTime.h"
#include "core/CPointD.h"

namespace plat::ui {
struct Event;
}

namespace Dravon {

// Where the mouse is (on the screen, origin at the bottom left), with the
// modifiers held and the time.
class CMouseState {
public:
    CMouseState() = default;
    // The event's location on the screen, its modifiers and time stamp.
    explicit CMouseState(plat::ui::Event const& event);
    // A location now, with the live modifiers.
    explicit CMouseState(CPointD const& location);

    CPointD const& Location() const { return mLocation; }
    CKeyboardMod const& Modifiers() const { return mModifiers; }
    CSystemTime const& Time() const { return mTime; }

    // Whether the event is of a kind that carries a mouse position.
    static bool HasValidMousePosition(plat::ui::Event const& event);

private:
    CPointD mLocation;
    CKeyboardMod mModifiers;
    CSystemTime mTime;
};

// A press of a mouse button: the state, the button (0 left, 1 right, 2 any
// other) and the click count.
class CMouseClick : public CMouseState {
public:
    CMouseClick() = default;
    explicit CMouseClick(plat::ui::Event const& event);

    int Button() const { return mButton; }
    int ClickCount() const { return mClickCount; }

    // The button of a mouse event: 0 left, 1 right, 2 any other.
    static int ButtonOf(plat::ui::Event const& event);

private:
    int mButton = 0;
    int mClickCount = 0;
};

} // namespace Dravon
