/*
 * Checks how pixels, rectangles and result codes pass between RawImageStruct buffers and the
 * host's channel ports. The fixture makes a ChannelPortStore the host's port handler and acquires
 * the suite. The tests then call the CP wrappers or the RawImage transfers with that suite and
 * look in the store at what arrived. A failure is planted with Answer and spent by one call, so it
 * must be planted again before each call that should fail. Rectangles run {top, left, bottom,
 * right} with the last two exclusive, while single places are given as x, y. The last two tests
 * need no port and do without the fixture.
 */
#include <gtest/gtest.h>

#include "crop/ChannelPorts.h"
#include "crop/CropPrint.h"
#include "crop/CropResult.h"
#include "crop/RawImageStruct.h"
#include "crop/RawImageTransfers.h"
#include "host/HostInterface.h"
#include "support/RawBuffer.h"
#include "support/TempDir.h"
#include "testhost/ChannelPortStore.h"
#include "testhost/HostServices.h"

#include <opencv2/core.hpp>

#include <cstring>
#include <random>
#include <sstream>

namespace CropPhotos {
namespace {

using dravon_test::MakeRawBuffer;
using dravon_test::RawBuffer;
using testhost::ChannelPortStore;
using testhost::HostChannel;

// The channel-ports suite as the host hands it out, served by a store of
// ports.
struct Ports : ::testing::Test {
    Ports()
    {
        host.SetChannelPortHandler(&store);
        void const* table = nullptr;
        host.BasicSuite().AcquireSuite(kChannelPortsSuite, kChannelPortsSuiteVersion, &table);
        suite = static_cast<QZChannelPortsSuite1 const*>(table);
    }
    // Every test on the fixture ends by requiring that the store recorded no faults. The message
    // operand is evaluated only when the expectation fails, so front() is never called on an empty
    // list.
    ~Ports() override
    {
        EXPECT_TRUE(store.Faults().empty()) << store.Faults().front();
        // Members are destroyed in reverse order, store before host, so the host has to let go of
        // the handler while the store still exists.
        host.SetChannelPortHandler(nullptr);
    }

    // A port of the bounds at the depth whose sample (x, y) is value(x, y).
    template <class Value>
    _PIChannelPortDesc* Port(VRect bounds, int depth, Value value)
    {
        return store.Add(HostChannel::Make("port", bounds, depth, value));
    }
    // The sample value tells its own place: (3, 2) holds 203. An 8-bit port keeps only the low
    // byte, so (13, 12) holds 1213 % 256 = 189; tests that need larger values ask for 16 bits.
    _PIChannelPortDesc* Numbered(VRect bounds, int depth = 8)
    {
        return Port(bounds, depth, [](int x, int y) { return 100 * y + x; });
    }

    testhost::HostServices host;
    ChannelPortStore store;
    QZChannelPortsSuite1 const* suite = nullptr;
};

// A refused read is recorded as a failed expectation, but the test goes on with the value returned
// here.
std::uint32_t Sample(RawImageStruct* buffer, int x, int y)
{
    unsigned int value = 0;
    EXPECT_EQ(RawImageReadValueAt(buffer, value, x, y), 1);
    return value;
}

// The value is cut to the buffer's depth by the write, so 0xA5A5A5A5 becomes 0xA5A5 in a 16-bit
// buffer. Tests fill with a pattern first to see later which samples a transfer left alone.
void FillBuffer(RawImageStruct* buffer, unsigned int value)
{
    for (int y = 0; y < buffer->height; ++y)
        for (int x = 0; x < buffer->width; ++x)
            RawImageWriteValueAt(buffer, x, y, value);
}

TEST_F(Ports, WrappersCarryRectanglesBothWaysAndCodesUnchanged)
{
    IRect32 const bounds {-4, 3, 6, 9};
    _PIChannelPortDesc* made = nullptr;
    // An assertion rather than an expectation, because the rest of the test works on the port made
    // here.
    ASSERT_EQ(CPNew(suite, &made, &bounds, 16, 1), kSPNoError);
    ASSERT_TRUE(store.Knows(made));
    EXPECT_EQ(store.Channel(made).depth, 16);
    IRect32 out {};
    EXPECT_EQ(CPGetDataBounds(suite, made, 0, &out), kSPNoError);
    EXPECT_EQ(out, bounds);
    store.SetWriteLimit(made, VRect {0, 4, 2, 8});
    EXPECT_EQ(CPGetWriteLimit(suite, made, 3, &out), kSPNoError);
    EXPECT_EQ(out, (IRect32 {0, 4, 2, 8}));

    std::uint16_t samples[4] = {1, 2, 3, 4};
    // The steps are counted in bits: two 16-bit samples make a row of 32 bits, and neighbouring
    // samples lie 16 bits apart.
    PixelMemoryDesc const memory {samples, 2 * 16, 16, 0, 16};
    // Rows 1 and 2, columns 5 and 6. The write limit ends before row 2, so only the samples 1 and
    // 2 are written and the rectangle comes back one row shorter.
    IRect32 rect {1, 5, 3, 7};
    EXPECT_EQ(CPWritePixelsToBaseLevel(suite, made, &rect, &memory), kSPNoError);
    EXPECT_EQ(rect, (IRect32 {1, 5, 2, 7})); // shrunk by the write limit
    // The write has shrunk the rectangle, so it is set again to read both rows. Row 2 was never
    // written and reads as the new port's zeros, which gives 1, 2, 0, 0.
    rect = IRect32 {1, 5, 3, 7};
    std::uint16_t back[4] = {};
    PixelMemoryDesc const into {back, 2 * 16, 16, 0, 16};
    EXPECT_EQ(CPReadPixelsFromLevel(suite, made, 0, &rect, &into), kSPNoError);
    EXPECT_EQ((std::array<int, 4> {back[0], back[1], back[2], back[3]}), (std::array<int, 4> {1, 2, 0, 0}));

    // The host's codes come back as they are; a rectangle it leaves alone
    // stays the caller's.
    store.Answer(ChannelPortStore::Call::DataBounds, 1, kChannelPortsStopped);
    // Set to a value that the port's bounds do not have, so that a wrapper writing to the
    // rectangle on failure would show.
    out = IRect32 {7, 7, 7, 7};
    EXPECT_EQ(CPGetDataBounds(suite, made, 0, &out), kChannelPortsStopped);
    EXPECT_EQ(out, (IRect32 {7, 7, 7, 7}));
    store.Answer(ChannelPortStore::Call::New, 1, kChannelPortsOutOfMemory);
    EXPECT_EQ(CPNew(suite, &made, &bounds, 8, 0), kChannelPortsOutOfMemory);
    EXPECT_EQ(CPGetDataBounds(nullptr, made, 0, &out), kSPSuiteNotFoundError);
    // A wrapper must check the entry it calls as well as the table pointer. The entry is removed
    // from a copy, which leaves the fixture's table whole.
    QZChannelPortsSuite1 partial = *suite;
    partial.ApplyOperation = nullptr;
    EXPECT_EQ(CPApplyOperation(&partial, kCopyPixelsOperation, made, made, nullptr, nullptr, &rect),
              kSPSuiteNotFoundError);
}

// What the fill procedure was handed: (length, x, y, value, seed value).
std::vector<std::array<int, 5>> sRuns;

// Serves as the flood fill's procedure and must really write the run, since the fill goes through
// it. Setting length bytes covers length samples only at 8 bits, so it fits 8-bit ports alone.
void RecordRun(unsigned char* destination, unsigned char const*, int length, int x, int y, int value, int seed, int)
{
    sRuns.push_back({length, x, y, value, seed});
    std::memset(destination, value, std::size_t(length));
}

TEST_F(Ports, NamedOperationsAreAskedForAndAppliedByTheirExactNames)
{
    _PIChannelPortDesc* const source = Numbered({0, 0, 4, 4});
    _PIChannelPortDesc* const destination = Port({0, 0, 4, 4}, 8, [](int, int) { return 0; });
    // The right edge 9 lies past the 4 x 4 ports, so the copy covers columns 1 to 3 of rows 1 and
    // 2 and hands back the cut rectangle.
    IRect32 rect {1, 1, 3, 9};
    // The copy does not wait for the support query's answer, not even for
    // its error.
    store.Answer(ChannelPortStore::Call::Supports, 1, -1);
    EXPECT_EQ(CPCopyPixels(suite, destination, source, &rect), kSPNoError);
    EXPECT_EQ(rect, (IRect32 {1, 1, 3, 4}));
    EXPECT_EQ(store.Channel(destination).At(3, 2), 203u);
    EXPECT_EQ(store.Operations(),
              (std::vector<std::string> {"supports Imagrix Copy Pixels", "apply Imagrix Copy Pixels"}));

    // Set pixels and the flood fill stop at a failed query with its code.
    store.Answer(ChannelPortStore::Call::Supports, 1, kChannelPortsStoppedToo);
    rect = IRect32 {0, 0, 1, 4};
    EXPECT_EQ(CPSetPixels(suite, destination, source, nullptr, &rect, 77), kChannelPortsStoppedToo);
    EXPECT_EQ(store.Channel(destination).At(0, 0), 0u);
    // The planted error was spent by the call before, so the same call now goes through and sets
    // row 0 to 77.
    EXPECT_EQ(CPSetPixels(suite, destination, source, nullptr, &rect, 77), kSPNoError);
    EXPECT_EQ(store.Channel(destination).At(3, 0), 77u);

    store.Answer(ChannelPortStore::Call::Supports, 1, -2);
    IRect32 out {5, 5, 5, 5};
    // The list is shared by the whole program and outlives a test. It is not cleared again before
    // the second fill, whose first run is front() only because the refused fill records none.
    sRuns.clear();
    EXPECT_EQ(CPFloodFill(suite, destination, destination, nullptr, 2, 2, RecordRun, 9, &out), -2);
    EXPECT_EQ(out, (IRect32 {5, 5, 5, 5}));
    EXPECT_TRUE(sRuns.empty());
    // From (2, 2) the zeros left by the copy and the set: rows 2 and 3 but
    // the copied (1..2, 1..2), and so on, 4-connected.
    EXPECT_EQ(CPFloodFill(suite, destination, destination, nullptr, 0, 3, RecordRun, 9, &out), kSPNoError);
    // By now row 0 is 77, column 0 of rows 1 and 2 is still 0, the copied samples beside it are
    // not, and row 3 is all 0. The zeros joined to (0, 3) are thus an L reaching over rows 1 to 3
    // and columns 0 to 3.
    EXPECT_EQ(out, (IRect32 {1, 0, 4, 4}));
    // The first run is the single zero in row 1, at x 0: length 1, fill value 9, seed value 0.
    EXPECT_EQ(sRuns.front(), (std::array<int, 5> {1, 0, 1, 9, 0}));
    // The host finds an operation by its name, so the spelling is part of the name and has to stay
    // as it is.
    EXPECT_EQ(store.Operations().back(), "apply Imagrix's Wierd Flood Fill");
    EXPECT_EQ(store.Operations()[store.Operations().size() - 2], "supports Imagrix's Wierd Flood Fill");
}

TEST_F(Ports, ReadsAnswerTheTransfersCodes)
{
    _PIChannelPortDesc* const port = Numbered({10, 10, 20, 20});
    // Top equals bottom, so the port has no rows. Reading it counts as success and leaves the
    // buffer as it was, unlike a placement that misses existing data.
    _PIChannelPortDesc* const empty = Numbered({5, 5, 5, 9});
    RawBuffer const buffer = MakeRawBuffer(4, 3);
    // A placement at x 20 puts the buffer's columns at 20 to 23, just past data that end before
    // 20. Both stop codes mean cancelled; other host errors, out of memory included, become one
    // read failure.
    struct Case {
        char const* name;
        _PIChannelPortDesc* port;
        int x, y;
        ChannelPortStore::Call failing;
        SPErr answer;
        std::int32_t result;
    } const cases[] = {
        {"a port without data", empty, 0, 0, ChannelPortStore::Call::Read, 0, kCropSuccess},
        {"placed beside the data", port, 20, 10, ChannelPortStore::Call::Read, 0, kCropNothingUsable},
        {"stopped", port, 10, 10, ChannelPortStore::Call::Read, kChannelPortsStopped, kCropCancelled},
        {"stopped, upper case", port, 10, 10, ChannelPortStore::Call::Read, kChannelPortsStoppedToo, kCropCancelled},
        {"out of memory", port, 10, 10, ChannelPortStore::Call::Read, kChannelPortsOutOfMemory, kCropPortReadFailed},
        {"any other error", port, 10, 10, ChannelPortStore::Call::Read, kParamErr, kCropPortReadFailed},
        {"bounds stopped", port, 10, 10, ChannelPortStore::Call::DataBounds, kChannelPortsStopped, kCropCancelled},
        {"bounds failed", port, 10, 10, ChannelPortStore::Call::DataBounds, -1, kCropPortReadFailed},
        {"read", port, 10, 10, ChannelPortStore::Call::Read, 0, kCropSuccess},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        FillBuffer(buffer.get(), 0xEE);
        if (c.answer != 0)
            store.Answer(c.failing, 1, c.answer);
        EXPECT_EQ(RawImageReadFromCP(suite, buffer.get(), c.port, c.x, c.y), c.result);
        // The whole buffer, 4 wide and 3 high, so both forms of the read must answer with the same
        // code.
        IRect32 const area {0, 0, 3, 4};
        // The first read has spent the planted answer.
        if (c.answer != 0)
            store.Answer(c.failing, 1, c.answer);
        FillBuffer(buffer.get(), 0xEE);
        EXPECT_EQ(RawImageReadFromCPToArea(suite, buffer.get(), c.port, c.x, c.y, &area, 2, nullptr), c.result);
        // Whatever did not deliver pixels must have left the pattern in place, including the
        // successful read of the empty port.
        if (c.result != kCropSuccess || c.port == empty)
            EXPECT_EQ(Sample(buffer.get(), 0, 0), 0xEEu);
    }
    // The 8-bit port's sample 100 * y + x, cut to a byte.
    EXPECT_EQ(Sample(buffer.get(), 3, 2), 1213u % 256);
}

TEST_F(Ports, AReadKeepsItsPlacementAtTheBuffersFirstSample)
{
    // The port's data start after (x, y): the first pixel read lands on
    // the buffer's first sample, as documented.
    _PIChannelPortDesc* const port = Numbered({10, 10, 20, 20}, 16);
    // Placed at (8, 9), the buffer covers columns 8 to 11 and rows 9 to 11, of which the port has
    // only 10 and 11 each way. The plain read therefore fills 2 x 2 samples from (0, 0) and leaves
    // column 2 alone.
    RawBuffer const buffer = MakeRawBuffer(4, 3, 16);
    FillBuffer(buffer.get(), 0xEE);
    EXPECT_EQ(RawImageReadFromCP(suite, buffer.get(), port, 8, 9), kCropSuccess);
    EXPECT_EQ(Sample(buffer.get(), 0, 0), 1010u);
    EXPECT_EQ(Sample(buffer.get(), 1, 1), 1111u);
    EXPECT_EQ(Sample(buffer.get(), 2, 0), 0xEEu);
    // The area form puts each pixel at its own place.
    FillBuffer(buffer.get(), 0xEE);
    IRect32 const area {0, 0, 3, 4};
    unsigned int fill = 5;
    EXPECT_EQ(RawImageReadFromCPToArea(suite, buffer.get(), port, 8, 9, &area, 2, &fill), kCropSuccess);
    // Here the port's (10, 10) goes to (10 - 8, 10 - 9) = (2, 1). The samples of the area that the
    // data do not reach take the fill value.
    EXPECT_EQ(Sample(buffer.get(), 2, 1), 1010u);
    EXPECT_EQ(Sample(buffer.get(), 1, 1), 5u);
    EXPECT_EQ(Sample(buffer.get(), 3, 2), 1111u);
}

TEST_F(Ports, WritesAnswerTheTransfersCodesAndClippedWritesStayInPlace)
{
    RawBuffer const buffer = MakeRawBuffer(6, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            RawImageWriteValueAt(buffer.get(), x, y, unsigned(10 * y + x));
    // The buffer lies on columns 1 to 6 of the port, so a limit starting at column 10 misses it. A
    // limit without rows is a success that writes nothing, as with reads from a port without data.
    struct Case {
        char const* name;
        VRect limit;
        ChannelPortStore::Call failing;
        SPErr answer;
        std::int32_t result;
    } const cases[] = {
        {"no write limit", {3, 3, 3, 9}, ChannelPortStore::Call::Write, 0, kCropSuccess},
        {"placed beside the limit", {0, 10, 20, 20}, ChannelPortStore::Call::Write, 0, kCropNothingUsable},
        {"stopped", {0, 0, 20, 20}, ChannelPortStore::Call::Write, kChannelPortsStopped, kCropCancelled},
        {"stopped, upper case", {0, 0, 20, 20}, ChannelPortStore::Call::Write, kChannelPortsStoppedToo, kCropCancelled},
        {"out of memory", {0, 0, 20, 20}, ChannelPortStore::Call::Write, kChannelPortsOutOfMemory,
         kCropPortWriteFailed},
        {"limit failed", {0, 0, 20, 20}, ChannelPortStore::Call::WriteLimit, -1, kCropPortWriteFailed},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        _PIChannelPortDesc* const port = Port({0, 0, 20, 20}, 8, [](int, int) { return 0; });
        store.SetWriteLimit(port, c.limit);
        if (c.answer != 0)
            store.Answer(c.failing, 1, c.answer);
        EXPECT_EQ(RawImageWriteToCP(suite, buffer.get(), port, 1, 2), c.result);
        if (c.answer != 0)
            store.Answer(c.failing, 1, c.answer);
        IRect32 const area {0, 0, 4, 6};
        EXPECT_EQ(RawImageWriteAreaToCP(suite, buffer.get(), &area, port, 1, 2), c.result);
        EXPECT_EQ(store.Channel(port).At(1, 2), 0u);
    }

    // A limit that begins after (x, y) clips the buffer's top and left: what
    // lands on the port is each buffer pixel at its own place. (The source
    // used to start at the buffer's first sample, shifting the pixels.)
    _PIChannelPortDesc* const port = Port({0, 0, 20, 20}, 8, [](int, int) { return 0; });
    // The buffer covers columns 1 to 6 and rows 2 to 5, and the limit leaves columns 3 to 6 of
    // rows 4 and 5. Port sample (3, 4) must be buffer pixel (2, 2), which holds 22.
    store.SetWriteLimit(port, VRect {4, 3, 20, 20});
    EXPECT_EQ(RawImageWriteToCP(suite, buffer.get(), port, 1, 2), kCropSuccess);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(store.Channel(port).At(x, y),
                      x >= 3 && x < 7 && y >= 4 && y < 6 ? unsigned(10 * (y - 2) + (x - 1)) : 0u)
                << x << ", " << y;

    // An area: buffer pixels (2..4, 1..2) to their places under (1, 2); an
    // area reaching past the buffer is cut to it.
    _PIChannelPortDesc* const other = Port({0, 0, 20, 20}, 8, [](int, int) { return 0; });
    store.SetWriteLimit(other, VRect {0, 0, 4, 20});
    // Cut to the buffer, the area keeps rows 1 to 3, which land on port rows 3 to 5. The limit
    // ends before row 4, so only row 3 is written, starting with buffer pixel (2, 1) = 12 at (3,
    // 3).
    IRect32 const area {1, 2, 9, 5};
    EXPECT_EQ(RawImageWriteAreaToCP(suite, buffer.get(), &area, other, 1, 2), kCropSuccess);
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            EXPECT_EQ(store.Channel(other).At(x, y),
                      x >= 3 && x < 6 && y == 3 ? unsigned(10 * (y - 2) + (x - 1)) : 0u)
                << x << ", " << y;
}

TEST_F(Ports, PlacesBeyondA32BitBitOffsetAreRefusedBeforeTheHostIsCalled)
{
    // A buffer 20,000 samples of 32 bits wide: its row 20,000 begins 1.28e10
    // bits in. Nothing of it is touched.
    unsigned char tiny[16] = {};
    // The sizes claim far more than the 16 bytes behind them, so the transfers must refuse by
    // arithmetic alone. Port and area share exactly one sample, which keeps the refusal from being
    // put down to an empty overlap.
    RawImageStruct huge {20000, 20001, 32, tiny};
    _PIChannelPortDesc* const port = Numbered({20000, 0, 20001, 1}, 32);
    IRect32 const area {20000, 0, 20001, 1};
    EXPECT_EQ(RawImageWriteAreaToCP(suite, &huge, &area, port, 0, 0), kCropPortWriteFailed);
    EXPECT_EQ(RawImageReadFromCPToArea(suite, &huge, port, 0, 0, &area, 0, nullptr), kCropPortReadFailed);
}

struct FillCase {
    int depth;
    int mode;
    VRect data;      // the port's data bounds
    int x, y;        // where the buffer's (0, 0) lies
    IRect32 area;    // in the buffer
    // Names the failing case in full, since the cases are drawn at random and have no names.
    std::string Text() const
    {
        std::ostringstream text;
        text << "depth " << depth << ", mode " << mode << ", data {" << data.top << ", " << data.left << ", "
             << data.bottom << ", " << data.right << "}, at (" << x << ", " << y << "), area {" << area.top << ", "
             << area.left << ", " << area.bottom << ", " << area.right << "}";
        return text.str();
    }
};

// The 32-bit samples travel through a signed type. Borders only copy samples, so casting there and
// back keeps every bit, the top one included.
int CvDepth(int bits) { return bits == 8 ? CV_8U : bits == 16 ? CV_16U : CV_32S; }

// Compares the area read with OpenCV's copyMakeBorder over random placements, depths and modes.
TEST_F(Ports, FillModesMatchOpenCVsBorders)
{
    // The fixed seed gives the same cases on every run with a given standard library, so a failure
    // can be repeated.
    std::mt19937 random(9);
    auto pick = [&](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
    for (int run = 0; run < 150; ++run) {
        FillCase c;
        // The two indices step at different rates, so twelve runs pair each depth with each mode.
        // Run 7, for example, takes 16 bits and mode 2.
        c.depth = std::array {8, 16, 32}[run % 3];
        c.mode = std::array {0, 1, 2, 5}[(run / 3) % 4];
        // The data as the buffer sees it, then the buffer's place.
        int const dataLeft = pick(0, 30), dataTop = pick(0, 30);
        // The data end at 40 at the latest, so they always fit the buffer and the refusal of data
        // landing outside it cannot occur here.
        int const dataRight = dataLeft + pick(1, 10), dataBottom = dataTop + pick(1, 10);
        c.x = pick(-20, 20);
        c.y = pick(-20, 20);
        // Adding the buffer's place turns buffer coordinates into port coordinates; the expected
        // image below subtracts it again.
        c.data = VRect {dataTop + c.y, dataLeft + c.x, dataBottom + c.y, dataRight + c.x};
        // An area inside the 40 x 40 buffer that overlaps the data.
        int const left = pick(std::max(0, dataLeft - 15), dataRight - 1);
        int const top = pick(std::max(0, dataTop - 15), dataBottom - 1);
        // The right edge lies past both the area's left edge and the data's first column, and left
        // was drawn before the data's end. So area and data overlap, and pick never gets a low
        // bound above its high one. Borders reach up to 15 samples while data may be 1 wide, so
        // reflections have to fold repeatedly.
        int const right = pick(std::max(left + 1, dataLeft + 1), std::min(40, dataRight + 15));
        int const bottom = pick(std::max(top + 1, dataTop + 1), std::min(40, dataBottom + 15));
        c.area = IRect32 {top, left, bottom, right};
        SCOPED_TRACE(c.Text());
        // Shifting a 32-bit one by 32 is undefined, so the full mask is written out for that
        // depth.
        std::uint32_t const mask = c.depth == 32 ? 0xFFFFFFFFu : (1u << c.depth) - 1;
        _PIChannelPortDesc* const port = Port(c.data, c.depth, [&](int, int) { return random() & mask; });
        RawBuffer const buffer = MakeRawBuffer(40, 40, c.depth);
        FillBuffer(buffer.get(), 0xA5A5A5A5u);
        unsigned int fill = 0x12345678u;
        ASSERT_EQ(RawImageReadFromCPToArea(suite, buffer.get(), port, c.x, c.y, &c.area, c.mode,
                                           run % 2 ? &fill : nullptr),
                  kCropSuccess);
        // OpenCV: the data inside the area, grown by the area's reach past it.
        int const readLeft = std::max(c.area.left, c.data.left - c.x), readTop = std::max(c.area.top, c.data.top - c.y);
        // The border grows only from the part of the data inside the area. With data from column 5
        // and an area from column 10, a reflection at the right must turn back at column 10 and
        // never show columns 5 to 9.
        int const readRight = std::min(c.area.right, c.data.right - c.x);
        int const readBottom = std::min(c.area.bottom, c.data.bottom - c.y);
        cv::Mat read(readBottom - readTop, readRight - readLeft, CvDepth(c.depth));
        for (int y = readTop; y < readBottom; ++y)
            for (int x = readLeft; x < readRight; ++x) {
                // The values are read back from the store, so it does not matter in which order
                // the port drew them.
                std::uint32_t const v = store.Channel(port).At(x + c.x, y + c.y);
                if (c.depth == 8)
                    read.at<std::uint8_t>(y - readTop, x - readLeft) = std::uint8_t(v);
                else if (c.depth == 16)
                    read.at<std::uint16_t>(y - readTop, x - readLeft) = std::uint16_t(v);
                else
                    read.at<std::int32_t>(y - readTop, x - readLeft) = std::int32_t(v);
            }
        // Mode 5 is expected to act like mode 0, reflecting without repeating the edge sample: a b
        // c goes on with b a.
        int const border = c.mode == 1 ? cv::BORDER_REPLICATE : c.mode == 2 ? cv::BORDER_CONSTANT : cv::BORDER_REFLECT_101;
        // The constant is cut to the depth as the buffer would cut it, 0x5678 at 16 bits. Without
        // a fill pointer the border is 0.
        double const constant = run % 2 ? double(c.depth == 32 ? std::int32_t(fill) : fill & mask) : 0.0;
        cv::Mat expected;
        cv::copyMakeBorder(read, expected, readTop - c.area.top, c.area.bottom - readBottom,
                           readLeft - c.area.left, c.area.right - readRight, border, cv::Scalar::all(constant));
        // The whole buffer is compared, so a write outside the area shows as a lost pattern.
        for (int y = 0; y < 40; ++y) {
            for (int x = 0; x < 40; ++x) {
                bool const inArea = x >= c.area.left && x < c.area.right && y >= c.area.top && y < c.area.bottom;
                std::uint32_t want = 0xA5A5A5A5u & mask;
                if (inArea) {
                    int const ey = y - c.area.top, ex = x - c.area.left;
                    want = c.depth == 8    ? expected.at<std::uint8_t>(ey, ex)
                        : c.depth == 16 ? expected.at<std::uint16_t>(ey, ex)
                                        : std::uint32_t(expected.at<std::int32_t>(ey, ex));
                }
                // Stops at the first wrong sample; one bad case could otherwise report up to 1600
                // failures.
                ASSERT_EQ(Sample(buffer.get(), x, y), want) << "at (" << x << ", " << y << ")";
            }
        }
    }
}

TEST_F(Ports, AnAreaPastTheBufferIsFilledOnlyInsideIt)
{
    _PIChannelPortDesc* const port = Numbered({0, 0, 4, 4});
    RawBuffer const buffer = MakeRawBuffer(6, 5);
    FillBuffer(buffer.get(), 0xEE);
    IRect32 const area {-3, -3, 9, 9};
    // The data lies inside the buffer; the border reaches past it.
    EXPECT_EQ(RawImageReadFromCPToArea(suite, buffer.get(), port, 0, 0, &area, 1, nullptr), kCropSuccess);
    // The nearest data sample to (5, 4) is the corner (3, 3), which mode 1 repeats outwards.
    EXPECT_EQ(Sample(buffer.get(), 5, 4), 303u % 256);
    EXPECT_EQ(Sample(buffer.get(), 1, 1), 101u);
    // Data that would land outside the buffer is refused.
    _PIChannelPortDesc* const left = Numbered({0, -4, 4, 0});
    // The area does contain the data, but they would land on columns -4 to -1, left of the
    // buffer's first sample.
    IRect32 const beyond {0, -5, 4, 2};
    EXPECT_EQ(RawImageReadFromCPToArea(suite, buffer.get(), left, 0, 0, &beyond, 1, nullptr), kCropNothingUsable);
}

TEST(RawImageValues, SamplesTakeTheirDepthsWidth)
{
    // Too large a value loses its high bits: 70000 - 65536 = 4464. Depths other than 8, 16 and 32
    // bits have no samples, so their calls return 0.
    struct Case {
        std::int32_t bits;
        unsigned int written;
        unsigned int read; // 0: no samples at this depth
    } const cases[] = {
        {8, 0x1FF, 0xFF},        {16, 70000, 4464},          {32, 0xFFFFFFFEu, 0xFFFFFFFEu},
        {7, 1, 0},  {12, 1, 0}, {24, 1, 0}, {31, 1, 0}, {33, 1, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.bits);
        RawImageStruct buffer {3, 2, c.bits, nullptr};
        // Room for six samples at the widest depth, 4 bytes each.
        std::vector<unsigned char> bytes(4 * 6, 0);
        buffer.data = bytes.data();
        int const expected = c.read != 0 ? 1 : 0;
        EXPECT_EQ(RawImageWriteValueAt(&buffer, 2, 1, c.written), expected);
        unsigned int value = 99;
        EXPECT_EQ(RawImageReadValueAt(&buffer, value, 2, 1), expected);
        EXPECT_EQ(value, c.read != 0 ? c.read : 99u);
        // The destination comes first: the sample at (2, 1) is copied to (0, 0), where the next
        // read looks for it.
        EXPECT_EQ(RawImageTransferValue(&buffer, 0, 0, 2, 1), expected);
        value = 99;
        RawImageReadValueAt(&buffer, value, 0, 0);
        EXPECT_EQ(value, c.read != 0 ? c.read : 99u);
        // At a refused depth neither the write nor the transfer may have changed any of the 24
        // bytes.
        if (c.read == 0)
            EXPECT_EQ(std::count(bytes.begin(), bytes.end(), 0), 24);
    }
    RawBuffer const buffer = MakeRawBuffer(3, 2, 16);
    unsigned int value = 77;
    // The width and height are the first places outside, and negative ones are refused as well. A
    // refused read leaves the caller's value alone.
    EXPECT_EQ(RawImageReadValueAt(buffer.get(), value, 3, 0), 0);
    EXPECT_EQ(RawImageReadValueAt(buffer.get(), value, -1, 0), 0);
    EXPECT_EQ(RawImageReadValueAt(buffer.get(), value, 0, 2), 0);
    EXPECT_EQ(value, 77u);
    EXPECT_EQ(RawImageWriteValueAt(buffer.get(), 0, -1, 1), 0);
    EXPECT_EQ(RawImageTransferValue(buffer.get(), 0, 0, 3, 0), 0);
    EXPECT_EQ(RawImageReadValueAt(nullptr, value, 0, 0), 0);
}

TEST(ChannelPortDump, LeavesAnEmptyFile)
{
    dravon_test::TempDir sandbox;
    std::string path = sandbox.File("planes.raw");
    dravon_test::WriteFile(path, "earlier content");
    // Even without a suite the call creates or empties the file and answers 0. It answers 1 when
    // the file cannot be opened, as below where its folder does not exist.
    EXPECT_EQ(CP8SaveAsPlanarRaw(nullptr, 0, IRect32 {0, 0, 10, 10}, path.data(), nullptr), 0);
    EXPECT_TRUE(dravon_test::FileExists(path));
    EXPECT_EQ(dravon_test::ReadFile(path), "");
    std::string missing = sandbox.File("no folder/planes.raw");
    EXPECT_EQ(CP8SaveAsPlanarRaw(nullptr, 0, IRect32 {0, 0, 10, 10}, missing.data(), nullptr), 1);
}

} // namespace
} // namespace CropPhotos
