// Loop failures are thrown as the test-control surface's exception.
#define PLAT_TESTING 1

#include "loop/LoopGuard.h"

#include <cstdio>
#include <cstdlib>

#include "loop/ClockControl.h"
#include "plat/loop/Clock.h"
#include "plat/testing/Loop.h"

namespace plat::testing {

// Defined out of line here, in a file that sets PLAT_TESTING before it includes the header.
LoopFailure::LoopFailure(std::string const& message)
    : std::runtime_error(message)
{
}

LoopFailure::~LoopFailure() = default;

} // namespace plat::testing

namespace plat::loop::detail {

namespace {

constexpr double kDefaultTimeLimit = 3600.0;
constexpr std::uint64_t kDefaultPassLimit = 200000;

double gTimeLimit = kDefaultTimeLimit;
std::uint64_t gPassLimit = kDefaultPassLimit;
// Sum of the virtual seconds waited since the last reset; a wait that fails the limit is not
// added.
double gWaited = 0.0;
double gLastPassTime = 0.0;
std::uint64_t gPasses = 0;
bool gFailed = false;

} // namespace

void failLoop(std::string const& message)
{
    std::fprintf(stderr, "plat: %s\n", message.c_str());
    std::fflush(stderr);
    // The flag is set before the throw, so a caller that swallows the exception cannot clear it;
    // only resetLoopGuard does.
    if (gFailed) {
        std::fputs("plat: a loop failed again after its first failure was swallowed; stopping\n",
                   stderr);
        std::abort();
    }
    gFailed = true;
    throw plat::testing::LoopFailure(message);
}

void noteWait(double from, double to, std::string_view what)
{
    if (!clockIsVirtual() || !(to > from))
        return;
    // The comparison is strict: with a limit of 3600 and 3599 already waited, a wait of 1 s still
    // passes and one of 2 s fails.
    if (gWaited + (to - from) > gTimeLimit) {
        char buffer[160];
        std::snprintf(buffer, sizeof buffer,
                      "virtual time limit of %g s passed at %g s (%.*s): a loop is running away",
                      gTimeLimit, from, static_cast<int>(what.size()), what.data());
        failLoop(buffer);
    }
    gWaited += to - from;
}

void notePass(std::string_view what)
{
    if (!clockIsVirtual())
        return;
    // With a clock step set, this reading itself moves the time on, so the count starts again.
    double const now = Clock::now();
    if (now != gLastPassTime) {
        gLastPassTime = now;
        gPasses = 0;
    }
    // Counted before the test: with a limit of 200000, pass 200001 at one instant is the first to
    // fail.
    if (++gPasses > gPassLimit) {
        char buffer[160];
        std::snprintf(buffer, sizeof buffer,
                      "%llu passes without time passing at %g s (%.*s): a loop is running away",
                      static_cast<unsigned long long>(gPassLimit), now,
                      static_cast<int>(what.size()), what.data());
        failLoop(buffer);
    }
}

// Puts the default limits back too, so a test's own limits must be set after the reset.
void resetLoopGuard()
{
    gTimeLimit = kDefaultTimeLimit;
    gPassLimit = kDefaultPassLimit;
    gWaited = 0.0;
    gLastPassTime = Clock::now();
    gPasses = 0;
    gFailed = false;
}

void setLoopTimeLimit(double seconds)
{
    // Waits already summed count against the new limit.
    gTimeLimit = seconds;
}

void setLoopPassLimit(std::uint64_t passes)
{
    gPassLimit = passes;
}

} // namespace plat::loop::detail
