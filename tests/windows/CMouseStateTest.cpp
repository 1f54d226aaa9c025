/*
 * Feeds hand-made platform events to mouse states and clicks, and checks the position, modifiers,
 * time, pressure and eraser read from them. Events count y from the bottom of the main screen and
 * states from its top, so an expected y is the screen's height less the event's. The eraser and
 * the smoothed mouse queue outlive the single state, which is why the fixture and the queue test
 * reset them first. Tests that depend on the current mouse or modifiers first run an event through
 * the application with Take.
 */
#include "windows/CMouseState.h"

#include <cmath>
#include <limits>
#include <optional>

#include <gtest/gtest.h>

#include "plat/loop/Clock.h"
#include "plat/loop/RunLoop.h"
#include "plat/testing/EventFaults.h"
#include "plat/testing/Loop.h"
#include "plat/testing/Screens.h"
#include "plat/ui/Application.h"
#include "plat/ui/Event.h"
#include "plat/ui/EventRecord.h"
#include "plat/ui/Window.h"
#include "windows/CMouse.h"
#include "windows/EventIDs.h"

namespace Dravon {
namespace {

using plat::ui::EventType;
using plat::ui::PointingDeviceType;
using M = CKeyboardMod;

constexpr double kScreenHeight = 900; // the stand-in's default main screen

// The time of 7.25 and the Option key differ from a state's defaults, so a test can tell that they
// were read from the event. Going by the tests, subtype 1 is a tablet press, 2 a proximity event
// and 3 a touch.
plat::ui::Event Mouse(EventType type, double x, double y, std::int16_t subtype = 0, float pressure = 0.0f,
                      PointingDeviceType device = PointingDeviceType::Unknown)
{
    plat::ui::Event event;
    event.type = type;
    event.locationInWindow = { x, y };
    event.subtype = subtype;
    event.pressure = pressure;
    event.pointingDeviceType = device;
    event.timestamp = 7.25;
    event.modifierFlags = plat::ui::kModifierOption;
    return event;
}

// Posts the event and takes it straight out again, so that the application's current mouse
// location and modifiers follow it. The deadline in the past keeps nextEvent from waiting.
void Take(plat::ui::Event const& event)
{
    plat::ui::Application& application = plat::ui::Application::shared();
    application.postEvent(plat::ui::makeEvent(event), false);
    application.nextEvent(plat::ui::kEventMaskAny, plat::loop::kDistantPast, plat::loop::kDefaultMode, true);
}

// Each test starts with the pen's eraser end out of use.
class CMouseStateTest : public testing::Test {
protected:
    void SetUp() override
    {
        // The temporary is built only for what its constructor does: a proximity event whose
        // device is not the eraser switches the shared eraser state off.
        CMouseState(Mouse(EventType::LeftMouseDown, 0, 0, plat::ui::kEventSubtypeTabletProximity));
    }
};

TEST_F(CMouseStateTest, Constructors)
{
    CMouseState const empty;
    EXPECT_EQ(empty.Where(), CPointD(0, 0));
    EXPECT_EQ(empty.Mods(), M());
    EXPECT_EQ(empty.When(), 0.0);
    EXPECT_EQ(empty.Pressure(), 1.0f);
    EXPECT_FALSE(empty.Eraser());

    CMouseState const plain(CPointD(1, 2), M(M::kShift), 3.0);
    EXPECT_EQ(plain.Pressure(), 1.0f);
    EXPECT_FALSE(plain.Eraser());
    CMouseState const tablet(CPointD(1, 2), M(M::kShift), 3.0, 0.5f, true);
    EXPECT_EQ(tablet.Pressure(), 0.5f);
    EXPECT_TRUE(tablet.Eraser());

    // Given a position alone, a state takes the time from the clock and the modifiers from the
    // application. The event's own time is 7.25, so the 9.0 below can only be the clock's.
    plat::testing::Loop::advanceClock(9.0);
    Take(Mouse(EventType::FlagsChanged, 0, 0));
    CMouseState const here(CPointD(4, 5));
    EXPECT_EQ(here.When(), 9.0);
    EXPECT_EQ(here.Mods(), M(M::kOption));
}

// Pressure is taken over from the tablet and touch rows for left and right presses and the right
// drag. A plain mouse, a release, another button, a move and the wheel give 1.0, whatever the
// event says.
TEST_F(CMouseStateTest, FromEvents)
{
    struct Row {
        char const* name;
        plat::ui::Event event;
        float pressure;
    } const rows[] = {
        { "a plain press", Mouse(EventType::LeftMouseDown, 10, 20, 0, 0.5f), 1.0f },
        { "a tablet press keeps its pressure", Mouse(EventType::LeftMouseDown, 10, 20, 1, 0.37f), 0.37f },
        { "a tablet right drag", Mouse(EventType::RightMouseDragged, 10, 20, 1, 0.25f), 0.25f },
        { "a touch press", Mouse(EventType::RightMouseDown, 10, 20, 3, 0.75f), 0.75f },
        { "a release keeps 1.0", Mouse(EventType::LeftMouseUp, 10, 20, 1, 0.0f), 1.0f },
        { "another button's press", Mouse(EventType::OtherMouseDown, 10, 20, 1, 0.5f), 1.0f },
        { "a move", Mouse(EventType::MouseMoved, 10, 20, 1, 0.5f), 1.0f },
        { "the wheel", Mouse(EventType::ScrollWheel, 10, 20, 0, 0.5f), 1.0f },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        CMouseState const state(row.event);
        // The event's y of 20 becomes 900 - 20 = 880.
        EXPECT_EQ(state.Where(), CPointD(10, kScreenHeight - 20));
        EXPECT_EQ(state.Mods(), M(M::kOption));
        EXPECT_EQ(state.When(), 7.25);
        EXPECT_EQ(state.Pressure(), row.pressure);
        EXPECT_FALSE(state.Eraser());
    }
}

// An event without a position (a key) tells where the mouse is now.
TEST_F(CMouseStateTest, EventsWithoutAPositionTakeTheMouseLocation)
{
    Take(Mouse(EventType::MouseMoved, 30.5, 40));
    // The key event carries a position, a tablet subtype and a pressure of its own, so the checks
    // below show that all three are ignored.
    plat::ui::Event key = Mouse(EventType::KeyDown, 1, 1, 1, 0.5f);
    key.keyCode = 36;
    for (EventType const type : { EventType::KeyDown, EventType::FlagsChanged, EventType::Magnify }) {
        key.type = type;
        CMouseState const state(key);
        EXPECT_EQ(state.Where(), CPointD(30.5, kScreenHeight - 40));
        EXPECT_EQ(state.Pressure(), 1.0f);
        EXPECT_FALSE(state.Eraser());
        EXPECT_EQ(state.When(), 7.25);
        EXPECT_FALSE(CMouseState::HasValidMousePosition(key));
    }
}

TEST_F(CMouseStateTest, WhichEventsHaveAPosition)
{
    for (unsigned int type = 0; type < 40; ++type) {
        plat::ui::Event event;
        event.type = static_cast<EventType>(type);
        // Types are tested by raw number from 0 to 39, which covers both sides of each span: 0 and
        // 10, 21 and 23, 24 and 28.
        bool const positioned = (type >= 1 && type <= 9) || type == 22 || (type >= 25 && type <= 27);
        EXPECT_EQ(CMouseState::HasValidMousePosition(event), positioned) << type;
    }
}

// The eraser end is told by proximity events and holds until the next.
TEST_F(CMouseStateTest, TheEraserPersistsFromTheLastProximityEvent)
{
    struct Step {
        char const* name;
        plat::ui::Event event;
        bool eraser;
    } const steps[] = {
        { "the eraser comes near", Mouse(EventType::LeftMouseDown, 1, 1, 2, 1.0f, PointingDeviceType::Eraser), true },
        { "a move", Mouse(EventType::MouseMoved, 2, 2), true },
        { "a plain press", Mouse(EventType::LeftMouseDown, 2, 2), true },
        { "a release", Mouse(EventType::LeftMouseUp, 2, 2), true },
        { "a proximity event of a release says nothing", Mouse(EventType::LeftMouseUp, 2, 2, 2), true },
        { "the pen's tip comes near", Mouse(EventType::RightMouseDragged, 3, 3, 2, 1.0f, PointingDeviceType::Pen),
          false },
        { "a move", Mouse(EventType::MouseMoved, 2, 2), false },
    };
    for (Step const& step : steps) {
        SCOPED_TRACE(step.name);
        EXPECT_EQ(CMouseState(step.event).Eraser(), step.eraser);
    }
    plat::ui::Event key = Mouse(EventType::KeyDown, 0, 0);
    // Puts the eraser in use again, so that the key's false below comes from its having no
    // position and not from the pen's tip in the last steps.
    CMouseState(Mouse(EventType::LeftMouseDown, 1, 1, 2, 1.0f, PointingDeviceType::Eraser));
    EXPECT_FALSE(CMouseState(key).Eraser()) << "an event without a position has no eraser";
}

TEST_F(CMouseStateTest, ASubtypeThatCannotBeReadIsAPlainMouse)
{
    // While this object lives, reading a subtype fails. The events below would otherwise give a
    // pressure of 0.37 and an eraser in use.
    plat::testing::SubtypeReadFailure const failing;
    CMouseState const state(Mouse(EventType::LeftMouseDown, 1, 2, 1, 0.37f));
    EXPECT_EQ(state.Pressure(), 1.0f);
    EXPECT_EQ(CMouseState(Mouse(EventType::LeftMouseDown, 1, 2, 2, 1.0f, PointingDeviceType::Eraser)).Eraser(),
              false);
}

// A location in a window's base coordinates is taken to the screen, then
// flipped: the main screen's top left is the origin.
TEST_F(CMouseStateTest, WindowLocationsBecomeGlobal)
{
    // The second screen has another height, so the results show that the flip goes by the main
    // screen's 600.
    plat::testing::ScreenConfiguration const screens({ plat::ui::Screen { { { 0, 0 }, 800, 600 } },
                                                       plat::ui::Screen { { { 800, 0 }, 640, 480 } } });
    plat::ui::Window const window({ { 100, 50 }, 200, 100 }, "window");
    plat::ui::Event event = Mouse(EventType::LeftMouseDown, 15.5, 10);
    event.windowNumber = window.windowNumber();
    // The window's origin is added first, x 100 + 15.5 and y 50 + 10, and then y is flipped: 600 -
    // 60 = 540.
    EXPECT_EQ(CMouseState(event).Where(), CPointD(115.5, 600 - 60));
    EXPECT_EQ(CMouseClick(event).Where(), CPointD(115.5, 600 - 60));
    // Without a window the location already counts as one on the screen, so only the flip is left:
    // 600 - 10 = 590.
    event.windowNumber = 0;
    EXPECT_EQ(CMouseState(event).Where(), CPointD(15.5, 590));
}

// Coordinates that do not fit the record's 16-bit fields must still convert to a defined value,
// since casting such a double straight to an integer is undefined in C++.
TEST_F(CMouseStateTest, HostileLocationsConvertWithoutUndefinedBehaviour)
{
    double const nan = std::numeric_limits<double>::quiet_NaN();
    double const huge = 1e300;
    struct Row {
        double x, y;
        // The limit 2147483647 has 16 low bits all set, which read as -1; those of -2147483648 are
        // all 0. 70000.9 is cut to 70000, and 70000 - 65536 = 4464. A NaN becomes 0.
        std::int16_t h, v;
    } const rows[] = {
        { nan, nan, 0, 0 },
        { huge, -huge, -1, 0 },           // saturated at the 32-bit limits, then the low 16 bits
        { -huge, huge, 0, -1 },
        { 70000.9, -70000.9, 4464, -4464 }, // truncated, then the low 16 bits
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.x);
        // y is flipped beforehand, so the state's own flip brings it back to the row's value.
        CMouseState const state(Mouse(EventType::LeftMouseDown, row.x, kScreenHeight - row.y, 1,
                                      std::numeric_limits<float>::quiet_NaN()));
        plat::ui::EventRecord record;
        state.MakeMacMouseDownEvent(record);
        EXPECT_EQ(record.where.h, row.h);
        EXPECT_EQ(record.where.v, row.v);
        // A NaN pressure is passed on as it is, neither replaced nor clamped.
        EXPECT_TRUE(std::isnan(state.Pressure()));
    }
}

TEST_F(CMouseStateTest, ClassicEventRecords)
{
    CMouseState const state(CPointD(12.9, -3.7), M(M::kCommand | M::kShift | M::kSpacebar), 2.0);
    plat::ui::EventRecord down, up;
    // Set to something other than 0, so that the check below proves the message field is written.
    down.message = up.message = 99;
    state.MakeMacMouseDownEvent(down);
    state.MakeMacMouseUpEvent(up);
    EXPECT_EQ(down.what, plat::ui::kEventRecordMouseDown);
    EXPECT_EQ(up.what, plat::ui::kEventRecordMouseUp);
    for (plat::ui::EventRecord const& record : { down, up }) {
        EXPECT_EQ(record.message, 0u);
        // The record counts time in sixtieths of a second: 2.0 seconds are 120.
        EXPECT_EQ(record.when, 120u);
        EXPECT_EQ(record.where.h, 12);
        // Truncation is toward zero, so -3.7 becomes -3 and not -4.
        EXPECT_EQ(record.where.v, -3);
        // The space bar, also held in the state, does not show up in the record's modifiers.
        EXPECT_EQ(record.modifiers, plat::ui::kEventRecordCommandKey | plat::ui::kEventRecordShiftKey);
    }
}

TEST_F(CMouseStateTest, Equality)
{
    double const nan = std::numeric_limits<double>::quiet_NaN();
    CMouseState const state(CPointD(1, 2), M(M::kShift), 3.0, 0.5f, true);
    EXPECT_TRUE(state.Equals(CMouseState(CPointD(1, 2), M(M::kShift), 4.0))) << "time, pressure, eraser ignored";
    EXPECT_FALSE(state.Equals(CMouseState(CPointD(1, 2.5), M(M::kShift), 3.0)));
    EXPECT_FALSE(state.Equals(CMouseState(CPointD(1, 2), M(M::kCommand), 3.0)));
    CMouseState const lost(CPointD(nan, 2), M(), 0.0);
    // NaN compares unequal to itself, so a state with a lost position does not even equal itself.
    EXPECT_FALSE(lost.Equals(lost));

    // The click is made from a state with a pressure of 0.5 and the eraser in use, yet equals the
    // first row, which has neither. For clicks, unlike states, the time does count.
    CMouseClick const click(state, kID_PrimaryButton, kMsg_MouseDown);
    struct Row {
        char const* name;
        CMouseClick other;
        bool equal;
    } const rows[] = {
        { "the same", CMouseClick(CPointD(1, 2), M(M::kShift), 3.0, kID_PrimaryButton, kMsg_MouseDown), true },
        { "another time", CMouseClick(CPointD(1, 2), M(M::kShift), 3.5, kID_PrimaryButton, kMsg_MouseDown), false },
        { "another button", CMouseClick(state, kID_ContextButton, kMsg_MouseDown), false },
        { "another kind", CMouseClick(state, kID_PrimaryButton, kMsg_MouseUp), false },
        { "another place", CMouseClick(CPointD(0, 2), M(M::kShift), 3.0, kID_PrimaryButton, kMsg_MouseDown), false },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(click.Equals(row.other), row.equal);
    }
    EXPECT_EQ(CMouseClick().Button(), CObjID());
    EXPECT_EQ(CMouseClick().ClickID(), CObjID());
}

// The right and other buttons are told apart on press and release only; drags and moves give the
// primary button. The click ID is the one passed in, whatever the event's type, as the release
// rows show.
TEST_F(CMouseStateTest, ButtonsOfEvents)
{
    struct Row {
        EventType type;
        CObjID button;
    } const rows[] = {
        { EventType::LeftMouseDown, kID_PrimaryButton },   { EventType::LeftMouseUp, kID_PrimaryButton },
        { EventType::RightMouseDown, kID_ContextButton },  { EventType::RightMouseUp, kID_ContextButton },
        { EventType::OtherMouseDown, kID_TertiaryButton }, { EventType::OtherMouseUp, kID_TertiaryButton },
        { EventType::LeftMouseDragged, kID_PrimaryButton }, { EventType::RightMouseDragged, kID_PrimaryButton },
        { EventType::OtherMouseDragged, kID_PrimaryButton }, { EventType::MouseMoved, kID_PrimaryButton },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.type));
        CMouseClick const click(Mouse(row.type, 3, 4), kMsg_MouseDown);
        EXPECT_EQ(click.Button(), row.button);
        EXPECT_EQ(click.ClickID(), kMsg_MouseDown);
        EXPECT_EQ(click.Where(), CPointD(3, kScreenHeight - 4));
    }
}

TEST_F(CMouseStateTest, TheSmoothedMouseQueue)
{
    // The queue belongs to the class and not to a state, so entries left by earlier code have to
    // go first.
    CMouseState::ClearSmoothMouse();
    CMouseState out(CPointD(9, 9), M(), 0.0);
    EXPECT_FALSE(CMouseState::GetNextSmoothMouse(out));
    EXPECT_EQ(out.Where(), CPointD(9, 9)) << "left alone when the queue is empty";
    // Far more states are added than are read back, so that losing the oldest ones to a small
    // fixed capacity would show in the reads below.
    for (int i = 0; i < 1000; ++i)
        CMouseState::AddSmoothMouse(CMouseState(CPointD(i, 0), M(), i));
    // States come out in the order they went in, x being 0, 1 and 2.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(CMouseState::GetNextSmoothMouse(out));
        EXPECT_EQ(out.Where(), CPointD(i, 0));
    }
    CMouseState::ClearSmoothMouse();
    EXPECT_FALSE(CMouseState::GetNextSmoothMouse(out));
    // Clearing drops the other 997 states, and the failed read leaves the last one taken out in
    // place.
    EXPECT_EQ(out.Where(), CPointD(2, 0));
}

} // namespace
} // namespace Dravon
