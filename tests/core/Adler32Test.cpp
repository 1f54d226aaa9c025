/*
 * Checks the program's Adler-32 routines against zlib's adler32_z over fixed, random and
 * worst-case bytes. Routines() lists what the processor at hand can run, and the shared tests push
 * the same bytes through every entry, with the routine's name in the failure text. The x86-64
 * tests at the end look at the choice itself: the function behind adler32 starts as a resolver,
 * which the first call replaces. As the choice is then kept, the test of both outcomes makes each
 * one in a child process with a made-up processor table.
 */
#include "core/Adler32.h"

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <zlib.h>

#include "core/CpuInfo.h"
#include "core/FreshProcess.h"
#include "plat/testing/Processor.h"

namespace Dravon {
namespace {

using Bytes = std::vector<unsigned char>;

// zlib's checksum is the oracle.
std::uint32_t Zlib(std::uint32_t adler, unsigned char const* data, std::size_t length)
{
    return static_cast<std::uint32_t>(::adler32_z(adler, data, length));
}

// The seed fixes the bytes, since std::mt19937 gives the same sequence on every standard library;
// a failure reported by length and offset can be repeated.
Bytes Random(std::size_t length, std::uint32_t seed)
{
    std::mt19937 random(seed);
    Bytes bytes(length);
    for (unsigned char& b : bytes)
        b = static_cast<unsigned char>(random());
    return bytes;
}

struct Routine {
    char const* name;
    Adler32Function function;
};

// The routines this processor can run: the entry (through the dispatcher
// when the processor has AVX2), the scalar routine and, with AVX2, the
// vector routine on its own.
std::vector<Routine> Routines()
{
    std::vector<Routine> routines = {{"adler32", &adler32}, {"scalar", &Adler32Scalar}};
#if defined(__x86_64__)
    // The #if settles whether the routine is built, this call whether it may run: entered directly
    // on a processor without AVX2, it could end the tests with an illegal instruction.
    if (Adler32AVX2_IsEnabled())
        routines.push_back({"AVX2", &Adler32AVX2});
#endif
    return routines;
}

// The checksum of `source` copied to `offset` bytes into a buffer that ends
// where the data ends, so the sanitizer sees any read before or past it.
std::uint32_t At(Routine const& routine, std::uint32_t adler, Bytes const& source, std::size_t offset)
{
    Bytes buffer(offset + source.size());
    std::copy(source.begin(), source.end(), buffer.begin() + static_cast<long>(offset));
    return routine.function(adler, buffer.data() + offset, source.size());
}

TEST(Adler32, KnownValues)
{
    auto const* abc = reinterpret_cast<unsigned char const*>("abc");
    for (Routine const& routine : Routines()) {
        SCOPED_TRACE(routine.name);
        EXPECT_EQ(routine.function(1, nullptr, 0), 1u);
        // With a null buffer the length of 100 is not used and the running value is dropped.
        EXPECT_EQ(routine.function(0x12345678, nullptr, 100), 1u) << "a null buffer starts a checksum";
        // The low half is 1 + 97 + 98 + 99 = 295 = 0x127. The high half adds up the low half after
        // each byte: 98 + 196 + 295 = 589 = 0x24D.
        EXPECT_EQ(routine.function(1, abc, 3), 0x024D0127u);
        EXPECT_EQ(routine.function(1, abc, 1), 0x00620062u);
        // Without reduction the high sum would pass 255 * 100000 * 100000 / 2, about 1.3e12, far
        // beyond 32 bits, so these bytes need the routine to reduce on the way.
        Bytes const ones(100000, 0xFF);
        EXPECT_EQ(routine.function(1, ones.data(), ones.size()), Zlib(1, ones.data(), ones.size()));
    }
}

TEST(Adler32, EveryLengthUpToTenThousandAtEveryOffset)
{
    Bytes const data = Random(10000 + 31, 17);
    std::vector<Routine> const routines = Routines();
    // 7 is odd, so 32 lengths in a row take all 32 offsets: 0, 7, 14, 21, 28, 3 and so on.
    for (std::size_t length = 0; length <= 10000; ++length) {
        // Offsets walk through 0..31 as the length grows, so every start
        // alignment meets every length class. The buffer ends where the data
        // ends.
        std::size_t const offset = (length * 7) % 32;
        Bytes const buffer(data.begin(), data.begin() + static_cast<long>(offset + length));
        std::uint32_t const expected = Zlib(1, buffer.data() + offset, length);
        for (Routine const& routine : routines)
            ASSERT_EQ(routine.function(1, buffer.data() + offset, length), expected)
                << routine.name << " length " << length << " offset " << offset;
    }
}

TEST(Adler32, ChunkEdgesAtEveryOffsetFromAnyStart)
{
    // Around the reduction chunks (5552 bytes, and the vector routine's 42
    // blocks of 128 with a head and a rest) and the vector routine's ways of
    // ending, with running values that are not reduced as well as reduced
    // ones.
    Bytes const all = Random(3 * 5552 + 200, 5);
    // Bytes of 0xFF drive the sums highest. From a start of 0xFFFFFFFF, the high sum after 5552 of
    // them is 65535 * 5553 + 255 * 5552 * 5553 / 2 = 4294773495, just under 2^32 = 4294967296. One
    // more byte before the reduction would wrap it.
    Bytes const ones(3 * 5552 + 200, 0xFF);
    // 5376 is 42 * 128, 5408 is that and 32 more, 10752 is 2 * 5376 and 16656 is 3 * 5552. A new
    // length must stay within the 16856 bytes of the sources.
    std::size_t const lengths[] = {63,   64,   65,   95,   96,   127,  128,   129,   159,   160,   255,   256,
                                   5375, 5376, 5377, 5407, 5408, 5503, 5534,  5551,  5552,  5553,  10752, 10753,
                                   10784, 10911, 16656, 16700};
    // 0xFFF0FFF0 has 65520 in both halves, the largest reduced value for the modulus 65521;
    // 0xFFFFFFFF has 65535, which is past it.
    std::uint32_t const starts[] = {1, 0xFFF0FFF0, 0xFFFFFFFF};
    std::vector<Routine> const routines = Routines();
    for (Bytes const* source : {&all, &ones}) {
        for (std::size_t const length : lengths) {
            Bytes const piece(source->begin(), source->begin() + static_cast<long>(length));
            std::uint32_t expected[std::size(starts)];
            // The checksum depends on the bytes and not on where they lie, so zlib is asked once
            // per start, outside the loop over the offsets.
            for (std::size_t s = 0; s < std::size(starts); ++s)
                expected[s] = Zlib(starts[s], piece.data(), length);
            for (std::size_t offset = 0; offset < 32; ++offset) {
                Bytes buffer(offset + length);
                std::copy(piece.begin(), piece.end(), buffer.begin() + static_cast<long>(offset));
                for (Routine const& routine : routines)
                    for (std::size_t s = 0; s < std::size(starts); ++s)
                        ASSERT_EQ(routine.function(starts[s], buffer.data() + offset, length), expected[s])
                            << routine.name << " length " << length << " offset " << offset << " start "
                            << starts[s];
            }
        }
    }
}

TEST(Adler32, RandomLargeBuffers)
{
    std::mt19937 random(99);
    for (int i = 0; i < 8; ++i) {
        std::size_t const length = 100000 + random() % 1000000;
        std::size_t const offset = random() % 32;
        // Even rounds start a new checksum; odd ones go on from an arbitrary value, whose halves
        // may be unreduced. The extra draw shifts the numbers that follow, so changing this line
        // changes the data of later rounds too.
        std::uint32_t const start = i % 2 ? static_cast<std::uint32_t>(random()) : 1u;
        Bytes const data = Random(length, static_cast<std::uint32_t>(random()));
        std::uint32_t const expected = Zlib(start, data.data(), length);
        for (Routine const& routine : Routines())
            ASSERT_EQ(At(routine, start, data, offset), expected)
                << routine.name << " length " << length << " offset " << offset << " start " << start;
    }
}

TEST(Adler32, ChainingPiecesGivesTheWholeChecksum)
{
    Bytes const data = Random(20000, 3);
    std::uint32_t const whole = Zlib(1, data.data(), data.size());
    std::size_t const splits[] = {0, 1, 15, 16, 63, 64, 65, 5552, 9999, 19999, 20000};
    for (Routine const& routine : Routines()) {
        // The first piece's result is the second piece's start. Splits 0 and 20000 leave one piece
        // empty, and the running value must come through it unchanged; the pointer is not null
        // there, or the checksum would start again at 1.
        for (std::size_t const split : splits) {
            std::uint32_t const first = routine.function(1, data.data(), split);
            EXPECT_EQ(routine.function(first, data.data() + split, data.size() - split), whole)
                << routine.name << " split at " << split;
        }
    }
}

#if defined(__x86_64__)

// An unreduced start tells the routines apart when there are no bytes: the vector routine hands it
// back as it is, while the scalar one must agree with zlib, which reduces each half, 65535 - 65521
// = 14. The chunk test does not meet this case, as its shortest length is 63.
TEST(Adler32, TheVectorRoutineKeepsTheRunningValueForNoBytes)
{
    if (!Adler32AVX2_IsEnabled())
        GTEST_SKIP() << "no AVX2";
    Bytes const data(8, 1);
    EXPECT_EQ(Adler32AVX2(0xFFFFFFFF, data.data(), 0), 0xFFFFFFFFu);
    EXPECT_EQ(Adler32Scalar(0xFFFFFFFF, data.data(), 0), Zlib(0xFFFFFFFF, data.data(), 0));
}

TEST(Adler32, TheFirstCallKeepsTheRoutineForTheProcessor)
{
    Bytes const data = Random(1000, 1);
    EXPECT_EQ(adler32(1, data.data(), data.size()), Zlib(1, data.data(), data.size()));
    // With AVX2 the kept function is the dispatcher and not Adler32AVX2, because short inputs
    // still go to the scalar code. The call above makes the choice if no earlier test has.
    Adler32Function const expected = Adler32AVX2_IsEnabled() ? &Adler32AVX2Dispatch : &Adler32Scalar;
    EXPECT_EQ(Adler32Target(), expected);
}

// A processor with or without AVX2 (and with the system saving its state).
plat::testing::ProcessorTable Processor(bool avx2)
{
    // Both tables report OSXSAVE and AVX; they differ in the AVX2 bit of leaf 7 alone, so that bit
    // decides the outcome.
    constexpr std::uint32_t kOSXSAVE = 1u << 27, kAVX = 1u << 28, kAVX2 = 1u << 5;
    plat::testing::ProcessorTable table;
    table.xcr0 = 0x7;
    return table.Leaf(0, 0, {0xD, 0x756E6547, 0x6C65746E, 0x49656E69})
        .Leaf(1, 0, {0x000906EA, 0, kOSXSAVE | kAVX, 0})
        .Leaf(7, 0, {0, avx2 ? kAVX2 : 0, 0, 0})
        .Leaf(0x80000000, 0, {0x80000008, 0, 0, 0});
}

TEST(Adler32DeathTest, TheFirstCallChoosesByTheProcessor)
{
    // The threadsafe style runs the test program afresh for the child, so its target is still the
    // resolver. A plain fork would inherit the choice made by earlier tests.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Row {
        char const* name;
        bool avx2;
        char const* chosen;
    } const rows[] = {
        {"without AVX2, the scalar routine", false, "scalar"},
        {"with AVX2, the vector dispatcher", true, "AVX2 dispatch"},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // The block runs in the child, so the made-up processor does not reach the other tests.
        // What it finds is gathered in one string, for example "resolver -> scalar", and the
        // parent sees just the exit code.
        EXPECT_EXIT(
            {
                plat::testing::SetProcessorTable(Processor(row.avx2));
                std::string found = Adler32Target() == &Adler32Resolve ? "resolver" : "chosen before the call";
                // Under 64 bytes the dispatcher stays scalar, so this runs
                // on a processor without AVX2 too.
                Bytes const data = Random(40, 1);
                bool const right = adler32(1, data.data(), data.size()) == Zlib(1, data.data(), data.size());
                Adler32Function const target = Adler32Target();
                found += target == &Adler32Scalar            ? " -> scalar"
                         : target == &Adler32AVX2Dispatch ? " -> AVX2 dispatch"
                                                            : " -> other";
                found += right ? "" : " (wrong checksum)";
                test::ExitMatching(found, std::string("resolver -> ") + row.chosen);
            },
            testing::ExitedWithCode(0), "");
    }
}

#endif

} // namespace
} // namespace Dravon
