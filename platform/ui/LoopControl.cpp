// This file implements part of the test-control surface.
#define PLAT_TESTING 1

#include "plat/testing/Loop.h"

#include <stdexcept>

#include "loop/ClockControl.h"
#include "loop/LoopGuard.h"
#include "plat/loop/Clock.h"
#include "plat/loop/RunLoop.h"
#include "plat/testing/User.h"
#include "plat/ui/Application.h"
#include "plat/ui/SystemUIMode.h"
#include "ui/AppleEventDelivery.h"
#include "ui/EventRouting.h"
#include "ui/InputTracking.h"
#include "ui/Keyboard.h"
#include "ui/PasteboardReset.h"
#include "ui/ProcessTracking.h"
#include "ui/ScriptedMenus.h"
#include "ui/ScriptedPanels.h"

namespace plat::testing {

// The clock turns virtual at `start` here, so a test that wants real time calls useRealClock after
// this, not before. Records such as the opened menus and the launched processes live in file-level
// variables, which carry over from one test to the next unless they are reset here.
void Loop::reset(double start)
{
    loop::detail::useVirtualClock(start);
    loop::detail::resetRunLoop();
    ui::detail::resetApplication();
    ui::detail::resetInput();
    ui::detail::resetRouting();
    ui::detail::resetKeyboardLayout();
    ui::detail::resetProcesses();
    ui::detail::resetAppleEvents();
    ui::detail::resetFilePanels();
    ui::detail::resetMenus();
    ui::detail::resetPasteboards();
    ui::setSystemUIMode(ui::kUIModeNormal, 0);
    User::clear();
    loop::detail::resetLoopGuard();
}

void Loop::useRealClock()
{
    loop::detail::useRealClock();
}

void Loop::advanceClock(double seconds)
{
    // Under the real clock this throws before anything has changed.
    if (!loop::detail::clockIsVirtual())
        throw std::logic_error("only the virtual clock can be advanced");
    // The clock is moved to an absolute time, so the step is added to the present one: at 10.0,
    // advancing by 2.5 asks for 12.5.
    loop::detail::advanceVirtualClockTo(loop::Clock::now() + seconds);
}

void Loop::setClockStep(double seconds)
{
    // As in advanceClock, a step makes sense only after reset or another switch to the virtual
    // clock.
    if (!loop::detail::clockIsVirtual())
        throw std::logic_error("only the virtual clock can step");
    loop::detail::setVirtualClockStep(seconds);
}

void Loop::setTimeLimit(double seconds)
{
    loop::detail::setLoopTimeLimit(seconds);
}

void Loop::setPassLimit(std::uint64_t passes)
{
    loop::detail::setLoopPassLimit(passes);
}

} // namespace plat::testing
