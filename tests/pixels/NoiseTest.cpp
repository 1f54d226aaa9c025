/*
 * Checks the noise operations against the ISO C example generator, both for the samples they write
 * and for the seed they leave. Since each step depends on the one before, the models must visit
 * positions in the same backward order as the operations, or the values land in other places.
 * Further tests count the steps taken, compare the forms on the global seed with the seeded ones,
 * and check that calls with no planes or no area leave seed and samples alone. The global seed is
 * shared state: the test that sets it puts it back to 1.
 */
#include "pixels/Noise.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pixels/CPixels.h"
#include "pixels/PlaneImage.h"

namespace Dravon {
namespace {

using Byte = unsigned char;
using Image = dravon_test::PlaneImage<>;

// Read while the program starts, before any test has run.
unsigned int const kSeedAtLoad = gRandomSeed;

// The portable generator of the ISO C standard's example of rand and srand:
// its result is the uniform, (state >> 16) & 0x7FFF, and bits 23 to 30 of
// its state the fill byte.
class IsoRand {
public:
    explicit IsoRand(unsigned int seed) : next(seed) {}

    int rand()
    {
        // unsigned long may be 32 or 64 bits wide. The results do not differ: the low 32 bits of
        // the new state depend on the low 32 bits of the old one alone, and nothing above them is
        // returned.
        next = next * 1103515245 + 12345;
        return static_cast<unsigned int>(next / 65536) % 32768;
    }
    Byte FillByte()
    {
        // The byte is the top 8 of the 15 bits that rand returns, so it costs one step. From seed
        // 1 the state becomes 1103527590, rand gives 16838, and 16838 / 128 is 131.
        rand();
        return static_cast<Byte>((next >> 23) & 255);
    }
    unsigned int State() const { return static_cast<unsigned int>(next); }

private:
    unsigned long next;
};

// The value is compared through a copy taken at load because a test below writes the global, and
// tests may run in another order.
TEST(Noise, GlobalSeedIsOneAtLoad) { EXPECT_EQ(kSeedAtLoad, 1u); }

TEST(Noise, KnownSequences)
{
    {
        Image row(1, 3, 1);
        unsigned int seed = 1;
        CPixels view = row.View();
        NoiseSeedFill_8(view, seed);
        // 131 is the first byte drawn and stands last because the row is filled from the right.
        EXPECT_EQ(row.bytes, (std::vector<Byte>{79, 44, 131}));
        EXPECT_EQ(seed, 662824084u);
    }
    {
        // Seed 0 is not special: one step gives 12345, which has no bits set from 16 up, so both
        // the uniform and the fill byte are 0.
        IsoRand fromZero(0);
        EXPECT_EQ(fromZero.rand(), 0);
        EXPECT_EQ(fromZero.State(), 12345u);
        Image sample(1, 1, 1);
        unsigned int seed = 0;
        CPixels view = sample.View();
        NoiseSeedFill_8(view, seed);
        EXPECT_EQ(sample.At(0, 0, 0), 0);
        EXPECT_EQ(seed, 12345u);
    }
    {
        Image sample(1, 1, 1);
        sample.At(0, 0, 0) = 100;
        unsigned int seed = 1;
        CPixels view = sample.View();
        AddGaussianNoiseSeed_8(view, 10, seed);
        EXPECT_EQ(sample.At(0, 0, 0), 87); // noise -13
        EXPECT_EQ(seed, 836760821u);
    }
}

// The models walk as the operations must: planes from the last (fill and
// Gaussian), rows from the bottom, samples from the right.
template <class Visit> void Backward(Image const& image, int planes, Visit visit)
{
    // For a 3 x 1 image of two planes the order is plane 1 at x = 2, 1, 0, then plane 0. A model
    // that takes one step a position passes planes = 1 and handles the planes inside its visit.
    for (int k = planes - 1; k >= 0; --k)
        for (int y = image.height - 1; y >= 0; --y)
            for (int x = image.width - 1; x >= 0; --x)
                visit(k, x, y);
}

int GaussianNoise(IsoRand& generator, int amount)
{
    std::int64_t sum = 0;
    for (int i = 0; i < 12; ++i)
        sum += generator.rand();
    // 196602 is 12 * 32767 / 2, the middle of the sum's range, so the noise is centred on 0. A sum
    // 42,600 below it at amount 10 gives -426000 / 32767, cut toward zero to -13. At amount
    // INT_MAX the quotient can reach 6 * INT_MAX, hence the clamp.
    return static_cast<int>(std::clamp<std::int64_t>((sum - 196602) * amount / 32767, INT_MIN, INT_MAX));
}

Byte Clamp(std::int64_t value) { return static_cast<Byte>(std::clamp<std::int64_t>(value, 0, 255)); }

// An operation over a destination (and a source of the same size), with
// the seed it uses; the model fills `expected` from the source with the
// ISO generator.
struct NoiseOp {
    std::string name;
    std::function<void(CPixels& d, CPixels const& s, unsigned int& seed)> run;
    std::function<void(Image& expected, Image const& source, IsoRand& generator)> model;
};

std::vector<NoiseOp> NoiseOps()
{
    // Static storage lets the lambdas use these arrays without a capture and keeps them valid
    // after the function returns.
    static Byte const colour[3] = {11, 22, 33};
    static Byte const background[1] = {99};
    std::vector<NoiseOp> ops = {
        {"NoiseSeedFill_8", [](CPixels& d, CPixels const&, unsigned int& seed) { NoiseSeedFill_8(d, seed); },
         [](Image& e, Image const&, IsoRand& g) {
             Backward(e, e.planes, [&](int k, int x, int y) { e.At(k, x, y) = g.FillByte(); });
         }},
        {"AddSolidNoiseSeed1_8 on a background",
         [](CPixels& d, CPixels const&, unsigned int& seed) {
             AddSolidNoiseSeed1_8(d, background, colour, 9000, seed);
         },
         [](Image& e, Image const&, IsoRand& g) {
             Backward(e, 1, [&](int, int x, int y) { e.At(0, x, y) = g.rand() < 9000 ? colour[0] : background[0]; });
         }},
    };
    // The widest deviation of the sum is 196602; times 10923 it is 2147483646, which still fits a
    // 32-bit int, and times 10924 it no longer does.
    for (int amount : {0, 1, 10, 40, 10923, 10924, INT_MAX, INT_MIN}) {
        ops.push_back({"AddGaussianNoiseSeed_8 of " + std::to_string(amount),
                       [amount](CPixels& d, CPixels const& s, unsigned int& seed) {
                           AddGaussianNoiseSeed_8(d, s, amount, seed);
                       },
                       [amount](Image& e, Image const& s, IsoRand& g) {
                           Backward(e, e.planes, [&](int k, int x, int y) {
                               // The noise can be as large as INT_MAX, so adding a sample to it
                               // needs 64 bits.
                               e.At(k, x, y) = Clamp(std::int64_t{s.At(k, x, y)} + GaussianNoise(g, amount));
                           });
                       }});
    }
    // Density is compared with a value from 0 to 32767: INT_MIN and 0 never hit, 1 hits on a 0
    // alone, 32767 misses on 32767 alone, and 32768 always hits.
    for (int density : {INT_MIN, 0, 1, 16384, 32767, 32768}) {
        ops.push_back({"AddSolidNoiseSeed1_8 at " + std::to_string(density),
                       [density](CPixels& d, CPixels const& s, unsigned int& seed) {
                           AddSolidNoiseSeed1_8(d, s, colour, density, seed);
                       },
                       [density](Image& e, Image const& s, IsoRand& g) {
                           Backward(e, 1, [&](int, int x, int y) {
                               e.At(0, x, y) = g.rand() < density ? colour[0] : s.At(0, x, y);
                           });
                       }});
        ops.push_back({"AddSolidNoiseSeed3_8 at " + std::to_string(density),
                       [density](CPixels& d, CPixels const& s, unsigned int& seed) {
                           AddSolidNoiseSeed3_8(d, s, colour, density, seed);
                       },
                       [density](Image& e, Image const& s, IsoRand& g) {
                           // One step decides all three planes of a position.
                           Backward(e, 1, [&](int, int x, int y) {
                               bool const hit = g.rand() < density;
                               for (int k = 0; k < 3; ++k)
                                   e.At(k, x, y) = hit ? colour[k] : s.At(k, x, y);
                           });
                       }});
    }
    return ops;
}

// Each seeded form against the model, over four planes, and the seed it
// leaves against the generator's state.
TEST(Noise, SeededFormsFollowTheGeneratorInTraversalOrder)
{
    std::mt19937 random(143);
    for (NoiseOp const& op : NoiseOps()) {
        SCOPED_TRACE(op.name);
        Image source(4, 13, 5, 2, random);
        Image destination(4, 13, 5, 1, random);
        unsigned int const start = static_cast<unsigned int>(random());
        // Copied from the destination so that the padding and the planes an operation must not
        // write, such as plane 3 for the three-plane solid noise, are checked too.
        Image expected = destination;
        IsoRand generator(start);
        op.model(expected, source, generator);
        unsigned int seed = start;
        CPixels view = destination.View();
        op.run(view, source.View(), seed);
        EXPECT_EQ(destination.bytes, expected.bytes);
        // Equal bytes do not prove an equal number of steps: at density 0 the result is just the
        // source, yet each position must still use a step.
        EXPECT_EQ(seed, generator.State());
    }
}

// The steps a seeded form takes over n positions: 12 a sample for the
// Gaussian noise (also at amount 0, which changes nothing), one a position
// for the solid noise (not three for the three-plane form).
TEST(Noise, StepsPerSample)
{
    std::mt19937 random(144);
    Image image(3, 7, 3, 0, random);
    Image const before = image;
    // Starts from seed 5, as each case below does. The generator runs through all 2 to the 32nd
    // states before it repeats, so two different counts of this size cannot end in the same state.
    auto stepsAfter = [](int steps) {
        IsoRand generator(5);
        for (int i = 0; i < steps; ++i)
            generator.rand();
        return generator.State();
    };
    Byte const colour[3] = {1, 2, 3};
    struct Case {
        char const* name;
        std::function<void(CPixels&, unsigned int&)> run;
        int steps;
    };
    // The image has 7 * 3 = 21 positions in each of three planes, so the Gaussian noise takes 756
    // steps. None of these calls changes a sample, which is why one image can serve the cases in
    // turn.
    Case const cases[] = {
        {"Gaussian at amount 0", [](CPixels& v, unsigned int& seed) { AddGaussianNoiseSeed_8(v, 0, seed); },
         12 * 3 * 21},
        {"solid, one plane, never hitting",
         [&](CPixels& v, unsigned int& seed) { AddSolidNoiseSeed1_8(v, colour, 0, seed); }, 21},
        {"solid, three planes, never hitting",
         [&](CPixels& v, unsigned int& seed) { AddSolidNoiseSeed3_8(v, colour, -5, seed); }, 21},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        unsigned int seed = 5;
        CPixels view = image.View();
        c.run(view, seed);
        EXPECT_EQ(seed, stepsAfter(c.steps));
        EXPECT_EQ(image.bytes, before.bytes);
    }
}

// Each form on the global seed gives what its seeded form gives from the
// same state, and leaves the global where the seeded form leaves its seed;
// the seeded forms leave the global alone.
TEST(Noise, GlobalFormsStepTheSharedSeed)
{
    Byte const colour[3] = {200, 100, 0};
    using Form = std::function<void(CPixels& d, CPixels const& s)>;
    using SeedForm = std::function<void(CPixels& d, CPixels const& s, unsigned int& seed)>;
    struct Pair {
        char const* name;
        Form global;
        SeedForm seeded;
    };
    Pair const pairs[] = {
        {"fill", [](CPixels& d, CPixels const&) { NoiseFill_8(d); },
         [](CPixels& d, CPixels const&, unsigned int& s) { NoiseSeedFill_8(d, s); }},
        {"Gaussian in place", [](CPixels& d, CPixels const&) { AddGaussianNoise_8(d, 30); },
         [](CPixels& d, CPixels const&, unsigned int& s) { AddGaussianNoiseSeed_8(d, 30, s); }},
        {"Gaussian from a source", [](CPixels& d, CPixels const& src) { AddGaussianNoise_8(d, src, 30); },
         [](CPixels& d, CPixels const& src, unsigned int& s) { AddGaussianNoiseSeed_8(d, src, 30, s); }},
        {"solid 1 in place", [&](CPixels& d, CPixels const&) { AddSolidNoise1_8(d, colour, 9999); },
         [&](CPixels& d, CPixels const&, unsigned int& s) { AddSolidNoiseSeed1_8(d, colour, 9999, s); }},
        {"solid 1 from a source", [&](CPixels& d, CPixels const& src) { AddSolidNoise1_8(d, src, colour, 9999); },
         [&](CPixels& d, CPixels const& src, unsigned int& s) { AddSolidNoiseSeed1_8(d, src, colour, 9999, s); }},
        {"solid 3 in place", [&](CPixels& d, CPixels const&) { AddSolidNoise3_8(d, colour, 20000); },
         [&](CPixels& d, CPixels const&, unsigned int& s) { AddSolidNoiseSeed3_8(d, colour, 20000, s); }},
        {"solid 3 from a source", [&](CPixels& d, CPixels const& src) { AddSolidNoise3_8(d, src, colour, 20000); },
         [&](CPixels& d, CPixels const& src, unsigned int& s) { AddSolidNoiseSeed3_8(d, src, colour, 20000, s); }},
    };
    std::mt19937 random(145);
    for (Pair const& pair : pairs) {
        SCOPED_TRACE(pair.name);
        Image source(3, 9, 4, 1, random);
        Image global(3, 9, 4, 0, random);
        // A copy, because the in-place forms start from the destination's own samples and both
        // calls must see the same ones.
        Image seeded = global;
        unsigned int const start = static_cast<unsigned int>(random());
        gRandomSeed = start;
        CPixels globalView = global.View();
        pair.global(globalView, source.View());
        // Saved before the global is set to 77 below; from then on the 77 shows whether a seeded
        // form touches it.
        unsigned int const globalAfter = gRandomSeed;

        unsigned int seed = start;
        gRandomSeed = 77;
        CPixels seededView = seeded.View();
        pair.seeded(seededView, source.View(), seed);
        EXPECT_EQ(gRandomSeed, 77u);
        EXPECT_EQ(global.bytes, seeded.bytes);
        EXPECT_EQ(globalAfter, seed);
        // Without this, a pair of forms that both did nothing would pass the comparisons above.
        EXPECT_NE(seed, start);
    }
    gRandomSeed = 1;
}

TEST(Noise, NoPlanesOrNoAreaChangeNothing)
{
    std::mt19937 random(146);
    Image image(3, 6, 2, 0, random);
    Image const before = image;
    Byte const colour[3] = {1, 2, 3};
    CPixels noPlanes = image.View(0, 0);
    CPixels noArea = image.View(0, 3, 0, 0, 6, 0);
    for (CPixels* view : {&noPlanes, &noArea}) {
        unsigned int seed = 1234;
        NoiseSeedFill_8(*view, seed);
        AddGaussianNoiseSeed_8(*view, 10, seed);
        AddGaussianNoiseSeed_8(*view, image.View(), 10, seed);
        EXPECT_EQ(seed, 1234u);
    }
    unsigned int seed = 1234;
    AddSolidNoiseSeed1_8(noArea, colour, 20000, seed);
    AddSolidNoiseSeed3_8(noArea, image.View(), colour, 20000, seed);
    // The three-plane form needs three planes in the destination; with two it must neither write
    // the two it has nor take a step.
    CPixels twoPlanes = image.View(0, 2);
    AddSolidNoiseSeed3_8(twoPlanes, colour, 20000, seed);
    EXPECT_EQ(seed, 1234u);
    EXPECT_EQ(image.bytes, before.bytes);
}

} // namespace
} // namespace Dravon
