// The stand-in editor's advance state as a filter's preview asks it:
// rectangles at sampling rates, padding past the image, planes of every
// kind, the selection's mask, what is taken back, and requests too large.

#include <array>
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "testhost/FilterHost.h"

namespace testhost {
namespace {

// The tests call the record's advanceState themselves, so the entry point the host is built with
// has nothing to do.
void NoEntry(short, FilterRecord*, void**, short*) {}

constexpr std::int32_t kWidth = 40;
constexpr std::int32_t kHeight = 30;
// The order is top, left, bottom, right, so height comes before width; the valid coordinates are x
// 0 to 39 and y 0 to 29.
constexpr VRect kImage {0, 0, kHeight, kWidth};

// The document's sample of plane p at (x, y).
std::uint32_t Value(int p, std::int32_t x, std::int32_t y) { return std::uint32_t(x + 5 * y + 50 * p) & 0xFF; }

// Samples step by 1 along x, 5 per row and 50 per plane, so a slip of one pixel, row or plane
// changes the value. They wrap at 256: plane 2 at (39, 29) gives 39 + 145 + 100 = 284, stored as
// 28.
HostChannel Plane(std::string name, int p, int depth = 8)
{
    return HostChannel::Make(std::move(name), kImage, depth, [p](std::int32_t x, std::int32_t y) { return Value(p, x, y); });
}

// One value throughout, so a sample tells which channel it came from wherever it was read.
HostChannel Solid(std::string name, std::uint32_t value, int depth = 8)
{
    return HostChannel::Make(std::move(name), kImage, depth, [value](std::int32_t, std::int32_t) { return value; });
}

class FilterHostTest : public testing::Test {
protected:
    FilterHostTest()
    {
        host.SetImage(kImageModeRGBColor, kWidth, kHeight, 8);
        HostLayer layer;
        for (int p = 0; p < 3; ++p)
            layer.composite.push_back(Plane("c" + std::to_string(p), p));
        host.Document().layers.push_back(layer);
        // Publishing comes after the document is built, because input requests read the source as
        // it stood at the last Publish; later edits show up only after another one.
        host.Publish();
    }

    FilterHost host {NoEntry};
    // A reference into the host, so it must be declared after it: members are initialised in the
    // order of their declaration.
    FilterRecord& record = host.Record();
    // The sample at pixel (i, j) and plane p of a buffer the host handed out.
    static std::uint8_t At(void const* data, std::int32_t rowBytes, int samples, int i, int j, int p)
    {
        // Here p counts from the lowest plane asked for, not from the document's first: with
        // planes 1 to 1 the sample is at p = 0 and samples is 1.
        return static_cast<std::uint8_t const*>(data)[std::ptrdiff_t(i) * rowBytes + std::ptrdiff_t(j) * samples + p];
    }
    // Only fills in the fields; nothing is served until advanceState is called. The high plane is
    // included, so 0 to 2 means three samples a pixel. Padding, output and mask fields keep what
    // an earlier step left in them.
    void AskInput(Rect rect, Fixed rate, std::int16_t lo = 0, std::int16_t hi = 2)
    {
        record.inRect = rect;
        record.inLoPlane = lo;
        record.inHiPlane = hi;
        record.inputRate = rate;
    }
};

TEST_F(FilterHostTest, RatesDecimateTheDocument)
{
    // Rates are 16.16 fixed point and rectangles count pixels of the reduced image. At rate 3 the
    // right edge 14 makes the last column 13, which is x = 39, the image's last. 0x18000 is 1.5,
    // so column 5 falls on 7.5 and reads x = 7.
    struct Case {
        char const* name;
        Fixed rate;
        Rect rect;
    } const cases[] = {
        {"full resolution", 1 << 16, {2, 3, 7, 9}},
        {"every other pixel", 2 << 16, {1, 0, 15, 20}},
        {"every third, to the last pixel", 3 << 16, {0, 0, 10, 14}},
        {"a rate between", 0x18000, {4, 4, 20, 26}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        host.ClearLogs();
        AskInput(c.rect, c.rate);
        // The output is asked in the same coordinates.
        record.outRect = Rect {c.rect.top, c.rect.left, std::int16_t(c.rect.top + 1), std::int16_t(c.rect.left + 2)};
        record.outLoPlane = 1;
        record.outHiPlane = 1;
        ASSERT_EQ(record.advanceState(), 0);
        for (int i = 0; i < c.rect.bottom - c.rect.top; ++i)
            for (int j = 0; j < c.rect.right - c.rect.left; ++j)
                for (int p = 0; p < 3; ++p)
                    ASSERT_EQ(At(record.inData, record.inRowBytes, 3, i, j, p),
                              Value(p, std::int32_t((std::int64_t(c.rect.left + j) * c.rate) >> 16),
                                    std::int32_t((std::int64_t(c.rect.top + i) * c.rate) >> 16)))
                        << i << ", " << j << ", " << p;
        // A single output plane is packed one sample to a pixel, and the buffer arrives holding
        // the document's samples at the same rate as the input.
        EXPECT_EQ(At(record.outData, record.outRowBytes, 1, 0, 1, 0),
                  Value(1, std::int32_t((std::int64_t(c.rect.left + 1) * c.rate) >> 16),
                        std::int32_t((std::int64_t(c.rect.top) * c.rate) >> 16)));
        ASSERT_EQ(host.Requests().size(), 2u);
        // One advanceState serves both rectangles, and the output is logged ahead of the input.
        EXPECT_EQ(host.Requests()[0].kind, FilterHost::RequestKind::kOutput);
        EXPECT_EQ(host.Requests()[1].kind, FilterHost::RequestKind::kInput);
        EXPECT_EQ(host.Requests()[1].rate, c.rate);
        EXPECT_EQ(host.Requests()[1].rowBytes, (c.rect.right - c.rect.left) * 3);
        EXPECT_TRUE(host.Faults().empty());
        // Emptied so that the two faulty requests after the loop ask for input alone.
        record.outRect = Rect {};
    }

    // Past the image at its rate, and a rate that is no rate, are faults.
    AskInput(Rect {0, 0, 16, 20}, 2 << 16);
    // Sixteen rows at rate 2 would reach y = 30, one past the last row, and this padding value
    // does not allow it.
    record.inputPadding = -2;
    EXPECT_EQ(record.advanceState(), kParamErr);
    // The rectangle lies well inside the image, so the zero rate alone causes the refusal.
    AskInput(Rect {0, 0, 1, 1}, 0);
    EXPECT_EQ(record.advanceState(), kParamErr);
    EXPECT_EQ(host.Faults().size(), 2u);
}

TEST_F(FilterHostTest, PaddingFillsWhatLiesPastTheImage)
{
    // A constant too large for the depth is held at its maximum, 300 becoming 255. Edge padding
    // repeats the nearest sample of the same row: 15 on the left of row 3 and 54 on the right.
    struct Case {
        char const* name;
        std::int16_t padding;
        // The samples of plane 0 at x = -2 and x = 41 of row 3.
        std::uint8_t before;
        std::uint8_t after;
    } const cases[] = {
        {"a constant", 7, 7, 7},
        {"a constant past 8 bits", 300, 255, 255},
        {"the edge", -1, std::uint8_t(Value(0, 0, 3)), std::uint8_t(Value(0, kWidth - 1, 3))},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // One row of 44 columns from x = -2 to x = 41, so buffer column j holds x = j - 2: column
        // 2 is the image's first pixel and column 43 lies two past its last.
        AskInput(Rect {3, -2, 4, 42}, 1 << 16);
        record.inputPadding = c.padding;
        ASSERT_EQ(record.advanceState(), 0);
        EXPECT_EQ(At(record.inData, record.inRowBytes, 3, 0, 0, 0), c.before);
        EXPECT_EQ(At(record.inData, record.inRowBytes, 3, 0, 2, 0), Value(0, 0, 3));
        EXPECT_EQ(At(record.inData, record.inRowBytes, 3, 0, 43, 0), c.after);
    }
    EXPECT_TRUE(host.Faults().empty());

    // Without padding a request past the image is the plug-in's fault; one
    // larger than the host can hold is out of memory even with padding.
    record.inputPadding = -3;
    // The rectangle is still the one from the loop, reaching past both sides; only the padding has
    // changed.
    ASSERT_EQ(record.advanceState(), kParamErr);
    // 60000 by 60000 pixels of three planes would take 10.8 billion bytes.
    AskInput(Rect {-30000, -30000, 30000, 30000}, 1 << 16);
    record.inputPadding = 0;
    EXPECT_EQ(record.advanceState(), kMemFullErr);
    // Only the request without padding counts as a fault; running out of memory is a plain answer.
    EXPECT_EQ(host.Faults().size(), 1u);
}

TEST_F(FilterHostTest, PlanesOfEveryKindAreCountedAndServed)
{
    HostLayer& layer = host.Document().layers[0];
    layer.transparency = Solid("transparency", 200);
    layer.mask = Solid("mask", 150);
    layer.invertedMask = Solid("inverted", 30);
    host.Document().alphas = {Solid("alpha 0", 11), Solid("alpha 1", 12)};
    host.Publish();
    // Three colour planes, transparency, mask, inverted mask and two alphas make 8. The input and
    // output halves of the record must give the same counts.
    EXPECT_EQ(record.planes, 8);
    for (auto counts : {std::array {record.inLayerPlanes, record.inTransparencyMask, record.inLayerMasks,
                                    record.inInvertedLayerMasks, record.inNonLayerPlanes},
                        std::array {record.outLayerPlanes, record.outTransparencyMask, record.outLayerMasks,
                                    record.outInvertedLayerMasks, record.outNonLayerPlanes}})
        EXPECT_EQ(counts, (std::array<std::int16_t, 5> {3, 1, 1, 1, 2}));

    // Starts at the last colour plane and runs to the last alpha, so the six samples show the
    // order in which the kinds follow one another: 100 for colour, then transparency, mask,
    // inverted mask and the alphas.
    AskInput(Rect {0, 0, 1, 1}, 1 << 16, 2, 7);
    ASSERT_EQ(record.advanceState(), 0);
    std::uint8_t const* const pixel = static_cast<std::uint8_t const*>(record.inData);
    EXPECT_EQ(std::vector<int>(pixel, pixel + 6), (std::vector<int> {int(Value(2, 0, 0)), 200, 150, 30, 11, 12}));

    // A layer without them counts none.
    host.Document().layers[0] = HostLayer {};
    host.Document().layers[0].composite.push_back(Plane("grey", 0));
    host.Document().alphas.clear();
    host.Publish();
    EXPECT_EQ(record.planes, 1);
    EXPECT_EQ(record.inTransparencyMask + record.inLayerMasks + record.inInvertedLayerMasks + record.inNonLayerPlanes,
              0);
}

TEST_F(FilterHostTest, TheMaskIsTheSelectionAtTheMaskRate)
{
    // 16-bit samples run from 0 to 32768, so 16384 is half and becomes 127.5, rounded up to 128.
    struct Case {
        char const* name;
        bool haveMask;
        int selectionDepth; // 0: no selection channel
        std::uint32_t selection;
        std::uint8_t expected;
    } const cases[] = {
        {"an 8-bit selection", true, 8, 77, 77},
        {"a 16-bit selection made 8-bit", true, 16, 16384, 128},
        {"no selection channel: all of it", true, 0, 0, 255},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        host.Document().selection.reset();
        if (c.selectionDepth != 0)
            host.Document().selection = Solid("selection", c.selection, c.selectionDepth);
        host.ClearLogs();
        record.haveMask = c.haveMask;
        record.maskRect = Rect {1, 2, 5, 9};
        record.maskRate = 2 << 16;
        record.maskPadding = 0;
        ASSERT_EQ(record.advanceState(), 0);
        ASSERT_NE(record.maskData, nullptr);
        EXPECT_EQ(record.maskRowBytes, 7);
        // Row 3 and column 6 are the last of the mask rectangle; at rate 2 they stand for y = 8
        // and x = 16.
        EXPECT_EQ(At(record.maskData, record.maskRowBytes, 1, 3, 6, 0), c.expected);
        ASSERT_EQ(host.Requests().size(), 1u);
        EXPECT_EQ(host.Requests()[0].kind, FilterHost::RequestKind::kMask);
        EXPECT_EQ(host.Requests()[0].rate, 2 << 16);
    }
    // A record without a mask is served none.
    record.haveMask = 0;
    ASSERT_EQ(record.advanceState(), 0);
    // The pointer served in the loop must be cleared, or a plug-in would take the old mask for a
    // current one.
    EXPECT_EQ(record.maskData, nullptr);
}

TEST_F(FilterHostTest, OutputGoesBackAtFullResolutionAndTheInputKeepsItsSource)
{
    // Asks for a 2 by 2 output, fills it, then empties the rectangle and advances again; that
    // second call is when the host takes the buffer back. The output follows inputRate too.
    auto const write = [&](Fixed rate, std::uint8_t value) {
        record.outRect = Rect {0, 0, 2, 2};
        record.outLoPlane = 0;
        record.outHiPlane = 0;
        record.inputRate = rate;
        ASSERT_EQ(record.advanceState(), 0);
        std::memset(record.outData, value, std::size_t(record.outRowBytes) * 2);
        record.outRect = Rect {};
        ASSERT_EQ(record.advanceState(), 0);
    };
    // A reference into the document, so it shows what the host writes there.
    HostChannel const& plane = host.Document().layers[0].composite[0];
    // A reduced output is a proxy: the document stays.
    write(2 << 16, 9);
    EXPECT_EQ(plane.At(0, 0), Value(0, 0, 0));
    // At rate 1 it goes into the document; the input still reads the source.
    write(1 << 16, 9);
    EXPECT_EQ(plane.At(1, 1), 9u);
    AskInput(Rect {1, 0, 2, 3}, 1 << 16, 0, 0);
    ASSERT_EQ(record.advanceState(), 0);
    // The document now holds 9 at (1, 1), but the input still gives the 6 of the published source.
    EXPECT_EQ(At(record.inData, record.inRowBytes, 1, 0, 1, 0), Value(0, 1, 1));
    // Published again, the document is the source.
    host.Publish();
    ASSERT_EQ(record.advanceState(), 0);
    EXPECT_EQ(At(record.inData, record.inRowBytes, 1, 0, 1, 0), 9);
    // x = 2 lies outside the 2 by 2 output, so it keeps its first value, 7, even after publishing.
    EXPECT_EQ(At(record.inData, record.inRowBytes, 1, 0, 2, 0), Value(0, 2, 1));
}

} // namespace
} // namespace testhost
