/*
 * Checks the compositing, merge and mat operations on 8-bit samples against small models that mix
 * or scale by a mask or alpha. CompositeOps pairs each composite with a model function, and the
 * main test computes the expected image before it runs the operation, because several forms read
 * the destination they write. The same cases run with three tables, so that computed products,
 * looked-up products and the short cuts at masks 0 and 255 can be told apart. Further tests cover
 * every mask, foreground and background triple, fixed numbers, guarded row ends and calls that
 * lack something they need.
 */
#include "pixels/Compositing.h"

#include <array>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "pixels/CBlendTable.h"
#include "pixels/CPixels.h"
#include "pixels/PlaneImage.h"
#include "support/GuardedPixels.h"

namespace Dravon {
namespace {

using Byte = unsigned char;
using dravon_test::GuardedPixels;
using Image = dravon_test::PlaneImage<>;

// Entries are addressed as level << 8 | sample, the level being a mask or alpha value: the entry
// for level 128 and sample 255 is 128.
Byte const* Blend() { return CBlendTable::Get(true)->Data(); }

// A copy of the blend table: the same products, but not the process's
// table, so every product is looked up.
Byte const* BlendCopy()
{
    // Static, so the copy is made once and the pointer stays valid after the return.
    static std::vector<Byte> const copy(Blend(), Blend() + CBlendTable::kSize);
    return copy.data();
}

// A table whose every entry is 0x5A: any mix that is looked up gives
// 0x5A + 0x5A = 0xB4, so the short cuts show.
Byte const* Flat()
{
    static std::vector<Byte> const flat(CBlendTable::kSize, 0x5A);
    return flat.data();
}

// The mix of the operations' table, written again.
int Mix(int m, int f, int b, Byte const* table)
{
    // The short cuts come before any look-up, so both ends are exact whatever the table holds:
    // with the flat table mask 255 gives f, not 0xB4.
    if (m == 255)
        return f;
    if (m == 0)
        return b;
    // The two levels add up to 255: mask 128 weighs f by 128 and b by 127. The & 255 keeps the sum
    // within the byte that the destination stores, whatever the table's entries are.
    return (table[m << 8 | f] + table[(255 - m) << 8 | b]) & 255;
}

// A composite operation over images of four planes: d (read and written),
// the background, the foreground and the mask (plane 0), with colours for
// the solid forms. The model gives destination plane k at one position.
struct Inputs {
    // The operation writes to this same image, so a model that reads d is valid only before the
    // operation runs.
    Image& d;
    Image& bg;
    Image& fg;
    Image& mask;
    // One value for each plane; the model of an operation on n planes uses the first n.
    std::array<Byte, 4> solidFg, solidBg;
};

struct CompositeOp {
    std::string name;
    // Planes from this number up to the fourth must come out unchanged; the test compares them
    // too.
    int planes;
    // The destination view is passed in by the caller, since the operations take it by non-const
    // reference and a temporary from View() would not bind to that.
    std::function<void(Inputs&, CPixels&, Byte const*)> run;
    std::function<int(Inputs const&, int k, int x, int y, Byte const*)> model;
};

// Builds six entries for each plane count from 1 to 4, 24 in all. An entry's run and model take
// the same inputs, so the test can treat the operations alike in spite of their different
// parameter lists.
std::vector<CompositeOp> CompositeOps()
{
    using Run = void (*)(CPixels&, CPixels const&, CPixels const&, CPixels const&, Byte const*);
    using RunInPlace = void (*)(CPixels&, CPixels const&, CPixels const&, Byte const*);
    using RunOnSolid = void (*)(CPixels&, CPixels const&, CPixels const&, Byte const*, Byte const*, bool);
    using RunSolids = void (*)(CPixels&, CPixels const&, Byte const*, Byte const*, Byte const*);
    // The pointer type picks the overload: a composite's name is shared by the form with a
    // separate background and the one that works in place, and only the parameter list tells them
    // apart.
    Run const twoSources[] = {Composite1_8, Composite2_8, Composite3_8, Composite4_8};
    RunInPlace const inPlace[] = {Composite1_8, Composite2_8, Composite3_8, Composite4_8};
    RunOnSolid const onSolid[] = {CompositeOnSolid1_8, CompositeOnSolid2_8, CompositeOnSolid3_8, CompositeOnSolid4_8};
    RunSolids const solids[] = {CompositeSolids1_8, CompositeSolids2_8, CompositeSolids3_8, CompositeSolids4_8};

    std::vector<CompositeOp> ops;
    for (int n = 1; n <= 4; ++n) {
        std::string const size = std::to_string(n) + "_8";
        Run const two = twoSources[n - 1];
        // The lambda holds the function pointer by value, since the local arrays are gone when the
        // entries are used. Foreground and background are passed with four planes even when n is
        // smaller, so the operation must stop at its own count.
        ops.push_back({"Composite" + size + " of two", n,
                       [two](Inputs& in, CPixels& d, Byte const* t) {
                           two(d, in.bg.View(), in.fg.View(), in.mask.View(0, 1), t);
                       },
                       [](Inputs const& in, int k, int x, int y, Byte const* t) {
                           return Mix(in.mask.At(0, x, y), in.fg.At(k, x, y), in.bg.At(k, x, y), t);
                       }});
        RunInPlace const one = inPlace[n - 1];
        ops.push_back({"Composite" + size + " in place", n,
                       [one](Inputs& in, CPixels& d, Byte const* t) { one(d, in.fg.View(), in.mask.View(0, 1), t); },
                       [](Inputs const& in, int k, int x, int y, Byte const* t) {
                           return Mix(in.mask.At(0, x, y), in.fg.At(k, x, y), in.d.At(k, x, y), t);
                       }});
        // The destination passed as the background is the in-place form.
        ops.push_back({"Composite" + size + " of two, the destination behind", n,
                       [two](Inputs& in, CPixels& d, Byte const* t) {
                           two(d, in.d.View(), in.fg.View(), in.mask.View(0, 1), t);
                       },
                       [](Inputs const& in, int k, int x, int y, Byte const* t) {
                           // The background is read from d as it was before the call, exactly as
                           // in the in-place model, so overlapping source and destination must not
                           // change the result.
                           return Mix(in.mask.At(0, x, y), in.fg.At(k, x, y), in.d.At(k, x, y), t);
                       }});
        RunOnSolid const solid = onSolid[n - 1];
        for (bool invert : {false, true})
            ops.push_back({"CompositeOnSolid" + size + (invert ? " inverted" : ""), n,
                           [solid, invert](Inputs& in, CPixels& d, Byte const* t) {
                               solid(d, in.fg.View(), in.mask.View(0, 1), in.solidBg.data(), t, invert);
                           },
                           [invert](Inputs const& in, int k, int x, int y, Byte const* t) {
                               int const m = in.mask.At(0, x, y);
                               // The inversion is applied before the mix, so the short cuts swap
                               // as well: mask 255 becomes 0 and yields the solid colour.
                               return Mix(invert ? 255 - m : m, in.fg.At(k, x, y), in.solidBg[k], t);
                           }});
        // Both colours are constant over the image here, so the mask alone decides how the result
        // varies within a plane.
        RunSolids const both = solids[n - 1];
        ops.push_back({"CompositeSolids" + size, n,
                       [both](Inputs& in, CPixels& d, Byte const* t) {
                           both(d, in.mask.View(0, 1), in.solidFg.data(), in.solidBg.data(), t);
                       },
                       [](Inputs const& in, int k, int x, int y, Byte const* t) {
                           return Mix(in.mask.At(0, x, y), in.solidFg[k], in.solidBg[k], t);
                       }});
    }
    return ops;
}

// Masks from a fixed seed, with runs of 0 and 255 among them.
void RandomMask(Image& mask, std::mt19937& random)
{
    for (Byte& m : mask.bytes) {
        // About a quarter of the samples are forced to an end value, 0 and 255 in equal shares,
        // and the others may still hit one by chance. A block of 16 therefore nearly always mixes
        // short cuts with real products.
        unsigned int const pick = random() % 8;
        m = pick == 0 ? 0 : pick == 1 ? 255 : static_cast<Byte>(random());
    }
}

struct Table {
    char const* name;
    // A function rather than a pointer to data, so the blend table is first asked for when a test
    // runs and not while the array below is initialised.
    Byte const* (*table)();
};
Table const kTables[] = {
    {"blend table", Blend},
    {"copy of the blend table", BlendCopy},
    {"flat table: only the short cuts at masks 0 and 255 give other than 0xB4", Flat},
};

// Every composite of every size against the model, through computed and
// looked-up products, on widths around the vector blocks of 16; the masks
// hold many 0 and 255.
TEST(Compositing, CompositesMatchTheModel)
{
    // The fixed seed brings a failing case back with the same samples, as long as the order of the
    // draws below is kept.
    std::mt19937 random(24);
    for (CompositeOp const& op : CompositeOps()) {
        SCOPED_TRACE(op.name);
        for (Table const& table : kTables) {
            SCOPED_TRACE(table.name);
            // 1 and 15 are tails alone, 16 is one full block, and 37 is two blocks and a tail of
            // 5.
            for (int width : {1, 15, 16, 37}) {
                SCOPED_TRACE(width);
                Image d(4, width, 3, 2, random);
                Image bg(4, width, 3, 1, random);
                Image fg(4, width, 3, 3, random);
                Image mask(1, width, 3, 5);
                RandomMask(mask, random);
                Inputs in{d, bg, fg, mask, {}, {}};
                for (int k = 0; k < 4; ++k) {
                    in.solidFg[k] = static_cast<Byte>(random());
                    in.solidBg[k] = static_cast<Byte>(random());
                }
                // Begins as a copy of d, so whatever the model does not set, such as the planes
                // past op.planes, is expected to stay as it was. The loops must finish before
                // op.run, which may change samples that the model reads.
                Image expected = d;
                for (int k = 0; k < op.planes; ++k)
                    for (int y = 0; y < 3; ++y)
                        for (int x = 0; x < width; ++x)
                            expected.At(k, x, y) = static_cast<Byte>(op.model(in, k, x, y, table.table()));
                CPixels view = d.View();
                op.run(in, view, table.table());
                EXPECT_EQ(d.bytes, expected.bytes);
            }
        }
    }
}

// Every (mask, foreground, background) triple once, on one plane of rows
// of 4111 pixels (vector blocks and a tail of 15), through the products
// computed for the process's blend table.
TEST(Compositing, EveryTripleMatchesTheBlendTableModel)
{
    constexpr int kWidth = 4111;
    // 2^24 / 4111 rounds down to 4081, so one more row makes 4082 and leaves 3,886 positions over;
    // there the cast in the loop below wraps the mask back to 0.
    constexpr int kHeight = (1 << 24) / kWidth + 1;
    Image mask(1, kWidth, kHeight), fg(1, kWidth, kHeight), bg(1, kWidth, kHeight), d(1, kWidth, kHeight);
    for (std::size_t i = 0; i < d.bytes.size(); ++i) {
        // The three low bytes of i are the triple: 0x80FF00 stands for mask 128, foreground 255
        // and background 0.
        mask.bytes[i] = static_cast<Byte>(i >> 16);
        fg.bytes[i] = static_cast<Byte>(i >> 8);
        bg.bytes[i] = static_cast<Byte>(i);
    }
    Byte const* const blend = Blend();
    CPixels view = d.View();
    Composite1_8(view, bg.View(), fg.View(), mask.View(), blend);
    for (std::size_t i = 0; i < d.bytes.size(); ++i) {
        int const m = mask.bytes[i], f = fg.bytes[i], b = bg.bytes[i];
        // The sum is not cut to a byte here, as it is in Mix: compared as an int, a sum above 255
        // from the blend table would show as a mismatch.
        int const expected = m == 255 ? f : m == 0 ? b : blend[m << 8 | f] + blend[(255 - m) << 8 | b];
        if (d.bytes[i] != expected)
            FAIL() << "m = " << m << ", f = " << f << ", b = " << b << " gives " << int{d.bytes[i]} << ", expected "
                   << expected;
    }
}

// One pixel of up to four planes.
struct Pixel {
    // Makes count planes of one pixel each. Values past count are ignored, and values left out of
    // the braces are 0.
    Pixel(std::array<int, 4> planes, int count) : image(count, 1, 1)
    {
        for (int k = 0; k < count; ++k)
            image.At(k, 0, 0) = static_cast<Byte>(planes[k]);
    }
    // The view refers to this object's image, which is how results come back through operator[];
    // the Pixel has to outlive its views.
    CPixels View() { return image.View(); }
    int operator[](int k) const { return image.At(k, 0, 0); }
    Image image;
};

TEST(Compositing, KnownMixes)
{
    Byte const* const blend = Blend();
    {
        // In place: mask 0 leaves the destination, 255 copies the
        // foreground, 128 over 0 gives T(128, 255) + T(127, 0) = 128.
        struct Case {
            int mask, fg, d, expected;
        };
        for (Case const c : {Case{0, 200, 17, 17}, Case{255, 200, 17, 200}, Case{128, 255, 0, 128}}) {
            SCOPED_TRACE(c.mask);
            Pixel d({c.d}, 1), fg({c.fg}, 1), mask({c.mask}, 1);
            CPixels view = d.View();
            Composite1_8(view, fg.View(), mask.View(), blend);
            EXPECT_EQ(d[0], c.expected);
        }
    }
    {
        // Inverted: mask 255 writes the solid colour, mask 0 the foreground.
        Byte const solid[2] = {9, 99};
        for (int m : {255, 0}) {
            // The planes get different numbers, so a solid value or foreground sample taken from
            // the wrong plane would show.
            Pixel d({0, 0}, 2), fg({40, 140}, 2), mask({m}, 1);
            CPixels view = d.View();
            CompositeOnSolid2_8(view, fg.View(), mask.View(), solid, blend, true);
            EXPECT_EQ(d[0], m == 255 ? 9 : 40);
            EXPECT_EQ(d[1], m == 255 ? 99 : 140);
        }
    }
    {
        Byte const front[3] = {10, 20, 30};
        Byte const back[3] = {200, 210, 220};
        for (int m : {255, 0}) {
            Pixel d({1, 2, 3}, 3), mask({m}, 1);
            CPixels view = d.View();
            CompositeSolids3_8(view, mask.View(), front, back, blend);
            // Mask 255 selects the front colour and 0 the back colour; the starting values 1, 2
            // and 3 must be gone in both cases.
            for (int k = 0; k < 3; ++k)
                EXPECT_EQ(d[k], m == 255 ? front[k] : back[k]);
        }
    }
}

// A 32-bit colour pixel: byte 0 ignored, then red, green, blue.
Image ColourPixel(int ignored, int red, int green, int blue)
{
    // One plane, four bytes wide; ColourView below presents it as a single pixel of 4 bytes.
    Image pixel(1, 4, 1);
    pixel.bytes = {static_cast<Byte>(ignored), static_cast<Byte>(red), static_cast<Byte>(green),
                   static_cast<Byte>(blue)};
    return pixel;
}

CPixels ColourView(Image& pixels)
{
    CPixels view = pixels.View();
    // The image counts its width in bytes, so the bounds shrink to a quarter of it, and the column
    // step of 4 leads from one pixel to the next.
    view.SetBounds(CRectL(0, 0, pixels.width / 4, pixels.height));
    view.SetColumnBytes(4);
    return view;
}

TEST(Compositing, KnownMergesAndMats)
{
    Byte const* const blend = Blend();
    for (int alpha : {0, 255}) {
        SCOPED_TRACE(alpha);
        Image colour = ColourPixel(77, 10, 128, 250);
        Pixel a({alpha}, 1), d({1, 2, 3, 4}, 4);
        CPixels view = d.View();
        BlackMat_RGBX8_Color32_X8(view, ColourView(colour), a.View(), blend);
        // The mat scales colour by alpha: 0 gives black and 255 leaves the samples as they are.
        // Alpha itself goes unscaled into the fourth plane, and the ignored 77 must turn up
        // nowhere.
        std::array<int, 4> const expected = alpha ? std::array<int, 4>{10, 128, 250, 255} : std::array<int, 4>{};
        EXPECT_EQ((std::array<int, 4>{d[0], d[1], d[2], d[3]}), expected);
        // The merge replaces the mat's result with unscaled colour, so even alpha 0 now leaves 10,
        // 128 and 250.
        Merge_RGBX8_Color32_X8(view, ColourView(colour), a.View());
        EXPECT_EQ((std::array<int, 4>{d[0], d[1], d[2], d[3]}), (std::array<int, 4>{10, 128, 250, alpha}));
    }
    for (int grey : {0, 255}) {
        Pixel g({grey}, 1), a({77}, 1), d({1, 2}, 2);
        CPixels view = d.View();
        Merge_MX8_Gray8_X8(view, g.View(), a.View());
        EXPECT_EQ(d[0], 255 - grey);
        EXPECT_EQ(d[1], 77);
    }
    {
        Pixel g({0}, 1), a({128}, 1), d({1, 2}, 2);
        CPixels view = d.View();
        BlackMat_MX8_Gray8_X8(view, g.View(), a.View(), blend);
        // The inversion comes before the scaling: grey 0 becomes 255, and 255 at alpha 128 is 128.
        // In the other order the result would be 255.
        EXPECT_EQ(d[0], 128);
        EXPECT_EQ(d[1], 128);
    }
    {
        Pixel pix({200, 51}, 2);
        CPixels view = pix.View();
        BlackMat_MX8(view, blend);
        // Works in place with plane 1 as alpha: 200 * 51 / 255 = 40.
        EXPECT_EQ(pix[0], 40);
        EXPECT_EQ(pix[1], 51);
    }
}

// The merges and mats against their model, through computed and looked-up
// products, on rows that end against an inaccessible page.
TEST(Compositing, MergesAndMatsMatchTheModelUpToTheRowsEnd)
{
    std::mt19937 random(31);
    for (Table const& table : kTables) {
        SCOPED_TRACE(table.name);
        Byte const* const t = table.table();
        for (int width : {1, 15, 16, 17, 50}) {
            SCOPED_TRACE(width);
            // Colour rows need 4 bytes for each pixel; described below with a step of 4, they
            // match the other views in pixels.
            GuardedPixels colour(1, 4 * width, 2), grey(1, width, 2), alpha(1, width, 2), d(4, width, 2);
            for (GuardedPixels* g : {&colour, &grey, &alpha, &d})
                for (int p = 0; p < g->Planes(); ++p)
                    for (int y = 0; y < 2; ++y)
                        for (int x = 0; x < g->Length(); ++x)
                            g->Row(p, y)[x] = static_cast<Byte>(random());
            CPixels colourView, greyView, alphaView, dView;
            colour.Describe(colourView, 4);
            grey.Describe(greyView);
            alpha.Describe(alphaView);
            d.Describe(dView);
            auto expect = [&](char const* name, int k, auto value) {
                // An ASSERT inside a lambda leaves only the lambda, so the checks after a failed
                // one still run.
                for (int y = 0; y < 2; ++y)
                    for (int x = 0; x < width; ++x)
                        ASSERT_EQ(d.Row(k, y)[x], value(x, y)) << name << ", plane " << k << " (" << x << ", " << y
                                                               << ")";
            };
            auto a = [&](int x, int y) { return alpha.Row(0, y)[x]; };
            // k is captured by value because the returned lambda outlives the call that holds it.
            // The + 1 skips the ignored byte: x = 2 and k = 0 read byte 9.
            auto c = [&](int k) { return [&, k](int x, int y) { return colour.Row(0, y)[4 * x + 1 + k]; }; };
            // There is no short cut here, unlike in Mix: with the flat table the mats must give
            // 0x5A even at alpha 0 or 255.
            auto product = [&](int level, int sample) { return t[level << 8 | sample]; };

            Merge_RGBX8_Color32_X8(dView, colourView, alphaView);
            for (int k = 0; k < 3; ++k)
                expect("Merge_RGBX8_Color32_X8", k, c(k));
            expect("Merge_RGBX8_Color32_X8", 3, a);

            BlackMat_RGBX8_Color32_X8(dView, colourView, alphaView, t);
            for (int k = 0; k < 3; ++k)
                expect("BlackMat_RGBX8_Color32_X8", k, [&](int x, int y) { return product(a(x, y), c(k)(x, y)); });
            expect("BlackMat_RGBX8_Color32_X8", 3, a);

            Merge_MX8_Gray8_X8(dView, greyView, alphaView);
            expect("Merge_MX8_Gray8_X8", 0, [&](int x, int y) { return 255 - grey.Row(0, y)[x]; });
            expect("Merge_MX8_Gray8_X8", 1, a);

            BlackMat_MX8_Gray8_X8(dView, greyView, alphaView, t);
            expect("BlackMat_MX8_Gray8_X8", 0,
                   [&](int x, int y) { return product(a(x, y), 255 - grey.Row(0, y)[x]); });
            expect("BlackMat_MX8_Gray8_X8", 1, a);

            // BlackMat_MX8 scales plane 0 in place, so its samples are saved first, row after row
            // without gaps, which is why they are found at y * width + x. Plane 1 still holds the
            // alpha written by the call above.
            std::vector<Byte> before;
            for (int y = 0; y < 2; ++y)
                before.insert(before.end(), d.Row(0, y), d.Row(0, y) + width);
            BlackMat_MX8(dView, t);
            expect("BlackMat_MX8", 0,
                   [&](int x, int y) { return product(d.Row(1, y)[x], before[static_cast<std::size_t>(y) * width + x]); });
        }
    }
}

// The composites' vector blocks stop at the row's end too.
TEST(Compositing, CompositesStopAtTheRowsEnd)
{
    std::mt19937 random(32);
    for (int width : {1, 15, 16, 17, 50}) {
        SCOPED_TRACE(width);
        GuardedPixels d(4, width, 2), bg(4, width, 2), fg(4, width, 2), mask(1, width, 2);
        for (GuardedPixels* g : {&d, &bg, &fg, &mask})
            for (int p = 0; p < g->Planes(); ++p)
                for (int y = 0; y < 2; ++y)
                    for (int x = 0; x < width; ++x)
                        g->Row(p, y)[x] = static_cast<Byte>(random());
        CPixels dView, bgView, fgView, maskView;
        d.Describe(dView);
        bg.Describe(bgView);
        fg.Describe(fgView);
        mask.Describe(maskView);
        Byte const solid[4] = {1, 2, 3, 4};
        Composite4_8(dView, bgView, fgView, maskView, Blend());
        for (int k = 0; k < 4; ++k)
            for (int y = 0; y < 2; ++y)
                for (int x = 0; x < width; ++x)
                    ASSERT_EQ(d.Row(k, y)[x],
                              Mix(mask.Row(0, y)[x], fg.Row(k, y)[x], bg.Row(k, y)[x], Blend()));
        // The remaining calls are run only to see that they stay within the rows; their results
        // are not compared, so d may be overwritten freely.
        Composite4_8(dView, fgView, maskView, Blend());
        CompositeOnSolid4_8(dView, fgView, maskView, solid, Blend(), true);
        CompositeSolids4_8(dView, maskView, solid, solid, Blend());
    }
}

TEST(Compositing, MissingPlanesNoAreaOrNoTableLeaveEverythingAlone)
{
    std::mt19937 random(8);
    Image d(4, 20, 2, 0, random), fg(4, 20, 2, 0, random), mask(1, 20, 2, 0, random);
    Image const before = d;
    Byte const solid[4] = {};
    CPixels threePlanes = d.View(0, 3);
    // Each call from here on lacks something it needs: destination planes, foreground planes, a
    // table, a solid colour or an area. They share one image and one comparison at the end, so a
    // failure does not tell which call wrote.
    Composite4_8(threePlanes, fg.View(), mask.View(), Blend());
    CPixels view = d.View();
    Composite4_8(view, fg.View(0, 2), mask.View(), Blend());
    Composite2_8(view, fg.View(), mask.View(), nullptr);
    CompositeOnSolid2_8(view, fg.View(), mask.View(), nullptr, Blend(), false);
    CPixels noArea = d.View(0, 4, 0, 0, 20, 0);
    CompositeSolids4_8(noArea, mask.View(), solid, solid, Blend());
    BlackMat_MX8(view, nullptr);
    // The mat writes four planes, alpha being the last, so a view of three must be left alone as a
    // whole and not filled in part.
    BlackMat_RGBX8_Color32_X8(threePlanes, fg.View(), mask.View(), Blend());
    EXPECT_EQ(d.bytes, before.bytes);
}

} // namespace
} // namespace Dravon
