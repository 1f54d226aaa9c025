#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <stdexcept>
#include <string>

#include "plat/ui/Point.h"

namespace plat::ui {

// Event types, with the platform's numbers.
enum class EventType : std::uint32_t {
    LeftMouseDown = 1,
    LeftMouseUp = 2,
    RightMouseDown = 3,
    RightMouseUp = 4,
    MouseMoved = 5,
    LeftMouseDragged = 6,
    RightMouseDragged = 7,
    MouseEntered = 8,
    MouseExited = 9,
    KeyDown = 10,
    KeyUp = 11,
    FlagsChanged = 12,
    ApplicationDefined = 15,
    Rotate = 18,
    BeginGesture = 19,
    EndGesture = 20,
    ScrollWheel = 22,
    OtherMouseDown = 25,
    OtherMouseUp = 26,
    OtherMouseDragged = 27,
    Magnify = 30,
    Swipe = 31,
};

// A mask of event types: bit n stands for type n.
using EventMask = std::uint64_t;

inline constexpr EventMask kEventMaskAny = ~EventMask { 0 };

constexpr EventMask eventMaskOf(EventType type)
{
    return EventMask { 1 } << static_cast<std::uint32_t>(type);
}

constexpr bool eventMaskMatches(EventMask mask, EventType type)
{
    return static_cast<std::uint32_t>(type) < 64 && (mask & eventMaskOf(type)) != 0;
}

// Modifier flags of an event, with the platform's masks.
using ModifierFlags = std::uint64_t;

inline constexpr ModifierFlags kModifierCapsLock = 0x10000;
inline constexpr ModifierFlags kModifierShift = 0x20000;
inline constexpr ModifierFlags kModifierControl = 0x40000;
inline constexpr ModifierFlags kModifierOption = 0x80000;
inline constexpr ModifierFlags kModifierCommand = 0x100000;
inline constexpr ModifierFlags kModifierNumericPad = 0x200000;
inline constexpr ModifierFlags kModifierFunction = 0x800000;

// The subtypes of mouse events, with the platform's numbers: a plain mouse,
// a tablet pen touching (pressure applies), a pen entering or leaving the
// tablet's proximity (the pointing-device type says which end), a touch.
inline constexpr std::int16_t kEventSubtypeMouse = 0;
inline constexpr std::int16_t kEventSubtypeTabletPoint = 1;
inline constexpr std::int16_t kEventSubtypeTabletProximity = 2;
inline constexpr std::int16_t kEventSubtypeTouch = 3;

// Which tool a tablet proximity event reports, with the platform's numbers.
enum class PointingDeviceType : std::uint32_t {
    Unknown = 0,
    Pen = 1,
    Cursor = 2,
    Eraser = 3,
};

// The platform's event record. Which fields mean something depends on the
// type: key events carry the key code, the characters and the repeat flag;
// mouse events the click count, pressure, subtype and pointing-device type;
// scroll wheel and swipe events the deltas; gestures the magnification or
// rotation. A location is in the window's base coordinates (origin at the
// bottom left of the window's frame) when the event has a window (a window
// number other than 0), else on the screen.
struct Event {
    EventType type { EventType::ApplicationDefined };
    int windowNumber { 0 };
    Point locationInWindow;
    ModifierFlags modifierFlags { 0 };
    double timestamp { 0.0 };

    std::uint16_t keyCode { 0 };
    std::u16string characters;
    // Characters as typed without modifiers other than shift.
    std::u16string charactersIgnoringModifiers;
    bool isARepeat { false };

    int clickCount { 0 };
    float pressure { 0.0f };
    // Read through eventSubtype, as the platform reads it.
    std::int16_t subtype { 0 };
    PointingDeviceType pointingDeviceType { PointingDeviceType::Unknown };
    double deltaX { 0.0 };
    double deltaY { 0.0 };
    double magnification { 0.0 };
    float rotation { 0.0f };
};

// Raised when a program reads a field the event does not have.
class EventFieldError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The event's subtype. Only mouse, tablet, gesture and application-defined
// events have one; reading it of any other event (a key event) raises
// EventFieldError, as the platform does, and so does every read while a test
// makes subtype reads fail (plat/testing/EventFaults.h).
std::int16_t eventSubtype(Event const& event);

// Whether the event is of one of these types.
inline bool eventIsOneOf(Event const& event, std::initializer_list<EventType> types)
{
    for (EventType const type : types)
        if (event.type == type)
            return true;
    return false;
}

// Events are immutable once made and shared: the queue, the current event
// and whoever keeps the last event all hold the same record.
using EventPtr = std::shared_ptr<Event const>;

inline EventPtr makeEvent(Event event)
{
    return std::make_shared<Event const>(std::move(event));
}

} // namespace plat::ui
