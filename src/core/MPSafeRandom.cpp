#include "core/MPSafeRandom.h"

namespace Dravon {
namespace {

constexpr long kModulus = 2147483647;
constexpr long kMultiplier = 16807;
// Schrage's decomposition of the modulus: kModulus = kMultiplier·kQuotient +
// kRemainder, with kRemainder < kQuotient, so no product overflows 32 bits.
constexpr long kQuotient = kModulus / kMultiplier;  // 127773
constexpr long kRemainder = kModulus % kMultiplier; // 2836

long gState = 1;

} // namespace

void MPSafe_SetRandomSeed(long seed) { gState = seed >= 1 && seed < kModulus ? seed : 1; }

short MPSafe_Random()
{
    long const high = gState / kQuotient;
    long const low = gState % kQuotient;
    long next = kMultiplier * low - kRemainder * high;
    if (next <= 0)
        next += kModulus;
    gState = next;
    return static_cast<short>((next - 1) % 65534 - 32767);
}

} // namespace Dravon
