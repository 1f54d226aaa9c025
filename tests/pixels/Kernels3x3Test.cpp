/*
 * Checks the 3x3 sharpen, emboss, texturize and soften kernels on 8-bit planes against slow models
 * that compute one sample at a time. A table pairs each gain-table kernel with its model; both get
 * the same random images, gains and direction, and whole destination buffers are compared.
 * Softening takes a weight instead of gains and has its own model. Sources carry a one-sample
 * margin, so destination (x, y) has its centre at source (x + 1, y + 1). The other tests cover
 * hand-worked neighbourhoods, uniform sources, rows ending at guarded memory, and calls that must
 * write nothing.
 */
#include "pixels/Kernels3x3.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pixels/CPixels.h"
#include "pixels/PlaneImage.h"
#include "support/GuardedPixels.h"

namespace Dravon {
namespace {

using Byte = unsigned char;
using dravon_test::GuardedPixels;
using Image = dravon_test::PlaneImage<>;

// The neighbours of a direction, by name, as the table of directions gives
// them (screen terms, rows growing downward).
enum Neighbour { UL, U, UR, L, R, DL, D, DR };

struct DirectionRow {
    int value;
    std::array<Neighbour, 3> added, subtracted;
};

// Row picks an entry by its position, so the entries must stay in the order of their values.
// Directions 0 and 2, 1 and 3, 4 and 6, 5 and 7 are opposites: each pair swaps the added and
// subtracted sides, which negates the relief.
DirectionRow const kDirections[] = {
    {0, {UR, R, DR}, {UL, L, DL}}, {1, {DL, D, DR}, {UL, U, UR}}, {2, {UL, L, DL}, {UR, R, DR}},
    {3, {UL, U, UR}, {DL, D, DR}}, {4, {R, DR, D}, {U, UL, L}},   {5, {L, DL, D}, {U, UR, R}},
    {6, {U, UL, L}, {R, DR, D}},   {7, {U, UR, R}, {L, DL, D}},
};

// The row of a direction value: anything outside 0 to 7 is up-left.
DirectionRow const& Row(int value) { return kDirections[value >= 0 && value <= 7 ? value : 6]; }

// Sample of neighbour n of the centre (cx, cy) in plane k.
int At(Image const& image, int k, int cx, int cy, Neighbour n)
{
    static int const dx[] = {-1, 0, 1, -1, 1, -1, 0, 1};
    static int const dy[] = {-1, -1, -1, 0, 0, 1, 1, 1};
    return image.At(k, cx + dx[n], cy + dy[n]);
}

// The gain is looked up on each three-sample sum, not on each sample, which matters for a curve
// that is not linear. The sums run from 0 to 765, inside the 1,021 entries.
std::int64_t Relief(Image const& texture, int k, int cx, int cy, int direction, std::vector<int> const& G)
{
    DirectionRow const& row = Row(direction);
    int added = 0, subtracted = 0;
    for (Neighbour n : row.added)
        added += At(texture, k, cx, cy, n);
    for (Neighbour n : row.subtracted)
        subtracted += At(texture, k, cx, cy, n);
    // The first operand is widened before subtracting because the extreme table can give INT_MAX -
    // INT_MIN, which is 4,294,967,295 and does not fit an int.
    return std::int64_t{G[added]} - G[subtracted];
}

int Clamp(std::int64_t value) { return static_cast<int>(std::clamp<std::int64_t>(value, 0, 255)); }

// Gain tables of 1,021 entries: zeros, the identity, a linear gain, a curve
// and one of extreme values that would overflow 32-bit sums.
std::vector<std::pair<char const*, std::vector<int>>> GainTables(std::mt19937& random)
{
    // The largest index is 4 * 255 = 1020, reached by the sum of four neighbours or by four times
    // the centre in sharpening, hence 1,021 entries.
    std::vector<int> zeros(1021), identity(1021), linear(1021), curve(1021), extreme(1021);
    for (int i = 0; i < 1021; ++i) {
        identity[i] = i;
        linear[i] = 3 * i;
        curve[i] = static_cast<int>(random() % 601) - 300;
        // Sums of different parity then differ by 2 to the 32nd less 1, while sums of equal parity
        // cancel to 0.
        extreme[i] = i % 2 ? INT_MAX : INT_MIN;
    }
    return {{"zeros", zeros}, {"identity", identity}, {"linear 3", linear}, {"curve", curve}, {"extreme", extreme}};
}

// A source with the one-sample margin and a destination of the inner size.
struct Views {
    // The number before the generator is the row padding. The three images get different ones, so
    // a kernel that stepped one image by another's row bytes would read the wrong samples.
    Views(int planes, int width, int height, std::mt19937& random)
        : source(planes, width + 2, height + 2, 3, random), image(planes, width, height, 1, random),
          destination(planes, width, height, 2, random)
    {
    }
    Image source, image, destination;
};

using Op = std::function<void(Views&, CPixels&, std::vector<int> const&, int direction)>;
using Model = std::function<int(Views const&, int k, int x, int y, std::vector<int> const&, int direction)>;

struct KernelOp {
    char const* name;
    int planes; // planes written, all when 0
    Op run;
    Model model;
};

std::vector<KernelOp> KernelOps()
{
    // The lambdas below capture this array and cross by value because they are returned inside
    // std::function objects and called after these locals are gone.
    Byte const colour[3] = {10, 128, 250};
    auto cross = [](Image const& s, int k, int cx, int cy) {
        return At(s, k, cx, cy, U) + At(s, k, cx, cy, D) + At(s, k, cx, cy, L) + At(s, k, cx, cy, R);
    };
    return {
        {"Sharp3x3Gain_8", 0,
         [](Views& v, CPixels& d, auto const& G, int) { Sharp3x3Gain_8(d, v.source.View(), G.data()); },
         [cross](Views const& v, int k, int x, int y, auto const& G, int) {
             // Sharpening adds the gain of four times the centre and subtracts the gain of the sum
             // of the four edge neighbours; the corners play no part. The total is carried in 64
             // bits for the extreme table.
             int const c = v.source.At(k, x + 1, y + 1);
             return Clamp(c + std::int64_t{G[4 * c]} - G[cross(v.source, k, x + 1, y + 1)]);
         }},
        {"Emboss3x3Gain_8", 0,
         [](Views& v, CPixels& d, auto const& G, int dir) {
             Emboss3x3Gain_8(d, v.source.View(), G.data(), static_cast<EDirection>(dir));
         },
         [](Views const& v, int k, int x, int y, auto const& G, int dir) {
             return Clamp(v.source.At(k, x + 1, y + 1) + Relief(v.source, k, x + 1, y + 1, dir, G));
         }},
        {"Texturize1_8", 1,
         [](Views& v, CPixels& d, auto const& G, int dir) {
             Texturize1_8(d, v.image.View(), v.source.View(), G.data(), static_cast<EDirection>(dir));
         },
         [](Views const& v, int k, int x, int y, auto const& G, int dir) {
             // The image has no margin, so it is read at (x, y) while the texture's centre is (x +
             // 1, y + 1). The relief comes from texture plane 0 whichever plane k is written, here
             // and in the three models below.
             return Clamp(v.image.At(k, x, y) + Relief(v.source, 0, x + 1, y + 1, dir, G));
         }},
        {"Texturize3_8", 3,
         [](Views& v, CPixels& d, auto const& G, int dir) {
             Texturize3_8(d, v.image.View(), v.source.View(), G.data(), static_cast<EDirection>(dir));
         },
         [](Views const& v, int k, int x, int y, auto const& G, int dir) {
             return Clamp(v.image.At(k, x, y) + Relief(v.source, 0, x + 1, y + 1, dir, G));
         }},
        {"TexturizeSolid1_8", 1,
         [colour](Views& v, CPixels& d, auto const& G, int dir) {
             TexturizeSolid1_8(d, v.source.View(), colour, G.data(), static_cast<EDirection>(dir));
         },
         [colour](Views const& v, int k, int x, int y, auto const& G, int dir) {
             return Clamp(colour[k] + Relief(v.source, 0, x + 1, y + 1, dir, G));
         }},
        {"TexturizeSolid3_8", 3,
         [colour](Views& v, CPixels& d, auto const& G, int dir) {
             TexturizeSolid3_8(d, v.source.View(), colour, G.data(), static_cast<EDirection>(dir));
         },
         [colour](Views const& v, int k, int x, int y, auto const& G, int dir) {
             return Clamp(colour[k] + Relief(v.source, 0, x + 1, y + 1, dir, G));
         }},
    };
}

// Every kernel with every gain table and direction (and two outside 0 to
// 7) against the model, on four planes; planes a kernel does not write
// keep their bytes.
TEST(Kernels3x3, KernelsMatchTheModel)
{
    std::mt19937 random(142);
    for (auto const& [tableName, G] : GainTables(random)) {
        SCOPED_TRACE(tableName);
        for (KernelOp const& op : KernelOps()) {
            SCOPED_TRACE(op.name);
            // 9 and -1 must behave as 6, the entry Row falls back to.
            for (int dir : {0, 1, 2, 3, 4, 5, 6, 7, 9, -1}) {
                SCOPED_TRACE("direction " + std::to_string(dir));
                for (auto [width, height] : {std::pair{1, 1}, {19, 4}}) {
                    Views views(4, width, height, random);
                    // Starts as a copy of the random destination, so what the model does not set,
                    // the row padding and the planes beyond op.planes, must come through the
                    // kernel unchanged.
                    Image expected = views.destination;
                    int const planes = op.planes ? op.planes : 4;
                    for (int k = 0; k < planes; ++k)
                        for (int y = 0; y < height; ++y)
                            for (int x = 0; x < width; ++x)
                                expected.At(k, x, y) = static_cast<Byte>(op.model(views, k, x, y, G, dir));
                    CPixels view = views.destination.View();
                    op.run(views, view, G, dir);
                    ASSERT_EQ(views.destination.bytes, expected.bytes) << width << " x " << height;
                }
            }
        }
    }
}

TEST(Kernels3x3, SoftenIsTheWeightedMean)
{
    std::mt19937 random(143);
    // INT_MAX - 4 is the largest weight for which weight + 4 still fits an int. There the division
    // truncates just below the centre when the cross is small: centre 10 and a cross of 30 give 9.
    // Negative weights count as 0; without that, -4 would divide by zero.
    for (int s : {0, 1, 4, 100, INT_MAX - 4, -1, -4, INT_MIN}) {
        SCOPED_TRACE(s);
        Views views(2, 23, 5, random);
        Image expected = views.destination;
        std::int64_t const weight = std::max(s, 0);
        for (int k = 0; k < 2; ++k)
            for (int y = 0; y < 5; ++y)
                for (int x = 0; x < 23; ++x) {
                    Image const& in = views.source;
                    int const cross = At(in, k, x + 1, y + 1, U) + At(in, k, x + 1, y + 1, D) +
                                      At(in, k, x + 1, y + 1, L) + At(in, k, x + 1, y + 1, R);
                    // Weight 1 with a centre of 200 and a cross of 10 gives 210 / 5 = 42. The
                    // weight is 64-bit, so its product with a sample does not overflow at the
                    // largest weight.
                    expected.At(k, x, y) = static_cast<Byte>((cross + weight * in.At(k, x + 1, y + 1)) / (weight + 4));
                }
        CPixels view = views.destination.View();
        Soften3x3Scale_8(view, views.source.View(), s);
        EXPECT_EQ(views.destination.bytes, expected.bytes);
    }
}

// One neighbourhood, written out row by row, through one kernel.
int OnNeighbourhood(std::array<int, 9> const& samples, std::function<void(CPixels&, CPixels const&)> const& run)
{
    Image source(1, 3, 3);
    for (int i = 0; i < 9; ++i)
        source.At(0, i % 3, i / 3) = static_cast<Byte>(samples[i]);
    Image destination(1, 1, 1);
    CPixels view = destination.View();
    run(view, source.View());
    return destination.At(0, 0, 0);
}

TEST(Kernels3x3, KnownNeighbourhoods)
{
    std::vector<int> identity(1021);
    for (int i = 0; i < 1021; ++i)
        identity[i] = i;
    // The lambdas in the cases copy this pointer, so identity must stay alive and unresized until
    // the last case has run.
    int const* const G = identity.data();
    // The right column 255, the centre and left column 0.
    std::array<int, 9> const rightEdge = {0, 0, 255, 0, 0, 255, 0, 0, 255};
    struct Case {
        char const* name;
        std::array<int, 9> samples;
        std::function<void(CPixels&, CPixels const&)> run;
        int expected;
    };
    // Direction 9 falls back to up-left, which adds U, UL and L: 10 + 200 - 0 = 210. Softening 1,
    // 2, 3, 4 without weight is 10 / 4, cut to 2, and the centre 200 is ignored. At weight 4 equal
    // samples give (308 + 4 * 77) / 8 = 77; the corners of 9 would shift that if they were read.
    Case const cases[] = {
        {"emboss to the right: 765, clamped", rightEdge,
         [G](CPixels& d, CPixels const& s) { Emboss3x3Gain_8(d, s, G, kDirectionRight); }, 255},
        {"emboss to the left: -765, clamped", rightEdge,
         [G](CPixels& d, CPixels const& s) { Emboss3x3Gain_8(d, s, G, kDirectionLeft); }, 0},
        {"emboss with direction 9 acts as up-left", {200, 0, 0, 0, 10, 0, 0, 0, 0},
         [G](CPixels& d, CPixels const& s) { Emboss3x3Gain_8(d, s, G, static_cast<EDirection>(9)); }, 210},
        {"soften without weight: the truncated mean of 1, 2, 3, 4", {0, 1, 0, 2, 200, 3, 0, 4, 0},
         [](CPixels& d, CPixels const& s) { Soften3x3Scale_8(d, s, 0); }, 2},
        {"soften at weight 4 of equal samples keeps them", {9, 77, 9, 77, 77, 77, 9, 77, 9},
         [](CPixels& d, CPixels const& s) { Soften3x3Scale_8(d, s, 4); }, 77},
        {"soften at weight -4 counts as 0", {0, 1, 0, 2, 200, 3, 0, 4, 0},
         [](CPixels& d, CPixels const& s) { Soften3x3Scale_8(d, s, -4); }, 2},
        {"sharpen: c + 4c - the cross", {0, 10, 0, 20, 50, 30, 0, 40, 0},
         [G](CPixels& d, CPixels const& s) { Sharp3x3Gain_8(d, s, G); }, 150},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(OnNeighbourhood(c.samples, c.run), c.expected);
    }
}

// On a uniform texture the added and subtracted sums are equal, so every
// relief is 0: the kernels give the centre, the image or the colour.
TEST(Kernels3x3, UniformSourcesHaveNoRelief)
{
    std::mt19937 random(144);
    std::vector<int> curve(1021);
    for (int& g : curve)
        g = static_cast<int>(random() % 2001) - 1000;
    for (int dir = 0; dir < 8; ++dir) {
        SCOPED_TRACE(dir);
        Views views(3, 9, 3, random);
        // The fill covers the margin too, since samples at the destination's edge read it. Both
        // sums are 3 * 93 = 279, so a table entry is subtracted from itself, whatever the random
        // curve holds.
        std::fill(views.source.bytes.begin(), views.source.bytes.end(), Byte{93});
        Byte const colour[3] = {1, 2, 3};
        CPixels view = views.destination.View();
        Emboss3x3Gain_8(view, views.source.View(), curve.data(), static_cast<EDirection>(dir));
        // Each kernel overwrites the same destination, so its result must be checked before the
        // next call.
        EXPECT_EQ(views.destination.At(2, 8, 2), 93);
        Texturize3_8(view, views.image.View(), views.source.View(), curve.data(), static_cast<EDirection>(dir));
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(views.destination.At(k, 4, 1), views.image.At(k, 4, 1));
        TexturizeSolid3_8(view, views.source.View(), colour, curve.data(), static_cast<EDirection>(dir));
        for (int k = 0; k < 3; ++k)
            EXPECT_EQ(views.destination.At(k, 0, 0), colour[k]);
    }
}

// Rows against inaccessible pages: the sources end at the margin, the
// destinations and images at the width.
TEST(Kernels3x3, KernelsStayInsideTheirRows)
{
    std::mt19937 random(145);
    std::vector<int> linear(1021);
    for (int i = 0; i < 1021; ++i)
        linear[i] = 2 * i;
    Byte const colour[3] = {5, 6, 7};
    for (int width : {1, 2, 17}) {
        SCOPED_TRACE(width);
        // The source is two samples wider and two rows taller than the destination, exactly the
        // margin, so reading one sample further right hits the guard page.
        GuardedPixels source(3, width + 2, 4), image(3, width, 2), destination(3, width, 2);
        for (GuardedPixels* g : {&source, &image})
            for (int p = 0; p < 3; ++p)
                for (int y = 0; y < g->Height(); ++y)
                    for (int x = 0; x < g->Length(); ++x)
                        g->Row(p, y)[x] = static_cast<Byte>(random());
        CPixels s, i, d;
        source.Describe(s);
        image.Describe(i);
        destination.Describe(d);
        // No result is compared from here on: an access past the end of a row faults, and that is
        // the failure signal.
        Sharp3x3Gain_8(d, s, linear.data());
        Soften3x3Scale_8(d, s, 3);
        for (int dir = 0; dir < 8; ++dir) {
            auto const direction = static_cast<EDirection>(dir);
            Emboss3x3Gain_8(d, s, linear.data(), direction);
            Texturize1_8(d, i, s, linear.data(), direction);
            Texturize3_8(d, i, s, linear.data(), direction);
            TexturizeSolid1_8(d, s, colour, linear.data(), direction);
            TexturizeSolid3_8(d, s, colour, linear.data(), direction);
        }
    }
}

TEST(Kernels3x3, NoAreaMissingPlanesOrNoTableTouchNothing)
{
    std::mt19937 random(146);
    Views views(3, 8, 4, random);
    Image const before = views.destination;
    // A constant table makes each relief 0, but a kernel that ran anyway would still write centre,
    // image or colour samples over the random destination, and the final comparison would show it.
    std::vector<int> linear(1021, 7);
    Byte const colour[3] = {};
    CPixels noArea = views.destination.View(0, 3, 0, 0, 0, 4);
    Sharp3x3Gain_8(noArea, views.source.View(), linear.data());
    Soften3x3Scale_8(noArea, views.source.View(), 1);
    Emboss3x3Gain_8(noArea, views.source.View(), linear.data(), kDirectionUp);
    CPixels view = views.destination.View();
    Sharp3x3Gain_8(view, views.source.View(), nullptr);
    Emboss3x3Gain_8(view, views.source.View(), nullptr, kDirectionUp);
    // Two source planes face a three-plane destination. Nothing may be written, not even the two
    // planes that have a source; the same holds for the two-plane image in the next call.
    Soften3x3Scale_8(view, views.source.View(0, 2), 1);
    Texturize3_8(view, views.image.View(0, 2), views.source.View(), linear.data(), kDirectionDown);
    TexturizeSolid3_8(view, views.source.View(), nullptr, linear.data(), kDirectionDown);
    TexturizeSolid1_8(view, views.source.View(), colour, nullptr, kDirectionDown);
    EXPECT_EQ(views.destination.bytes, before.bytes);
}

} // namespace
} // namespace Dravon
