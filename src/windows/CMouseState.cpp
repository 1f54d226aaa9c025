/*
 * Turns platform events into mouse states and clicks, and states back into classic event records.
 * A state built from an event takes its modifiers and time from the event, then its place,
 * pressure and eraser as far as the kind of event carries them. The eraser flag and the queue of
 * smoothed states are shared by the whole process and have no lock here.
 */
#include "windows/CMouseState.h"

#include <deque>

#include "core/CoordinateCast.h"
#include "plat/ui/Event.h"
#include "plat/ui/EventRecord.h"
#include "windows/CKeyboard.h"
#include "windows/CMouse.h"
#include "windows/EventIDs.h"

namespace Dravon {
namespace {

// Whether the tablet pen's eraser end is in use, as the last proximity event
// said; process-wide, since only proximity events tell.
bool gEraser = false;

// The queue is built on first use, so it is ready even for a call made during static
// initialisation.
std::deque<CMouseState>& SmoothMice()
{
    static std::deque<CMouseState> queue;
    return queue;
}

// The subtype of a button press or drag, which tells a tablet from a mouse;
// 0 when the event cannot say.
std::int16_t PressSubtype(plat::ui::Event const& event)
{
    // An event that has no subtype field is treated as a plain mouse event, which keeps the
    // exception out of the state's constructor.
    try {
        return plat::ui::eventSubtype(event);
    } catch (plat::ui::EventFieldError const&) {
        return plat::ui::kEventSubtypeMouse;
    }
}

bool IsPressOrDrag(plat::ui::EventType type)
{
    using enum plat::ui::EventType;
    return type == LeftMouseDown || type == RightMouseDown || type == LeftMouseDragged || type == RightMouseDragged;
}

void MakeRecord(CMouseState const& state, std::uint16_t what, plat::ui::EventRecord& record)
{
    record.what = what;
    record.message = 0;
    record.when = state.Time().GetOSTime();
    record.where.v = CoordinateCast<std::int16_t>(state.Where().y);
    record.where.h = CoordinateCast<std::int16_t>(state.Where().x);
    record.modifiers = state.Modifiers().GetMacModifiers();
}

} // namespace

CMouseState::CMouseState(plat::ui::Event const& event) : mModifiers(event), mTime(event)
{
    // Key and modifier events end here, with the default pressure of 1.0 and no eraser, even while
    // gEraser is set.
    if (!HasValidMousePosition(event)) {
        mWhere = CMouse::Location();
        return;
    }
    mWhere = CMouse::EventLocation(event);
    // Only presses and drags are asked for a subtype; moves, releases and scrolls count as mouse
    // events and keep pressure 1.0.
    std::int16_t const subtype = IsPressOrDrag(event.type) ? PressSubtype(event) : plat::ui::kEventSubtypeMouse;
    if (subtype != plat::ui::kEventSubtypeMouse)
        mPressure = event.pressure;
    // The flag is updated before it is copied below, so the event that reports the change already
    // shows it. Later positioned events, moves included, copy the same flag until another
    // proximity event changes it.
    if (subtype == plat::ui::kEventSubtypeTabletProximity)
        gEraser = event.pointingDeviceType == plat::ui::PointingDeviceType::Eraser;
    mEraser = gEraser;
}

CMouseState::CMouseState(CPointD const& where)
    : mWhere(where), mModifiers(CKeyboard::Modifiers()), mTime(CSystemTime::Now())
{
}

bool CMouseState::HasValidMousePosition(plat::ui::Event const& event)
{
    using enum plat::ui::EventType;
    switch (event.type) {
    case LeftMouseDown:
    case LeftMouseUp:
    case RightMouseDown:
    case RightMouseUp:
    case MouseMoved:
    case LeftMouseDragged:
    case RightMouseDragged:
    case MouseEntered:
    case MouseExited:
    case ScrollWheel:
    case OtherMouseDown:
    case OtherMouseUp:
    case OtherMouseDragged:
        return true;
    default:
        return false;
    }
}

void CMouseState::MakeMacMouseDownEvent(plat::ui::EventRecord& record) const
{
    MakeRecord(*this, plat::ui::kEventRecordMouseDown, record);
}

void CMouseState::MakeMacMouseUpEvent(plat::ui::EventRecord& record) const
{
    MakeRecord(*this, plat::ui::kEventRecordMouseUp, record);
}

void CMouseState::AddSmoothMouse(CMouseState const& state) { SmoothMice().push_back(state); }

bool CMouseState::GetNextSmoothMouse(CMouseState& state)
{
    std::deque<CMouseState>& queue = SmoothMice();
    if (queue.empty())
        return false;
    // Copied before the pop, which destroys the element that front refers to.
    state = queue.front();
    queue.pop_front();
    return true;
}

void CMouseState::ClearSmoothMouse() { SmoothMice().clear(); }

CMouseClick::CMouseClick(plat::ui::Event const& event, CObjID click)
    : CMouseState(event), mButton(ButtonOf(event)), mClick(click)
{
}

CObjID CMouseClick::ButtonOf(plat::ui::Event const& event)
{
    using enum plat::ui::EventType;
    switch (event.type) {
    case RightMouseDown:
    case RightMouseUp:
        return kID_ContextButton;
    case OtherMouseDown:
    case OtherMouseUp:
        return kID_TertiaryButton;
    // Drags land here whatever their button: a right drag answers the primary button, so only
    // presses and releases can be matched by button.
    default:
        return kID_PrimaryButton;
    }
}

} // namespace Dravon
