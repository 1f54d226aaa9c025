#include "crop/CropDiagnostics.h"

#include <atomic>
#include <cstdarg>
#include <cstdio>
#include <ctime>

namespace CropPhotos {

namespace {

constexpr char kLogFile[] = "GenPrintf.txt";
constexpr int kLineBytes = 1024;
constexpr unsigned long kClockError = ~0ul;
// clock() counts a million ticks a second on every POSIX system.
constexpr double kTicksPerSecond = 1000000.0;

std::atomic<bool> sLogOpened {false};

} // namespace

int GenPrintf(char const* format, ...)
{
    char line[kLineBytes];
    va_list arguments;
    va_start(arguments, format);
    int const formatted = std::vsnprintf(line, sizeof line, format, arguments);
    va_end(arguments);
    int const written = formatted < 0 ? formatted : (formatted < kLineBytes ? formatted : kLineBytes - 1);

    if (std::FILE* const file = std::fopen(kLogFile, sLogOpened.load() ? "a" : "w")) {
        if (written > 0)
            std::fwrite(line, 1, std::size_t(written), file);
        std::fclose(file);
    }
    sLogOpened.store(true);
    return written;
}

unsigned long Tic() { return static_cast<unsigned long>(std::clock()); }

double Toc(unsigned long start, TimeUnits units)
{
    unsigned long const now = Tic();
    if (start == kClockError || now == kClockError)
        return -1.0;
    // The difference as a signed count, so a reading before start stays
    // small and negative.
    double const seconds = double(static_cast<long>(now - start)) / kTicksPerSecond;
    return units != kTimeUnitsSeconds ? seconds * 1000.0 : seconds;
}

} // namespace CropPhotos
