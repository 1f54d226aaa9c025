#include <gtest/gtest.h>

#include <vector>

#include "host/DescriptorUtilities.h"
#include "testhost/HostServices.h"
#include "testhost/ScriptingDescriptors.h"

namespace {

using testhost::ScriptingDescriptors;
using Entry = ScriptingDescriptors::Entry;
using Content = ScriptingDescriptors::Content;

// The trailing space belongs to the key: it fills the code up to four characters.
constexpr std::uint32_t kKeyPoints = FourCharCode("Pts ");

// Builds one well-formed list element: a point object under kKeyPoints, horizontal before
// vertical, as the writer is expected to produce it.
Entry Point(double h, double v)
{
    return Entry::Object(kKeyPoints, kUtilClassPoint,
                         {Entry::Float(kUtilKeyHorizontal, h), Entry::Float(kUtilKeyVertical, v)});
}

class DescriptorUtilities : public ::testing::Test {
protected:
    HandleProcs* Handles() { return &services.HandleTable(); }
    PIDescriptorParameters* Parameters() { return &host.Parameters(); }

    // Must stay declared before host, which is constructed from it and must be destroyed first.
    testhost::HostServices services;
    ScriptingDescriptors host {services};
};

TEST_F(DescriptorUtilities, ForceUISetsTheRecordInfo)
{
    UtilWriteNoDescForceUI(Parameters());
    EXPECT_EQ(Parameters()->recordInfo, 1);
    // A null record must be tolerated; the check is simply that the call returns.
    UtilWriteNoDescForceUI(nullptr);
}

TEST_F(DescriptorUtilities, ReadPointTakesItsKeysInAnyOrderAndPassesOverOthers)
{
    struct Case {
        char const* name;
        Content object;
        double h;
        double v;
    } const cases[] = {
        {"horizontal then vertical", {Entry::Float(kUtilKeyHorizontal, 3.5), Entry::Float(kUtilKeyVertical, -2)}, 3.5, -2},
        {"vertical then horizontal", {Entry::Float(kUtilKeyVertical, 7), Entry::Float(kUtilKeyHorizontal, 1)}, 1, 7},
        {"only horizontal: vertical is 0", {Entry::Float(kUtilKeyHorizontal, 4)}, 4, 0},
        {"a key of another meaning between",
         {Entry::Float(kUtilKeyHorizontal, 4), Entry::Float(FourCharCode("Scl "), 9), Entry::Float(kUtilKeyVertical, 5)},
         4,
         5},
        {"empty object", {}, 0, 0},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        PIReadDescriptor token = host.OpenRead({Entry::Object(kKeyPoints, kUtilClassPoint, c.object)});
        // Starting at -1 proves that the helper itself stores 0 for a key that is absent: with
        // only horizontal 4 in the object, v must go from -1 to 0. In the same way, error must go
        // from 99 to 0.
        double h = -1;
        double v = -1;
        short error = 99;
        EXPECT_TRUE(UtilReadPointDescriptor(Handles(), Parameters(), &token, &h, &v, &error));
        EXPECT_EQ(error, 0);
        EXPECT_EQ(h, c.h);
        EXPECT_EQ(v, c.v);
    }
    // Each point's descriptor handle and token are given back.
    EXPECT_EQ(services.LiveHandles(), 0u);
    // The tokens counted here are the outer ones from OpenRead, one for each of the five cases,
    // which the test leaves open. A nested token left open by the helper would raise the count
    // above five.
    EXPECT_EQ(host.OpenTokens(), std::size_t(std::size(cases)));
    EXPECT_TRUE(host.Faults().empty());
}

TEST_F(DescriptorUtilities, ReadPointFailures)
{
    struct Case {
        char const* name;
        Entry entry;
        // The code the caller must see, which need not be the one scripted: a failed object
        // reports -108 in place of the host's -1715, while a failed float keeps its own -1716.
        short error;
    } const cases[] = {
        // The host answers no object: no handle to open.
        {"object fails", Entry::Failure(kKeyPoints, -1715), -108},
        // A float that fails is not hidden by the close that follows.
        {"float fails", Entry::Object(kKeyPoints, kUtilClassPoint, {Entry::Failure(kUtilKeyVertical, -1716)}), -1716},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        PIReadDescriptor token = host.OpenRead({c.entry});
        // Neither coordinate is checked after a failed read, so callers should not rely on what
        // the helper leaves in them.
        double h = 1;
        double v = 1;
        short error = 0;
        EXPECT_FALSE(UtilReadPointDescriptor(Handles(), Parameters(), &token, &h, &v, &error));
        EXPECT_EQ(error, c.error);
    }
    EXPECT_EQ(services.LiveHandles(), 0u);
}

TEST_F(DescriptorUtilities, ReadPointListCountsThePointsBeforeAFailure)
{
    double h[5] = {};
    double v[5] = {};
    short error = 0;

    PIReadDescriptor token = host.OpenRead({Point(1, 10), Point(2, 20), Point(3, 30), Point(4, 40), Point(5, 50)});
    // The count goes both ways: in, the number of points wanted and the room in both arrays; out,
    // the number read.
    unsigned int count = 5;
    EXPECT_TRUE(UtilReadPointListDescriptor(Handles(), Parameters(), &token, &count, h, v, &error));
    EXPECT_EQ(count, 5u);
    EXPECT_EQ(h[4], 5);
    EXPECT_EQ(v[2], 30);

    // The fourth point fails: three were read.
    token = host.OpenRead({Point(1, 10), Point(2, 20), Point(3, 30), Entry::Failure(kKeyPoints, -1715), Point(5, 50)});
    // Set again because the call overwrites it. The fifth entry is a good point, so a result of 3
    // also shows that reading stops at the failure and does not skip past it.
    count = 5;
    EXPECT_FALSE(UtilReadPointListDescriptor(Handles(), Parameters(), &token, &count, h, v, &error));
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(error, -108);

    // Nothing asked, nothing read.
    count = 0;
    error = 7;
    // Runs on the token left from the failed read. Success with error reset from 7 to 0 shows that
    // the earlier failure does not carry over into an empty request.
    EXPECT_TRUE(UtilReadPointListDescriptor(Handles(), Parameters(), &token, &count, h, v, &error));
    EXPECT_EQ(error, 0);
    EXPECT_EQ(services.LiveHandles(), 0u);
}

TEST_F(DescriptorUtilities, WritePointListWritesPointObjectsUnderTheKey)
{
    double h[3] = {1.5, 2.5, 3.5};
    double v[3] = {-1, -2, -3};
    PIWriteDescriptor token = host.OpenWrite();
    unsigned int count = 3;
    short error = 5;
    EXPECT_TRUE(UtilWritePointListDescriptor(Handles(), &host.WriteTable(), &token, kKeyPoints, &count, h, v, &error));
    EXPECT_EQ(count, 3u);
    EXPECT_EQ(error, 0);

    Content const& written = *host.Written(token);
    // Asserted, not just expected, because the loop below indexes three entries.
    ASSERT_EQ(written.size(), 3u);
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(written[i].key, kKeyPoints);
        EXPECT_EQ(written[i].classID, kUtilClassPoint);
        Content const& point = *written[i].object;
        ASSERT_EQ(point.size(), 2u);
        // The writer's order is fixed, horizontal first, although the reader accepts either order.
        EXPECT_EQ(point[0].key, kUtilKeyHorizontal);
        EXPECT_EQ(point[0].number, h[i]);
        EXPECT_EQ(point[1].key, kUtilKeyVertical);
        EXPECT_EQ(point[1].number, v[i]);
    }
    // The points' own handles are disposed; the outer token stays open.
    EXPECT_EQ(services.LiveHandles(), 0u);
    EXPECT_EQ(host.OpenTokens(), 1u);
}

TEST_F(DescriptorUtilities, WritePointErrorsTheLastStepDecides)
{
    double h = 1;
    double v = 2;
    short error = 0;
    PIWriteDescriptor token = host.OpenWrite();

    // The vertical float fails, the object write succeeds: the point counts
    // as written.
    host.FailPut(2, -1716);
    // One point takes three puts: horizontal, vertical, then the object that holds them. Put 2 is
    // the vertical float, and its -1716 is overwritten by the success of put 3.
    EXPECT_TRUE(UtilWritePointDescriptor(Handles(), &host.WriteTable(), &token, kKeyPoints, &h, &v, &error));
    EXPECT_EQ(error, 0);
    // Only the horizontal entry got through, so a true result does not promise a complete point.
    EXPECT_EQ(host.Written(token)->back().object->size(), 1u);

    // The object write of the second point of a list fails: count 1.
    double hs[3] = {1, 2, 3};
    double vs[3] = {4, 5, 6};
    unsigned int count = 3;
    // Puts are counted afresh from this call. Puts 1 to 3 write the first point and 4 to 6 the
    // second, so the sixth is the second point's object, and the count comes back as 1.
    host.FailPut(6, -108);
    EXPECT_FALSE(UtilWritePointListDescriptor(Handles(), &host.WriteTable(), &token, kKeyPoints, &count, hs, vs, &error));
    EXPECT_EQ(count, 1u);
    EXPECT_EQ(error, -108);
    EXPECT_EQ(services.LiveHandles(), 0u);
}

// Reader and writer routines of the caller's, run by the two openers.
struct PointData {
    double h = 0;
    double v = 0;
    // Carried in the caller's data because the openers' callbacks receive no handle procedures of
    // their own.
    HandleProcs* handles = nullptr;
};

// Passes the helper's result and error straight back, so the opener sees a failed point as a
// failed reader.
bool ReadOnePoint(void* data, PIDescriptorParameters* parameters, PIReadDescriptor* token, short* error)
{
    auto* point = static_cast<PointData*>(data);
    return UtilReadPointDescriptor(point->handles, parameters, token, &point->h, &point->v, error);
}

bool WriteOnePoint(void* data, PIDescriptorParameters* parameters, PIWriteDescriptor* token, short* error)
{
    auto* point = static_cast<PointData*>(data);
    // The callback is given the whole parameter block, while the point writer wants only the write
    // table, so the table is picked out here.
    return UtilWritePointDescriptor(point->handles, parameters->writeDescriptorProcs, token, kKeyPoints, &point->h,
                                    &point->v, error);
}

// Returns false without setting an error, to show what the opener does on the callback's answer
// alone.
bool Refuse(void*, PIDescriptorParameters*, PIReadDescriptor*, short*) { return false; }

TEST_F(DescriptorUtilities, WriteThenReadTheParametersRoundTrip)
{
    PointData written {12.25, -3, Handles()};
    short error = 1;
    Parameters()->descriptor = host.MakeDescriptor({Entry::Float(FourCharCode("Old "), 1)});
    EXPECT_TRUE(UtilWriteDescriptors(&written, Handles(), Parameters(), WriteOnePoint, &error));
    EXPECT_EQ(error, 0);
    // The old descriptor was disposed and replaced by the new one.
    ASSERT_NE(Parameters()->descriptor, nullptr);
    // One handle is left, the new descriptor's. Two would mean that the "Old " one had leaked.
    EXPECT_EQ(services.LiveHandles(), 1u);

    // Starts at zero so that 12.25 and -3 can only come from the descriptor. Both are exact in
    // binary, so plain equality holds.
    PointData read {0, 0, Handles()};
    EXPECT_TRUE(UtilReadDescriptors(&read, Handles(), Parameters(), ReadOnePoint, &error));
    EXPECT_EQ(read.h, 12.25);
    EXPECT_EQ(read.v, -3);
    // Read, the descriptor is gone.
    EXPECT_EQ(Parameters()->descriptor, nullptr);
    EXPECT_EQ(services.LiveHandles(), 0u);
    // Unlike the tokens the other tests get from OpenRead and OpenWrite, these are opened and
    // closed by the openers themselves.
    EXPECT_EQ(host.OpenTokens(), 0u);
    EXPECT_TRUE(host.Faults().empty());
}

TEST_F(DescriptorUtilities, OpenersWithoutWhatTheyNeed)
{
    short error = 3;
    // No descriptor to read: false, and no error.
    EXPECT_FALSE(UtilReadDescriptors(nullptr, Handles(), Parameters(), ReadOnePoint, &error));
    EXPECT_EQ(error, 0);
    EXPECT_FALSE(UtilReadDescriptors(nullptr, Handles(), nullptr, ReadOnePoint, &error));
    EXPECT_FALSE(UtilWriteDescriptors(nullptr, Handles(), nullptr, WriteOnePoint, &error));

    // The host opens no token: memFullErr.
    Parameters()->descriptor = host.MakeDescriptor({});
    // Makes the next open fail. It is armed again before the write call, since each failure is
    // used up by one open.
    host.FailOpen(1);
    EXPECT_FALSE(UtilReadDescriptors(nullptr, Handles(), Parameters(), ReadOnePoint, &error));
    EXPECT_EQ(error, -108);
    host.FailOpen(1);
    EXPECT_FALSE(UtilWriteDescriptors(nullptr, Handles(), Parameters(), WriteOnePoint, &error));
    EXPECT_EQ(error, -108);

    // A reader that refuses: the descriptor is still closed and disposed.
    EXPECT_FALSE(UtilReadDescriptors(nullptr, Handles(), Parameters(), Refuse, &error));
    EXPECT_EQ(Parameters()->descriptor, nullptr);
    EXPECT_EQ(services.LiveHandles(), 0u);
    EXPECT_EQ(host.OpenTokens(), 0u);

    // Tables too short for a point's procedures.
    host.ReadTable().numReadDescriptorProcs = 12;
    // The point itself is well formed, so the -50 below can only come from the read table's stated
    // count of 12. The helper has to check that count before it uses the table.
    PIReadDescriptor token = host.OpenRead({Point(1, 1)});
    double h = 0;
    double v = 0;
    EXPECT_FALSE(UtilReadPointDescriptor(Handles(), Parameters(), &token, &h, &v, &error));
    EXPECT_EQ(error, -50);
}

} // namespace
