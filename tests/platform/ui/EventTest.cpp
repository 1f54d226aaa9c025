/*
 * Checks when an event's subtype can be read: a mouse press and an application-defined event give
 * back the one they hold, while key events throw even though the field is set.
 */
#include <gtest/gtest.h>

#include "plat/testing/EventFaults.h"
#include "plat/ui/Event.h"

namespace {

using namespace plat::ui;

Event Of(EventType type, std::int16_t subtype)
{
    Event event;
    event.type = type;
    event.subtype = subtype;
    return event;
}

TEST(Event, OnlyKeyEventsLackASubtype)
{
    EXPECT_EQ(eventSubtype(Of(EventType::LeftMouseDown, kEventSubtypeTabletPoint)), kEventSubtypeTabletPoint);
    EXPECT_EQ(eventSubtype(Of(EventType::ApplicationDefined, 7)), 7);
    for (EventType const type : { EventType::KeyDown, EventType::KeyUp, EventType::FlagsChanged }) {
        SCOPED_TRACE(static_cast<int>(type));
        EXPECT_THROW(eventSubtype(Of(type, 0)), EventFieldError);
    }
}

TEST(Event, ATestCanMakeSubtypeReadsFail)
{
    Event const press = Of(EventType::LeftMouseDown, kEventSubtypeTabletProximity);
    {
        // The same press is readable again once this object's scope ends, so the throw comes from
        // the object and not from the event.
        plat::testing::SubtypeReadFailure const failing;
        EXPECT_THROW(eventSubtype(press), EventFieldError);
    }
    EXPECT_EQ(eventSubtype(press), kEventSubtypeTabletProximity);
}

} // namespace
