/*
 * Checks the channel port suite through the function table a plug-in acquires from the host, with
 * the store behind it as handler. Ports are filled from formulas or small patterns, so a misplaced
 * sample shows as a wrong number, and tests also compare the rectangle a call writes back.
 * Rectangles are written top, left, bottom, right, with bottom and right exclusive, while At takes
 * x before y. The last test puts a handler that only reads in the store's place.
 */
#include <gtest/gtest.h>

#include "testhost/ChannelPortStore.h"
#include "testhost/HostServices.h"

#include <cstring>
#include <string>
#include <vector>

namespace testhost {
namespace {

bool operator==(VRect const& a, VRect const& b)
{
    return a.top == b.top && a.left == b.left && a.bottom == b.bottom && a.right == b.right;
}

// The suite as a plug-in acquires it, served by a store.
struct PortsFixture : ::testing::Test {
    PortsFixture()
    {
        host.SetChannelPortHandler(&store);
        void const* table = nullptr;
        EXPECT_EQ(host.BasicSuite().AcquireSuite(kChannelPortsSuite, kChannelPortsSuiteVersion, &table), kSPNoError);
        suite = static_cast<QZChannelPortsSuite1 const*>(table);
    }
    // The store is declared after the host and so is destroyed before it; unhooking it here keeps
    // the host from holding a pointer to a store that is gone.
    ~PortsFixture() override { host.SetChannelPortHandler(nullptr); }

    // A port whose sample (x, y) is 10 * y + x over the bounds.
    ChannelReadPort Numbered(VRect bounds, int depth = 8)
    {
        return store.Add(HostChannel::Make("numbered", bounds, depth, [](int x, int y) { return 10 * y + x; }));
    }

    HostServices host;
    ChannelPortStore store;
    QZChannelPortsSuite1 const* suite = nullptr;
};

TEST_F(PortsFixture, ReadsPlaceTheRectangleAndShrinkItToTheData)
{
    ChannelReadPort const port = Numbered({2, 3, 6, 8});
    VRect bounds {};
    ASSERT_EQ(suite->GetDataBounds(port, 0, &bounds), kSPNoError);
    EXPECT_TRUE((bounds == VRect {2, 3, 6, 8}));

    // Memory of 4 x 3 samples for rows 1..3, columns 2..5, a byte in: the
    // parts outside the data keep their bytes.
    std::vector<unsigned char> memory(1 + 12, 0xEE);
    VRect rect {1, 2, 4, 6};
    // The fields are the memory, the bits from row to row, the bits from column to column, the bit
    // offset of the first sample and the depth. The offset of 8 skips memory[0].
    PixelMemoryDesc const describe {memory.data(), 4 * 8, 8, 8, 8};
    ASSERT_EQ(suite->ReadPixelsFromLevel(port, 0, &rect, &describe), kSPNoError);
    // The data begins at row 2 and column 3, which leaves two rows of three samples. They land
    // where the asked rectangle puts them: sample (3, 2) goes to index 1 + 4 * 1 + 1 = 6.
    EXPECT_TRUE((rect == VRect {2, 3, 4, 6}));
    std::vector<unsigned char> const expected {0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 0xEE, 23, 24, 25, 0xEE, 33, 34, 35};
    EXPECT_EQ(memory, expected);
    EXPECT_TRUE(store.Faults().empty());
}

TEST_F(PortsFixture, WritesStayInsideTheWriteLimit)
{
    ChannelReadPort const port = store.Add(HostChannel::Make("plane", {0, 0, 4, 4}, 16, [](int, int) { return 0; }),
                                           VRect {1, 1, 3, 4});
    VRect limit {};
    ASSERT_EQ(suite->GetWriteLimit(port, &limit), kSPNoError);
    EXPECT_TRUE((limit == VRect {1, 1, 3, 4}));
    std::vector<std::uint16_t> samples(16);
    for (std::size_t i = 0; i < samples.size(); ++i)
        samples[i] = std::uint16_t(1000 + i);
    VRect rect {0, 0, 4, 4};
    PixelMemoryDesc const describe {samples.data(), 4 * 16, 16, 0, 16};
    ASSERT_EQ(suite->WritePixelsToBaseLevel(port, &rect, &describe), kSPNoError);
    EXPECT_TRUE((rect == VRect {1, 1, 3, 4}));
    HostChannel const& channel = store.Channel(port);
    // The source index still counts from the asked corner (0, 0), not from the clipped one: sample
    // (1, 1) takes samples[5], which is 1005.
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(channel.At(x, y), y >= 1 && y < 3 && x >= 1 ? 1000u + 4 * y + x : 0u) << x << ", " << y;
}

TEST_F(PortsFixture, MemoryThatDoesNotDescribeThePortIsAFault)
{
    ChannelReadPort const port = Numbered({0, 0, 2, 2});
    std::vector<unsigned char> memory(16);
    // The port is 8 bits deep and two columns wide, so in the overlap case a row needs 2 * 8 = 16
    // bits but the step is only 8.
    struct Case {
        char const* name;
        PixelMemoryDesc describe;
    } const cases[] = {
        {"depth of another port", {memory.data(), 32, 16, 0, 16}},
        {"column of part of a byte", {memory.data(), 16, 4, 0, 4}},
        {"bit offset inside a byte", {memory.data(), 16, 8, 3, 8}},
        {"rows that overlap", {memory.data(), 8, 8, 0, 8}},
        {"no memory", {nullptr, 16, 8, 0, 8}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        VRect rect {0, 0, 2, 2};
        EXPECT_EQ(suite->ReadPixelsFromLevel(port, 0, &rect, &c.describe), kParamErr);
    }
    EXPECT_EQ(store.Faults().size(), std::size(cases));
    VRect rect {0, 0, 1, 1};
    PixelMemoryDesc const fine {memory.data(), 8, 8, 0, 8};
    // The address of a local serves as a port the store never handed out. The memory fits one
    // sample, so the error is down to the port.
    EXPECT_EQ(suite->ReadPixelsFromLevel(reinterpret_cast<ChannelReadPort>(&rect), 0, &rect, &fine), kParamErr);
    EXPECT_EQ(store.Faults().size(), std::size(cases) + 1);
}

TEST_F(PortsFixture, NewMakesZeroedPortsWithinTheMemoryBudget)
{
    ChannelReadPort port = nullptr;
    VRect const rect {-2, 5, 3, 9};
    ASSERT_EQ(suite->New(&port, &rect, 16, 0), kSPNoError);
    ASSERT_TRUE(store.Knows(port));
    EXPECT_TRUE((store.Channel(port).bounds == rect));
    EXPECT_EQ(store.Channel(port).depth, 16);
    EXPECT_EQ(store.Channel(port).At(6, 0), 0u);
    VRect limit {};
    suite->GetWriteLimit(port, &limit);
    EXPECT_TRUE((limit == rect));

    // Five rows of four 16-bit samples take 4 * 5 * 2 = 40 bytes, so the budget is one byte short.
    store.SetMemoryBudget(4 * 5 * 2 - 1);
    ChannelReadPort refused = nullptr;
    EXPECT_EQ(suite->New(&refused, &rect, 16, 0), kChannelPortsOutOfMemory);
    EXPECT_EQ(refused, nullptr);
    // Depth 24 would need 60 bytes and break the budget too, yet the answer is kParamErr: the
    // depth has to be judged before the memory.
    EXPECT_EQ(suite->New(&refused, &rect, 24, 0), kParamErr);
    EXPECT_EQ(store.PortCount(), 1u);
}

TEST_F(PortsFixture, ScriptedAnswersStopTheCallTheyAnswer)
{
    ChannelReadPort const port = Numbered({0, 0, 2, 2});
    unsigned char memory[4] = {9, 9, 9, 9};
    PixelMemoryDesc const describe {memory, 16, 8, 0, 8};
    store.Answer(ChannelPortStore::Call::Read, 2, kChannelPortsStopped);
    store.Answer(ChannelPortStore::Call::Write, 1, kChannelPortsStoppedToo);
    VRect rect {0, 0, 2, 2};
    EXPECT_EQ(suite->ReadPixelsFromLevel(port, 0, &rect, &describe), kSPNoError);
    // The first read put sample (0, 0), a 0, here; setting 9 again shows whether the stopped read
    // touches the memory.
    memory[0] = 9;
    EXPECT_EQ(suite->ReadPixelsFromLevel(port, 0, &rect, &describe), kChannelPortsStopped);
    EXPECT_EQ(memory[0], 9);
    EXPECT_EQ(suite->WritePixelsToBaseLevel(port, &rect, &describe), kChannelPortsStoppedToo);
    EXPECT_EQ(store.Channel(port).At(0, 0), 0u);
    EXPECT_EQ(suite->ReadPixelsFromLevel(port, 0, &rect, &describe), kSPNoError);
    EXPECT_EQ(memory[0], 0);
}

TEST_F(PortsFixture, OnlyTheThreeOperationsSpeltExactlyAreSupported)
{
    // Names must match exactly, and the flood fill that is accepted is the one spelt Wierd; the
    // usual spelling, another case or a trailing space is refused.
    struct Case {
        char const* name;
        bool supported;
    } const cases[] = {
        {"Imagrix Copy Pixels", true},
        {"Imagrix Set Pixels", true},
        {"Imagrix's Wierd Flood Fill", true},
        {"Imagrix's Weird Flood Fill", false},
        {"Imagrix copy pixels", false},
        {"Imagrix Set Pixels ", false},
        {"", false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts as the opposite of the expected answer, so a call that leaves it untouched fails
        // the test.
        bool supported = !c.supported;
        EXPECT_EQ(suite->SupportsOperation(c.name, &supported), kSPNoError);
        EXPECT_EQ(supported, c.supported);
    }
    ChannelReadPort const port = Numbered({0, 0, 2, 2});
    VRect rect {0, 0, 2, 2};
    EXPECT_EQ(suite->ApplyOperation("Imagrix's Weird Flood Fill", port, port, nullptr, nullptr, &rect), kParamErr);
    EXPECT_EQ(store.Operations().back(), "apply Imagrix's Weird Flood Fill");
}

TEST_F(PortsFixture, CopyAndSetPixelsTouchTheRectangleTheyAnswer)
{
    ChannelReadPort const source = Numbered({0, 0, 4, 4});
    ChannelReadPort const destination
        = store.Add(HostChannel::Make("destination", {0, 0, 4, 4}, 8, [](int, int) { return 0; }), VRect {0, 0, 4, 3});
    ChannelReadPort const mask
        = store.Add(HostChannel::Make("mask", {0, 0, 4, 4}, 8, [](int x, int) { return x % 2; }));

    // The source ends at row and column 4 and the destination's write limit at column 3, so {1, 1,
    // 6, 6} comes back as {1, 1, 4, 3}. Column 3 stays 0 although the source has 33 at (3, 3).
    VRect rect {1, 1, 6, 6};
    ASSERT_EQ(suite->ApplyOperation(kCopyPixelsOperation, destination, source, nullptr, nullptr, &rect), kSPNoError);
    EXPECT_TRUE((rect == VRect {1, 1, 4, 3}));
    EXPECT_EQ(store.Channel(destination).At(2, 3), 32u);
    EXPECT_EQ(store.Channel(destination).At(3, 3), 0u);

    SetPixelsParameters value {200};
    // The mask is 1 in columns 1 and 3, and column 3 lies beyond the write limit, so only column 1
    // changes. It gets the full 200: a mask sample of 1 selects the pixel and does not scale the
    // value.
    rect = VRect {0, 0, 1, 4};
    ASSERT_EQ(suite->ApplyOperation(kSetPixelsOperation, destination, source, mask, &value, &rect), kSPNoError);
    EXPECT_TRUE((rect == VRect {0, 0, 1, 3}));
    std::vector<std::uint32_t> row;
    for (int x = 0; x < 4; ++x)
        row.push_back(store.Channel(destination).At(x, 0));
    EXPECT_EQ(row, (std::vector<std::uint32_t> {0, 200, 0, 0}));
}

// The runs the fill procedure was handed, as (length, x, y, value, seed).
std::vector<std::vector<int>> sRuns;

// A plain function pointer carries no captured state, so the runs go to sRuns, which the test
// clears first. Each entry ends with the reserved argument and the first source sample. Writing
// value + 1 tells this procedure's work from the host's own fill.
void RecordRun(unsigned char* destination, unsigned char const* source, int length, int x, int y, int value,
               int seedValue, int reserved)
{
    sRuns.push_back({length, x, y, value, seedValue, reserved, source[0]});
    std::memset(destination, value + 1, std::size_t(length));
}

TEST_F(PortsFixture, FloodFillHandsItsProcedureTheFourConnectedRuns)
{
    // 1 1 0 1
    // 0 1 0 1    from the seed (1, 1) every 1 is reached through
    // 1 1 1 1    4-connected steps; the 0s stay
    // 0 0 0 1
    std::vector<int> const ones {1, 1, 0, 1, 0, 1, 0, 1, 1, 1, 1, 1, 0, 0, 0, 1};
    ChannelReadPort const source = store.Add(
        HostChannel::Make("source", {0, 0, 4, 4}, 8, [&](int x, int y) { return ones[std::size_t(4 * y + x)]; }));
    ChannelReadPort const destination
        = store.Add(HostChannel::Make("destination", {0, 0, 4, 4}, 8, [](int, int) { return 0; }));
    sRuns.clear();
    FloodFillParameters parameters {RecordRun, 7};
    // The top left corner is the seed going in; the bounds of the filled area come back in the
    // same rectangle.
    VRect rect {1, 1, 2, 2};
    ASSERT_EQ(suite->ApplyOperation(kFloodFillOperation, destination, source, nullptr, &parameters, &rect),
              kSPNoError);
    EXPECT_TRUE((rect == VRect {0, 0, 4, 4}));
    // Runs come top row first and left to right. Row 0 gives two, length 2 at x 0 and length 1 at
    // x 3, because the 0 at x 2 parts them; the right one is reached by way of row 2.
    std::vector<std::vector<int>> const runs {{2, 0, 0, 7, 1, 0, 1}, {1, 3, 0, 7, 1, 0, 1}, {1, 1, 1, 7, 1, 0, 1},
                                              {1, 3, 1, 7, 1, 0, 1}, {4, 0, 2, 7, 1, 0, 1}, {1, 3, 3, 7, 1, 0, 1}};
    EXPECT_EQ(sRuns, runs);
    EXPECT_EQ(store.Channel(destination).At(1, 2), 8u);
    EXPECT_EQ(store.Channel(destination).At(0, 1), 0u);

    // Without a procedure the host sets the value; a seed outside the data
    // fills nothing.
    parameters.fill = nullptr;
    // The seed is now (0, 1), a 0 with 1s above, below and to the right, so the fill is that one
    // pixel.
    rect = VRect {1, 0, 2, 1};
    ASSERT_EQ(suite->ApplyOperation(kFloodFillOperation, destination, source, nullptr, &parameters, &rect),
              kSPNoError);
    EXPECT_TRUE((rect == VRect {1, 0, 2, 1}));
    EXPECT_EQ(store.Channel(destination).At(0, 1), 7u);
    rect = VRect {9, 9, 10, 10};
    ASSERT_EQ(suite->ApplyOperation(kFloodFillOperation, destination, source, nullptr, &parameters, &rect),
              kSPNoError);
    EXPECT_TRUE((rect == VRect {}));
}

TEST(ChannelPortHandler, ReadOnlyPortsRefuseWritesAndOperations)
{
    // The filter host's document ports are only read.
    struct ReadOnly : ChannelPortHandler {
        SPErr CountLevels(ChannelReadPort, std::int32_t*) override { return 0; }
        SPErr DataBounds(ChannelReadPort, std::int32_t, VRect*) override { return 0; }
        SPErr ReadPixels(ChannelReadPort, std::int32_t, VRect*, PixelMemoryDesc const*) override { return 0; }
    } handler;
    HostServices host;
    host.SetChannelPortHandler(&handler);
    ChannelPortsSuite3& suite = host.ChannelPortsTable();
    VRect rect {};
    bool supported = true;
    ChannelReadPort port = nullptr;
    // The handler overrides three read functions and none of those called here, so each refusal
    // has to come from what the host side does by default.
    EXPECT_EQ(suite.GetWriteLimit(nullptr, &rect), kParamErr);
    EXPECT_EQ(suite.WritePixelsToBaseLevel(nullptr, &rect, nullptr), kParamErr);
    EXPECT_EQ(suite.New(&port, &rect, 8, 0), kParamErr);
    EXPECT_EQ(suite.SupportsOperation(kCopyPixelsOperation, &supported), kParamErr);
    EXPECT_EQ(suite.ApplyOperation(kCopyPixelsOperation, nullptr, nullptr, nullptr, nullptr, &rect), kParamErr);
}

} // namespace
} // namespace testhost
