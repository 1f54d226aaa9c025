#include <cstdint>

#include <gtest/gtest.h>

#include "core/CException.h"
#include "core/CMemoryContainer.h"
#include "support/ByteWriter.h"
#include "windows/CWindowState.h"

namespace Dravon {
namespace {

using test::ByteVector;
using test::ByteWriter;

// A state whose every field differs from the defaults and from each other.
CWindowState Sample()
{
    CWindowState state(EMonitor(9), CPointL(640, -30), CPointL(-50, 12), CPointS(5, -7));
    state.SetState(EWindowState(4), CRectL(10, 20, 300, 400), CRectL(-1, -2, 1000, 2000));
    return state;
}

ByteVector SampleBytes(bool swap)
{
    return ByteWriter(swap)
        .U32(2)
        .U32(60)
        .I32(4)
        .I32(9)
        .I32(10).I32(20).I32(300).I32(400)
        .I32(-1).I32(-2).I32(1000).I32(2000)
        .I32(640).I32(-30)
        .I32(-50).I32(12)
        .I16(5).I16(-7)
        .Get();
}

TEST(CWindowState, StreamRecordInEitherByteOrder)
{
    for (bool const swap : { false, true }) {
        SCOPED_TRACE(swap ? "reversed" : "native");
        CMemoryContainer out(4096);
        out.SetSwap(swap);
        Sample().PutStream(out);
        EXPECT_EQ(test::BytesOf(out), SampleBytes(swap));

        CMemoryContainer in(4096);
        in.SetSwap(swap);
        test::Fill(in, SampleBytes(swap));
        CWindowState read;
        read.GetStream(in);
        EXPECT_EQ(read, Sample());
        EXPECT_EQ(in.GetPosition(), 68u);
    }
}

TEST(CWindowState, ByteOrderIsTheStreamsBusiness)
{
    CMemoryContainer in(4096);
    test::Fill(in, SampleBytes(true));
    // Read without swapping, the version is not 2 and the whole "payload"
    // is skipped by a length that is not there.
    CWindowState read = Sample();
    EXPECT_THROW(read.GetStream(in), CException);
    EXPECT_EQ(read, Sample());
}

TEST(CWindowState, RecordsOfAnotherVersionAreSkippedWhole)
{
    CMemoryContainer in(4096);
    test::Fill(in, ByteWriter().U32(1).U32(12).I32(1).I32(2).I32(3).U32(0xfeedface).Get());
    CWindowState read = Sample();
    read.GetStream(in);
    EXPECT_EQ(read, Sample());
    EXPECT_EQ(in.GetPosition(), 20u);
}

// A record cut anywhere after its header raises the end of data and leaves
// every field as it was: a half-read state never stands.
TEST(CWindowState, ACutRecordRaisesTheEndOfDataAndChangesNothing)
{
    for (std::size_t const length : {9u, 16u, 40u, 60u, 66u, 67u}) {
        SCOPED_TRACE(length);
        ByteVector cut = SampleBytes(false);
        cut.resize(length);
        CMemoryContainer in(4096);
        test::Fill(in, cut);
        CWindowState read;
        EXPECT_THROW(read.GetStream(in), CException);
        EXPECT_EQ(read, CWindowState());
    }
}

TEST(CWindowState, ConstructorsAndSetters)
{
    CWindowState const defaults;
    EXPECT_EQ(defaults.GetState(), EWindowState(0));
    EXPECT_EQ(defaults.GetMonitor(), EMonitor(0));
    EXPECT_EQ(defaults.LastBounds(), CRectL());
    EXPECT_EQ(defaults.UserBounds(), CRectL());
    EXPECT_EQ(defaults.GetSize(), CPointL(-100, -100));
    EXPECT_EQ(defaults.GetPosition(), CPointL(0, 0));
    EXPECT_EQ(defaults.GetSlop(), CPointS(2, 2));

    CWindowState const placed(EMonitor(0), CPointL(0, 0), CPointL(-50, -33));
    EXPECT_EQ(placed.GetSize(), CPointL(0, 0));
    EXPECT_EQ(placed.GetPosition(), CPointL(-50, -33));
    EXPECT_EQ(placed.GetSlop(), CPointS(2, 2));
    EXPECT_EQ(placed.LastBounds(), CRectL());

    CWindowState const bounded(EWindowState(1), CRectL(1, 2, 3, 4));
    EXPECT_EQ(bounded.LastBounds(), CRectL(1, 2, 3, 4));
    EXPECT_EQ(bounded.UserBounds(), CRectL(1, 2, 3, 4));

    // SetDefault keeps the bounds and puts the slop back.
    CWindowState state = Sample();
    state.SetDefault(EMonitor(1), CPointL(300, 200), CPointL(4, 5));
    EXPECT_EQ(state.GetState(), EWindowState(0));
    EXPECT_EQ(state.GetMonitor(), EMonitor(1));
    EXPECT_EQ(state.GetSlop(), CPointS(2, 2));
    EXPECT_EQ(state.LastBounds(), Sample().LastBounds());
    EXPECT_EQ(state.UserBounds(), Sample().UserBounds());

    CWindowState sized(EMonitor(0), CPointL(-100, 0), CPointL());
    sized.SetSizeIfZero(CPointL(640, 480));
    EXPECT_EQ(sized.GetSize(), CPointL(-100, 480));

    CWindowState copy;
    copy = state;
    EXPECT_EQ(copy, state);
}

TEST(CWindowState, DefaultBounds)
{
    CRectL const screen(0, 0, 1440, 900);
    // A titled window: the frame reaches 22 above the content.
    CRectL const titled(0, -22, 0, 0);
    struct Case {
        char const* name;
        CWindowState state;
        CRectL frameDelta;
        CRectL bounds;
    };
    Case const cases[] = {
        { "the whole work area less the slop", CWindowState(), CRectL(), CRectL(2, 2, 1438, 898) },
        { "the frame fills the area, the content is less the title",
          CWindowState(), titled, CRectL(2, 24, 1438, 898) },
        { "size 0 is one pixel", CWindowState(EMonitor(0), CPointL(0, 0), CPointL(0, 0)), CRectL(), CRectL(2, 2, 3, 3) },
        { "-50, -50 centres the frame", CWindowState(EMonitor(0), CPointL(436, 196), CPointL(-50, -50)), CRectL(),
          CRectL(502, 352, 938, 548) },
        { "centred with its title bar", CWindowState(EMonitor(0), CPointL(436, 174), CPointL(-50, -50)), titled,
          CRectL(502, 374, 938, 548) },
        { "pixel offsets from the slop", CWindowState(EMonitor(0), CPointL(100, 50), CPointL(10, 20)), CRectL(),
          CRectL(12, 22, 112, 72) },
        { "a frame of 359.5 rounds up", CWindowState(EMonitor(0), CPointL(-25, -50), CPointL(-50, 0), CPointS(1, 0)),
          CRectL(), CRectL(540, 0, 900, 450) },
        { "an offset of -2.5 rounds away from zero", CWindowState(EMonitor(0), CPointL(1441, 100), CPointL(-50, 0)),
          CRectL(), CRectL(-1, 2, 1440, 102) },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.state.DefaultBounds(screen, c.frameDelta), c.bounds);
    }
    // A work area that does not start at the origin (below a menu bar).
    EXPECT_EQ(CWindowState().DefaultBounds(CRectL(0, 22, 1440, 900), CRectL()), CRectL(2, 24, 1438, 898));
}

// Saved values are anything a file holds: percentages, sizes, positions,
// slops, work areas and frame deltas at the ends of their range give bounds
// that stop at the ends of the 32-bit range instead of wrapping.
TEST(CWindowState, ExtremeValuesSaturate)
{
    int const most = INT32_MAX;
    int const least = INT32_MIN;
    CRectL const wide(least, least, most, most);
    struct Case {
        char const* name;
        CWindowState state;
        CRectL screen;
        CRectL frameDelta;
        CRectL bounds;
    };
    Case const cases[] = {
        {"the largest percentage of the widest area", CWindowState(EMonitor(0), CPointL(least, least), CPointL(0, 0)),
         wide, CRectL(), CRectL(least + 2, least + 2, most, most)},
        {"the largest size at the far edge", CWindowState(EMonitor(0), CPointL(most, most), CPointL(most, most)),
         CRectL(0, 0, 100, 100), CRectL(), CRectL(most, most, most, most)},
        // The top left stops at the end; the content keeps its size from
        // there.
        {"a percentage position of a frame larger than the area",
         CWindowState(EMonitor(0), CPointL(most, most), CPointL(least, least)), CRectL(0, 0, 100, 100), CRectL(),
         CRectL(least, least, -1, -1)},
        {"frame deltas at the ends", CWindowState(EMonitor(0), CPointL(10, 10), CPointL(0, 0)), CRectL(0, 0, 100, 100),
         CRectL(most, most, least, least), CRectL(2 - most, 2 - most, 12 - most, 12 - most)},
        {"a negative slop", CWindowState(EMonitor(0), CPointL(-100, -100), CPointL(0, 0), CPointS(-32768, -32768)),
         CRectL(least, least, most, most), CRectL(), CRectL(least, least, most, most)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.state.DefaultBounds(c.screen, c.frameDelta), c.bounds);
    }
}

} // namespace
} // namespace Dravon
