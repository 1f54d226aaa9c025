/*
 * Checks the random numbers against worked values and against the standard library's minstd_rand0.
 * The generator keeps one state between calls, so a test either seeds it first or runs in a fresh
 * process.
 */
#include "core/MPSafeRandom.h"

#include <cstdlib>
#include <random>

#include <gtest/gtest.h>

namespace Dravon {
namespace {

// The number a state gives.
short Drawn(unsigned long state) { return static_cast<short>(long((state - 1) % 65534) - 32767); }

TEST(MPSafeRandom, KnownDraws)
{
    // Seed 1 steps to state 16807, which draws 16806 - 32767 = -15961. Seeds outside 1 to
    // 2147483646 act as 1, so they share that first draw.
    struct Row {
        char const* name;
        long seed;
        short first;
    } const rows[] = {
        {"seed 1: state 16807", 1, -15961},
        {"seed 2: state 33614", 2, 846},
        {"seed 0 acts as 1", 0, -15961},
        {"a negative seed acts as 1", -5, -15961},
        {"the modulus acts as 1", 2147483647, -15961},
        {"above the modulus acts as 1", 2147483648L, -15961},
        {"the largest seed: state 2147466840", 2147483646, Drawn(2147466840)},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        MPSafe_SetRandomSeed(row.seed);
        EXPECT_EQ(MPSafe_Random(), row.first);
    }
}

TEST(MPSafeRandomDeathTest, TheSequenceStartsAtStateOne)
{
    // A fresh process: nothing has drawn before.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The second state is 16807 * 16807 = 282475249, still below the modulus. The and operator
    // fixes the order of the two draws.
    EXPECT_EXIT(std::exit(MPSafe_Random() == -15961 && MPSafe_Random() == Drawn(282475249) ? 0 : 1),
                testing::ExitedWithCode(0), "");
}

TEST(MPSafeRandom, StatesFollowTheMinimalStandardGenerator)
{
    for (long const seed : {1L, 2L, 16807L, 123456789L, 2147483646L}) {
        SCOPED_TRACE(seed);
        std::minstd_rand0 reference(static_cast<std::minstd_rand0::result_type>(seed));
        MPSafe_SetRandomSeed(seed);
        for (int i = 0; i < 100000; ++i) {
            short const expected = Drawn(reference());
            short const drawn = MPSafe_Random();
            ASSERT_EQ(drawn, expected) << "draw " << i;
            // The remainder by 65534 lies in 0 to 65533, so a draw lies in -32767 to 32766 and
            // -32768 cannot occur.
            ASSERT_GE(drawn, -32767);
            ASSERT_LE(drawn, 32766);
        }
    }
}

} // namespace
} // namespace Dravon
