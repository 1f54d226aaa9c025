/*
 * Drives the image reader through a simulated host and checks results, messages, pixels and the
 * calls the host received. Much of it runs from generated fixtures listed in cases.txt, the
 * readable ones taken both whole and in strips. Row decoding is tested apart from the host,
 * against a plain byte-by-byte decoder given the same random packets. Other tests cover the choice
 * of frame, hosts that refuse or fail, and the sequence Prepare, Start, Continue, Finish, during
 * which the host lends a descriptor that the codec must leave open.
 */
#include "host/electric_image/Reader.h"

#include "CodecTestSupport.h"
#include "host/electric_image/FileFormat.h"
#include "plat/testing/Alert.h"
#include "plat/testing/DescriptorFaults.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>

using namespace codec_test;
using testhost::FormatHost;
using testhost::HostImage;

namespace {

// ------------------------------------------------------------ fixtures

struct Case {
    // File name with its three-character ending .ei, which the tests cut off to build other names.
    std::string file;
    unsigned int frame;
    short result;
    std::string message; // "-" for none
};

void PrintTo(Case const& c, std::ostream* out)
{
    *out << c.file << " frame " << c.frame;
}

// Reads one case per line, with tabs between file, frame, result and message. The message is taken
// to the end of the line, so it may hold tabs itself. Frame and result must be numbers, because
// std::stoul and std::stoi throw on anything else, a blank line included. If the file cannot be
// opened the list is empty.
std::vector<Case> LoadCases()
{
    std::vector<Case> cases;
    std::ifstream in(Inputs("cases.txt"));
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Case c;
        std::string frame, result;
        std::getline(fields, c.file, '\t');
        std::getline(fields, frame, '\t');
        std::getline(fields, result, '\t');
        std::getline(fields, c.message);
        c.frame = unsigned(std::stoul(frame));
        c.result = short(std::stoi(result));
        cases.push_back(c);
    }
    return cases;
}

class ReaderFixtures : public testing::TestWithParam<Case> {};

// Every fixture, read with room for the whole image and again in strips of a
// few rows: the result, the message and the image are the generator's.
TEST_P(ReaderFixtures, ReadAsTheGeneratorMeant)
{
    Case const& c = GetParam();
    for (bool strips : { false, true }) {
        SCOPED_TRACE(strips ? "in strips" : "in one strip");
        // A fresh host for each pass keeps the allocation limit and the call counts of one pass
        // out of the other.
        FormatHost host(ElectricImage::Entry);
        ScopedFrameChoice choice(c.frame);
        plat::testing::AlertRecorder alerts;
        HostImage expected;
        int stripRows = 0;
        if (c.result == 0) {
            // The name loses its ending and gains the frame: frames3.ei with frame 1 becomes
            // frames3.f1.expected.
            expected = LoadExpected(Inputs(c.file.substr(0, c.file.size() - 3) + ".f" + std::to_string(c.frame)
                                           + ".expected"));
            // Strips as small as the row buffer allows: floats need 5 rows
            // of room, the others 2.
            stripRows = expected.mode == kImageModeGrayScale ? 5 : 2;
            if (strips)
                host.RefuseAllocationsOver(stripRows * expected.width * expected.planes);
        } else if (strips) {
            // A case that should fail has no expected image from which to work out a strip size,
            // so it runs once only.
            continue;
        }
        EXPECT_EQ(host.Read(Inputs(c.file)), c.result);
        // Compares the whole list, so a second message, or any message where "-" stands, fails the
        // case.
        EXPECT_EQ(alerts.Messages(), c.message == "-" ? std::vector<std::string> {} : std::vector { c.message });
        if (c.result == 0) {
            ExpectImage(host.Image(), expected);
            int const rows = strips ? stripRows : expected.height;
            // Rounds the division up, since the last strip may be short: 9 rows in strips of 2
            // need (9 + 1) / 2 = 5 calls. With room for the whole image the formula gives 1.
            EXPECT_EQ(host.AdvanceStateCalls(), (expected.height + rows - 1) / rows);
        }
        ExpectCleanHost(host);
    }
}

INSTANTIATE_TEST_SUITE_P(Generated, ReaderFixtures, testing::ValuesIn(LoadCases()),
                         [](testing::TestParamInfo<Case> const& info) {
                             // gtest accepts only letters, digits and underscores here and wants
                             // each name once. Fixture names must keep to those characters, and
                             // cases.txt may list a file and frame only once.
                             std::string name = info.param.file.substr(0, info.param.file.size() - 3) + "_frame"
                                 + std::to_string(info.param.frame);
                             return name;
                         });

// Runs the generator in its checking mode through the shell; the quotes keep a path with spaces in
// one piece. A zero exit status is the pass, so the test needs python3 on the path.
TEST(ReaderFixtureFiles, MatchTheGenerator)
{
    std::string command = "python3 '" + std::string(DRAVON_TEST_INPUTS) + "/../make_fixtures.py' --check '"
        + DRAVON_TEST_INPUTS + "'";
    EXPECT_EQ(std::system(command.c_str()), 0) << "regenerate with: " << command;
}

// ------------------------------------------------------------ row decoding

using Bytes = std::vector<std::uint8_t>;

// The row decoder as its definition reads, packet by packet, a packet that
// runs past a row's end carrying on into the next: the oracle for the
// decoder's fixed-size copies and fills.
class PlainDecoder {
public:
    // Keeps a reference to the packets, which must outlive the decoder and stay unchanged while it
    // runs.
    PlainDecoder(Bytes const& packets, std::size_t unit) : mPackets(packets), mUnit(unit), mValue(unit) {}

    // One row; false when the packets run out.
    bool Row(Bytes& row)
    {
        for (std::size_t produced = 0; produced < row.size();) {
            if (mLeft == 0) {
                // Looked at only when another packet is needed, so a stream that ends exactly with
                // the row still counts as whole.
                if (mAt >= mPackets.size())
                    return false;
                std::uint8_t const control = mPackets[mAt++];
                mLiteral = control >= 128;
                // Control bytes from 128 up announce literal units, lower ones a repeated unit,
                // and both cover 1 to 128 units. With 3-byte units, 130 means 3 literal units or 9
                // bytes, and 2 means one unit repeated 3 times, also 9 bytes.
                mLeft = (mLiteral ? control - 127u : control + 1u) * mUnit;
                if (!mLiteral) {
                    // A repeated unit must be there in full before it is copied; a file cut inside
                    // it ends the decoding.
                    if (mAt + mUnit > mPackets.size())
                        return false;
                    std::copy_n(&mPackets[mAt], mUnit, mValue.begin());
                    mAt += mUnit;
                }
            }
            // Stops at whichever ends first, packet or row. What remains in mLeft is carried into
            // the next call, which is how a packet crosses rows.
            std::size_t const n = std::min(mLeft, row.size() - produced);
            for (std::size_t i = 0; i < n; ++i, ++produced, --mLeft) {
                if (mLiteral) {
                    if (mAt >= mPackets.size())
                        return false;
                    row[produced] = mPackets[mAt++];
                } else {
                    // Row sizes and packets are both whole numbers of units, so the position in
                    // the row also gives the position in the unit, even when the run began in an
                    // earlier row.
                    row[produced] = mValue[(produced) % mUnit];
                }
            }
        }
        return true;
    }

private:
    Bytes const& mPackets;
    std::size_t mUnit;
    Bytes mValue;
    std::size_t mAt = 0;
    std::size_t mLeft = 0; // bytes of the current packet still to produce
    bool mLiteral = false;
};

// Packets of every length, short ones most often, as photographs and
// packet-dense images give them.
Bytes RandomPackets(std::mt19937& random, std::size_t unit, std::size_t bytes)
{
    Bytes packets;
    while (packets.size() < bytes) {
        bool const longPacket = random() % 4 == 0;
        // Holds the unit count less one, as the control byte does: a long packet has 1 to 128
        // units, a short one 1 to 3.
        std::uint8_t const units = std::uint8_t(longPacket ? random() % 128 : random() % 3);
        bool const literal = random() % 2 == 0;
        packets.push_back(std::uint8_t(literal ? units + 128 : units));
        // A literal packet carries all of its units, a run just the one it repeats.
        for (std::size_t i = 0; i < (literal ? units + 1u : 1u) * unit; ++i)
            packets.push_back(std::uint8_t(random()));
    }
    return packets;
}

// Random packet streams decoded row by row into rows allocated to their exact
// size, so that a copy or fill past a row's end is an overflow the sanitizer
// reports; some streams run through several buffer halves, some stop short.
TEST(ReaderRows, RandomPacketStreamsMatchTheDecoderAsDefined)
{
    // The fixed seed gives the same streams on each run, so the unit and case named in a failure
    // can be run again.
    std::mt19937 random(31337);
    for (std::size_t unit = 1; unit <= 4; ++unit) {
        for (int i = 0; i < 16; ++i) {
            SCOPED_TRACE("unit " + std::to_string(unit) + ", case " + std::to_string(i));
            std::int32_t const width = std::int32_t(random() % (i % 3 == 0 ? 3000 : 40)) + 1;
            std::size_t const rowSize = std::size_t(width) * unit;
            // Every fourth case asks for rows worth more than two buffer halves. The packets are
            // made to half the rows' size, which is still more than one half, so the reader has to
            // refill unless the cut below shortens the stream.
            std::size_t const rows = i % 4 == 0 ? 2 * std::size_t(ElectricImage::kFastHalfSize) / rowSize + 2 : 9;
            Bytes packets = RandomPackets(random, unit, rows * rowSize / 2);
            // Cases 4, 9 and 14 lose a third of their bytes. The cut may fall inside a packet, and
            // both decoders must then give up at the same row.
            if (i % 5 == 4)
                packets.resize(packets.size() * 2 / 3); // the file gives out
            dravon_test::TempDir dir;
            dravon_test::WriteFile(dir.File("rows.bin"), std::string(packets.begin(), packets.end()));
            int descriptor = ::open(dir.File("rows.bin").c_str(), O_RDONLY);
            // Built by hand instead of by a Start call: the open file, the depth and the packing
            // are filled in, the rest stays zero. Units of 1 to 4 bytes become depths of 8 to 32
            // bits.
            ElectricImage::CodecState state {};
            state.file = ElectricImage::FastOpenByRefNum(descriptor, ElectricImage::kFastModeRead);
            state.frameHeader.depth = std::uint8_t(8 * unit);
            state.frameHeader.packing = ElectricImage::kPackingRunLength;
            PlainDecoder plain(packets, unit);
            Bytes expected(rowSize);
            std::unique_ptr<std::uint8_t[]> row(new std::uint8_t[rowSize]);
            for (std::size_t r = 0; r < rows; ++r) {
                // The plain decoder goes first because its answer decides which result the reader
                // owes for this row.
                bool const whole = plain.Row(expected);
                short const result = ElectricImage::ReadRow(state, row.get(), width);
                ASSERT_EQ(result, whole ? 0 : ElectricImage::kResultFileError) << "row " << r;
                // After a short row neither decoder has a defined place to go on from, and the
                // row's content is not compared.
                if (!whole)
                    break;
                ASSERT_TRUE(std::equal(expected.begin(), expected.end(), row.get())) << "row " << r;
            }
            // The stream is closed before the descriptor it reads from; opening and closing the
            // descriptor is the test's own job.
            ElectricImage::FastClose(state.file);
            ::close(descriptor);
        }
    }
}

// ------------------------------------------------------------ frame choice

TEST(ReaderFrameChoice, SilentHostsAndTheFirstFrameByteSkipTheQuestion)
{
    struct Row {
        char const* name;
        void (*configure)(FormatHost&);
    } const rows[] = {
        { "silent play", [](FormatHost& h) { h.SetSilent(true); } },
        { "the take-first-frame byte", [](FormatHost& h) { h.SetTakeFirstFrame(true); } },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        FormatHost host(ElectricImage::Entry);
        // Would pick frame 3 if asked. Getting frame 1 and a count of 0 shows that the dialog was
        // passed over, not merely answered.
        ScopedFrameChoice choice(3);
        row.configure(host);
        ASSERT_EQ(host.Read(Inputs("frames3.ei")), 0);
        EXPECT_EQ(choice.Asked(), 0);
        ExpectImage(host.Image(), LoadExpected(Inputs("frames3.f1.expected")));
    }
}

TEST(ReaderFrameChoice, OtherwiseTheUserIsAskedAndMayCancel)
{
    FormatHost host(ElectricImage::Entry);
    {
        ScopedFrameChoice choice(2);
        ASSERT_EQ(host.Read(Inputs("frames3.ei")), 0);
        EXPECT_EQ(choice.Asked(), 1);
        EXPECT_EQ(choice.FrameCount(), 3u);
    }
    {
        // Frame 1 would be a valid answer, so the failure comes from the cancel alone.
        ScopedFrameChoice cancel(1, true);
        EXPECT_EQ(host.Read(Inputs("frames3.ei")), kUserCanceledErr);
        EXPECT_EQ(cancel.Asked(), 1);
    }
    // Frames are numbered from 1, so an answer of 0 names none and is reported as unsupported, not
    // as a cancel.
    ScopedFrameChoice none(0);
    EXPECT_EQ(host.Read(Inputs("frames3.ei")), ElectricImage::kResultUnsupported);
    ExpectCleanHost(host);
}

TEST(ReaderFrameChoice, WithoutADialogTheFirstFrameIsRead)
{
    // No frame choice is set up in this test, and the read must succeed without one.
    FormatHost host(ElectricImage::Entry);
    ASSERT_EQ(host.Read(Inputs("frames3.ei")), 0);
    ExpectImage(host.Image(), LoadExpected(Inputs("frames3.f1.expected")));
}

TEST(ReaderFrameChoice, FramesAreSkippedBeyondFourGibibytes)
{
    // Frame 1 claims 0xFFFFFF00 bytes of rows and 65535 table entries; frame 2
    // stands after them, in a sparse file.
    dravon_test::TempDir dir;
    std::string const path = dir.File("far.ei");
    std::uint8_t const fileHeader[6] = { 0, 5, 0, 0, 0, 2 };
    std::uint8_t frame1[32] = {};
    frame1[11] = 2, frame1[12] = 8, frame1[13] = 1, frame1[19] = 1, frame1[21] = 2;
    // Big-endian fields: bytes 24 to 27 give 0xFFFFFF00 for the size of the rows, bytes 28 and 29
    // give 65535 table entries of 3 bytes each.
    frame1[24] = 0xFF, frame1[25] = 0xFF, frame1[26] = 0xFF, frame1[28] = 0xFF, frame1[29] = 0xFF;
    // The sum is 4295163683, or 196387 past 4 GiB, so an offset kept in 32 bits would land at
    // 196387 instead. The cast matters for the same reason: without it the addition here would be
    // done in 32 bits and wrap.
    std::int64_t const frame2At = 6 + 32 + 3 * 65535 + std::int64_t(0xFFFFFF00);
    std::uint8_t frame2[32 + 2] = {};
    frame2[12] = 8, frame2[13] = 1, frame2[19] = 1, frame2[21] = 2, frame2[27] = 2; // 1 x 2, raw, 2 bytes
    frame2[32] = 7, frame2[33] = 9;
    int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    ASSERT_EQ(::pwrite(descriptor, fileHeader, 6, 0), 6);
    ASSERT_EQ(::pwrite(descriptor, frame1, 32, 6), 32);
    // Writing far past the end leaves a hole, so the file takes little disk space although its
    // length exceeds 4 GiB.
    ASSERT_EQ(::pwrite(descriptor, frame2, sizeof frame2, frame2At), std::int64_t(sizeof frame2));
    ::close(descriptor);

    FormatHost host(ElectricImage::Entry);
    ScopedFrameChoice choice(2);
    ASSERT_EQ(host.Read(path), 0);
    EXPECT_EQ(host.Image().width, 2);
    // These are the two bytes stored behind the second header, so the reader must have arrived at
    // the exact offset.
    EXPECT_EQ(host.Image().At(0, 0, 0), 7);
    EXPECT_EQ(host.Image().At(0, 0, 1), 9);
    ExpectCleanHost(host);
}

// ------------------------------------------------------------ the host's side

TEST(ReaderHost, PrepareAsksForTheDescriptor)
{
    FormatHost host(ElectricImage::Entry);
    EXPECT_EQ(host.Call(kFormatSelectorReadPrepare), 0);
    // Prepare runs before the host has supplied a file: it states how much memory is wanted, here
    // 1048576 bytes, and that a descriptor is expected.
    EXPECT_EQ(host.Record().maxData, 1 << 20);
    EXPECT_EQ(host.Record().pluginUsingPOSIXIO, 1);
}

TEST(ReaderHost, HostsLackingServicesAreRefused)
{
    struct Row {
        char const* name;
        void (*lack)(FormatHost&);
    } const rows[] = {
        { "no descriptor input and output", [](FormatHost& h) { h.SetOffersDescriptorIO(false); } },
        { "buffer procs of an older version", [](FormatHost& h) { h.BufferTable().bufferProcsVersion = 1; } },
        { "too few buffer procs", [](FormatHost& h) { h.BufferTable().numBufferProcs = 4; } },
        { "no advance state", [](FormatHost& h) { h.WithholdAdvanceState(); } },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // Built anew for each row because what was taken away stays away. The fixture itself is
        // readable, so the refusal is due to the missing service.
        FormatHost host(ElectricImage::Entry);
        row.lack(host);
        EXPECT_EQ(host.Read(Inputs("rgb24_raw.ei")), ElectricImage::kResultHostLacks);
        ExpectCleanHost(host);
    }
}

TEST(ReaderHost, TheRecordDescribesTheImage)
{
    FormatHost host(ElectricImage::Entry);
    ASSERT_EQ(host.Read(Inputs("argb_alpha8_rle.ei")), 0);
    FormatRecord const& record = host.Record();
    EXPECT_EQ(record.imageMode, kImageModeRGBColor);
    EXPECT_EQ(record.depth, 8);
    EXPECT_EQ(record.planes, 4);
    EXPECT_EQ(record.imageWidth, 9);
    EXPECT_EQ(record.imageHeight, 5);
    // 9 pixels of 4 interleaved one-byte planes make 36 bytes; the fourth plane is the alpha.
    EXPECT_EQ(record.rowBytes, 36);
    EXPECT_EQ(record.colBytes, 4);
    // The resolution is fixed point with 16 fraction bits, so 72 is stored as 72 << 16.
    EXPECT_EQ(record.imageHRes, 72 << 16);
    EXPECT_EQ(record.imageVRes, 72 << 16);
    EXPECT_EQ(record.theRect.bottom, 0); // reset after the frame
}

TEST(ReaderHost, ProgressCountsEveryRow)
{
    FormatHost host(ElectricImage::Entry);
    ASSERT_EQ(host.Read(Inputs("indexed8_w11_rle.ei")), 0);
    std::vector<std::pair<std::int32_t, std::int32_t>> rows;
    // Progress is reported with the rows already done, from 0 of 9 to 8 of 9; there is no closing
    // 9 of 9.
    for (std::int32_t y = 0; y < 9; ++y)
        rows.emplace_back(y, 9);
    EXPECT_EQ(host.Progress(), rows);
    EXPECT_EQ(host.AdvanceStateCalls(), 1);
}

TEST(ReaderHost, MeasuredFloatFramesHandOverOnlyInTheSecondPass)
{
    FormatHost host(ElectricImage::Entry);
    ASSERT_EQ(host.Read(Inputs("float_empty_range.ei")), 0);
    EXPECT_EQ(host.Progress().size(), 4u); // two rows, twice
    // One call for two passes: had the measuring pass handed its rows over as well, there would be
    // two.
    EXPECT_EQ(host.AdvanceStateCalls(), 1);
}

TEST(ReaderHost, AbortStopsTheFrameAndFreesEverything)
{
    // 0 cancels before any progress is reported, 3 in the middle of the frame. Either way the
    // partly filled strip is not handed over.
    for (int calls : { 0, 3 }) {
        SCOPED_TRACE(calls);
        FormatHost host(ElectricImage::Entry);
        host.AbortAfter(calls);
        EXPECT_EQ(host.Read(Inputs("indexed8_w11_rle.ei")), kUserCanceledErr);
        EXPECT_EQ(host.Progress().size(), std::size_t(calls));
        EXPECT_EQ(host.AdvanceStateCalls(), 0);
        ExpectCleanHost(host);
    }
}

TEST(ReaderHost, AdvanceStateErrorsEndTheFrame)
{
    FormatHost host(ElectricImage::Entry);
    // Rows are 11 bytes, so strips hold at most 3 of them and the 9 rows would need three calls.
    host.RefuseAllocationsOver(3 * 11);
    host.AnswerAdvanceState(2, -1234);
    EXPECT_EQ(host.Read(Inputs("indexed8_w11_rle.ei")), -1234);
    // The host's own code comes back unchanged, and the third strip is never offered.
    EXPECT_EQ(host.AdvanceStateCalls(), 2);
    ExpectCleanHost(host);
}

TEST(ReaderHost, BufferRefusalsGiveMemFull)
{
    struct Row {
        char const* name;
        void (*refuse)(FormatHost&);
    } const rows[] = {
        { "no space at all", [](FormatHost& h) { h.SetBufferBudget(0); } },
        { "space for less than a row", [](FormatHost& h) { h.SetBufferBudget(10); } },
        { "the strip is refused", [](FormatHost& h) { h.RefuseAllocationsOver(10); } },
        { "the row buffer is refused", [](FormatHost& h) { h.FailAllocation(2); } },
        { "locks fail", [](FormatHost& h) { h.FailLocks(true); } },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        FormatHost host(ElectricImage::Entry);
        // Each setting stops the read at a different point, from having no space to holding a
        // buffer that cannot be locked, yet the result is the same each time.
        row.refuse(host);
        EXPECT_EQ(host.Read(Inputs("rgb24_raw.ei")), kMemFullErr);
        ExpectCleanHost(host); // a null buffer is never locked or freed
    }
}

TEST(ReaderHost, AFailedStartClosesTheFile)
{
    FormatHost host(ElectricImage::Entry);
    // One host serves all three files, so a file left open by one failure would be carried into
    // the next read.
    for (char const* file : { "packing2.ei", "truncated_table.ei", "width32768.ei" }) {
        SCOPED_TRACE(file);
        EXPECT_EQ(host.Read(Inputs(file)), ElectricImage::kResultFileError);
        // A failed Start must clean up after itself, without counting on a Finish to follow.
        EXPECT_EQ(StateOf(host).file, nullptr);
    }
}

TEST(ReaderHost, SilentHostsHearNoMessages)
{
    FormatHost host(ElectricImage::Entry);
    host.SetSilent(true);
    plat::testing::AlertRecorder alerts;
    // Silence removes the message only; the two files still fail with their different results.
    EXPECT_EQ(host.Read(Inputs("alpha4_depth24.ei")), ElectricImage::kResultFileError);
    EXPECT_EQ(host.Read(Inputs("float_depth12.ei")), ElectricImage::kResultNoConverter);
    EXPECT_TRUE(alerts.Alerts().empty());
}

// 48 bytes declaring 32767 x 32767 pixels used to cost the host a gigabyte
// before the rows ran out.
TEST(ReaderHost, AFrameItsFileCannotHoldIsRefusedBeforeAnyMemory)
{
    FormatHost host(ElectricImage::Entry);
    EXPECT_EQ(host.Read(Inputs("rows_past_the_file.ei")), ElectricImage::kResultFileError);
    EXPECT_EQ(host.Allocations(), 0);
    EXPECT_TRUE(host.Image().samples.empty());
    ExpectCleanHost(host);
}

TEST(ReaderHost, AFailingReadIsAFileError)
{
    FormatHost host(ElectricImage::Entry);
    plat::testing::DescriptorFaults faults;
    // Makes the descriptor's reads fail with EIO; the reader must turn that into its own file
    // error and not pass the system's code on.
    faults.add({ plat::testing::DescriptorFaults::Call::Read, EIO, 0, 0, 0 });
    EXPECT_EQ(host.Read(Inputs("rgb24_raw.ei")), ElectricImage::kResultFileError);
    ExpectCleanHost(host);
}

TEST(ReaderHost, TheDescriptorStaysTheHosts)
{
    FormatHost host(ElectricImage::Entry);
    ASSERT_EQ(host.Read(Inputs("rgb24_raw.ei")), 0);
    // Descriptors 0 to 2 are normally the standard streams, so 3 or more indicates that a real
    // file was handed over.
    EXPECT_GE(host.LastDescriptor(), 3);

    // Selector by selector: the codec reads through the descriptor and never
    // closes it.
    int descriptor = ::open(Inputs("rgb24_raw.ei").c_str(), O_RDONLY);
    ASSERT_EQ(host.Call(kFormatSelectorReadPrepare), 0);
    // Must be set between Prepare, which asks for a descriptor, and Start, which reads the headers
    // through it.
    host.Record().posixFileDescriptor = descriptor;
    ASSERT_EQ(host.Call(kFormatSelectorReadStart), 0);
    // The image can be sized only now, because Start has just put the width and height into the
    // record and Continue is about to deliver rows.
    host.Image().Resize(kImageModeRGBColor, host.Record().imageWidth, host.Record().imageHeight, 3);
    ASSERT_EQ(host.Call(kFormatSelectorReadContinue), 0);
    ASSERT_EQ(host.Call(kFormatSelectorReadFinish), 0);
    // fcntl gives -1 for a closed descriptor, so any other value proves that it is still open.
    EXPECT_NE(::fcntl(descriptor, F_GETFD), -1);
    ::close(descriptor);
}

// A Start again without the Finish of the first used to leave the first
// file's buffers behind (the leak checker of the test run sees them).
TEST(ReaderHost, AStartAgainClosesTheFileTheFirstLeftOpen)
{
    FormatHost host(ElectricImage::Entry);
    int descriptor = ::open(Inputs("rgb24_raw.ei").c_str(), O_RDONLY);
    ASSERT_EQ(host.Call(kFormatSelectorReadPrepare), 0);
    host.Record().posixFileDescriptor = descriptor;
    ASSERT_EQ(host.Call(kFormatSelectorReadStart), 0);
    ::lseek(descriptor, 0, SEEK_SET);
    // The offset was put back to 0 above because the first Start had moved it; this one has to
    // find the file header again.
    ASSERT_EQ(host.Call(kFormatSelectorReadStart), 0);
    host.Image().Resize(kImageModeRGBColor, host.Record().imageWidth, host.Record().imageHeight, 3);
    ASSERT_EQ(host.Call(kFormatSelectorReadContinue), 0);
    ASSERT_EQ(host.Call(kFormatSelectorReadFinish), 0);
    // The pixels must be those of an undisturbed read, which shows that nothing of the first Start
    // leaks into the second.
    ExpectImage(host.Image(), LoadExpected(Inputs("rgb24_raw.f1.expected")));
    ::close(descriptor);
}

TEST(ReaderHost, ReadContinueWithoutAnOpenFileFails)
{
    FormatHost host(ElectricImage::Entry);
    // No Start has run on this host, so there is no open file. The call must answer with an error
    // before it takes any buffer.
    EXPECT_EQ(host.Call(kFormatSelectorReadContinue), ElectricImage::kResultFileError);
    EXPECT_EQ(host.LiveBuffers(), 0u);
}

} // namespace
