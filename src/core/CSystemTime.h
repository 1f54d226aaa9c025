#pragma once

namespace plat::ui {
struct Event;
}

namespace Dravon {

// A time in seconds. Absolute times count from system start, the time base
// of the platform's event time stamps and of Now; differences of them are
// durations in the same unit.
class CSystemTime {
public:
    constexpr CSystemTime() = default;
    constexpr CSystemTime(double seconds) : mSeconds(seconds) {}
    // The event's time stamp.
    explicit CSystemTime(plat::ui::Event const& event);

    static CSystemTime Now();
    // The user's double-click interval: the user default
    // "com.apple.mouse.doubleClickThreshold"; 0.5 s when it is absent or
    // not positive.
    static CSystemTime DoubleClick();

    constexpr double Seconds() const { return mSeconds; }
    constexpr operator double() const { return mSeconds; }

    // In the platform's ticks (sixtieths of a second), rounded.
    unsigned int GetOSTime() const;
    void SetOSTime(unsigned int ticks);

    // In tenths, sixtieths, hundredths and thousandths, rounded half away
    // from zero.
    int Get10ths() const;
    int Get60ths() const;
    int Get100ths() const;
    int Get1000ths() const;
    void Set10ths(int value);
    void Set60ths(int value);
    void Set100ths(int value);
    void Set1000ths(int value);

    CSystemTime& operator+=(CSystemTime other)
    {
        mSeconds += other.mSeconds;
        return *this;
    }
    CSystemTime& operator-=(CSystemTime other)
    {
        mSeconds -= other.mSeconds;
        return *this;
    }

private:
    double mSeconds = 0.0;
};

// The platform's tick count: sixtieths of a second since system start.
unsigned int SystemTicks();

// Blocks the calling thread for the given time, in whole milliseconds.
void Wait(CSystemTime const& time);

} // namespace Dravon
