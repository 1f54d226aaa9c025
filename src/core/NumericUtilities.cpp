#include "core/NumericUtilities.h"

#include <cmath>
#include <cstdint>

namespace Dravon {

double PI()
{
    static double const pi = 3.141592653589793;
    return pi;
}

double RadiansToDegrees(double radians) { return radians * 180.0 / PI(); }
double DegreesToRadians(double degrees) { return degrees / 180.0 * PI(); }

double TruncF(double x) { return x < 0 ? std::ceil(x) : std::floor(x); }
double RoundF(double x) { return x < 0 ? std::ceil(x - 0.5) : std::floor(x + 0.5); }
double FloorF(double x) { return std::floor(x); }
double CeilF(double x) { return std::ceil(x); }
double IdentityF(double x) { return x; }

int TIntToFix(int i)
{
    // The shift wraps; done unsigned so that it is defined.
    return static_cast<int>(static_cast<std::uint32_t>(i) << 16);
}

int TFloatToFix(double x)
{
    // The low 32 bits of the rounded 64-bit value; the double is clamped to
    // the 64-bit range first (NaN gives 0), so the conversion is defined.
    double const rounded = RoundF(x * 65536.0);
    std::int64_t whole = 0;
    if (rounded >= 9223372036854775807.0)
        whole = INT64_MAX;
    else if (rounded <= -9223372036854775808.0)
        whole = INT64_MIN;
    else if (rounded == rounded)
        whole = static_cast<std::int64_t>(rounded);
    return static_cast<int>(static_cast<std::uint32_t>(static_cast<std::uint64_t>(whole)));
}

double TFixToFloat(int f) { return f * 1.52587890625e-5; }

bool CompareFloatsWithEpsilon(double a, double b, double epsilon)
{
    return b - epsilon <= a && a <= b + epsilon;
}

} // namespace Dravon
