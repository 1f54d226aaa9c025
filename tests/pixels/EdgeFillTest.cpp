/*
 * Checks the edge fillers, which write the band between an inner and an outer rectangle, against
 * OpenCV's copyMakeBorder. The typed tests fill the inner part of a two-plane buffer with random
 * samples, hand a CPixels view of it to a filler, and compare every outer sample and the row
 * padding with a matrix bordered by OpenCV. The rectangles reach the filler unclipped, while the
 * expected matrix is built from the clipped inner one, so the filler's own clipping is tested too.
 * The untyped tests at the end pin down small rows by hand, including the dispatcher that chooses
 * by fill and depth.
 */
#include "pixels/EdgeFill.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>

#include "core/CRectL.h"
#include "pixels/CPixels.h"

namespace Dravon {
namespace {

// Two planes of an outer rectangle, rows padded past the rectangle so that a
// write past a row's end shows. Bytes nothing should write start as 0xA5.
template <class T> struct Planes {
    static constexpr int kPad = 3;
    static constexpr unsigned char kUntouched = 0xA5;

    // The order matters: members are initialised as declared, and the size of bytes is computed
    // from rowBytes.
    int width, height, rowBytes;
    std::vector<unsigned char> bytes;

    Planes(int width, int height)
        : width(width), height(height), rowBytes((width + kPad) * static_cast<int>(sizeof(T))),
          bytes(static_cast<std::size_t>(rowBytes) * height * 2, kUntouched)
    {
    }

    // Plane p starts p * height rows in, so plane 1 follows directly after the padding of plane
    // 0's last row.
    unsigned char* Plane(int p) { return bytes.data() + static_cast<std::size_t>(p) * rowBytes * height; }

    // The view is given raw pointers into bytes, so this object has to outlive it. With planes 0
    // no pointer is set at all, which one test relies on.
    CPixels View(int planes)
    {
        CPixels pixels;
        pixels.SetRowBytes(rowBytes);
        pixels.SetColumnBytes(static_cast<int>(sizeof(T)));
        pixels.SetPlanes(0, planes);
        for (int p = 0; p < planes; ++p)
            pixels.SetPtr(p, Plane(p));
        return pixels;
    }

    // Copies the sample out with memcpy because the storage is plain bytes, not objects of type T.
    // For 16-bit samples and width 4 a row takes (4 + 3) * 2 = 14 bytes, so sample (1, 1) of plane
    // 0 lies at byte 14 + 2 = 16.
    T At(int p, int x, int y)
    {
        T value;
        std::memcpy(&value, Plane(p) + y * rowBytes + x * static_cast<int>(sizeof(T)), sizeof(T));
        return value;
    }

    void Set(int p, int x, int y, T value)
    {
        std::memcpy(Plane(p) + y * rowBytes + x * static_cast<int>(sizeof(T)), &value, sizeof(T));
    }
};

// OpenCV's 32-bit integer type used here is signed, but samples go in and out by memcpy, so
// replicating borders keep all 32 bits. Only values passed through cv::Scalar must fit the signed
// range.
template <class T> int CvType()
{
    if constexpr (sizeof(T) == 1)
        return CV_8U;
    else if constexpr (sizeof(T) == 2)
        return CV_16U;
    else
        return CV_32S;
}

// The fillers of one sample type, by the member's name.
template <class T> struct Fillers;
// The primary template has no definition, so a sample type without a specialisation fails to
// compile. Repeat and Mirror must keep one common function pointer type, since the tests loop over
// both in a single braced list.
template <> struct Fillers<std::uint8_t> {
    static void Fill(CPixels& p, CRectL const& o, CRectL const& i, std::uint8_t const* v) { EdgeFill_8(p, o, i, v); }
    static constexpr auto Repeat = EdgeRepeat_8;
    static constexpr auto Mirror = EdgeMirror_8;
};
template <> struct Fillers<std::uint16_t> {
    static void Fill(CPixels& p, CRectL const& o, CRectL const& i, std::uint16_t const* v) { EdgeFill_16(p, o, i, v); }
    static constexpr auto Repeat = EdgeRepeat_16;
    static constexpr auto Mirror = EdgeMirror_16;
};
template <> struct Fillers<std::uint32_t> {
    static void Fill(CPixels& p, CRectL const& o, CRectL const& i, std::uint32_t const* v) { EdgeFill_32(p, o, i, v); }
    static constexpr auto Repeat = EdgeRepeat_32;
    static constexpr auto Mirror = EdgeMirror_32;
};

template <class T> class EdgeFillTest : public testing::Test { };
using SampleTypes = testing::Types<std::uint8_t, std::uint16_t, std::uint32_t>;
TYPED_TEST_SUITE(EdgeFillTest, SampleTypes);

// Right and bottom are exclusive: {1, 1, 2, 2} is a single pixel. The name goes into the failure
// trace.
struct Case {
    char const* name;
    CRectL outer, inner;
};

// Outer rectangles anywhere in the plane: only the differences count.
Case const kCases[] = {
    {"inner equal to outer", {0, 0, 9, 7}, {0, 0, 9, 7}},
    {"all four bands", {10, 20, 22, 29}, {13, 22, 18, 26}},
    {"touching the top and left", {0, 0, 9, 7}, {0, 0, 5, 4}},
    {"touching the bottom and right", {-5, -5, 4, 2}, {-2, -3, 4, 2}},
    {"one inner pixel in the middle", {0, 0, 3, 3}, {1, 1, 2, 2}},
    {"one inner pixel in a corner", {0, 0, 6, 5}, {5, 4, 6, 5}},
    {"one inner row", {0, 0, 8, 6}, {2, 3, 6, 4}},
    {"one inner column", {0, 0, 8, 6}, {3, 1, 4, 5}},
    {"left band only", {0, 0, 8, 6}, {3, 0, 8, 6}},
    {"inner partly outside on the left and top", {0, 0, 8, 6}, {-4, -2, 5, 3}},
    {"inner partly outside on the right and bottom", {0, 0, 8, 6}, {6, 4, 12, 9}},
    {"inner over the whole 32-bit plane", {100, 100, 108, 106}, {INT_MIN, INT_MIN, INT_MAX, INT_MAX}},
    {"outer at the top of the 32-bit range", {INT_MAX - 8, INT_MAX - 6, INT_MAX, INT_MAX}, {INT_MAX - 5, INT_MAX - 4, INT_MAX - 1, INT_MAX - 2}},
};

// The cases whose inner rectangle keeps no pixel after clipping.
Case const kEmptyCases[] = {
    {"empty inner", {0, 0, 8, 6}, {3, 3, 3, 5}},
    {"inverted inner", {0, 0, 8, 6}, {5, 4, 2, 1}},
    {"inner wholly outside", {0, 0, 8, 6}, {20, 0, 30, 6}},
    {"inner touching the outer edge from outside", {0, 0, 8, 6}, {8, 0, 12, 6}},
};

// Intersects the two rectangles: {-4, -2, 5, 3} within {0, 0, 8, 6} becomes {0, 0, 5, 3}. Without
// an overlap the result is empty or inverted, so its size is usable only for the cases in kCases.
CRectL Clipped(CRectL const& inner, CRectL const& outer)
{
    return {std::max(inner.left, outer.left), std::max(inner.top, outer.top), std::min(inner.right, outer.right),
            std::min(inner.bottom, outer.bottom)};
}

// Planes of the outer rectangle with random samples inside the (clipped)
// inner rectangle, and that inner content as OpenCV matrices.
template <class T> Planes<T> Prepare(Case const& c, std::vector<cv::Mat>& inner, std::mt19937& random)
{
    // The plane is as large as the outer rectangle, wherever that lies, so coordinates are taken
    // relative to its left and top from here on.
    int const width = c.outer.Width(), height = c.outer.Height();
    Planes<T> planes(width, height);
    CRectL const in = Clipped(c.inner, c.outer);
    inner.clear();
    for (int p = 0; p < 2; ++p) {
        cv::Mat mat(in.Height(), in.Width(), CvType<T>());
        for (int y = 0; y < in.Height(); ++y)
            for (int x = 0; x < in.Width(); ++x) {
                // The engine is passed by reference and keeps advancing, so each case gets new
                // samples, while the fixed seed in the caller makes every run repeat them.
                T const value = static_cast<T>(random());
                std::memcpy(mat.ptr(y) + x * sizeof(T), &value, sizeof(T));
                // In "all four bands" inner pixel (0, 0) lands at (13 - 10, 22 - 20) = (3, 2).
                // Samples outside the inner rectangle keep the 0xA5 bytes, which exposes a band
                // the filler skips.
                planes.Set(p, in.left - c.outer.left + x, in.top - c.outer.top + y, value);
            }
        inner.push_back(mat);
    }
    return planes;
}

// Every sample of the outer rectangle against OpenCV's bordered matrix, and
// the row padding untouched.
template <class T> void ExpectPlanes(Planes<T>& planes, std::vector<cv::Mat> const& expected)
{
    // A failed ASSERT returns from this helper only, so the calling test still goes on to its next
    // case.
    for (int p = 0; p < 2; ++p) {
        SCOPED_TRACE("plane " + std::to_string(p));
        for (int y = 0; y < planes.height; ++y) {
            for (int x = 0; x < planes.width; ++x) {
                T want;
                std::memcpy(&want, expected[p].ptr(y) + x * sizeof(T), sizeof(T));
                ASSERT_EQ(planes.At(p, x, y), want) << "at (" << x << ", " << y << ")";
            }
            // The padding starts right after the last sample: at width 9 with 32-bit samples it is
            // bytes 36 to 47 of the row. A write just before the start of a row also shows here,
            // in the padding of the row above.
            unsigned char const* const pad = planes.Plane(p) + y * planes.rowBytes + planes.width * sizeof(T);
            ASSERT_TRUE(std::all_of(pad, pad + Planes<T>::kPad * sizeof(T),
                                    [](unsigned char b) { return b == Planes<T>::kUntouched; }))
                << "padding of row " << y;
        }
    }
}

// Constant fill, per plane, against BORDER_CONSTANT with that plane's value.
TYPED_TEST(EdgeFillTest, FillMatchesOpenCvConstantBorder)
{
    using T = TypeParam;
    std::mt19937 random(11);
    // OpenCV keeps 32-bit samples as signed ints: a value they share.
    T const values[2] = {static_cast<T>(10), sizeof(T) == 4 ? static_cast<T>(0x12345678) : static_cast<T>(~T(0) - 55)};
    for (Case const& c : kCases) {
        SCOPED_TRACE(c.name);
        std::vector<cv::Mat> inner;
        Planes<T> planes = Prepare<T>(c, inner, random);
        CPixels view = planes.View(2);
        // Gets c.inner as it stands, possibly reaching far outside the outer rectangle. The two
        // plane values differ, 10 and 200 for 8-bit samples, so using one plane's value for both
        // would fail.
        Fillers<T>::Fill(view, c.outer, c.inner, values);
        CRectL const in = Clipped(c.inner, c.outer);
        // The border widths are the gaps between the clipped inner and the outer rectangle. "All
        // four bands" has 2 rows above, 3 below, 3 columns left and 4 right, which turns the 5 x 4
        // inner matrix into the 12 x 9 outer one.
        std::vector<cv::Mat> expected(2);
        for (int p = 0; p < 2; ++p)
            cv::copyMakeBorder(inner[p], expected[p], in.top - c.outer.top, c.outer.bottom - in.bottom,
                               in.left - c.outer.left, c.outer.right - in.right, cv::BORDER_CONSTANT,
                               cv::Scalar(static_cast<double>(values[p])));
        ExpectPlanes(planes, expected);
    }
}

// Repeat and mirror both replicate the edge pixels: BORDER_REPLICATE, never
// a reflection.
TYPED_TEST(EdgeFillTest, RepeatAndMirrorMatchOpenCvReplicatedBorder)
{
    using T = TypeParam;
    std::mt19937 random(12);
    for (auto const filler : {Fillers<T>::Repeat, Fillers<T>::Mirror}) {
        SCOPED_TRACE(filler == Fillers<T>::Repeat ? "repeat" : "mirror");
        for (Case const& c : kCases) {
            SCOPED_TRACE(c.name);
            std::vector<cv::Mat> inner;
            // Prepared anew for each filler and case, because the fillers write in place and would
            // otherwise meet bands that are already filled.
            Planes<T> planes = Prepare<T>(c, inner, random);
            CPixels view = planes.View(2);
            filler(view, c.outer, c.inner);
            CRectL const in = Clipped(c.inner, c.outer);
            std::vector<cv::Mat> expected(2);
            for (int p = 0; p < 2; ++p)
                cv::copyMakeBorder(inner[p], expected[p], in.top - c.outer.top, c.outer.bottom - in.bottom,
                                   in.left - c.outer.left, c.outer.right - in.right, cv::BORDER_REPLICATE);
            ExpectPlanes(planes, expected);
        }
    }
}

// With no inner pixel left, the constant fill covers the whole outer
// rectangle and the replicating fills, with nothing to repeat, write nothing.
TYPED_TEST(EdgeFillTest, AnEmptyInnerRectangleIsFilledOrLeftAlone)
{
    using T = TypeParam;
    T const values[2] = {static_cast<T>(7), static_cast<T>(200)};
    for (Case const& c : kEmptyCases) {
        SCOPED_TRACE(c.name);
        std::vector<cv::Mat> expected(2);
        // No inner content is prepared here: the whole buffer starts as 0xA5, so a sample the
        // constant fill misses differs from the 7 or 200 expected.
        Planes<T> filled(c.outer.Width(), c.outer.Height());
        CPixels view = filled.View(2);
        Fillers<T>::Fill(view, c.outer, c.inner, values);
        for (int p = 0; p < 2; ++p)
            expected[p] = cv::Mat(c.outer.Height(), c.outer.Width(), CvType<T>(), cv::Scalar(double(values[p])));
        ExpectPlanes(filled, expected);

        for (auto const filler : {Fillers<T>::Repeat, Fillers<T>::Mirror}) {
            Planes<T> repeated(c.outer.Width(), c.outer.Height());
            // A copy of the whole buffer, padding included, so that a write anywhere in it is
            // noticed.
            std::vector<unsigned char> const before = repeated.bytes;
            CPixels pixels = repeated.View(2);
            filler(pixels, c.outer, c.inner);
            EXPECT_EQ(repeated.bytes, before);
        }
    }
}

TYPED_TEST(EdgeFillTest, NoPlanesAndNoOuterAreaWriteNothing)
{
    using T = TypeParam;
    T const values[2] = {1, 2};
    Planes<T> planes(6, 4);
    // One snapshot serves all the calls below, since none of them may change a byte.
    std::vector<unsigned char> const before = planes.bytes;
    CPixels none = planes.View(0);
    Fillers<T>::Fill(none, CRectL(0, 0, 6, 4), CRectL(2, 1, 3, 2), values);
    Fillers<T>::Repeat(none, CRectL(0, 0, 6, 4), CRectL(2, 1, 3, 2));
    CPixels two = planes.View(2);
    // An outer rectangle of zero width, then an inverted one with left 6 and right 0: neither has
    // any area, though the view has two planes to write to.
    Fillers<T>::Fill(two, CRectL(0, 0, 0, 4), CRectL(0, 0, 0, 0), values);
    Fillers<T>::Fill(two, CRectL(6, 4, 0, 0), CRectL(2, 1, 3, 2), values);
    EXPECT_EQ(planes.bytes, before);
}

// A true reflection would turn the same row into b a a b b a, so this input tells the two
// behaviours apart.
TEST(EdgeFill, MirrorReplicatesRatherThanReflects)
{
    // An inner row a, b with two columns either side: a a a b b b.
    Planes<std::uint8_t> planes(6, 1);
    planes.Set(0, 2, 0, 'a');
    planes.Set(0, 3, 0, 'b');
    CPixels view = planes.View(1);
    EdgeMirror_8(view, CRectL(0, 0, 6, 1), CRectL(2, 0, 4, 1));
    EXPECT_EQ(std::string(planes.bytes.begin(), planes.bytes.begin() + 6), "aaabbb");
}

// The inner sample must survive while the other 11 turn from 0xA5A5 to zero, which shows that null
// still means a fill and not a skipped call.
TEST(EdgeFill, ANullValueArrayFillsWithZeros)
{
    Planes<std::uint16_t> planes(4, 3);
    planes.Set(0, 1, 1, 0x1234);
    CPixels view = planes.View(1);
    EdgeFill_16(view, CRectL(0, 0, 4, 3), CRectL(1, 1, 2, 2), nullptr);
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(planes.At(0, x, y), x == 1 && y == 1 ? 0x1234 : 0) << x << ", " << y;
}

// In each row the inner pixel 9 stays, and the bytes around it tell which member ran: 3 for the
// constant, 9 for a replicated edge, 0xA5 when nothing was written.
TEST(EdgeFill, TheDispatcherPicksTheMemberByFillAndDepth)
{
    struct Row {
        char const* name;
        EEdgeFill fill;
        int bits;
        std::vector<std::uint8_t> expected; // one row of 4 bytes around inner byte 9 at column 1
    } const rows[] = {
        {"none", kEdgeNone, 8, {0xA5, 9, 0xA5, 0xA5}},
        {"fill", kEdgeFill, 8, {3, 9, 3, 3}},
        {"repeat", kEdgeRepeat, 8, {9, 9, 9, 9}},
        {"mirror", kEdgeMirror, 8, {9, 9, 9, 9}},
        {"a depth without a member", kEdgeRepeat, 24, {0xA5, 9, 0xA5, 0xA5}},
        {"an unknown fill", static_cast<EEdgeFill>(7), 8, {0xA5, 9, 0xA5, 0xA5}},
    };
    std::uint8_t const value = 3;
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        Planes<std::uint8_t> planes(4, 1);
        planes.Set(0, 1, 0, 9);
        CPixels view = planes.View(1);
        EdgeFillPixels(view, CRectL(0, 0, 4, 1), CRectL(1, 0, 2, 1), row.fill, row.bits, &value);
        EXPECT_EQ(std::vector<std::uint8_t>(planes.bytes.begin(), planes.bytes.begin() + 4), row.expected);
    }
}

} // namespace
} // namespace Dravon
