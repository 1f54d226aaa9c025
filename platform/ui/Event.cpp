// This file implements part of the test-control surface.
#define PLAT_TESTING 1

#include "plat/ui/Event.h"

#include <utility>

#include "plat/testing/EventFaults.h"

namespace plat::ui {

namespace {

// While this is true, eventSubtype throws for every event, whatever its type.
bool gFailSubtypeReads = false;

} // namespace

std::int16_t eventSubtype(Event const& event)
{
    // The fault is tested before the type, so a key event also reports the fault rather than its
    // own error.
    if (gFailSubtypeReads)
        throw EventFieldError("reading the subtype of this event fails (test fault)");
    switch (event.type) {
    case EventType::KeyDown:
    case EventType::KeyUp:
    case EventType::FlagsChanged:
        throw EventFieldError("a key event has no subtype");
    default:
        return event.subtype;
    }
}

} // namespace plat::ui

namespace plat::testing {

// The earlier value is kept, so when failures nest, the end of an inner one leaves reads failing
// for the outer.
SubtypeReadFailure::SubtypeReadFailure()
    : m_previous(std::exchange(ui::gFailSubtypeReads, true))
{
}

SubtypeReadFailure::~SubtypeReadFailure()
{
    ui::gFailSubtypeReads = m_previous;
}

} // namespace plat::testing
