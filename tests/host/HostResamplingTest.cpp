#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "host/HostResampling.h"

namespace {

// What the stand-in image services saw of each call.
struct Seen {
    int procedure;
    // Kept as an integer so that a plane's start can be compared as the buffer's address plus a
    // byte shift.
    std::uintptr_t source;
    std::uintptr_t destination;
    VRect sourceBounds;
    VRect destinationBounds;
    VRect area;
    // Index 0 is the source and index 1 the destination, here and in colBytes.
    std::int32_t rowBytes[2];
    std::int32_t colBytes[2];
    int planes;
    // Stays 0 for procedures 1 to 4; only the wide calls record the value from their planes.
    int info;
    std::int16_t method;
};

std::vector<Seen> gSeen;
short gAnswer = 0;

// Brings the narrow calls' rectangles into the wide form, so that one Seen type serves both kinds
// of call.
VRect Widen(Rect const& r) { return VRect {r.top, r.left, r.bottom, r.right}; }

// A template because the three plane structs share the field names used here but not a type. Both
// bounds are left empty, since their rectangle type differs; each caller fills them in through
// gSeen.back() right afterwards.
template <class Plane>
short Record(int procedure, Plane* source, Plane* destination, VRect area, std::int16_t method, int planes, int info)
{
    gSeen.push_back(Seen {procedure,
                          reinterpret_cast<std::uintptr_t>(source->data),
                          reinterpret_cast<std::uintptr_t>(destination->data),
                          {},
                          {},
                          area,
                          {source->rowBytes, destination->rowBytes},
                          {source->colBytes, destination->colBytes},
                          planes,
                          info,
                          method});
    return gAnswer;
}

// Logs one plane, whatever the buffer holds, which is how a plane-by-plane run is told from a
// single call for several planes.
short Single(int procedure, PSImagePlane* s, PSImagePlane* d, Rect* area, std::int16_t method)
{
    short const answer = Record(procedure, s, d, Widen(*area), method, 1, 0);
    gSeen.back().sourceBounds = Widen(s->bounds);
    gSeen.back().destinationBounds = Widen(d->bounds);
    return answer;
}

short Multi(int procedure, PSImageMultiPlane* s, PSImageMultiPlane* d, Rect* area, std::int16_t method)
{
    short const answer = Record(procedure, s, d, Widen(*area), method, s->activeChannels, 0);
    gSeen.back().sourceBounds = Widen(s->bounds);
    gSeen.back().destinationBounds = Widen(d->bounds);
    return answer;
}

short Wide(int procedure, PSImageMultiPlane32* s, PSImageMultiPlane32* d, VRect* area, std::int16_t method)
{
    short const answer = Record(procedure, s, d, *area, method, s->activeChannels, s->imageServicesInfo);
    gSeen.back().sourceBounds = s->bounds;
    gSeen.back().destinationBounds = d->bounds;
    // Only the source's value goes into the log, so the destination's is compared here, at the
    // time of the call.
    EXPECT_EQ(d->imageServicesInfo, s->imageServicesInfo);
    return answer;
}

class HostResampling : public ::testing::Test {
protected:
    void SetUp() override
    {
        gSeen.clear();
        gAnswer = 0;
        procs.imageServicesProcsVersion = 1;
        // Announces the full table. Tests lower this count to play a host with fewer procedures
        // while the pointers below stay set, so the count alone must steer the wrapper.
        procs.numImageServicesProcs = 6;
        // The coordinates argument is ignored: clamping happens in the caller's array, where the
        // tests look at it.
        procs.interpolate1DProc = [](PSImagePlane* s, PSImagePlane* d, Rect* a, Fixed*, std::int16_t m) {
            return Single(1, s, d, a, m);
        };
        procs.interpolate2DProc = [](PSImagePlane* s, PSImagePlane* d, Rect* a, Fixed*, std::int16_t m) {
            return Single(2, s, d, a, m);
        };
        procs.interpolate1DMultiProc = [](PSImageMultiPlane* s, PSImageMultiPlane* d, Rect* a, Fixed*,
                                          std::int16_t m) { return Multi(3, s, d, a, m); };
        procs.interpolate2DMultiProc = [](PSImageMultiPlane* s, PSImageMultiPlane* d, Rect* a, Fixed*,
                                          std::int16_t m) { return Multi(4, s, d, a, m); };
        procs.interpolate1DMulti32Proc = [](PSImageMultiPlane32* s, PSImageMultiPlane32* d, VRect* a, std::int64_t*,
                                            std::int16_t m) { return Wide(5, s, d, a, m); };
        procs.interpolate2DMulti32Proc = [](PSImageMultiPlane32* s, PSImageMultiPlane32* d, VRect* a, std::int64_t*,
                                            std::int16_t m) { return Wide(6, s, d, a, m); };
        record.imageServicesProcs = &procs;
        // A marker that the wide calls must copy into both plane descriptions.
        record.imageServicesInfo = 77;
    }

    ImageServicesProcs procs {};
    FilterRecord record {};
    std::uint8_t source[64] {};
    std::uint8_t destination[64] {};
};

// One whole sample in 16.16 fixed point.
constexpr Fixed kOne = 65536;

// The upper end of the range is exclusive, so the limits are first + offset and last - 1 + offset.
// For 0 to 10, method 0 adds 32768 and gives 0.5 to 9.5, or 32768 to 622592 raw; the other methods
// add 128 and give 128 to 589952.
TEST_F(HostResampling, OneDimensionClampsIntoTheRangeByTheMethodsOffset)
{
    struct Case {
        char const* name;
        std::int16_t method;
        Fixed in;
        Fixed out;
    } const cases[] = {
        // Method 0 keeps half a sample inside each end of 0 .. 10.
        {"below, method 0", 0, -3 * kOne, kOne / 2},
        {"above, method 0", 0, 12 * kOne, 9 * kOne + kOne / 2},
        {"inside, method 0", 0, 4 * kOne + 5, 4 * kOne + 5},
        {"at the first, method 0", 0, kOne / 2, kOne / 2},
        {"just below the first", 0, kOne / 2 - 1, kOne / 2},
        {"just above the last", 0, 9 * kOne + kOne / 2 + 1, 9 * kOne + kOne / 2},
        // Any other method keeps 1/512 of a sample inside.
        {"below, method 1", 1, -3 * kOne, 128},
        {"above, method 1", 1, 12 * kOne, 9 * kOne + 128},
        {"above, method 2", 2, 100 * kOne, 9 * kOne + 128},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        gSeen.clear();
        Fixed coords[1] = {c.in};
        // After the buffers come rows and columns, then row and column bytes of source and
        // destination, then the valid range and the method.
        EXPECT_EQ(Interpolate1D(&record, coords, source, destination, 1, 1, 8, 1, 8, 1, 0, 10, c.method), 0);
        EXPECT_EQ(coords[0], c.out);
        ASSERT_EQ(gSeen.size(), 1u);
        EXPECT_EQ(gSeen[0].method, c.method);
    }
}

TEST_F(HostResampling, OneDimensionDescribesSourceDestinationAndArea)
{
    // One coordinate for each of the 2 x 3 destination samples, set to 5 so that it lies inside
    // the range 2 to 7 and needs no clamping.
    std::vector<Fixed> coords(2 * 3, 5 * kOne);
    gAnswer = -50;
    // The host's own code must come back unchanged, and the call must still be described in full.
    EXPECT_EQ(Interpolate1D(&record, coords.data(), source, destination, 2, 3, 16, 2, 12, 4, 2, 7, 0), -50);
    ASSERT_EQ(gSeen.size(), 1u);
    Seen const& seen = gSeen[0];
    EXPECT_EQ(seen.procedure, 1);
    EXPECT_EQ(seen.source, reinterpret_cast<std::uintptr_t>(source));
    EXPECT_EQ(seen.destination, reinterpret_cast<std::uintptr_t>(destination));
    // The source spans the valid range across, the rows down.
    EXPECT_EQ(seen.sourceBounds.top, 0);
    EXPECT_EQ(seen.sourceBounds.left, 2);
    EXPECT_EQ(seen.sourceBounds.bottom, 2);
    EXPECT_EQ(seen.sourceBounds.right, 7);
    // The destination and the area are both counted from zero, 2 rows by 3 columns, wherever the
    // source range begins.
    for (VRect const& r : {seen.destinationBounds, seen.area}) {
        EXPECT_EQ(r.top, 0);
        EXPECT_EQ(r.left, 0);
        EXPECT_EQ(r.bottom, 2);
        EXPECT_EQ(r.right, 3);
    }
    EXPECT_EQ(seen.rowBytes[0], 16);
    EXPECT_EQ(seen.colBytes[0], 2);
    EXPECT_EQ(seen.rowBytes[1], 12);
    EXPECT_EQ(seen.colBytes[1], 4);
}

TEST_F(HostResampling, EmptyDestinationLeavesCoordinatesAndStillCallsTheHost)
{
    Fixed coords[2] = {-100 * kOne, 100 * kOne};
    // No rows here and no columns in the next call, so no coordinate is visited. Both values lie
    // far outside 0 to 10 and would have changed if one had been.
    EXPECT_EQ(Interpolate1D(&record, coords, source, destination, 0, 2, 8, 1, 8, 1, 0, 10, 0), 0);
    EXPECT_EQ(Interpolate2D(&record, coords, source, destination, 1, 0, 8, 1, 8, 1, 0, 10, 0, 10, 0), 0);
    EXPECT_EQ(coords[0], -100 * kOne);
    EXPECT_EQ(coords[1], 100 * kOne);
    EXPECT_EQ(gSeen.size(), 2u);
}

TEST_F(HostResampling, TwoDimensionsClampVerticalThenHorizontal)
{
    // Two destination samples: (v, h) pairs, v within 10 .. 20, h within
    // 0 .. 4.
    Fixed coords[4] = {0, 100 * kOne, 30 * kOne, -kOne};
    // The vertical range comes before the horizontal one, matching the pairs. The clamp gives 0 to
    // 10.5 and 100 to 3.5 for the first sample, 30 to 19.5 and -1 to 0.5 for the second; with the
    // axes swapped, the first value would end at 0.5.
    EXPECT_EQ(Interpolate2D(&record, coords, source, destination, 1, 2, 8, 1, 8, 1, 10, 20, 0, 4, 0), 0);
    EXPECT_EQ(coords[0], 10 * kOne + kOne / 2);
    EXPECT_EQ(coords[1], 3 * kOne + kOne / 2);
    EXPECT_EQ(coords[2], 19 * kOne + kOne / 2);
    EXPECT_EQ(coords[3], kOne / 2);
    ASSERT_EQ(gSeen.size(), 1u);
    EXPECT_EQ(gSeen[0].procedure, 2);
    // In 2-D the source rectangle takes its top and bottom from the vertical range, not from the
    // number of destination rows as in 1-D.
    EXPECT_EQ(gSeen[0].sourceBounds.top, 10);
    EXPECT_EQ(gSeen[0].sourceBounds.left, 0);
    EXPECT_EQ(gSeen[0].sourceBounds.bottom, 20);
    EXPECT_EQ(gSeen[0].sourceBounds.right, 4);
}

TEST_F(HostResampling, SeveralPlanesInOneCallOrPlaneByPlane)
{
    struct Case {
        char const* name;
        std::int16_t count;
        bool twoD;
        std::vector<int> procedures;
    } const cases[] = {
        // A host with the several-planes procedures takes all planes at once.
        {"1-D, 6 procedures", 6, false, {3}},
        {"2-D, 4 procedures", 4, true, {4}},
        // With 3 procedures the single-plane one runs once a plane.
        {"1-D, 3 procedures", 3, false, {1, 1, 1}},
        {"2-D, 3 procedures", 3, true, {2, 2, 2}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        gSeen.clear();
        procs.numImageServicesProcs = c.count;
        // Room for two (v, h) pairs; the 1-D call uses only the first two values.
        Fixed coords[4] = {};
        short const result = c.twoD
            ? Interpolate2DMulti(&record, coords, source, destination, 1, 2, 3, 24, 3, 24, 3, 0, 4, 0, 4, 0)
            : Interpolate1DMulti(&record, coords, source, destination, 1, 2, 3, 24, 3, 24, 3, 0, 4, 0);
        EXPECT_EQ(result, 0);
        ASSERT_EQ(gSeen.size(), c.procedures.size());
        for (std::size_t i = 0; i < gSeen.size(); ++i) {
            EXPECT_EQ(gSeen[i].procedure, c.procedures[i]);
            // Plane by plane, each call starts a byte further.
            std::uintptr_t const shift = c.procedures.size() > 1 ? i : 0;
            // The three planes are interleaved with 3 bytes between columns, so plane i begins i
            // bytes in, on both sides.
            EXPECT_EQ(gSeen[i].source, reinterpret_cast<std::uintptr_t>(source) + shift);
            EXPECT_EQ(gSeen[i].destination, reinterpret_cast<std::uintptr_t>(destination) + shift);
            EXPECT_EQ(gSeen[i].planes, c.procedures.size() > 1 ? 1 : 3);
        }
    }
}

// The range 65536 to 100000 needs 64 bits: 65536 shifted left by 16 is already 2 to the power 32.
// INT64_MIN and INT64_MAX show that the clamp survives the extremes, and 70000, which lies inside,
// must come through untouched.
TEST_F(HostResampling, WideCoordinatesClampIn64BitsAndCarryTheRecordsInfo)
{
    std::int64_t coords[4] = {INT64_MIN, INT64_MAX, std::int64_t(70000) << 16, -(std::int64_t(1) << 40)};
    EXPECT_EQ(Interpolate1DMulti32Coord(&record, coords, source, destination, 2, 2, 2, 8, 2, 8, 2, 65536, 100000, 1),
              0);
    std::int64_t const first = (std::int64_t(65536) << 16) + 128;
    std::int64_t const last = (std::int64_t(99999) << 16) + 128;
    EXPECT_EQ(coords[0], first);
    EXPECT_EQ(coords[1], last);
    EXPECT_EQ(coords[2], std::int64_t(70000) << 16);
    EXPECT_EQ(coords[3], first);
    ASSERT_EQ(gSeen.size(), 1u);
    EXPECT_EQ(gSeen[0].procedure, 5);
    EXPECT_EQ(gSeen[0].info, 77);
    EXPECT_EQ(gSeen[0].planes, 2);
    // The bounds must stay wide as well; cut to 16 bits, 65536 would become 0.
    EXPECT_EQ(gSeen[0].sourceBounds.left, 65536);
    EXPECT_EQ(gSeen[0].sourceBounds.right, 100000);
    EXPECT_EQ(gSeen[0].sourceBounds.bottom, 2);

    std::int64_t pair[2] = {-1, std::int64_t(1) << 50};
    // Vertical runs from 0 to 100000 and horizontal from -5 to 5. The raw value -1 is just below
    // zero and rises to 32768; 2 to the power 50 falls to 4.5, which is 294912 raw.
    EXPECT_EQ(Interpolate2DMulti32Coord(&record, pair, source, destination, 1, 1, 1, 8, 2, 8, 2, 0, 100000, -5, 5, 0),
              0);
    EXPECT_EQ(pair[0], 32768);
    EXPECT_EQ(pair[1], (std::int64_t(4) << 16) + 32768);
    EXPECT_EQ(gSeen.back().procedure, 6);
    EXPECT_EQ(gSeen.back().sourceBounds.left, -5);
}

TEST_F(HostResampling, MissingServicesAnswerParamErrWithoutACall)
{
    Fixed coords[2] = {0, 0};
    std::int64_t wide[1] = {0};
    procs.numImageServicesProcs = 4;
    // Four procedures do not include the 64-bit ones, and there is no fallback to the narrow
    // calls: the answer is -50.
    EXPECT_EQ(Interpolate1DMulti32Coord(&record, wide, source, destination, 1, 1, 1, 8, 1, 8, 1, 0, 4, 0), -50);
    procs.numImageServicesProcs = 6;
    // The count says six, but the pointer is null, so the wrapper must check both.
    procs.interpolate2DProc = nullptr;
    EXPECT_EQ(Interpolate2D(&record, coords, source, destination, 1, 1, 8, 1, 8, 1, 0, 4, 0, 4, 0), -50);
    record.imageServicesProcs = nullptr;
    EXPECT_EQ(Interpolate1D(&record, coords, source, destination, 1, 1, 8, 1, 8, 1, 0, 4, 0), -50);
    // A null record gets the same answer as a record without services.
    EXPECT_EQ(Interpolate1D(nullptr, coords, source, destination, 1, 1, 8, 1, 8, 1, 0, 4, 0), -50);
    EXPECT_TRUE(gSeen.empty());
    // The coordinates were clamped all the same.
    EXPECT_EQ(coords[0], kOne / 2);
}

TEST_F(HostResampling, PlaneByPlaneStopsAtTheFirstHostError)
{
    // A count of 2 rules out the several-planes procedure and forces the plane-by-plane path.
    procs.numImageServicesProcs = 2;
    gAnswer = -108;
    Fixed coords[1] = {0};
    // Four planes are asked for, but the first answers -108: that code is returned and the other
    // three are not tried.
    EXPECT_EQ(Interpolate1DMulti(&record, coords, source, destination, 1, 1, 4, 8, 4, 8, 4, 0, 4, 0), -108);
    EXPECT_EQ(gSeen.size(), 1u);
}

} // namespace
