/*
 * Exercises the filter's pixel transfers in both directions against a simulated host: layers and
 * channels read into pixmaps, pixmaps written back as output, and pixmaps prepared for display. A
 * test builds a document in the host, attaches the filter, runs one transfer and compares whole
 * planes with a formula evaluated at the same coordinates. Because layer samples encode plane, x
 * and y, a shifted row, swapped channel or wrong offset changes the numbers. The host also logs
 * reads, output requests and advance state calls, so tests can check how pixels travelled as well
 * as what arrived. Document, filter and logs live in the fixture, which is why loops over several
 * cases reset or clear them between rounds.
 */
#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CException.h"
#include "graphics/CImage.h"
#include "host/FilterFixture.h"
#include "pixels/CBlendTable.h"
#include "pixels/CDisplayPixmap.h"
#include "pixels/CMemoryPixmap.h"
#include "pixels/CPixels.h"
#include "pixels/EdgeFill.h"

namespace Dravon {
namespace {

using test::FilterRecordTest;
using testhost::HostChannel;
using Samples = std::vector<std::uint32_t>;

// VRect lists top, left, bottom, right, while CRectL lists left, top, right, bottom. This is
// therefore 10 wide and 8 high, the same area as CRectL(0, 0, 10, 8), and a full plane has 80
// samples.
constexpr VRect kImage {0, 0, 8, 10};

// A plane's samples, row after row over the pixmap's bounds.
Samples Plane(CMemoryPixmap const& pixmap, int plane)
{
    CPixels pixels;
    CRectL bounds;
    pixmap.GetBounds(bounds);
    pixmap.MakeSubPixels(pixels, bounds, plane, 1);
    int const bytes = pixmap.GetPixBytes();
    Samples samples;
    for (int y = 0; y < bounds.Height(); ++y)
        for (int x = 0; x < bounds.Width(); ++x) {
            // Starts at zero because the copy fills only the sample's own bytes, one, two or four.
            // Comparing the result with plain numbers relies on little-endian order. A 32-bit
            // sample comes back as its raw bit pattern, not as a converted float.
            std::uint32_t value = 0;
            // Rows are stepped by GetRowBytes rather than width times sample size, since a row may
            // be longer than its samples.
            std::memcpy(&value, pixels.GetPtr(0) + y * pixels.GetRowBytes() + x * bytes, bytes);
            samples.push_back(value);
        }
    return samples;
}

// The samples a model gives over the rectangle, row after row.
Samples Model(CRectL const& rect, std::function<std::uint32_t(int, int)> const& value)
{
    // The order, rows outside and columns inside with right and bottom excluded, must stay the
    // same as in Plane, because the two vectors are compared element by element.
    Samples samples;
    for (int y = rect.top; y < rect.bottom; ++y)
        for (int x = rect.left; x < rect.right; ++x)
            samples.push_back(value(x, y));
    return samples;
}

// Writes one sample at a position in the pixmap's own coordinates, so a pixmap with a moved origin
// is addressed from that origin. Only as many bytes as a sample has are copied: 1012 stored in an
// 8-bit plane becomes 1012 & 0xFF = 244.
void SetSample(CMemoryPixmap& pixmap, int plane, int x, int y, std::uint32_t value)
{
    CPixels pixels;
    pixmap.MakeSubPixels(pixels, CRectL(x, y, x + 1, y + 1), plane, 1);
    std::memcpy(pixels.GetPtr(0), &value, pixmap.GetPixBytes());
}

// The layer's channel p holds 40 p + x + 16 y (FilterRecordTest::Layer).
std::uint32_t LayerValue(int plane, int x, int y) { return std::uint32_t(40 * plane + x + 16 * y); }

class FilterPixels : public FilterRecordTest {
protected:
    // An RGB image of 10 x 8 with samples of `depth` bits and `layers`
    // layers of the given bounds, the last the target.
    void MakeImage(std::vector<VRect> const& layers, int depth = 8, long alpha = -1)
    {
        // The image mode goes with the depth: 11 for 16-bit RGB, which the reduction test below
        // expects to turn into 3 at 8 bits, and 16 for 32-bit samples.
        host.SetImage(depth == 16 ? 11 : depth == 32 ? 16 : kImageModeRGBColor, 10, 8, depth);
        int index = 0;
        for (VRect const& bounds : layers)
            host.Document().layers.push_back(Layer("l" + std::to_string(index++), bounds, depth, 3, alpha));
        // The index counts only the layers passed in, so it names the last one only if the
        // document had no layers before. Tests that call this repeatedly empty the document first.
        // Attach follows once the document is complete.
        host.Document().targetLayer = layers.size() - 1;
        Attach();
    }
    static CMemoryPixmap Whole(int depth = 8, int planes = 4)
    {
        // Covers the whole image from (0, 0) and starts with zero samples, which lets tests
        // recognise planes that a transfer did not touch.
        return CMemoryPixmap(depth, 10, 8, planes, 4, 0);
    }
};

// A layer smaller than the pixmap: its pixels inside, the edge mode outside.
TEST_F(FilterPixels, TheOutsideOfALayerTakesTheEdgeMode)
{
    VRect const bounds {2, 3, 6, 8};
    // The same area as bounds in the other member order: x from 3 to 7 and y from 2 to 5.
    CRectL const inside(3, 2, 8, 6);
    MakeImage({bounds});
    std::uint8_t const fill[4] = {1, 2, 3, 4};
    // Expected value when the nearest pixel of the layer is repeated. At (0, 0) in plane 1 the
    // position clamps to (3, 2), giving 40 + 3 + 32 = 75.
    auto const clamped = [&](int plane) {
        return [&, plane](int x, int y) {
            return LayerValue(plane, std::clamp(x, inside.left, inside.right - 1),
                              std::clamp(y, inside.top, inside.bottom - 1));
        };
    };
    struct Case {
        char const* name;
        EEdgeFill edge;
        bool repeat;
    };
    // Two outcomes cover the four modes. With a fill supplied, none and fill both leave the fill
    // outside the layer, while repeat and mirror are both expected to give the nearest edge pixel.
    Case const cases[] = {
        {"none", kEdgeNone, false},
        {"fill", kEdgeFill, false},
        {"repeat", kEdgeRepeat, true},
        {"mirror", kEdgeMirror, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CMemoryPixmap pixmap = Whole();
        filter.GetLayerPixmap(pixmap, 0, CImagrixFilter::kLayerNone, c.edge, fill);
        for (int plane = 0; plane < 3; ++plane) {
            SCOPED_TRACE(plane);
            EXPECT_EQ(Plane(pixmap, plane), Model(CRectL(0, 0, 10, 8), [&](int x, int y) -> std::uint32_t {
                          bool const in = x >= inside.left && x < inside.right && y >= inside.top && y < inside.bottom;
                          if (in || c.repeat)
                              return clamped(plane)(x, y);
                          return fill[plane];
                      }));
        }
        // No transparency: opaque inside, and wherever it is repeated.
        EXPECT_EQ(Plane(pixmap, 3), Model(CRectL(0, 0, 10, 8), [&](int x, int y) -> std::uint32_t {
                      bool const in = x >= inside.left && x < inside.right && y >= inside.top && y < inside.bottom;
                      return in || c.repeat ? 255 : fill[3];
                  }));
    }
    // Each colour channel read once a case, over the layer's part alone.
    EXPECT_EQ(host.Reads().size(), 12u);
    // Rectangles in the read log are in document coordinates. The pixmap reaches from row 0 to
    // column 10, so a top of 2 and a right of 8 show that the request was cut to the layer before
    // reaching the host.
    EXPECT_EQ(host.Reads()[0].rect.top, 2);
    EXPECT_EQ(host.Reads()[0].rect.right, 8);
    EXPECT_TRUE(host.Faults().empty());
}

// A host whose 32-bit coordinates sit at the ends of their range: offsets
// and rectangles stop at the ends of the int range instead of overflowing,
// and a layer read there finds no pixels and fills the whole pixmap.
TEST_F(FilterPixels, CoordinatesAtTheEndsOfTheRangeStopThere)
{
    constexpr std::int32_t kMin = INT32_MIN;
    constexpr std::int32_t kMax = INT32_MAX;
    struct Case {
        char const* name;
        bool floating;
        VPoint floatCoord; // v, h
        VRect filterRect;  // top, left, bottom, right
        CPointL offset;
        CRectL merged;
        CRectL target;
    };
    // The merged values equal the filter rectangle less the float coordinates, each difference
    // held to the int range. In the first case kMax - 8 - kMin lies beyond the range and stops at
    // kMax; in the second kMin + 10 - kMax stops at kMin. All four edges meet, so the rectangle is
    // empty. The target follows it only when floating and is otherwise the whole image.
    Case const cases[] = {
        {"float coordinates at the minimum, the filter rectangle near the maximum", false, VPoint {kMin, kMin},
         VRect {kMax - 8, kMax - 10, kMax, kMax}, CPointL(kMin, kMin), CRectL(kMax, kMax, kMax, kMax),
         CRectL(0, 0, 10, 8)},
        {"float coordinates at the maximum, the filter rectangle at the minimum", false, VPoint {kMax, kMax},
         VRect {kMin, kMin, kMin + 8, kMin + 10}, CPointL(kMax, kMax), CRectL(kMin, kMin, kMin, kMin),
         CRectL(0, 0, 10, 8)},
        {"floating at the minimum", true, VPoint {kMin, kMin}, VRect {0, 0, 8, 10}, CPointL(kMin, kMin),
         CRectL(kMax, kMax, kMax, kMax), CRectL(kMax, kMax, kMax, kMax)},
    };
    std::uint8_t const fill[4] = {1, 2, 3, 4};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        MakeImage({kImage});
        host.Record().isFloating = c.floating ? 1 : 0;
        host.BigDocument().floatCoord32 = c.floatCoord;
        host.BigDocument().filterRect32 = c.filterRect;
        host.BigDocument().wholeSize32 = VPoint {8, 10};
        // Makes the filter take its coordinates from the 32-bit fields set just above.
        filter.SetBigDocuments(true);
        CPointL offset;
        CRectL merged;
        CRectL target;
        filter.GetDocumentOffset(offset);
        filter.GetMergedRect(merged);
        filter.GetTargetRect(target);
        EXPECT_EQ(offset, c.offset);
        EXPECT_EQ(merged, c.merged);
        EXPECT_EQ(target, c.target);

        CMemoryPixmap pixmap = Whole();
        filter.GetLayerPixmap(pixmap, 0, CImagrixFilter::kLayerNone, kEdgeFill, fill);
        // Plane 3 is checked too: without any layer pixels in reach, the transparency also takes
        // the fill, 4, and not the opaque value.
        for (int plane = 0; plane < 4; ++plane)
            EXPECT_EQ(Plane(pixmap, plane), Samples(80, fill[plane])) << "plane " << plane;
        // MakeImage appends, so without this the next case would have two layers while layer 0 was
        // still the old one.
        host.Document().layers.clear();
    }
    // With no overlap between pixmap and layer the host is not asked for anything, not even for an
    // empty rectangle.
    EXPECT_TRUE(host.Reads().empty());
    EXPECT_TRUE(host.Faults().empty());
}

TEST_F(FilterPixels, AnUnderLayerShowsWhereTheLayerHasNoPixels)
{
    CRectL const top(0, 0, 5, 4);
    host.SetImage(kImageModeRGBColor, 10, 8, 8);
    testhost::HostLayer under;
    for (int plane = 0; plane < 3; ++plane)
        under.composite.push_back(Solid("under", kImage, 8, std::uint32_t(200 + plane)));
    // Transparencies of 9 below and 7 above are both far from opaque, so any mixing of the two
    // layers would show up in the colours.
    under.transparency = Solid("under.a", kImage, 8, 9);
    host.Document().layers = {under, Layer("top", VRect {0, 0, 4, 5}, 8, 3, 7)};
    Attach();
    CMemoryPixmap pixmap = Whole();
    // The second argument is the layer and the third the one under it. The choice is made by the
    // top layer's bounds and not by its transparency: inside them its samples arrive unchanged,
    // and outside them both colour and transparency come from the layer below.
    filter.GetLayerPixmap(pixmap, 1, 0, kEdgeNone, nullptr);
    auto const inTop = [&](int x, int y) { return x < top.right && y < top.bottom; };
    for (int plane = 0; plane < 3; ++plane)
        EXPECT_EQ(Plane(pixmap, plane), Model(CRectL(0, 0, 10, 8), [&](int x, int y) {
                      return inTop(x, y) ? LayerValue(plane, x, y) : std::uint32_t(200 + plane);
                  }));
    EXPECT_EQ(Plane(pixmap, 3), Model(CRectL(0, 0, 10, 8), [&](int x, int y) { return inTop(x, y) ? 7u : 9u; }));

    // The pixmap's place is where the filter's pixels lie: the selection's
    // top-left in the document when floating.
    host.SetFloating(VPoint {2, 3}, VPoint {8, 10});
    // The pixmap starts at (0, 0), which the floating selection places at column 3, row 2 of the
    // document. The first sample is therefore 3 + 16 * 2 = 35, followed by 36, 51 and 52.
    CMemoryPixmap small(8, 2, 2, 4, 4, 0);
    filter.GetLayerPixmap(small, 1, CImagrixFilter::kLayerNone, kEdgeNone, nullptr);
    EXPECT_EQ(Plane(small, 0),
              (Samples {LayerValue(0, 3, 2), LayerValue(0, 4, 2), LayerValue(0, 3, 3), LayerValue(0, 4, 3)}));
}

TEST_F(FilterPixels, ALayerWithoutTransparencyIsOpaqueAtEveryDepth)
{
    struct Case {
        int depth;
        std::uint32_t opaque;
    };
    // Opaque is 0x8000 at 16 bits, the top of a range that ends at 32768, and not 0xFFFF. The
    // 32-bit value is compared as raw bits.
    for (Case const c : {Case {8, 0xFF}, Case {16, 0x8000}, Case {32, 0xFFFFFFFF}}) {
        SCOPED_TRACE(c.depth);
        // A new document each round keeps layer 0 the layer of the current depth, since MakeImage
        // appends to what is there.
        host.Document() = testhost::FilterDocument {};
        MakeImage({kImage}, c.depth);
        // Five planes are one more than the three colours and the transparency, so the last shows
        // what happens past the end.
        CMemoryPixmap pixmap = Whole(c.depth, 5);
        filter.GetLayerPixmap(pixmap, 0, CImagrixFilter::kLayerNone, kEdgeNone, nullptr);
        EXPECT_EQ(Plane(pixmap, 2), Model(CRectL(0, 0, 10, 8), [](int x, int y) { return LayerValue(2, x, y); }));
        EXPECT_EQ(Plane(pixmap, 3), Samples(80, c.opaque));
        // A plane past the mode's is left alone.
        EXPECT_EQ(Plane(pixmap, 4), Samples(80, 0));
    }
}

TEST_F(FilterPixels, TheTargetIsReadFromItsTargetedChannels)
{
    MakeImage({kImage});
    // With the first channel no longer targeted the rest move up: plane 0 receives channel 1 and
    // plane 1 receives channel 2. Attach runs again because MakeImage had already attached the
    // document before this change.
    host.Document().layers[0].composite[0].target = false;
    Attach();
    CMemoryPixmap pixmap = Whole(8, 3);
    filter.GetLayerPixmap(pixmap, CImagrixFilter::kLayerTarget, CImagrixFilter::kLayerNone, kEdgeNone, nullptr);
    EXPECT_EQ(Plane(pixmap, 0), Model(CRectL(0, 0, 10, 8), [](int x, int y) { return LayerValue(1, x, y); }));
    EXPECT_EQ(Plane(pixmap, 1), Model(CRectL(0, 0, 10, 8), [](int x, int y) { return LayerValue(2, x, y); }));
    // The list ended before the third plane.
    EXPECT_EQ(Plane(pixmap, 2), Samples(80, 0));
}

TEST_F(FilterPixels, WithoutPortsOrALayerThePixmapTakesTheFill)
{
    MakeImage({kImage});
    // The fill has the pixmap's sample type, one value per plane, so it must be 16-bit here for
    // plane 2 to come out as 9.
    std::uint16_t const fill[3] = {7, 8, 9};
    host.SetImage(kImageModeRGBColor, 10, 8, 16);
    CMemoryPixmap pixmap = Whole(16, 3);
    // Layer 0 is named as the one underneath, yet without a layer on top it is not read either, as
    // the empty read log shows. The repeat mode has no edge pixel to repeat and falls back to the
    // fill.
    filter.GetLayerPixmap(pixmap, CImagrixFilter::kLayerNone, 0, kEdgeRepeat, fill);
    EXPECT_EQ(Plane(pixmap, 2), Samples(80, 9));
    // The same pixmap is used again, so the zeros prove that a null fill clears the old samples, 7
    // in plane 0, instead of leaving them.
    filter.GetLayerPixmap(pixmap, CImagrixFilter::kLayerNone, 0, kEdgeNone, nullptr);
    EXPECT_EQ(Plane(pixmap, 0), Samples(80, 0));
    EXPECT_TRUE(host.Reads().empty());
}

TEST_F(FilterPixels, ReadsGoThroughTheSuiteElseTheRecordsProcedure)
{
    MakeImage({kImage});
    // One plane leads to one read: the number of planes in the pixmap limits the channels
    // requested, although the layer has three.
    CMemoryPixmap pixmap = Whole(8, 1);
    filter.GetLayerPixmap(pixmap, 0, CImagrixFilter::kLayerNone, kEdgeNone, nullptr);
    ASSERT_EQ(host.Reads().size(), 1u);
    EXPECT_TRUE(host.Reads()[0].throughSuite);
    EXPECT_EQ(host.Reads()[0].channel, "l0.0");
}

TEST_F(FilterPixels, ReadsGoThroughTheRecordsProcedureWithoutTheSuite)
{
    // Comes before MakeImage because that attaches the filter, which must not find the suite on
    // offer.
    host.Services().Withhold(kChannelPortsSuite, kChannelPortsSuiteVersion);
    MakeImage({kImage});
    CMemoryPixmap pixmap = Whole(8, 2);
    filter.GetLayerPixmap(pixmap, 0, CImagrixFilter::kLayerNone, kEdgeNone, nullptr);
    ASSERT_EQ(host.Reads().size(), 2u);
    EXPECT_FALSE(host.Reads()[1].throughSuite);
    EXPECT_EQ(Plane(pixmap, 1), Model(CRectL(0, 0, 10, 8), [](int x, int y) { return LayerValue(1, x, y); }));
}

TEST_F(FilterPixels, AHostThatFailsAReadStopsTheFilterQuietly)
{
    MakeImage({kImage});
    // On a read, an error code such as -36 ends in a silent CAbort. The same code from advance
    // state becomes a CSystemError instead, as the test of the host's answers shows.
    host.FailReads(-36);
    CMemoryPixmap pixmap = Whole();
    try {
        filter.GetLayerPixmap(pixmap, 0, CImagrixFilter::kLayerNone, kEdgeNone, nullptr);
        ADD_FAILURE() << "no abort";
    } catch (CAbort const& abort) {
        EXPECT_TRUE(abort.IsSilent());
        EXPECT_FALSE(abort.ShowAlert());
    }
    try {
        filter.GetChannelPixmap(pixmap, 0, 1, 0);
        ADD_FAILURE() << "no abort";
    } catch (CAbort const&) {
    }
}

// The selection is 8-bit in every image: widened to 0 .. 32768 in a 16-bit
// image and to 0 .. 1 in a 32-bit one.
TEST_F(FilterPixels, TheSelectionIsWidenedToTheImagesDepth)
{
    // The bit pattern of the float 1.0. Plane returns raw bits, so the expected 32-bit values are
    // given as bits as well.
    std::uint32_t const one = 0x3F800000;
    float const half = 128.0f / 255.0f;
    std::uint32_t halfBits;
    std::memcpy(&halfBits, &half, 4);
    struct Case {
        int depth;
        std::uint32_t full;
        std::uint32_t middle;
        std::uint32_t fill;
    };
    // At 16 bits the middle value is 128 * 32768 / 255 = 16448.25, taken as 16448, and 255 gives
    // exactly 32768. The fill is not widened: 9 is stored as it is at every depth, even as the raw
    // bits of a 32-bit sample.
    for (Case const c : {Case {8, 255, 128, 9}, Case {16, 32768, 16448, 9}, Case {32, one, halfBits, 9}}) {
        SCOPED_TRACE(c.depth);
        host.Document() = testhost::FilterDocument {};
        MakeImage({kImage}, c.depth);
        // The selection covers only rows 0 and 1, so the rows from 2 down have to take the fill.
        host.Document().selection = HostChannel::Make("selection", VRect {0, 0, 2, 10}, 8,
                                                      [](int x, int) { return x < 5 ? 255 : 128; });
        Attach();
        CMemoryPixmap pixmap = Whole(c.depth, 1);
        filter.GetChannelPixmap(pixmap, CImagrixFilter::kLayerSelection, 0, c.fill);
        EXPECT_EQ(Plane(pixmap, 0), Model(CRectL(0, 0, 10, 8), [&](int x, int y) {
                      return y >= 2 ? c.fill : x < 5 ? c.full : c.middle;
                  }));
    }
    EXPECT_TRUE(host.Faults().empty());
}

TEST_F(FilterPixels, AChannelThatIsNotThereIsTheFill)
{
    MakeImage({kImage});
    CMemoryPixmap pixmap = Whole(8, 2);
    // The fill is cut to the sample size, leaving 0x34 of 0x1234 in an 8-bit pixmap, and goes into
    // each of the two planes.
    filter.GetChannelPixmap(pixmap, CImagrixFilter::kLayerAlpha, 0, 0x1234);
    EXPECT_EQ(Plane(pixmap, 0), Samples(80, 0x34));
    EXPECT_EQ(Plane(pixmap, 1), Samples(80, 0x34));
    filter.GetChannelPixmap(pixmap, 0, 2, 0);
    EXPECT_EQ(Plane(pixmap, 0), Model(CRectL(0, 0, 10, 8), [](int x, int y) { return LayerValue(2, x, y); }));
}

TEST_F(FilterPixels, SixteenBitSamplesBecomeEightBitOnes)
{
    CMemoryPixmap source(16, 3, 2, 2, 4, 0);
    // Chosen around the rounding and the upper limit. 128 gives (32640 + 16384) >> 15 = 1, 16384
    // gives exactly 128, and 65535 would give about 510 and is held at 255.
    std::uint32_t const values[] = {0, 128, 16384, 32767, 32768, 65535};
    for (int i = 0; i < 6; ++i) {
        SetSample(source, 0, i % 3, i / 3, values[i]);
        // A second plane with other values, here 32768, 32704, 24576, 16385, 16384 and 1, shows
        // that planes are reduced separately. 24576 gives 191.75, which the shift cuts to 191.
        SetSample(source, 1, i % 3, i / 3, 32768 - values[i] / 2);
    }
    CMemoryPixmap target(8, 3, 2, 2, 4, 0);
    // Not a value the function returns for any mode tested here, so the later check for 3 proves
    // that it was written.
    int mode = 99;
    CImagrixFilter::DownSamplePixels16To8(target, source, mode, 11);
    // A sample past the host's range stays white.
    EXPECT_EQ(Plane(target, 0), (Samples {0, 1, 128, 255, 255, 255}));
    EXPECT_EQ(Plane(target, 1), (Samples {255, 255, 191, 128, 128, 0}));
    EXPECT_EQ(mode, 3);

    struct Case {
        int source;
        int out;
    };
    // Modes 10 to 15 have an 8-bit counterpart. Others give -1, including 3 and 9, which are
    // themselves results of the mapping and not valid as sources.
    Case const cases[] = {{10, 1}, {11, 3}, {12, 9}, {13, 4}, {14, 7}, {15, 8}, {0, -1}, {3, -1}, {9, -1}};
    for (Case const& c : cases) {
        SCOPED_TRACE(c.source);
        CImagrixFilter::DownSamplePixels16To8(target, source, mode, c.source);
        EXPECT_EQ(mode, c.out);
    }
}

// Every 16-bit value, in rows long enough for the reduction's blocks and
// their remainders: (v * 255 + 16384) >> 15, at most 255.
TEST_F(FilterPixels, EverySixteenBitValueIsReducedByTheFormula)
{
    // 259 * 254 = 65786 places hold the 65536 values with 250 left over. As 259 is 256 + 3, blocks
    // of 8, 16 or 32 samples leave three at the end of a row.
    CMemoryPixmap source(16, 259, 254, 1, 4, 0);
    CMemoryPixmap target(8, 259, 254, 1, 4, 0);
    for (int v = 0; v < 65536; ++v)
        SetSample(source, 0, v % 259, v / 259, std::uint32_t(v));
    int mode = 0;
    CImagrixFilter::DownSamplePixels16To8(target, source, mode, 10);
    // Plane goes row by row, so the value v written at (v % 259, v / 259) is found again at index
    // v.
    Samples const reduced = Plane(target, 0);
    for (int v = 0; v < 65536; ++v)
        ASSERT_EQ(reduced[std::size_t(v)], std::min((std::uint32_t(v) * 255u + 16384u) >> 15, 255u)) << v;
}

// Output is interleaved into the host's buffer at the first advance state,
// and taken in by the host at the second.
TEST_F(FilterPixels, OutputIsHandedToTheHostInterleaved)
{
    for (int const depth : {8, 16}) {
        SCOPED_TRACE(depth);
        host.Document() = testhost::FilterDocument {};
        // The transparency of 3 has to exist, since the check of plane 3 below dereferences it,
        // and it is also the value expected outside the area.
        MakeImage({kImage}, depth, 3);
        // Padding makes the host's rows longer than their pixels: 4 planes * 4 columns + 5 = 21
        // bytes at 8 bits and 37 at 16. Code that took rows to be contiguous would shift each row
        // after the first.
        host.SetRowPadding(5);
        host.ClearLogs();
        CRectL const area(2, 1, 6, 4);
        CMemoryPixmap pixmap(depth, area.Width(), area.Height(), 4, 4, 0);
        // Moves the pixmap to its place in the document. SetSample below and SetOutData then both
        // work in document coordinates.
        pixmap.SetOriginXY(area.left, area.top);
        for (int plane = 0; plane < 4; ++plane)
            for (int y = area.top; y < area.bottom; ++y)
                for (int x = area.left; x < area.right; ++x)
                    SetSample(pixmap, plane, x, y, std::uint32_t(1000 * plane + 10 * y + x));
        int const calls = host.AdvanceStateCalls();
        // A plane count of 0 sends all four planes here, seen as hiPlane 3 in the request.
        filter.SetOutData(pixmap, 0);
        EXPECT_EQ(host.AdvanceStateCalls(), calls + 2);
        ASSERT_EQ(host.OutputRequests().size(), 1u);
        auto const& request = host.OutputRequests()[0];
        EXPECT_EQ(request.loPlane, 0);
        EXPECT_EQ(request.hiPlane, 3);
        EXPECT_EQ(request.rowBytes, 4 * 4 * depth / 8 + 5);
        // Taken in: the target layer's three channels and its transparency.
        for (int plane = 0; plane < 4; ++plane) {
            HostChannel const& channel = plane < 3 ? host.Document().layers[0].composite[std::size_t(plane)]
                                                   : *host.Document().layers[0].transparency;
            std::uint32_t const mask = depth == 8 ? 0xFF : 0xFFFF;
            EXPECT_EQ(Model(CRectL(0, 0, 10, 8), [&](int x, int y) { return channel.At(x, y); }),
                      Model(CRectL(0, 0, 10, 8), [&](int x, int y) -> std::uint32_t {
                          bool const in = x >= area.left && x < area.right && y >= area.top && y < area.bottom;
                          // Samples outside the area must keep the layer's old values, so the
                          // whole image is compared and not just the part written.
                          return in ? (1000u * plane + 10 * y + x) & mask : plane < 3 ? LayerValue(plane, x, y) : 3;
                      }))
                << plane;
        }
        // The requests are cleared.
        EXPECT_EQ(filter.OutRect(), CRectL());
        EXPECT_EQ(host.Record().outHiPlane, 0);
    }
    EXPECT_TRUE(host.Faults().empty());
}

// Rows long enough for the blocks of the interleaving and their remainders,
// every plane count the host's target takes, at every depth.
TEST_F(FilterPixels, WideOutputOfEveryPlaneCountAndDepth)
{
    for (int const depth : {8, 16, 32})
        for (int planes = 1; planes <= 4; ++planes) {
            SCOPED_TRACE(testing::Message() << depth << " bits, " << planes << " planes");
            host.Document() = testhost::FilterDocument {};
            host.SetImage(depth == 16 ? 11 : depth == 32 ? 16 : kImageModeRGBColor, 37, 3, depth);
            host.Document().layers.push_back(Layer("l", VRect {0, 0, 3, 37}, depth, 3, 7));
            host.SetRowPadding(3);
            Attach();
            // The pixmap has four planes in every round, even when fewer are sent, and planes from
            // the requested count upward must leave the host's channels as they were. A width of
            // 37 is 32 + 5, so blocks leave a remainder.
            CMemoryPixmap pixmap(depth, 37, 3, 4, 4, 0);
            for (int plane = 0; plane < 4; ++plane)
                for (int y = 0; y < 3; ++y)
                    for (int x = 0; x < 37; ++x)
                        SetSample(pixmap, plane, x, y, std::uint32_t(100 * plane + 37 * y + x));
            filter.SetOutData(pixmap, planes);
            // The largest value is 300 + 74 + 36 = 410, which overflows only 8-bit samples. At 32
            // bits the small integers pass as raw bits, since output is moved and not converted.
            std::uint32_t const mask = depth == 8 ? 0xFF : depth == 16 ? 0xFFFF : 0xFFFFFFFF;
            for (int plane = 0; plane < 4; ++plane) {
                HostChannel const& channel = plane < 3 ? host.Document().layers[0].composite[std::size_t(plane)]
                                                       : *host.Document().layers[0].transparency;
                EXPECT_EQ(Model(CRectL(0, 0, 37, 3), [&](int x, int y) { return channel.At(x, y); }),
                          Model(CRectL(0, 0, 37, 3), [&](int x, int y) -> std::uint32_t {
                              if (plane < planes)
                                  return (100u * plane + 37 * y + x) & mask;
                              return plane < 3 ? LayerValue(plane, x, y) : 7;
                          }))
                    << plane;
            }
        }
    EXPECT_TRUE(host.Faults().empty());
}

TEST_F(FilterPixels, OutputIsClippedToTheImageAndToThePixmap)
{
    MakeImage({kImage});
    CMemoryPixmap pixmap(8, 4, 4, 2, 4, 0);
    // The pixmap now covers columns 8 to 11 and rows 6 to 9. Cut by the requested rectangle and
    // the 10 by 8 image, columns 8 and 9 and rows 6 and 7 remain.
    pixmap.SetOriginXY(8, 6);
    filter.SetOutData(pixmap, CRectL(7, 5, 20, 20), 1);
    ASSERT_EQ(host.OutputRequests().size(), 1u);
    VRect const rect = host.OutputRequests()[0].rect;
    EXPECT_EQ((std::vector<int> {rect.top, rect.left, rect.bottom, rect.right}), (std::vector<int> {6, 8, 8, 10}));
    EXPECT_EQ(host.OutputRequests()[0].hiPlane, 0);

    // Nothing of it in the image: the requests are cleared and advance state
    // called once.
    host.ClearLogs();
    int const calls = host.AdvanceStateCalls();
    // Leaves an input request behind on purpose, so that the empty InRect at the end shows that
    // input is cleared along with output.
    filter.SetInRect(CRectL(0, 0, 1, 1));
    filter.SetOutData(pixmap, CRectL(20, 20, 30, 30), 0);
    EXPECT_EQ(host.AdvanceStateCalls(), calls + 1);
    EXPECT_TRUE(host.OutputRequests().empty());
    EXPECT_EQ(filter.InRect(), CRectL());
}

TEST_F(FilterPixels, TheHostsAnswersToOutput)
{
    struct Case {
        char const* name;
        int call;
        short code;
        bool abort;
        int error;
    };
    // The call number is the advance state call, counted within the case, that gets the answer: 1
    // hands the buffer over, 2 has it taken in. Codes -128 and 1000 mean the user or host stopped
    // and become a silent abort; other errors keep their code in a CSystemError.
    Case const cases[] = {
        {"cancelled", 1, -128, true, 0},
        {"stopped", 1, 1000, true, 0},
        {"out of memory", 1, -108, false, -108},
        {"cancelled at the end", 2, -128, true, 0},
        {"an error at the end", 2, -36, false, -36},
    };
    MakeImage({kImage});
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CMemoryPixmap pixmap = Whole(8, 3);
        host.AnswerAdvanceState(c.call, c.code);
        bool aborted = false;
        int error = 0;
        try {
            filter.SetOutData(pixmap, 3);
        } catch (CAbort const& abort) {
            // An abort that is not silent or wants an alert leaves this false, so it fails the
            // case instead of passing as a cancel.
            aborted = abort.IsSilent() && !abort.ShowAlert();
        } catch (CSystemError const& system) {
            error = system.GetCode();
        }
        EXPECT_EQ(aborted, c.abort);
        EXPECT_EQ(error, c.error);
        // SetOutData was left by an exception, so the requests are cleared here to keep one case
        // from affecting the next.
        filter.ClearDataRequests();
    }
}

TEST_F(FilterPixels, DisplayingALayerStopsAtTheHostsDisplay)
{
    MakeImage({kImage}, 8, 77);
    struct Shown {
        CRectL bounds;
        int planes = 0;
        int depth = 0;
        Samples first;
        Samples mask;
        CRectL rect;
        int x = 0;
        int y = 0;
        bool masked = false;
        int mode = 0;
    };
    std::vector<Shown> shown;
    // Stands in for the host's display procedure. The pixmap is only a reference during the call,
    // so everything checked later is copied into Shown.
    filter.display = [&](CMemoryPixmap const& pixmap, CRectL const& rect, CSystemPort&, int x, int y, bool mask,
                         int mode) {
        Shown s;
        pixmap.GetBounds(s.bounds);
        s.planes = pixmap.GetPlanes();
        s.depth = pixmap.GetPixBits();
        s.first = Plane(pixmap, 0);
        s.mask = Plane(pixmap, pixmap.GetPlanes() - 1);
        s.rect = rect;
        s.x = x;
        s.y = y;
        s.masked = mask;
        s.mode = mode;
        shown.push_back(s);
    };
    CImage port(kImageFormatRGB, 32, 16, 16);
    CRectL const rect(2, 1, 6, 5);
    filter.DisplayLayer(rect, port, 7, 9, 0, CImagrixFilter::kLayerNone);
    ASSERT_EQ(shown.size(), 1u);
    // The pixmap handed over is just the rectangle, 4 by 4 at its document position, which makes
    // 16 samples per plane. The 7 and 9 are passed on separately as the place to draw.
    EXPECT_EQ(shown[0].bounds, rect);
    EXPECT_EQ(shown[0].rect, rect);
    EXPECT_EQ(shown[0].planes, 4);
    EXPECT_EQ(shown[0].depth, 8);
    EXPECT_EQ(shown[0].first, Model(rect, [](int x, int y) { return LayerValue(0, x, y); }));
    EXPECT_EQ(shown[0].mask, Samples(16, 77));
    EXPECT_EQ((std::vector<int> {shown[0].x, shown[0].y, shown[0].mode}), (std::vector<int> {7, 9, 3}));
    EXPECT_TRUE(shown[0].masked);

    // A pixmap of the filter's own, in the record's mode.
    host.Record().imageMode = kImageModeCMYKColor;
    CMemoryPixmap pixmap(8, 2, 2, 4, 4, 0);
    // No mode is passed, so it has to come from the record. All four planes are colour here and
    // the mask flag is off.
    filter.DisplayPixmap(pixmap, CRectL(0, 0, 2, 2), port, 1, 2, false);
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[1].mode, kImageModeCMYKColor);
    EXPECT_FALSE(shown[1].masked);
}

// The host shows the colour planes in the scratch image (the double writes
// them as they are: red, green, blue after a skipped byte, or grey); the
// transparency is merged in, or the colour matted on black.
TEST_F(FilterPixels, NativePixelsBecomeDisplayPlanes)
{
    MakeImage({kImage}, 8, 100);
    std::vector<int> modes;
    filter.display = [&](CMemoryPixmap const& pixmap, CRectL const& rect, CSystemPort& port, int x, int y, bool,
                         int mode) {
        modes.push_back(mode);
        // The cast is valid only while the filter displays into a CImagePort, as it does for its
        // scratch image.
        CDisplayPixmap* const target = static_cast<CImagePort&>(port).GetPixmap();
        int const bytes = target->GetPixBytes();
        for (int row = rect.top; row < rect.bottom; ++row)
            for (int column = rect.left; column < rect.right; ++column) {
                // Base is taken as the pixel at (x, y), so a rectangle whose top-left is that
                // point fills the scratch image from its first byte.
                unsigned char* const pixel = target->Base() + (row - y) * target->GetRowBytes() + (column - x) * bytes;
                for (int plane = 0; plane < (bytes == 1 ? 1 : 3); ++plane) {
                    CPixels source;
                    pixmap.MakeSubPixels(source, CRectL(column, row, column + 1, row + 1), plane, 1);
                    // Copies a single byte, which works because samples reach the display already
                    // reduced to 8 bits. With four-byte pixels, byte 0 is skipped and planes 0 to
                    // 2 go to bytes 1 to 3; the transparency is not written here.
                    pixel[bytes == 1 ? 0 : plane + 1] = *source.GetPtr(0);
                }
            }
    };
    unsigned char const* const table = CBlendTable::Get(true)->Data();
    // The table is indexed by alpha in the high byte and colour in the low one, so both must be at
    // most 255. The largest colour in the rectangle is 80 + 4 + 80 = 164.
    auto const blend = [table](std::uint32_t a, std::uint32_t c) { return std::uint32_t(table[a << 8 | c]); };
    CRectL const rect(1, 2, 5, 6);
    for (bool const matted : {false, true}) {
        SCOPED_TRACE(matted);
        // Deliberately a single pixel with one plane: the call has to give it the rectangle's
        // bounds and four planes.
        CMemoryPixmap display(8, 1, 1, 1, 4, 0);
        filter.GetLayerDisplayPixmap(display, rect, 0, CImagrixFilter::kLayerNone, matted);
        CRectL bounds;
        display.GetBounds(bounds);
        EXPECT_EQ(bounds, rect);
        ASSERT_EQ(display.GetPlanes(), 4);
        for (int plane = 0; plane < 3; ++plane)
            EXPECT_EQ(Plane(display, plane), Model(rect, [&](int x, int y) {
                          std::uint32_t const colour = LayerValue(plane, x, y);
                          return matted ? blend(100, colour) : colour;
                      }));
        EXPECT_EQ(Plane(display, 3), Samples(16, 100));
    }

    // Grey: 255 - grey, and the alpha; 16-bit samples reduced first, shown
    // in the mode of their 8 bits.
    host.Document() = testhost::FilterDocument {};
    host.SetImage(10, 10, 8, 16);
    host.Document().layers.push_back(Layer("grey", kImage, 16, 1, 32768));
    Attach();
    // Drops the modes recorded by the two RGB rounds, so that the list holds only the grey one.
    // Mode 10 is displayed as 1, as in the reduction test.
    modes.clear();
    CMemoryPixmap display(8, 1, 1, 1, 4, 0);
    filter.GetLayerDisplayPixmap(display, rect, 0, CImagrixFilter::kLayerNone, false);
    EXPECT_EQ(modes, (std::vector<int> {1}));
    ASSERT_EQ(display.GetPlanes(), 2);
    EXPECT_EQ(Plane(display, 0), Model(rect, [](int x, int y) {
                  // The layer's samples are small for 16 bits: rows 2 and 3 reach at most 52 and
                  // reduce to 0, shown as 255, while rows 4 and 5 start at 65 and reduce to 1,
                  // shown as 254.
                  return 255 - ((LayerValue(0, x, y) * 255 + 16384) >> 15);
              }));
    EXPECT_EQ(Plane(display, 1), Samples(16, 255));
}

} // namespace
} // namespace Dravon
