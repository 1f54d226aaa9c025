/*
 * Tests the operations that turn planar 8-bit samples into display pixels of one or four bytes,
 * with alpha stored in byte 0, multiplied into the colour or sent to a separate mask. One table,
 * Ops, gives each operation a pixmap form, a view form and a model of one pixel. Several tests
 * loop over it, let the model change a copy of the destination and compare whole buffers, so bytes
 * an operation should leave alone are checked too. Others use fixed values, the blend table or
 * OpenCV's merge as the reference.
 */
#include "pixels/DisplayPreparation.h"

#include <opencv2/core.hpp>

#include <algorithm>
#include <array>
#include <cstdint>
#include <cstring>
#include <random>
#include <vector>

#include <gtest/gtest.h>

#include "core/CRectL.h"
#include "pixels/CBlendTable.h"
#include "pixels/CDisplayPixmap.h"
#include "pixels/CMemoryPixmap.h"
#include "pixels/CPixels.h"
#include "support/GuardedPixels.h"

namespace Dravon {
namespace {

using Byte = unsigned char;
using Bytes = std::vector<Byte>;
using dravon_test::GuardedPixels;

// The rounded product, computed here rather than read from the table.
Byte Product(int a, int c) { return static_cast<Byte>((a * c + 127) / 255); }

// One operation: its two forms and a model of one pixel. The model gets the
// source samples (planes 0 to 3), the display pixel as it was (1 or 4
// bytes) and the mask byte as it was, and changes the last two.
struct Op {
    char const* name;
    // Number of source planes the operation reads. The count serves to build a source one plane
    // short and to pick the operations for the large display test.
    int planes;
    int pixelBytes;
    // True where alpha goes to a separate one-byte mask. The other entries take the mask argument
    // but ignore it, which lets all of them share one signature.
    bool mask;
    // The two forms take their arguments in opposite order: the pixmap form has the source first,
    // the view form the destinations first.
    void (*pixmaps)(CMemoryPixmap const&, CDisplayPixmap&, CDisplayPixmap&, CRectL const&, CRectL const&);
    void (*views)(CPixels&, CPixels&, CPixels const&);
    void (*model)(Byte const* s, Byte* d, Byte& m);
};

std::vector<Op> const& Ops()
{
    // Built once and returned by reference. The lambdas capture nothing, which is what lets them
    // turn into the plain function pointers of Op.
    static std::vector<Op> const ops = {
        {"PrepareDisplayGray", 1, 1, false,
         [](CMemoryPixmap const& s, CDisplayPixmap& d, CDisplayPixmap&, CRectL const& sr, CRectL const& dr) {
             PrepareDisplayGray(s, d, sr, dr);
         },
         [](CPixels& d, CPixels&, CPixels const& s) { PrepareDisplayGray(d, s); },
         [](Byte const* s, Byte* d, Byte&) { d[0] = static_cast<Byte>(255 - s[0]); }},
        {"PrepareDisplayGrayToRGBNoAlpha", 1, 4, false,
         [](CMemoryPixmap const& s, CDisplayPixmap& d, CDisplayPixmap&, CRectL const& sr, CRectL const& dr) {
             PrepareDisplayGrayToRGBNoAlpha(s, d, sr, dr);
         },
         [](CPixels& d, CPixels&, CPixels const& s) { PrepareDisplayGrayToRGBNoAlpha(d, s); },
         [](Byte const* s, Byte* d, Byte&) { d[0] = 255, d[1] = d[2] = d[3] = s[0]; }},
        {"PrepareDisplayGrayAlpha", 2, 4, false,
         [](CMemoryPixmap const& s, CDisplayPixmap& d, CDisplayPixmap&, CRectL const& sr, CRectL const& dr) {
             PrepareDisplayGrayAlpha(s, d, sr, dr);
         },
         [](CPixels& d, CPixels&, CPixels const& s) { PrepareDisplayGrayAlpha(d, s); },
         [](Byte const* s, Byte* d, Byte&) { d[0] = s[1], d[1] = d[2] = d[3] = s[0]; }},
        {"PrepareDisplayGrayAlpha with a mask", 2, 4, true,
         [](CMemoryPixmap const& s, CDisplayPixmap& d, CDisplayPixmap& m, CRectL const& sr, CRectL const& dr) {
             // With a mask, alpha goes there and byte 0 of the display pixel is left alone; the
             // model does not assign d[0], so the old byte must still be there afterwards.
             PrepareDisplayGrayAlpha(s, d, m, sr, dr);
         },
         [](CPixels& d, CPixels& m, CPixels const& s) { PrepareDisplayGrayAlpha(d, m, s); },
         [](Byte const* s, Byte* d, Byte& m) { d[1] = d[2] = d[3] = s[0], m = s[1]; }},
        {"PrepareDisplayRGB", 3, 4, false,
         [](CMemoryPixmap const& s, CDisplayPixmap& d, CDisplayPixmap&, CRectL const& sr, CRectL const& dr) {
             PrepareDisplayRGB(s, d, sr, dr);
         },
         [](CPixels& d, CPixels&, CPixels const& s) { PrepareDisplayRGB(d, s); },
         [](Byte const* s, Byte* d, Byte&) { d[1] = s[0], d[2] = s[1], d[3] = s[2]; }},
        {"PrepareDisplayRGBAlphaNoBlend", 4, 4, false,
         [](CMemoryPixmap const& s, CDisplayPixmap& d, CDisplayPixmap&, CRectL const& sr, CRectL const& dr) {
             PrepareDisplayRGBAlphaNoBlend(s, d, sr, dr);
         },
         [](CPixels& d, CPixels&, CPixels const& s) { PrepareDisplayRGBAlphaNoBlend(d, s); },
         [](Byte const* s, Byte* d, Byte&) { d[0] = s[3], d[1] = s[0], d[2] = s[1], d[3] = s[2]; }},
        {"PrepareDisplayRGBAlpha", 4, 4, false,
         [](CMemoryPixmap const& s, CDisplayPixmap& d, CDisplayPixmap&, CRectL const& sr, CRectL const& dr) {
             PrepareDisplayRGBAlpha(s, d, sr, dr);
         },
         [](CPixels& d, CPixels&, CPixels const& s) { PrepareDisplayRGBAlpha(d, s); },
         [](Byte const* s, Byte* d, Byte&) {
             // Adding 127 before dividing rounds to the nearest integer: alpha 128 on sample 255
             // gives (32640 + 127) / 255 = 128, and alpha 255 gives the sample back unchanged.
             // Alpha itself goes into byte 0 unscaled.
             d[0] = s[3], d[1] = Product(s[3], s[0]), d[2] = Product(s[3], s[1]), d[3] = Product(s[3], s[2]);
         }},
        {"PrepareDisplayRGBAlpha with a mask", 4, 4, true,
         [](CMemoryPixmap const& s, CDisplayPixmap& d, CDisplayPixmap& m, CRectL const& sr, CRectL const& dr) {
             PrepareDisplayRGBAlpha(s, d, m, sr, dr);
         },
         [](CPixels& d, CPixels& m, CPixels const& s) { PrepareDisplayRGBAlpha(d, m, s); },
         [](Byte const* s, Byte* d, Byte& m) { d[1] = s[0], d[2] = s[1], d[3] = s[2], m = s[3]; }},
        {"MatDisplayRGBAlpha", 1, 4, false,
         [](CMemoryPixmap const& s, CDisplayPixmap& d, CDisplayPixmap&, CRectL const& sr, CRectL const& dr) {
             MatDisplayRGBAlpha(s, d, sr, dr);
         },
         [](CPixels& d, CPixels&, CPixels const& s) { MatDisplayRGBAlpha(d, s); },
         [](Byte const* s, Byte* d, Byte&) {
             // The one source plane is a matte, and the colours come from the display itself, so
             // the old d[1] to d[3] are both input and output. Matte 128 turns 100 into (12800 +
             // 127) / 255 = 50. The old byte 0 plays no part.
             d[0] = s[0], d[1] = Product(s[0], d[1]), d[2] = Product(s[0], d[2]), d[3] = Product(s[0], d[3]);
         }},
    };
    return ops;
}

void Randomize(GuardedPixels const& pixels, std::mt19937& random)
{
    for (int p = 0; p < pixels.Planes(); ++p)
        for (int y = 0; y < pixels.Height(); ++y)
            for (int x = 0; x < pixels.Length(); ++x)
                pixels.Row(p, y)[x] = static_cast<Byte>(random());
}

// Packs the rows without the space between them, plane after plane, so that byte x of row y of a
// one-plane buffer is at y * Length() + x. The expected buffers are indexed by that rule.
Bytes Rows(GuardedPixels const& pixels)
{
    Bytes bytes;
    for (int p = 0; p < pixels.Planes(); ++p)
        for (int y = 0; y < pixels.Height(); ++y)
            bytes.insert(bytes.end(), pixels.Row(p, y), pixels.Row(p, y) + pixels.Length());
    return bytes;
}

// Every row ends against an inaccessible page, so a block of 16 read or
// written past the row's end faults; widths from 1 to 35 take the rows
// through no block, one and two, each with every length of tail.
TEST(DisplayPreparation, EveryOperationMatchesItsModelAtEveryWidth)
{
    std::mt19937 random(21);
    int const height = 3;
    for (Op const& op : Ops()) {
        SCOPED_TRACE(op.name);
        for (int width = 1; width <= 35; ++width) {
            SCOPED_TRACE(width);
            // Four planes whatever op.planes says, because the loop below reads four samples for
            // each pixel and leaves it to the model which ones count.
            GuardedPixels const source(4, width, height);
            GuardedPixels const display(1, width * op.pixelBytes, height);
            GuardedPixels const mask(1, width, height);
            Randomize(source, random);
            Randomize(display, random);
            Randomize(mask, random);
            // The expected bytes start as copies of what the destinations hold now. They must be
            // taken before the operation runs, since matting reads the old display and other
            // operations leave some bytes as they are.
            Bytes expectedDisplay = Rows(display);
            Bytes expectedMask = Rows(mask);
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    Byte const samples[4] = {source.Row(0, y)[x], source.Row(1, y)[x], source.Row(2, y)[x],
                                             source.Row(3, y)[x]};
                    // A pixel number, not a byte offset: the mask uses it as it is, the display
                    // times pixelBytes. With width 5, row 2, column 3 it is 13, so a four-byte
                    // pixel starts at byte 52.
                    std::size_t const at = static_cast<std::size_t>(y) * width + x;
                    op.model(samples, &expectedDisplay[at * op.pixelBytes], expectedMask[at]);
                }
            CPixels sourceView, displayView, maskView;
            source.Describe(sourceView);
            display.Describe(displayView, op.pixelBytes);
            mask.Describe(maskView);
            op.views(displayView, maskView, sourceView);
            EXPECT_EQ(Rows(display), expectedDisplay);
            EXPECT_EQ(Rows(mask), expectedMask);
        }
    }
}

// A planar source of one pixel per row and a display of 32 bits.
struct Pixel {
    // Values are given plane by plane for the source and byte by byte for the display. Short lists
    // leave the rest of the array zero, and bytes past the case's pixel size are not compared.
    std::array<Byte, 4> source;
    std::array<Byte, 4> before;
    std::array<Byte, 4> after;
};

void FillPlanes(CMemoryPixmap& pixmap, std::array<Byte, 4> const& samples)
{
    for (int p = 0; p < pixmap.GetPlanes(); ++p)
        pixmap.Base()[p * pixmap.GetPlaneBytes()] = samples[p];
}

TEST(DisplayPreparation, EdgeValues)
{
    struct Case {
        char const* name;
        void (*prepare)(CMemoryPixmap const&, CDisplayPixmap&, CRectL const&, CRectL const&);
        int planes;
        int bytes; // of a display pixel
        Pixel pixel;
    } const cases[] = {
        {"grey 0 complements to 255", PrepareDisplayGray, 1, 1, {{0}, {7}, {255}}},
        {"grey 255 complements to 0", PrepareDisplayGray, 1, 1, {{255}, {7}, {0}}},
        {"grey 100 complements to 155", PrepareDisplayGray, 1, 1, {{100}, {7}, {155}}},
        {"grey to RGB makes byte 0 opaque whatever it held", PrepareDisplayGrayToRGBNoAlpha, 1, 4,
         {{9}, {0, 1, 2, 3}, {255, 9, 9, 9}}},
        {"grey and alpha copy the alpha unchanged", PrepareDisplayGrayAlpha, 2, 4, {{9, 77}, {1, 1, 1, 1}, {77, 9, 9, 9}}},
        {"RGB keeps byte 0", PrepareDisplayRGB, 3, 4, {{10, 20, 30}, {42, 1, 2, 3}, {42, 10, 20, 30}}},
        {"no blend copies every byte", PrepareDisplayRGBAlphaNoBlend, 4, 4,
         {{10, 20, 30, 40}, {1, 2, 3, 4}, {40, 10, 20, 30}}},
        {"alpha 255 keeps the colour", PrepareDisplayRGBAlpha, 4, 4, {{10, 20, 30, 255}, {}, {255, 10, 20, 30}}},
        {"alpha 0 clears the pixel", PrepareDisplayRGBAlpha, 4, 4, {{10, 20, 30, 0}, {9, 9, 9, 9}, {0, 0, 0, 0}}},
        {"alpha 128 halves red 255 to 128", PrepareDisplayRGBAlpha, 4, 4, {{255, 0, 1, 128}, {}, {128, 128, 0, 1}}},
        {"matte 0 clears the pixel", MatDisplayRGBAlpha, 1, 4, {{0}, {200, 10, 20, 30}, {0, 0, 0, 0}}},
        {"matte 255 keeps the colour, opaque", MatDisplayRGBAlpha, 1, 4, {{255}, {7, 10, 20, 30}, {255, 10, 20, 30}}},
        {"matte 128 scales the colour already there", MatDisplayRGBAlpha, 1, 4,
         {{128}, {7, 255, 100, 1}, {128, 128, 50, 1}}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CMemoryPixmap source(8, 1, 1, c.planes, 1, 0);
        CDisplayPixmap display(8 * c.bytes, 1, 1);
        FillPlanes(source, c.pixel.source);
        // The old display bytes must be in place first: PrepareDisplayRGB keeps byte 0, and
        // matting scales the colour it finds.
        std::memcpy(display.Base(), c.pixel.before.data(), c.bytes);
        c.prepare(source, display, CRectL(0, 0, 1, 1), CRectL(0, 0, 1, 1));
        EXPECT_EQ(Bytes(display.Base(), display.Base() + c.bytes),
                  Bytes(c.pixel.after.begin(), c.pixel.after.begin() + c.bytes));
    }
}

// The blended forms compute the product in vectors in their blocks of 16
// and read the table in their tails: both must give the table's bytes for
// every level and sample.
TEST(DisplayPreparation, BlendedFormsGiveTheBlendTableForEveryPair)
{
    // Indexed with the level in the high byte and the sample in the low byte: level 128 and sample
    // 255 are at 128 * 256 + 255 = 33023.
    Byte const* const table = CBlendTable::Get(true)->Data();
    // Row y holds level y; column x sample x, in every colour plane. A width
    // of 259 leaves a tail of 3 after 16 blocks.
    int const width = 259;
    CMemoryPixmap source(8, width, 256, 4, 4, 0);
    CMemoryPixmap matte(8, width, 256, 1, 4, 0);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < width; ++x) {
            // The cast wraps columns 256 to 258 round to samples 0, 1 and 2, so the tail works on
            // samples that the first block has had too.
            for (int p = 0; p < 3; ++p)
                source.Base()[p * source.GetPlaneBytes() + y * source.GetRowBytes() + x] = static_cast<Byte>(x);
            source.Base()[3 * source.GetPlaneBytes() + y * source.GetRowBytes() + x] = static_cast<Byte>(y);
            matte.Base()[y * matte.GetRowBytes() + x] = static_cast<Byte>(y);
        }
    CRectL const all(0, 0, width, 256);
    CDisplayPixmap premultiplied(32, width, 256);
    PrepareDisplayRGBAlpha(source, premultiplied, all, all);
    CDisplayPixmap matted(32, width, 256);
    // The second route lays down the plain colours first, then lets the matte scale them in place.
    // The order cannot change, as matting has no colour source but the display. Both routes must
    // end with the level in byte 0 and the same three products.
    PrepareDisplayRGBAlphaNoBlend(source, matted, all, all);
    MatDisplayRGBAlpha(matte, matted, all, all);

    int wrong = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < width; ++x) {
            Byte const product = table[y << 8 | (x & 255)];
            Byte const expected[4] = {static_cast<Byte>(y), product, product, product};
            for (CDisplayPixmap const* display : {&premultiplied, &matted}) {
                Byte const* const pixel = display->Base() + y * display->GetRowBytes() + 4 * x;
                // Mismatches are still counted after the first five, which are the ones printed;
                // the && keeps matching pixels out of the count. A broken kernel thus gives a few
                // messages instead of up to 132,608 (256 * 259 pixels on two displays).
                if (!std::equal(pixel, pixel + 4, expected) && ++wrong <= 5)
                    ADD_FAILURE() << "level " << y << ", sample " << (x & 255) << ": " << int {pixel[0]} << " "
                                  << int {pixel[1]} << " " << int {pixel[2]} << " " << int {pixel[3]};
            }
        }
    EXPECT_EQ(wrong, 0);
}

// Displays of 8 MiB and more are written with stores that stream past the
// caches, from each row's first 16-byte boundary on; they must hold the bytes
// that the same rows give one at a time (too small to stream, and checked
// against the model above). Rows of 2051 pixels start 12 bytes further along
// that boundary each time, so every head length is taken.
TEST(DisplayPreparation, LargeDisplaysGiveTheSameBytesAsTheirRows)
{
    // A row is 2051 * 4 = 8204 bytes, 12 more than a multiple of 16, and 1024 rows make 8,400,896
    // bytes, just above the 8,388,608 of 8 MiB.
    int const width = 2051;
    int const height = 1024;
    std::mt19937 random(11);
    CMemoryPixmap source(8, width, height, 4, 4, 0);
    std::generate_n(reinterpret_cast<std::uint32_t*>(source.Base()), source.GetBlockSize() / 4, random);
    CRectL const all(0, 0, width, height);
    // The operations that stream: four planes read, every display byte
    // written.
    for (Op const& op : Ops()) {
        // Two entries pass: PrepareDisplayRGBAlphaNoBlend and PrepareDisplayRGBAlpha without a
        // mask.
        if (op.planes != 4 || op.mask)
            continue;
        SCOPED_TRACE(op.name);
        CDisplayPixmap whole(32, width, height);
        // A placeholder for the mask argument, which the operations chosen here ignore; the empty
        // maskView below serves the same end.
        CDisplayPixmap noMask(8, 1, 1);
        op.pixmaps(source, whole, noMask, all, all);
        CDisplayPixmap rows(32, width, height);
        for (int y = 0; y < height; ++y) {
            CRectL const row(0, y, width, y + 1);
            CPixels sourceView, displayView, maskView;
            source.MakeSubPixels(sourceView, row, 0, -1);
            rows.MakeSubPixels(displayView, row, 0, -1);
            op.views(displayView, maskView, sourceView);
        }
        EXPECT_EQ(std::memcmp(whole.Base(), rows.Base(), static_cast<std::size_t>(whole.GetRowBytes()) * height), 0);
    }
}

// OpenCV's merge of the planes in the display's byte order is the unblended
// form, byte for byte, at the widths around one block.
TEST(DisplayPreparation, NoBlendEqualsOpenCVMergeOfAlphaRedGreenBlue)
{
    std::mt19937 random(7);
    for (int width : {1, 2, 3, 15, 16, 17}) {
        SCOPED_TRACE(width);
        int const height = 4;
        GuardedPixels const source(4, width, height);
        GuardedPixels const display(1, 4 * width, height);
        Randomize(source, random);
        CPixels sourceView, displayView;
        source.Describe(sourceView);
        display.Describe(displayView, 4);
        PrepareDisplayRGBAlphaNoBlend(displayView, sourceView);

        // Wraps the plane in place without a copy, and passes RowBytes() as the step because
        // guarded rows do not follow on directly. Planes 3, 0, 1, 2 in the merge put alpha first,
        // as the display does.
        auto plane = [&](int p) {
            return cv::Mat(height, width, CV_8UC1, source.Row(p, 0), static_cast<std::size_t>(source.RowBytes()));
        };
        cv::Mat merged;
        cv::merge(std::vector<cv::Mat> {plane(3), plane(0), plane(1), plane(2)}, merged);
        for (int y = 0; y < height; ++y)
            EXPECT_EQ(Bytes(display.Row(0, y), display.Row(0, y) + 4 * width),
                      Bytes(merged.ptr<Byte>(y), merged.ptr<Byte>(y) + 4 * width))
                << "row " << y;
    }
}

// Pixmaps of random bytes whose pixels the test reads by coordinate.
struct Planar {
    Planar(CRectL const& bounds, int planes, std::mt19937& random) : pixmap(bounds, 8, planes, 4, 0)
    {
        for (unsigned long i = 0; i < pixmap.GetBlockSize(); ++i)
            pixmap.Base()[i] = static_cast<Byte>(random());
    }
    Byte At(int p, int x, int y) const
    {
        // Bounds may start anywhere, even below zero, so the corner is subtracted first: with
        // bounds {-5, 10, 30, 14}, the point (-3, 11) is 2 bytes into the second row.
        CRectL const b = pixmap.Bounds();
        return pixmap.Base()[p * pixmap.GetPlaneBytes() + (y - b.top) * pixmap.GetRowBytes() + (x - b.left)];
    }
    CMemoryPixmap pixmap;
};

struct Display {
    Display(CRectL const& bounds, int bits, std::mt19937& random) : pixmap(bits, bounds.Width(), bounds.Height())
    {
        // The constructor takes just depth and size, so the pixmap is moved to the corner of
        // bounds afterwards; At and the rectangles of the tests use these shifted coordinates.
        pixmap.SetOrigin(CPointL(bounds.left, bounds.top));
        for (int i = 0; i < pixmap.GetRowBytes() * pixmap.GetHeight(); ++i)
            pixmap.Base()[i] = static_cast<Byte>(random());
    }
    Byte* At(int x, int y) const
    {
        CRectL const b = pixmap.Bounds();
        return pixmap.Base() + (y - b.top) * pixmap.GetRowBytes() + (x - b.left) * pixmap.GetPixBytes();
    }
    // Takes whole rows by GetRowBytes(), with any padding, so a write past a row's last pixel is
    // noticed too.
    Bytes All() const { return Bytes(pixmap.Base(), pixmap.Base() + pixmap.GetRowBytes() * pixmap.GetHeight()); }
    CDisplayPixmap pixmap;
};

CRectL Clip(CRectL const& r, CRectL const& bounds)
{
    CRectL const c(std::max(r.left, bounds.left), std::max(r.top, bounds.top), std::min(r.right, bounds.right),
                   std::min(r.bottom, bounds.bottom));
    // Rectangles that do not meet come out empty or with crossed edges: {10, 0, 20, 10} in {0, 0,
    // 10, 10} gives left 10 and right 10. All such results become the same default rectangle.
    return c.IsEmpty() ? CRectL() : c;
}

// Each view is clipped to its own pixmap; the common size of the clipped
// rectangles is prepared from each one's top-left, and no other byte of a
// destination changes.
TEST(DisplayPreparation, RectanglesAreClippedAndTheCommonSizePrepared)
{
    struct Case {
        char const* name;
        // The rectangles read left, top, right, bottom. In the third case the source clips to {3,
        // 2, 18, 5}, which is 15 x 3, and the destination to 27 x 8, so 15 x 3 pixels are
        // prepared.
        CRectL sourceBounds, displayBounds, maskBounds, srcRect, dstRect;
    } const cases[] = {
        {"same size, inside", {0, 0, 20, 6}, {0, 0, 20, 6}, {0, 0, 20, 6}, {2, 1, 19, 5}, {0, 0, 17, 4}},
        {"pixmaps placed at their origins", {-5, 10, 30, 14}, {100, -3, 140, 2}, {100, -3, 140, 2}, {-5, 10, 30, 14},
         {105, -3, 140, 1}},
        {"source rectangle past the source's last row and column", {0, 0, 18, 5}, {0, 0, 40, 8}, {0, 0, 40, 8},
         {3, 2, 30, 12}, {0, 0, 27, 10}},
        {"destination rectangle past the display", {0, 0, 40, 8}, {0, 0, 21, 3}, {0, 0, 21, 3}, {0, 0, 40, 8},
         {4, 1, 44, 9}},
        {"a smaller mask limits the colour too", {0, 0, 40, 8}, {0, 0, 40, 8}, {0, 0, 17, 2}, {0, 0, 40, 8},
         {0, 0, 40, 8}},
        {"source rectangle outside the source", {0, 0, 10, 10}, {0, 0, 10, 10}, {0, 0, 10, 10}, {10, 0, 20, 10},
         {0, 0, 10, 10}},
        {"empty destination rectangle", {0, 0, 10, 10}, {0, 0, 10, 10}, {0, 0, 10, 10}, {0, 0, 10, 10},
         {5, 5, 5, 9}},
    };
    std::mt19937 random(3);
    for (Op const& op : Ops()) {
        SCOPED_TRACE(op.name);
        for (Case const& c : cases) {
            SCOPED_TRACE(c.name);
            Planar const source(c.sourceBounds, 4, random);
            Display display(c.displayBounds, 8 * op.pixelBytes, random);
            Display mask(c.maskBounds, 8, random);
            // The model works on these copies, so they need bytes of their own and must be taken
            // before op.pixmaps runs.
            Display expected = display;
            Display expectedMask = mask;
            CRectL const from = Clip(c.srcRect, c.sourceBounds);
            CRectL const to = Clip(c.dstRect, c.displayBounds);
            // Without a mask the display's rectangle stands in, so the minimum below is not
            // narrowed by maskBounds. With the 17 x 2 mask, masked operations stop at 17 x 2 and
            // the others cover 40 x 8.
            CRectL const toMask = op.mask ? Clip(c.dstRect, c.maskBounds) : to;
            int const width = std::min({from.Width(), to.Width(), toMask.Width()});
            int const height = std::min({from.Height(), to.Height(), toMask.Height()});
            for (int y = 0; y < height; ++y)
                for (int x = 0; x < width; ++x) {
                    Byte const samples[4] = {source.At(0, from.left + x, from.top + y),
                                             source.At(1, from.left + x, from.top + y),
                                             source.At(2, from.left + x, from.top + y),
                                             source.At(3, from.left + x, from.top + y)};
                    // Operations without a mask must not index expectedMask, since toMask is then
                    // a display rectangle and may reach outside the mask. This spare byte
                    // satisfies the model's reference instead.
                    Byte unusedMask = 0;
                    op.model(samples, expected.At(to.left + x, to.top + y),
                             op.mask ? *expectedMask.At(toMask.left + x, toMask.top + y) : unusedMask);
                }
            // The unclipped rectangles go in, so the clipping is the operation's own work and Clip
            // is merely the model of it.
            op.pixmaps(source.pixmap, display.pixmap, mask.pixmap, c.srcRect, c.dstRect);
            EXPECT_EQ(display.All(), expected.All());
            EXPECT_EQ(mask.All(), expectedMask.All());
        }
    }
}

// Any depth without a kernel, and a source short of a plane the operation
// reads, leave every destination as it was.
TEST(DisplayPreparation, DepthsAndPlanesWithoutAKernelChangeNothing)
{
    struct Case {
        char const* name;
        int sourceBits;
        int sourcePlanes; // -1: one fewer than the operation reads
        int displayBits;  // 0: the operation's own
        int maskBits;
    } const cases[] = {
        {"16-bit source", 16, 4, 0, 8},
        {"a plane short", 8, -1, 0, 8},
        {"24-bit display", 8, 4, 24, 8},
        {"display of the other depth", 8, 4, -1, 8},
        {"32-bit mask", 8, 4, 0, 32},
    };
    std::mt19937 random(5);
    CRectL const area(0, 0, 19, 3);
    for (Op const& op : Ops()) {
        SCOPED_TRACE(op.name);
        for (Case const& c : cases) {
            // A wrong mask depth can only stop an operation that uses the mask; the others would
            // go ahead and change the display.
            if (c.maskBits != 8 && !op.mask)
                continue;
            if (c.sourcePlanes == -1 && op.planes == 1)
                continue; // no pixmap has 0 planes to show
            SCOPED_TRACE(c.name);
            int const ownBits = 8 * op.pixelBytes;
            // The -1 code picks the other of the two depths found in Ops: 40 - 8 = 32 and 40 - 32
            // = 8.
            int const displayBits = c.displayBits == 0 ? ownBits : c.displayBits == -1 ? 40 - ownBits : c.displayBits;
            // The source is left unfilled, since none of it may reach a destination; random bytes
            // in the display and mask make a change visible.
            CMemoryPixmap source(area, c.sourceBits, c.sourcePlanes == -1 ? op.planes - 1 : c.sourcePlanes, 4, 0);
            Display display(area, displayBits, random);
            Display mask(area, c.maskBits, random);
            Bytes const before = display.All();
            Bytes const maskBefore = mask.All();
            op.pixmaps(source, display.pixmap, mask.pixmap, area, area);
            EXPECT_EQ(display.All(), before);
            EXPECT_EQ(mask.All(), maskBefore);
        }
    }
}

} // namespace
} // namespace Dravon
