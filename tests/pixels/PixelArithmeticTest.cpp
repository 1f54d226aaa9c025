/*
 * Checks per-sample arithmetic on 8-bit planes: table lookups, dimming, modular and pinned sums
 * and differences, averages, and operations that merge or copy planes. Two static tables pair
 * operations with one-sample models, and several tests walk them: over random images with the
 * sources apart from or shared with the destination, over rows ending at guarded memory, and over
 * views with nothing to work on. Because an operation may overwrite its own source, expected
 * values come from the samples as they were before the call. Fixed examples, a round trip and a
 * comparison with pixman on a decoded PNG complete the checks.
 */
#include "pixels/PixelArithmetic.h"

#include <png.h>

#include <algorithm>
#include <array>
#include <cstdint>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CRectL.h"
#include "pixels/CBlendTable.h"
#include "pixels/CMemoryPixmap.h"
#include "pixels/CPixels.h"
#include "pixels/PixmanOracle.h"
#include "pixels/PlaneImage.h"
#include "support/GuardedPixels.h"

namespace Dravon {
namespace {

using Byte = unsigned char;
using dravon_test::GuardedPixels;

using Image = dravon_test::PlaneImage<>;

struct Shape {
    // pad is the number of extra samples at the end of each row; the model tests expect those
    // bytes to stay unchanged.
    int width, height, pad;
};

// Odd widths, padded rows, a single sample, and rows long enough for the
// vector loops and their tails.
Shape const kShapes[] = {{1, 1, 0}, {7, 3, 0}, {33, 5, 3}, {64, 2, 1}, {1, 9, 5}, {131, 4, 29}};

// The tables the operations take, random from a fixed seed.
struct Tables {
    explicit Tables(std::mt19937& random)
    {
        for (Byte& entry : lut)
            entry = static_cast<Byte>(random());
        // From -300 to 300, so an entry alone can push a sample past either end: 255 - 300 and 0 +
        // 300 both clamp.
        for (int& entry : map)
            entry = static_cast<int>(random() % 601) - 300;
        level = random() % 256;
    }
    std::array<Byte, 256> lut;
    std::array<int, 256> map;
    unsigned int level;
};

int Clamp(int value) { return std::clamp(value, 0, 255); }

// A per-plane operation and its model: d is the destination sample before
// the call, a and b the sources' (when it has them).
struct PlaneOp {
    char const* name;
    int sources;
    std::function<void(CPixels&, CPixels const&, CPixels const&, Tables const&)> run;
    std::function<int(int d, int a, int b, Tables const&)> model;
};

std::vector<PlaneOp> const& PlaneOps()
{
    // Built once, on first use. The lambdas capture nothing and get their tables through the
    // Tables argument, so one list serves each test with tables of its own.
    static std::vector<PlaneOp> const ops = {
        {"MapLUT_8 in place", 0,
         [](CPixels& d, CPixels const&, CPixels const&, Tables const& t) { MapLUT_8(d, t.lut.data()); },
         [](int d, int, int, Tables const& t) { return int{t.lut[d]}; }},
        {"MapLUT_8", 1,
         [](CPixels& d, CPixels const& a, CPixels const&, Tables const& t) { MapLUT_8(d, a, t.lut.data()); },
         [](int, int a, int, Tables const& t) { return int{t.lut[a]}; }},
        // Through the blend table; the model is the rounded product itself.
        {"DimPix_8", 0,
         [](CPixels& d, CPixels const&, CPixels const&, Tables const& t) {
             // Adding 127 before dividing by 255 rounds to the nearest: level 102 and sample 4
             // give 408 / 255 = 1.6, and (408 + 127) / 255 is 2. No product falls exactly halfway,
             // since 255 is odd.
             DimPix_8(d, CBlendTable::Get(true)->Data(), t.level);
         },
         [](int d, int, int, Tables const& t) { return static_cast<int>((t.level * d + 127) / 255); }},
        {"AddMod_8", 1, [](CPixels& d, CPixels const& a, CPixels const&, Tables const&) { AddMod_8(d, a); },
         [](int d, int a, int, Tables const&) { return (d + a) % 256; }},
        {"AddMod_8 of two", 2, [](CPixels& d, CPixels const& a, CPixels const& b, Tables const&) { AddMod_8(d, a, b); },
         [](int, int a, int b, Tables const&) { return (a + b) % 256; }},
        {"AddPin_8", 1, [](CPixels& d, CPixels const& a, CPixels const&, Tables const&) { AddPin_8(d, a); },
         [](int d, int a, int, Tables const&) { return std::min(d + a, 255); }},
        {"AddPin_8 of two", 2, [](CPixels& d, CPixels const& a, CPixels const& b, Tables const&) { AddPin_8(d, a, b); },
         [](int, int a, int b, Tables const&) { return std::min(a + b, 255); }},
        {"AddMap_8", 1,
         [](CPixels& d, CPixels const& a, CPixels const&, Tables const& t) { AddMap_8(d, a, t.map.data()); },
         [](int d, int a, int, Tables const& t) { return Clamp(d + t.map[a]); }},
        {"AddMap_8 of two", 2,
         [](CPixels& d, CPixels const& a, CPixels const& b, Tables const& t) { AddMap_8(d, a, b, t.map.data()); },
         [](int, int a, int b, Tables const& t) { return Clamp(a + t.map[b]); }},
        {"SubMod_8", 1, [](CPixels& d, CPixels const& a, CPixels const&, Tables const&) { SubMod_8(d, a); },
         [](int d, int a, int, Tables const&) { return (d - a + 256) % 256; }},
        {"SubMod_8 of two", 2, [](CPixels& d, CPixels const& a, CPixels const& b, Tables const&) { SubMod_8(d, a, b); },
         [](int, int a, int b, Tables const&) { return (a - b + 256) % 256; }},
        {"SubPin_8", 1, [](CPixels& d, CPixels const& a, CPixels const&, Tables const&) { SubPin_8(d, a); },
         [](int d, int a, int, Tables const&) { return std::max(d - a, 0); }},
        {"SubPin_8 of two", 2, [](CPixels& d, CPixels const& a, CPixels const& b, Tables const&) { SubPin_8(d, a, b); },
         [](int, int a, int b, Tables const&) { return std::max(a - b, 0); }},
        {"Average_8", 1, [](CPixels& d, CPixels const& a, CPixels const&, Tables const&) { Average_8(d, a); },
         [](int d, int a, int, Tables const&) { return (d + a) / 2; }},
    };
    return ops;
}

// An operation that combines or replicates planes, and its model: the
// sample destination plane k gets from source samples s (-1: untouched).
struct CombineOp {
    char const* name;
    // The model test cuts its views to these counts. The guarded-row test passes four planes on
    // both sides, so there the operation must pick the leading planes itself.
    int sourcePlanes, destinationPlanes;
    void (*run)(CPixels&, CPixels const&);
    std::function<int(int k, std::array<int, 4> const& s)> model;
};

std::vector<CombineOp> const& CombineOps()
{
    auto replicate = [](int, std::array<int, 4> const& s) { return s[0]; };
    // The roundings differ. Two and four planes round halves up: 255 and 0 give 256 / 2 = 128, and
    // 0, 0, 1, 1 give 4 / 4 = 1. Three planes add 2 before dividing by 3, which rounds up any
    // fraction: 0, 0, 1 gives 3 / 3 = 1, although the mean is a third.
    static std::vector<CombineOp> const ops = {
        {"SumAve2_8", 2, 1, SumAve2_8, [](int, auto const& s) { return (s[0] + s[1] + 1) / 2; }},
        {"SumAve3_8", 3, 1, SumAve3_8, [](int, auto const& s) { return (s[0] + s[1] + s[2] + 2) / 3; }},
        {"SumAve4_8", 4, 1, SumAve4_8, [](int, auto const& s) { return (s[0] + s[1] + s[2] + s[3] + 2) / 4; }},
        {"Replicate2_8", 1, 2, Replicate2_8, replicate},
        {"Replicate3_8", 1, 3, Replicate3_8, replicate},
        {"Replicate4_8", 1, 4, Replicate4_8, replicate},
    };
    return ops;
}

// Where the sources of a per-plane operation come from.
enum class Aliasing { kNone, kFirstIsDestination, kSecondIsDestination };

std::string Describe(Shape const& shape, Aliasing aliasing)
{
    // Indexed by the numeric value of aliasing, so the names must follow the order of the
    // enumerators.
    static char const* const names[] = {"separate", "in place as a", "in place as b"};
    return std::to_string(shape.width) + " x " + std::to_string(shape.height) + " pad " + std::to_string(shape.pad) +
           ", " + names[static_cast<int>(aliasing)];
}

// The first sample where `actual` differs from `expected`, as a line that
// names the inputs; empty when they agree.
std::string FirstDifference(Image const& actual, Image const& expected, Image const& before, Image const* a,
                            Image const* b)
{
    // Walks the raw bytes, padding included, and needs actual, expected and before to share one
    // layout. Planes lie one after another: with stride 10 and height 3, byte 47 is in row 4 at x
    // = 7, so in plane 1 at y = 1.
    for (std::size_t i = 0; i < actual.bytes.size(); ++i) {
        if (actual.bytes[i] == expected.bytes[i])
            continue;
        std::size_t const row = i / actual.stride;
        int const x = static_cast<int>(i % actual.stride);
        int const p = static_cast<int>(row / actual.height);
        int const y = static_cast<int>(row % actual.height);
        std::string line = "plane " + std::to_string(p) + " (" + std::to_string(x) + ", " + std::to_string(y) +
                           "): d = " + std::to_string(before.bytes[i]);
        // a and b have strides of their own and hold a matching sample just within the width, so a
        // padding byte is reported without them.
        if (x < actual.width) {
            if (a)
                line += ", a = " + std::to_string(a->At(p, x, y));
            if (b)
                line += ", b = " + std::to_string(b->At(p, x, y));
        } else {
            line += " (padding)";
        }
        return line + " gives " + std::to_string(actual.bytes[i]) + ", expected " + std::to_string(expected.bytes[i]);
    }
    return {};
}

// Runs each operation over each shape with separate sources, then with the destination as a and as
// b where the operation has that source. The model sees copies made before the call, so the
// in-place cases show whether an operation reads a sample it has already replaced.
TEST(PixelArithmetic, PerPlaneOperationsMatchTheModel)
{
    std::mt19937 random(19);
    for (PlaneOp const& op : PlaneOps()) {
        SCOPED_TRACE(op.name);
        for (Shape const& shape : kShapes) {
            for (Aliasing aliasing : {Aliasing::kNone, Aliasing::kFirstIsDestination, Aliasing::kSecondIsDestination}) {
                // The enumerator's value is the number of sources it needs: kSecondIsDestination
                // is 2, so an operation with one source skips it.
                if (static_cast<int>(aliasing) > op.sources)
                    continue;
                SCOPED_TRACE(Describe(shape, aliasing));
                Tables const tables(random);
                Image destination(3, shape.width, shape.height, shape.pad, random);
                // Sources step by row bytes of their own.
                Image first(3, shape.width, shape.height, shape.pad + 2, random);
                // One sample wider and with a fourth plane: the operation must take its extent
                // from the destination, not from this source.
                Image second(4, shape.width + 1, shape.height, 5, random);
                Image* const a = aliasing == Aliasing::kFirstIsDestination ? &destination : &first;
                Image* const b = aliasing == Aliasing::kSecondIsDestination ? &destination : &second;

                Image const before = destination;
                Image const aBefore = *a;
                Image const bBefore = *b;
                // Begins as the destination, so the padding bytes are expected unchanged.
                Image expected = destination;
                for (int p = 0; p < 3; ++p)
                    for (int y = 0; y < shape.height; ++y)
                        for (int x = 0; x < shape.width; ++x)
                            expected.At(p, x, y) = static_cast<Byte>(
                                op.model(before.At(p, x, y), aBefore.At(p, x, y), bBefore.At(p, x, y), tables));

                CPixels view = destination.View();
                CPixels const aView = a->View();
                CPixels const bView = b->View();
                op.run(view, aView, bView, tables);
                EXPECT_EQ(FirstDifference(destination, expected, before, op.sources > 0 ? &aBefore : nullptr,
                                          op.sources > 1 ? &bBefore : nullptr),
                          "");
            }
        }
    }
}

// In place, source and destination share planes: SumAve3_8 writes plane 0, one of the three it
// reads, and Replicate3_8 writes plane 0 with its own samples. The samples of a position must
// therefore be read before any of them is replaced.
TEST(PixelArithmetic, PlaneCombiningOperationsMatchTheModel)
{
    std::mt19937 random(1919);
    for (CombineOp const& op : CombineOps()) {
        SCOPED_TRACE(op.name);
        for (Shape const& shape : kShapes) {
            for (bool inPlace : {false, true}) {
                SCOPED_TRACE(Describe(shape, inPlace ? Aliasing::kFirstIsDestination : Aliasing::kNone));
                // One image of four planes; in place, the destination is
                // its first planes as well.
                Image source(4, shape.width, shape.height, shape.pad, random);
                Image separate(4, shape.width, shape.height, shape.pad + 1, random);
                Image& destination = inPlace ? source : separate;
                Image const sourceBefore = source;
                // The copy also covers the planes past destinationPlanes, which the operation must
                // leave alone.
                Image expected = destination;
                for (int y = 0; y < shape.height; ++y)
                    for (int x = 0; x < shape.width; ++x) {
                        // Planes the operation does not read stay 0 here, and the models do not
                        // look at them.
                        std::array<int, 4> s{};
                        for (int k = 0; k < op.sourcePlanes; ++k)
                            s[k] = sourceBefore.At(k, x, y);
                        for (int k = 0; k < op.destinationPlanes; ++k)
                            expected.At(k, x, y) = static_cast<Byte>(op.model(k, s));
                    }
                Image const before = destination;
                CPixels view = destination.View(0, op.destinationPlanes);
                CPixels const sourceView = source.View(0, op.sourcePlanes);
                op.run(view, sourceView);
                EXPECT_EQ(FirstDifference(destination, expected, before, nullptr, nullptr), "");
            }
        }
    }
}

// Every row of every view ends against an inaccessible page: reading or
// writing one sample past the width faults.
TEST(PixelArithmetic, NoOperationTouchesPastTheRowsEnd)
{
    std::mt19937 random(7);
    Tables const tables(random);
    auto randomize = [&](GuardedPixels& pixels) {
        for (int p = 0; p < pixels.Planes(); ++p)
            for (int y = 0; y < pixels.Height(); ++y)
                for (int x = 0; x < pixels.Length(); ++x)
                    pixels.Row(p, y)[x] = static_cast<Byte>(random());
    };
    for (int width : {1, 15, 31, 33, 4096}) {
        SCOPED_TRACE(width);
        GuardedPixels destination(4, width, 3);
        GuardedPixels first(4, width, 3);
        GuardedPixels second(4, width, 3);
        CPixels dView, aView, bView;
        destination.Describe(dView);
        first.Describe(aView);
        second.Describe(bView);
        for (PlaneOp const& op : PlaneOps()) {
            SCOPED_TRACE(op.name);
            randomize(destination);
            randomize(first);
            randomize(second);
            // The model runs before the operation, because the destination's old samples are an
            // input to the forms that work in place.
            std::vector<Byte> expected;
            for (int p = 0; p < 4; ++p)
                for (int y = 0; y < 3; ++y)
                    for (int x = 0; x < width; ++x)
                        expected.push_back(static_cast<Byte>(
                            op.model(destination.Row(p, y)[x], first.Row(p, y)[x], second.Row(p, y)[x], tables)));
            op.run(dView, aView, bView, tables);
            std::vector<Byte> actual;
            for (int p = 0; p < 4; ++p)
                for (int y = 0; y < 3; ++y)
                    actual.insert(actual.end(), destination.Row(p, y), destination.Row(p, y) + width);
            EXPECT_EQ(actual, expected);
        }
        for (CombineOp const& op : CombineOps()) {
            SCOPED_TRACE(op.name);
            randomize(first);
            op.run(dView, aView);
            for (int y = 0; y < 3; ++y)
                for (int x = 0; x < width; ++x) {
                    std::array<int, 4> s{};
                    for (int k = 0; k < op.sourcePlanes; ++k)
                        s[k] = first.Row(k, y)[x];
                    // ASSERT ends the test at the first wrong sample, where EXPECT could report up
                    // to 4096 * 3 of them for one plane.
                    for (int k = 0; k < op.destinationPlanes; ++k)
                        ASSERT_EQ(destination.Row(k, y)[x], op.model(k, s))
                            << "plane " << k << " (" << x << ", " << y << ")";
                }
        }
    }
}

// The Part's own examples, one sample each.
TEST(PixelArithmetic, KnownResults)
{
    // Constant tables, so the entry is 300 or -300 for any source sample: 0 + 300 pins to 255 and
    // 77 - 300 to 0.
    std::array<int, 256> plus300, minus300;
    plus300.fill(300);
    minus300.fill(-300);
    std::array<Byte, 256> identity;
    for (int i = 0; i < 256; ++i)
        identity[i] = static_cast<Byte>(i);
    Byte const* const blend = CBlendTable::Get(true)->Data();

    struct Case {
        char const* name;
        // Entries left out are 0. Planes 1 and 2 serve as a and b, except for the SumAve
        // operations, which read from plane 0 on.
        std::array<int, 4> planes; // a one-sample image of four planes: d, then the sources
        std::function<void(CPixels&, CPixels const&, CPixels const&)> run;
        int expected; // in plane 0
    };
    // 200 + 100 is 300, so pinned it is 255 and modulo 256 it is 44; 100 - 200 is 0 pinned and 156
    // modulo 256. Average_8 cuts 127.5 to 127 where SumAve2_8 rounds it up to 128.
    Case const cases[] = {
        {"AddPin_8 of 200 and 100", {0, 200, 100}, [](auto& d, auto& a, auto& b) { AddPin_8(d, a, b); }, 255},
        {"AddMod_8 of 200 and 100", {0, 200, 100}, [](auto& d, auto& a, auto& b) { AddMod_8(d, a, b); }, 44},
        {"SubPin_8 of 100 minus 200", {100, 200}, [](auto& d, auto& a, auto&) { SubPin_8(d, a); }, 0},
        {"SubMod_8 of 100 minus 200", {100, 200}, [](auto& d, auto& a, auto&) { SubMod_8(d, a); }, 156},
        {"AddMap_8 of -300", {77, 5}, [&](auto& d, auto& a, auto&) { AddMap_8(d, a, minus300.data()); }, 0},
        {"AddMap_8 of +300", {0, 5}, [&](auto& d, auto& a, auto&) { AddMap_8(d, a, plus300.data()); }, 255},
        {"Average_8 of 255 and 0", {255, 0}, [](auto& d, auto& a, auto&) { Average_8(d, a); }, 127},
        {"SumAve2_8 of 255 and 0", {255, 0}, [](auto& d, auto& a, auto&) { SumAve2_8(d, a); }, 128},
        {"SumAve3_8 of 0, 0, 1", {0, 0, 1}, [](auto& d, auto& a, auto&) { SumAve3_8(d, a); }, 1},
        {"SumAve3_8 of 1, 1, 2", {1, 1, 2}, [](auto& d, auto& a, auto&) { SumAve3_8(d, a); }, 2},
        {"SumAve3_8 of 255, 255, 255", {255, 255, 255}, [](auto& d, auto& a, auto&) { SumAve3_8(d, a); }, 255},
        {"SumAve4_8 of 0, 0, 0, 1", {0, 0, 0, 1}, [](auto& d, auto& a, auto&) { SumAve4_8(d, a); }, 0},
        {"SumAve4_8 of 0, 0, 1, 1", {0, 0, 1, 1}, [](auto& d, auto& a, auto&) { SumAve4_8(d, a); }, 1},
        {"DimPix_8 at level 255", {173}, [&](auto& d, auto&, auto&) { DimPix_8(d, blend, 255); }, 173},
        {"DimPix_8 at level 0", {173}, [&](auto& d, auto&, auto&) { DimPix_8(d, blend, 0); }, 0},
        {"MapLUT_8 identity", {173}, [&](auto& d, auto&, auto&) { MapLUT_8(d, identity.data()); }, 173},
    };
    std::mt19937 random(0);
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        Image image(4, 1, 1, 0, random);
        for (int p = 0; p < 4; ++p)
            image.At(p, 0, 0) = static_cast<Byte>(c.planes[p]);
        // The plane-combining operations read planes 0 to N - 1 of their
        // source: here the whole image, d included.
        bool const combines = std::string(c.name).rfind("SumAve", 0) == 0;
        // The views look into one image. For the SumAve cases plane 0 is both the destination and
        // the first source, so these run in place.
        CPixels d = image.View(0, 1);
        CPixels const a = combines ? image.View() : image.View(1, 1);
        CPixels const b = image.View(2, 1);
        c.run(d, a, b);
        EXPECT_EQ(image.At(0, 0, 0), c.expected);
    }
}

// Three equal samples g average back to g in spite of the rounding up, since (3g + 2) / 3 cut to
// an integer is g; for 255 that is 767 / 3 = 255. The three images have different row padding, so
// each must be stepped by its own row bytes.
TEST(PixelArithmetic, ReplicateThenAverageGivesTheGreyBack)
{
    std::mt19937 random(3);
    Image grey(1, 13, 4, 3, random);
    Image rgb(3, 13, 4, 0, random);
    Image back(1, 13, 4, 1, random);
    CPixels rgbView = rgb.View();
    Replicate3_8(rgbView, grey.View());
    for (int p = 0; p < 3; ++p)
        for (int y = 0; y < 4; ++y)
            for (int x = 0; x < 13; ++x)
                ASSERT_EQ(rgb.At(p, x, y), grey.At(0, x, y));
    CPixels backView = back.View();
    SumAve3_8(backView, rgbView);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 13; ++x)
            ASSERT_EQ(back.At(0, x, y), grey.At(0, x, y));
}

TEST(PixelArithmetic, NoPlanesOrNoAreaTouchesNothing)
{
    std::mt19937 random(5);
    Tables const tables(random);
    Image image(4, 9, 3, 2, random);
    Image const before = image;
    CPixels const sources = image.View();

    // Has bounds and row bytes but no planes, so the missing planes alone must stop an operation.
    // It serves as a destination first and as a source further down.
    CPixels noPlanes;
    noPlanes.SetBounds(CRectL(0, 0, 9, 3));
    noPlanes.SetRowBytes(image.stride);
    // This copy of the full view and the next each lose one dimension. Their planes still point
    // into the image, so a stray write would show in the comparison at the end.
    CPixels noWidth = image.View();
    noWidth.SetBounds(CRectL(0, 0, 0, 3));
    CPixels noHeight = image.View();
    noHeight.SetBounds(CRectL(0, 0, 9, 0));
    for (CPixels* destination : {&noPlanes, &noWidth, &noHeight}) {
        for (PlaneOp const& op : PlaneOps()) {
            SCOPED_TRACE(op.name);
            op.run(*destination, sources, sources, tables);
        }
        for (CombineOp const& op : CombineOps()) {
            SCOPED_TRACE(op.name);
            op.run(*destination, sources);
        }
    }
    // A source without the planes an operation reads.
    CPixels destination = image.View();
    for (PlaneOp const& op : PlaneOps()) {
        SCOPED_TRACE(op.name);
        // Operations without sources are skipped: the destination is a full view here, and they
        // would rightly change it.
        if (op.sources > 0)
            op.run(destination, noPlanes, noPlanes, tables);
    }
    for (CombineOp const& op : CombineOps()) {
        SCOPED_TRACE(op.name);
        op.run(destination, noPlanes);
    }
    EXPECT_EQ(image.bytes, before.bytes);
}

// The RGBA image libpng decodes becomes a four-plane pixmap; its alpha
// plane, dimmed through the blend table, must equal pixman's IN of the same
// alpha by a solid of the same level.
TEST(PixelArithmetic, DimmedAlphaOfADecodedImageEqualsPixman)
{
    // The order of the libpng steps matters. The version must be set before the begin call, and
    // the format between begin and finish, because PNG_IMAGE_SIZE works out the buffer from it,
    // four bytes a pixel here.
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&png, DRAVON_TEST_INPUTS "/alpha-ramp.png")) << png.message;
    png.format = PNG_FORMAT_RGBA;
    std::vector<Byte> rgba(PNG_IMAGE_SIZE(png));
    // The nulls and the 0 mean no background colour, no colour map and rows without padding, so
    // row y starts at byte y * width * 4.
    ASSERT_TRUE(png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr)) << png.message;
    int const width = static_cast<int>(png.width);
    int const height = static_cast<int>(png.height);

    CMemoryPixmap pixmap(8, width, height, 4, 4, 0);
    CPixels planes;
    pixmap.Pixels(planes);
    // Splits interleaved pixels into planes: component p of pixel (x, y) is byte (y * width + x) *
    // 4 + p. With width 10, the alpha of (2, 1) is byte 51.
    for (int p = 0; p < 4; ++p)
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                planes.GetPtr(p)[y * planes.GetRowBytes() + x] = rgba[(y * width + x) * 4 + p];

    // The oracle's copy of the alpha, in rows of pixman's stride.
    int const stride = (width + 3) & ~3;
    // The stride is the width rounded up to a multiple of 4, which pixman requires of its rows: 13
    // becomes 16.
    std::vector<std::uint8_t> alpha(static_cast<std::size_t>(stride) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            alpha[y * stride + x] = rgba[(y * width + x) * 4 + 3];
    ASSERT_EQ(std::set<std::uint8_t>(alpha.begin(), alpha.end()).size(), 256u) << "the fixture holds every alpha";

    // 102 is exactly 0.4 of 255, so full alpha becomes 102 and alpha 4 becomes 2, rounded from
    // 1.6.
    constexpr unsigned int kLevel = 102;
    CPixels alphaPlane;
    // A view of plane 3 alone, in which the alpha is plane 0. Dimming through it must leave the
    // colour planes as they are.
    pixmap.MakePixels(alphaPlane, 0, 0, 0, 0, 3, 1);
    DimPix_8(alphaPlane, CBlendTable::Get(true)->Data(), kLevel);
    // The oracle dims its own copy in place, as DimPix_8 did with the pixmap's plane; rgba keeps
    // the decoded samples for the last check.
    dravon_test::PixmanInSolid(alpha.data(), width, height, stride, kLevel);

    for (int y = 0; y < height; ++y) {
        SCOPED_TRACE(y);
        // Rows are cut to the width before comparing, since the two buffers may pad their rows
        // differently.
        std::vector<Byte> const dimmed(alphaPlane.GetPtr(0) + y * alphaPlane.GetRowBytes(),
                                       alphaPlane.GetPtr(0) + y * alphaPlane.GetRowBytes() + width);
        ASSERT_EQ(dimmed, std::vector<Byte>(alpha.begin() + y * stride, alpha.begin() + y * stride + width));
    }
    // The colour planes are untouched.
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            ASSERT_EQ(planes.GetPtr(1)[y * planes.GetRowBytes() + x], rgba[(y * width + x) * 4 + 1]);
}

} // namespace
} // namespace Dravon
