/*
 * Checks CNumber against plain doubles: clamping between two bounds, and a round trip through a
 * memory container in both byte orders.
 */
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "core/CMemoryContainer.h"
#include "core/CNumber.h"

namespace Dravon {
namespace {

TEST(CNumber, PinClampsToTheBounds)
{
    struct Row {
        double value, min, max, pinned;
    };
    Row const rows[] = {
        {-1, 0, 10, 0},
        {11, 0, 10, 10},
        {5, 0, 10, 5},
        {0, 0, 10, 0},
        {10, 0, 10, 10},
        {5, 8, 2, 8}, // min wins when the bounds are crossed
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.value);
        CNumber n(row.value);
        EXPECT_EQ(double(n.Pin(CNumber(row.min), CNumber(row.max))), row.pinned);
    }
    // NaN stays outside the table because it is unequal to itself, so comparing it with an
    // expected value would fail even when Pin passes it through.
    CNumber nan(std::numeric_limits<double>::quiet_NaN());
    EXPECT_TRUE(std::isnan(double(nan.Pin(CNumber(0), CNumber(10)))));
}

TEST(CNumber, StreamsAsOneDoubleInTheStreamsOrder)
{
    for (bool swap : {false, true}) {
        CMemoryContainer c(16);
        c.SetSwap(swap);
        CNumber(-2.75).PutStream(c);
        c.Put_float64(0.5);
        EXPECT_EQ(c.GetLength(), 16u);
        c.SetReadPosition(0);
        // Reading the first eight bytes as a bare double shows that PutStream adds no header; the
        // rewind then lets the same bytes be read as CNumbers.
        EXPECT_EQ(c.Get_float64(), -2.75);
        c.SetReadPosition(0);
        CNumber first, second;
        first.GetStream(c);
        second.GetStream(c);
        EXPECT_EQ(double(first), -2.75);
        EXPECT_EQ(double(second), 0.5);
    }
}

} // namespace
} // namespace Dravon
