/*
 * Approximates vector lengths in integers from a table built at compile time. InitHypotTable
 * copies it out, and Hypot reads only the caller's copy, which must therefore be filled first.
 */
#include "pixels/HypotTable.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace Dravon {
namespace {

constexpr std::uint64_t IntegerSquareRoot(std::uint64_t n)
{
    std::uint64_t root = 0;
    // Tries bits from high to low, keeping those whose square still fits; root stays below 2^32,
    // so the square cannot overflow.
    for (std::uint64_t bit = std::uint64_t{1} << 31; bit != 0; bit >>= 1)
        if ((root + bit) * (root + bit) <= n)
            root += bit;
    return root;
}

// 16384 √(1 + (i / 256)²) = √(4096 (65536 + i²)), rounded: the whole
// number k with k² - k < n ≤ k² + k (no n lies halfway).
constexpr std::array<unsigned short, 257> kTable = [] {
    std::array<unsigned short, 257> table{};
    for (std::uint64_t i = 0; i <= 256; ++i) {
        std::uint64_t const n = 4096 * (65536 + i * i);
        std::uint64_t root = IntegerSquareRoot(n);
        // At i = 128 the floor 18317 leaves 31831, more than 18317, so it rounds up to 18318.
        if (n > root * root + root)
            ++root;
        table[i] = static_cast<unsigned short>(root);
    }
    return table;
}();

static_assert(kTable[0] == 16384 && kTable[3] == 16385 && kTable[128] == 18318 && kTable[256] == 23170);

std::uint64_t Magnitude(int value)
{
    // Widening before negating keeps the most negative int representable.
    std::int64_t const wide = value;
    return static_cast<std::uint64_t>(wide < 0 ? -wide : wide);
}

} // namespace

void InitHypotTable(unsigned short* table) { std::copy(kTable.begin(), kTable.end(), table); }

unsigned int Hypot(unsigned short* table, int dx, int dy)
{
    std::uint64_t const a = Magnitude(dx);
    std::uint64_t const b = Magnitude(dy);
    std::uint64_t const big = std::max(a, b);
    std::uint64_t const small = std::min(a, b);
    if (big == 0)
        return 0;
    std::uint64_t const i = small * 256 / big; // 0 to 256
    // (3, 4) gives i = 192, entry 20480, and 20480 * 4 >> 14 = 5.
    return static_cast<unsigned int>((table[i] * big) >> 14);
}

} // namespace Dravon
