/*
 * Converts times held as seconds in a double to and from whole-number units, and reaches the
 * platform for the clock, the double-click setting and sleeping. Readings are rounded and then
 * held to the range of their result type, while the setters simply divide by the same scale. Wait
 * goes through the millisecond reading and so shares its rounding and limits.
 */
#include "core/CSystemTime.h"

#include <limits>

#include "core/NumericUtilities.h"
#include "plat/loop/Clock.h"
#include "plat/sys/UserDefaults.h"
#include "plat/ui/Event.h"

namespace Dravon {
namespace {

// x * scale rounded half away from zero, held to the range of int.
int Scaled(double seconds, double scale)
{
    double const rounded = RoundF(seconds * scale);
    // The negated comparison also holds for NaN, which gives 0 here instead of reaching the int
    // conversion, undefined for such values.
    if (!(rounded > double(std::numeric_limits<int>::min())))
        return rounded != rounded ? 0 : std::numeric_limits<int>::min();
    if (rounded >= double(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return int(rounded);
}

} // namespace

CSystemTime::CSystemTime(plat::ui::Event const& event) : mSeconds(event.timestamp) {}

CSystemTime CSystemTime::Now() { return plat::loop::Clock::now(); }

CSystemTime CSystemTime::DoubleClick()
{
    std::optional<double> const threshold = plat::sys::UserDefaultNumber("com.apple.mouse.doubleClickThreshold");
    // Written as a negation so that NaN takes the default too.
    if (!threshold || !(*threshold > 0.0))
        return 0.5;
    return *threshold;
}

unsigned int CSystemTime::GetOSTime() const
{
    double const rounded = RoundF(mSeconds * 60.0);
    // Negative times and NaN give 0.
    if (!(rounded > 0.0))
        return 0;
    if (rounded >= double(std::numeric_limits<unsigned int>::max()))
        return std::numeric_limits<unsigned int>::max();
    return static_cast<unsigned int>(rounded);
}

void CSystemTime::SetOSTime(unsigned int ticks) { mSeconds = ticks / 60.0; }

int CSystemTime::Get10ths() const { return Scaled(mSeconds, 10.0); }
int CSystemTime::Get60ths() const { return Scaled(mSeconds, 60.0); }
int CSystemTime::Get100ths() const { return Scaled(mSeconds, 100.0); }
int CSystemTime::Get1000ths() const { return Scaled(mSeconds, 1000.0); }
void CSystemTime::Set10ths(int value) { mSeconds = value / 10.0; }
void CSystemTime::Set60ths(int value) { mSeconds = value / 60.0; }
void CSystemTime::Set100ths(int value) { mSeconds = value / 100.0; }
void CSystemTime::Set1000ths(int value) { mSeconds = value / 1000.0; }

unsigned int SystemTicks() { return plat::loop::Clock::ticks(); }

void Wait(CSystemTime const& time)
{
    int const milliseconds = time.Get1000ths();
    // A time of 0.0004 s rounds to 0 and returns at once; 0.0016 s sleeps for 2 ms.
    if (milliseconds > 0)
        plat::loop::Clock::sleep(milliseconds / 1000.0);
}

} // namespace Dravon
