/*
 * Checks the writer from the packets of one row up to whole files. The packet tests call EncodeRow
 * on a CodecState whose buffered file sits on a temporary descriptor, and compare the bytes on
 * disk with packets written out by hand or made by PlainEncode. The whole-file tests use
 * WriterTest, where a FormatHost drives the codec's entry point by selector in the order prepare,
 * start, continue, finish. Failure tests plant an error, an I/O fault or a host refusal before the
 * step under test; where alerts are compared, the AlertRecorder has to exist before that step too.
 */
#include "host/electric_image/Writer.h"

#include "CodecTestSupport.h"
#include "host/electric_image/FastFile.h"
#include "host/electric_image/ShowError.h"
#include "plat/testing/Alert.h"
#include "plat/testing/DescriptorFaults.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <random>
#include <string>
#include <vector>

using namespace codec_test;
using Faults = plat::testing::DescriptorFaults;
using testhost::FormatHost;
using testhost::HostImage;

namespace {

using Bytes = std::vector<std::uint8_t>;

// The conversion to an unsigned byte is modulo 256, so values of 128 and above, which literal
// packets start with, survive even where char is signed.
Bytes BytesOf(std::string const& s)
{
    return Bytes(s.begin(), s.end());
}

// Takes the text after the first '=' of a message constant, which is what an alert shows. The key
// must contain an '=', since strchr returns null without one.
std::string Message(char const* key)
{
    return std::string(std::strchr(key, '=') + 1);
}

// The packets EncodeRow writes for one row, read back from the file.
Bytes Encode(Bytes const& row, int unit)
{
    dravon_test::TempDir dir;
    std::string const path = dir.File("row.bin");
    int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    // Starting from all zeros leaves alertsAllowed at 0; a test that expects alerts has to set it
    // itself.
    ElectricImage::CodecState state {};
    state.file = ElectricImage::FastOpenByRefNum(descriptor, ElectricImage::kFastModeWrite);
    // The row sits at the very end of its allocation, so a look past its end
    // is an overflow the sanitizer reports.
    auto* exact = new std::uint8_t[row.size()];
    std::copy(row.begin(), row.end(), exact);
    EXPECT_EQ(ElectricImage::EncodeRow(state, exact, std::int64_t(row.size()), unit), 0);
    delete[] exact;
    // Closing comes before reading back, because packets may still be in the buffer until then.
    // FastClose leaves the descriptor open, so it is closed separately.
    EXPECT_EQ(ElectricImage::FastClose(state.file), 0);
    ::close(descriptor);
    return BytesOf(dravon_test::ReadFile(path));
}

// The parentheses matter: with braces the two arguments would be taken as a list of two byte
// values, not as a count and a value.
Bytes Repeat(std::size_t count, std::uint8_t value)
{
    return Bytes(count, value);
}

Bytes Concat(std::initializer_list<Bytes> parts)
{
    Bytes all;
    for (Bytes const& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

// A packet starts with one lead byte. Values 0 to 127 mean a run of lead + 1 copies of the single
// unit that follows; values 128 to 255 mean lead - 127 literal units. So { 1, 2, 3, 3, 3 } gives
// 129 with two literals, then 2 with the unit 3 for three copies. Both kinds hold at most 128
// units, and what is left of a long run stays a run, even when it is one unit: 129 nines end in
// the packet 0, 9.
TEST(WriterPackets, RowsBecomeRunsAndLiterals)
{
    Bytes alternating;
    for (int i = 0; i < 130; ++i)
        alternating.push_back(std::uint8_t(i % 2));
    // The first packet is full at 128 units. The two bytes left over have indices 128 and 129, so
    // they are 0 and 1 again and need a second packet with lead byte 129.
    Bytes literal128(alternating.begin(), alternating.begin() + 128);
    struct Case {
        char const* name;
        Bytes row;
        int unit;
        Bytes packets;
    } const cases[] = {
        { "a literal then a run", { 1, 2, 3, 3, 3 }, 1, { 129, 1, 2, 2, 3 } },
        { "200 equal bytes: runs of 128 and 72", Repeat(200, 9), 1, { 127, 9, 71, 9 } },
        { "129 equal bytes leave a run of one", Repeat(129, 9), 1, { 127, 9, 0, 9 } },
        { "130 bytes without equal neighbours", alternating, 1,
          Concat({ { 255 }, literal128, { 129, 0, 1 } }) },
        { "the last two units differ", { 5, 5, 5, 1, 2 }, 1, { 2, 5, 129, 1, 2 } },
        { "one unit", { 42 }, 1, { 128, 42 } },
        { "two equal units", { 42, 42 }, 1, { 1, 42 } },
        { "units of three", { 1, 2, 3, 1, 2, 3, 1, 2, 3, 4, 5, 6 }, 3, { 2, 1, 2, 3, 128, 4, 5, 6 } },
        { "units of four", { 1, 2, 3, 4, 5, 6, 7, 8, 5, 6, 7, 8 }, 4, { 128, 1, 2, 3, 4, 1, 5, 6, 7, 8 } },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Encode(c.row, c.unit), c.packets);
    }
}

// The encoder as its definition reads, unit by unit: the oracle for the
// encoder's word-at-a-time scanning.
Bytes PlainEncode(Bytes const& row, std::size_t unit)
{
    // Compares whole units at two byte offsets. It does no bounds check, so callers must first
    // make sure that both units lie inside the row.
    auto same = [&](std::size_t a, std::size_t b) { return std::equal(&row[a], &row[a] + unit, &row[b]); };
    Bytes packets;
    std::size_t pos = 0;
    while (pos < row.size()) {
        // The row is a whole number of units, so more than one unit left means at least two, and
        // the second can be compared in full.
        if (row.size() - pos > unit && same(pos, pos + unit)) {
            std::size_t count = 2;
            while (pos + count * unit < row.size() && same(pos + count * unit, pos))
                ++count;
            // Splits a run into packets of at most 128 units: 200 units give the lead bytes 127
            // and 71. The position stays at the run's first unit throughout, as each packet
            // repeats that same unit, and moves past the run once at the end.
            for (std::size_t left = count; left > 0;) {
                std::size_t const units = std::min<std::size_t>(left, 128);
                packets.push_back(std::uint8_t(units - 1));
                packets.insert(packets.end(), &row[pos], &row[pos] + unit);
                left -= units;
            }
            pos += count * unit;
            continue;
        }
        std::size_t count = 1;
        // A literal grows until the next unit would begin a run, that is, until it equals the one
        // after it. In { 1, 2, 3, 3, 3 } the count stops at 2, because the first 3 has an equal
        // neighbour. The row's last unit has no neighbour to compare with and so joins the
        // literal.
        while (pos + count * unit < row.size()
               && !(pos + (count + 1) * unit < row.size() && same(pos + count * unit, pos + (count + 1) * unit)))
            ++count;
        // Here the position moves with each packet, since literals carry their own bytes. The lead
        // byte is units + 127: 128 for one unit, 255 for 128.
        while (count > 0) {
            std::size_t const units = std::min<std::size_t>(count, 128);
            packets.push_back(std::uint8_t(units + 127));
            packets.insert(packets.end(), &row[pos], &row[pos] + units * unit);
            pos += units * unit;
            count -= units;
        }
    }
    return packets;
}

// Rows of runs and literals of every length, and runs of a single byte value
// inside units, as the scanning's lanes and the row's last bytes meet them.
Bytes RandomRow(std::mt19937& random, std::size_t unit, std::size_t units)
{
    Bytes row;
    std::uniform_int_distribution<int> coin(0, 3);
    while (row.size() < units * unit) {
        // About one stretch in four may be up to 300 units long, enough to pass the limit of 128
        // units in a packet; the others have 1 to 9.
        std::size_t const length = std::size_t(random() % (coin(random) == 0 ? 300 : 9)) + 1;
        Bytes value(unit);
        for (std::uint8_t& b : value)
            b = std::uint8_t(random() % 3); // few values: neighbours often match
        for (std::size_t i = 0; i < length; ++i) {
            // Three times in four one byte of the unit is drawn again, and one draw in three gives
            // the value it had. About half of the neighbours inside a stretch are therefore equal,
            // and the unequal ones differ in a single byte, which a comparison of several bytes at
            // once must not miss.
            if (coin(random) != 0)
                value[random() % unit] = std::uint8_t(random() % 3);
            row.insert(row.end(), value.begin(), value.end());
        }
    }
    // The last stretch can run past the wanted length. Cutting at units * unit keeps the row a
    // whole number of units, as PlainEncode needs.
    row.resize(units * unit);
    return row;
}

TEST(WriterPackets, RandomRowsMatchTheEncoderAsDefined)
{
    // The fixed seed makes a failing case come up again on the next run, so the unit, row length
    // and case number in the message are enough to find it.
    std::mt19937 random(2024);
    for (std::size_t unit = 1; unit <= 4; ++unit) {
        for (int i = 0; i < 60; ++i) {
            // Cases 0, 10, 20 and so on may have up to 2000 units, the rest up to 60, which keeps
            // most rows short while some need many packets.
            std::size_t const units = std::size_t(random() % (i % 10 == 0 ? 2000 : 60)) + 1;
            Bytes const row = RandomRow(random, unit, units);
            Bytes const packets = Encode(row, int(unit));
            Bytes const expected = PlainEncode(row, unit);
            ASSERT_EQ(packets, expected) << "unit " << unit << ", row of " << units << " units, case " << i;
        }
    }
}

// Rows one after another in one file, so that packets meet the ends of the
// buffer halves at every offset.
TEST(WriterPackets, RowsAcrossBufferHalvesMatchTheEncoderAsDefined)
{
    std::mt19937 random(99);
    for (std::size_t unit = 1; unit <= 4; ++unit) {
        SCOPED_TRACE(unit);
        dravon_test::TempDir dir;
        std::string const path = dir.File("rows.bin");
        int descriptor = ::open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
        ElectricImage::CodecState state {};
        state.file = ElectricImage::FastOpenByRefNum(descriptor, ElectricImage::kFastModeWrite);
        Bytes expected;
        // Stops once the expected packets exceed one buffer half by 20000 bytes, so the output is
        // sure to cross the end of a half. One state serves all rows of a unit size; a new file
        // for each row would start at offset 0 every time.
        while (expected.size() < std::size_t(ElectricImage::kFastHalfSize) + 20000) {
            Bytes const row = RandomRow(random, unit, std::size_t(random() % 700) + 1);
            ASSERT_EQ(ElectricImage::EncodeRow(state, row.data(), std::int64_t(row.size()), int(unit)), 0);
            Bytes const packets = PlainEncode(row, unit);
            expected.insert(expected.end(), packets.begin(), packets.end());
        }
        EXPECT_EQ(ElectricImage::FastClose(state.file), 0);
        ::close(descriptor);
        // The comparison sits inside EXPECT_TRUE so that a mismatch in these large files does not
        // print their contents.
        EXPECT_TRUE(BytesOf(dravon_test::ReadFile(path)) == expected);
    }
}

TEST(WriterPackets, AFailedPacketWriteShowsItsMessage)
{
    dravon_test::TempDir dir;
    int descriptor = ::open(dir.File("row.bin").c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    ElectricImage::CodecState state {};
    state.alertsAllowed = 1;
    state.file = ElectricImage::FastOpenByRefNum(descriptor, ElectricImage::kFastModeWrite);
    // With the error already set, EncodeRow fails at the first thing it writes, the lead byte.
    // That is why the messages below are those for lengths and not for values.
    state.file->error = ElectricImage::kFastWriteError; // as after a failed transfer
    plat::testing::AlertRecorder alerts;
    // Four equal bytes take the run path and the two different bytes below take the literal path,
    // so each path shows its own message, in the order of the calls.
    Bytes const run = Repeat(4, 1);
    EXPECT_EQ(ElectricImage::EncodeRow(state, run.data(), 4, 1), ElectricImage::kFastWriteError);
    Bytes const literal { 1, 2 };
    EXPECT_EQ(ElectricImage::EncodeRow(state, literal.data(), 2, 1), ElectricImage::kFastWriteError);
    EXPECT_EQ(alerts.Messages(), (std::vector { Message(ElectricImage::kErrWritingRunLength),
                                                Message(ElectricImage::kErrWritingLiteralLength) }));
    ElectricImage::FastClose(state.file);
    ::close(descriptor);
}

// ------------------------------------------------------------ whole files

class WriterTest : public testing::Test {
protected:
    // Runs a complete write and returns the file's bytes. The result and the host's clean state
    // are checked inside, so a caller may ignore the returned bytes and still have both checks.
    Bytes Write(HostImage const& image, short expectedResult = 0)
    {
        EXPECT_EQ(mHost.Write(image, Path()), expectedResult);
        ExpectCleanHost(mHost);
        return BytesOf(dravon_test::ReadFile(Path()));
    }

    std::string Path() const { return mDir.File("out.ei"); }

    dravon_test::TempDir mDir;
    FormatHost mHost { ElectricImage::Entry };
};

// Builds the expected 38 header bytes, with numbers stored high byte first. Width and height are
// passed as single bytes and so must stay below 256. The data length lands at offsets 30 to 33 and
// the colour count at 34 and 35; the colour table follows at 38 with three bytes per entry.
Bytes Header(std::uint8_t depth, std::uint8_t frameType, std::uint8_t alpha, std::uint8_t width,
             std::uint8_t height, std::uint32_t dataLength, std::uint16_t colors)
{
    return { 0, 5, 0, 0, 0, 1,                                                     // version 5, one frame
             0, 0, 0, 0, 0, 0, 0, 0, 0, height, 0, width, depth, frameType,     // height, width
             0, 0, 0, 0, 0, height, 0, width, 1, alpha,                         // rectangle, packing 1
             std::uint8_t(dataLength >> 24), std::uint8_t(dataLength >> 16), std::uint8_t(dataLength >> 8),
             std::uint8_t(dataLength), std::uint8_t(colors >> 8), std::uint8_t(colors), 0, 0 };
}

TEST_F(WriterTest, AGreyImageIsAnIndexedFrameWithTheGreyRamp)
{
    HostImage image = MakeImage(kImageModeGrayScale, 4, 2, 1, [](int, int, int) { return 7; });
    image.red.fill(200); // whatever the record's tables hold, grey gets the ramp
    Bytes ramp;
    for (int i = 0; i < 256; ++i)
        ramp.insert(ramp.end(), { std::uint8_t(i), std::uint8_t(i), std::uint8_t(i) });
    Bytes const file = Write(image);
    // 38 header bytes, 256 table entries of 3 bytes and 4 bytes of packets make 810. Each of the
    // two rows is four pixels of value 7 and becomes the run 3, 7.
    EXPECT_EQ(file.size(), 810u);
    EXPECT_EQ(file, Concat({ Header(8, 1, 0, 4, 2, 4, 256), ramp, { 3, 7, 3, 7 } }));
}

TEST_F(WriterTest, AnIndexedImageCarriesItsTable)
{
    HostImage image = MakeImage(kImageModeIndexedColor, 3, 1, 1, [](int, int, int x) { return x; });
    for (int i = 0; i < 256; ++i) {
        image.red[std::size_t(i)] = std::uint8_t(i);
        image.green[std::size_t(i)] = std::uint8_t(255 - i);
        image.blue[std::size_t(i)] = std::uint8_t(i / 2);
    }
    Bytes const file = Write(image);
    // An assertion, because the slices below would reach outside a shorter file.
    ASSERT_EQ(file.size(), 38u + 768 + 4);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 38), Header(8, 1, 0, 3, 1, 4, 256));
    // Entries are stored as red, green, blue together, so entry 10 starts 30 bytes into the table
    // and holds 10, 255 - 10 and 10 / 2.
    EXPECT_EQ(Bytes(file.begin() + 38 + 3 * 10, file.begin() + 38 + 3 * 11), (Bytes { 10, 245, 5 }));
    EXPECT_EQ(Bytes(file.end() - 4, file.end()), (Bytes { 130, 0, 1, 2 }));
}

TEST_F(WriterTest, RGBWithAlphaIsStoredAlphaFirst)
{
    HostImage image = MakeImage(kImageModeRGBColor, 1, 1, 4, [](int p, int, int) { return 10 * (p + 1); });
    Bytes const file = Write(image);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 38), Header(24, 0, 8, 1, 1, 5, 1));
    // The planes hold 10, 20, 30 and 40, the last being alpha, which the file puts in front. The
    // pixel starts at 41 because an RGB file still carries one colour entry of three bytes after
    // the header. One literal unit of four bytes plus its lead byte gives the data length 5.
    EXPECT_EQ(Bytes(file.begin() + 41, file.end()), (Bytes { 128, 40, 10, 20, 30 }));
}

TEST_F(WriterTest, RGBRowsUseThreeByteUnits)
{
    HostImage image = MakeImage(kImageModeRGBColor, 3, 1, 3, [](int p, int, int x) { return x < 2 ? p : 9; });
    image.red[0] = 11, image.green[0] = 22, image.blue[0] = 33;
    Bytes const file = Write(image);
    EXPECT_EQ(Bytes(file.begin(), file.begin() + 38), Header(24, 0, 0, 3, 1, 8, 1));
    // The single colour entry comes from index 0 of the tables. Then two pixels 0, 1, 2 form a run
    // and the pixel 9, 9, 9 a literal: 4 + 4 bytes, the length 8 in the header.
    EXPECT_EQ(Bytes(file.begin() + 38, file.end()), (Bytes { 11, 22, 33, 1, 0, 1, 2, 128, 9, 9, 9 }));
}

TEST_F(WriterTest, WrittenImagesReadBack)
{
    struct Case {
        char const* name;
        short mode;
        int planes;
        int width, height;
    } const cases[] = {
        { "grey", kImageModeGrayScale, 1, 37, 23 },
        { "indexed", kImageModeIndexedColor, 1, 300, 7 },
        { "RGB", kImageModeRGBColor, 3, 61, 40 },
        { "RGB with alpha", kImageModeRGBColor, 4, 129, 9 },
        { "rows longer than a buffer half", kImageModeRGBColor, 4, 32767, 3 },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        HostImage image = MakeImage(c.mode, c.width, c.height, c.planes, Banded);
        for (int i = 0; i < 256; ++i)
            image.red[std::size_t(i)] = std::uint8_t(i * 3), image.blue[std::size_t(i)] = std::uint8_t(i ^ 0x55);
        Write(image);

        FormatHost& host = mHost;
        ASSERT_EQ(host.Read(Path()), 0);
        HostImage got = host.Image();
        // Mode and tables are expected to change for grey, so they are checked here and then
        // replaced by the original's. The comparison at the end then judges the rest of the image.
        if (c.mode == kImageModeGrayScale) {
            // Grey comes back as indexed colour over the grey ramp.
            EXPECT_EQ(got.mode, kImageModeIndexedColor);
            for (int i = 0; i < 256; ++i)
                ASSERT_EQ(got.red[std::size_t(i)], i);
            got.mode = image.mode;
            got.red = image.red, got.green = image.green, got.blue = image.blue;
        }
        // An RGB file holds one colour entry, so the full tables cannot come back and are left out
        // of the comparison.
        if (c.mode == kImageModeRGBColor)
            got.red = image.red, got.green = image.green, got.blue = image.blue;
        EXPECT_TRUE(got == image);
        ExpectCleanHost(host);
    }
}

TEST_F(WriterTest, TheHeaderCarriesTheTrueDataLength)
{
    HostImage image = MakeImage(kImageModeRGBColor, 50, 20, 3, Banded);
    Bytes const file = Write(image);
    std::uint32_t length = (std::uint32_t(file[30]) << 24) | (file[31] << 16) | (file[32] << 8) | file[33];
    // The stored length counts packets only, without the 38 header bytes and the one colour entry
    // of 3 bytes. For this image the unpacked pixels would be 3000 bytes.
    EXPECT_EQ(length, file.size() - 38 - 3);
    EXPECT_NE(length, 50u * 20 * 3); // not the provisional length
}

TEST_F(WriterTest, UnsupportedImagesAreRefusedAtStart)
{
    struct Case {
        char const* name;
        short mode;
        int planes;
        short depth;
    } const cases[] = {
        { "bitmap", kImageModeBitmap, 1, 8 },
        { "CMYK", kImageModeCMYKColor, 4, 8 },
        { "RGB of 16 bits a sample", kImageModeRGBColor, 3, 16 },
        { "grey of 1 bit", kImageModeGrayScale, 1, 1 },
    };
    plat::testing::AlertRecorder alerts;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        HostImage image = MakeImage(c.mode, 4, 4, c.planes, Banded);
        // Prepare runs first and the record is filled afterwards, so that start sees the
        // unsupported values. Start must refuse before it opens a file, and it does so by its
        // result alone, without an alert.
        ASSERT_EQ(mHost.Call(kFormatSelectorWritePrepare), 0);
        mHost.Record().imageMode = c.mode;
        mHost.Record().planes = std::int16_t(c.planes);
        mHost.Record().depth = c.depth;
        EXPECT_EQ(mHost.Call(kFormatSelectorWriteStart), ElectricImage::kResultUnsupported);
        EXPECT_EQ(StateOf(mHost).file, nullptr);
    }
    EXPECT_TRUE(alerts.Alerts().empty());
    ExpectCleanHost(mHost);
}

// The small image stays in the buffer until the writer seeks back to the header, so a full disk
// first shows there. The large one has no equal neighbours: a row is 900 bytes plus three lead
// bytes, about 270,900 in all, so writing fails while rows are still being encoded. The finish
// then fails as well and adds a second message.
TEST_F(WriterTest, WriteFailuresAreReportedWithTheirMessages)
{
    HostImage const small = MakeImage(kImageModeRGBColor, 20, 10, 3, Banded);
    HostImage const large = MakeImage(kImageModeRGBColor, 300, 300, 3, [](int p, int y, int x) {
        return (x * 7 + y * 13 + p) % 251; // no runs: 300 rows of literals pass 128 KiB
    });
    struct Case {
        char const* name;
        HostImage const* image;
        Faults::Fault fault;
        std::vector<std::string> messages;
    } const cases[] = {
        { "disk full at the header rewrite", &small,
          { Faults::Call::Write, ENOSPC, 0, 0, 0 },
          { Message(ElectricImage::kErrSeekingHeader) } },
        { "input/output error during the rows", &large,
          { Faults::Call::Write, EIO, 0, 0, 0 },
          { Message(ElectricImage::kErrWritingLiteralValue), Message(ElectricImage::kErrSeekingHeader) } },
        { "only the final write fails", &small,
          { Faults::Call::Write, ENOSPC, 0, 1, 1 },
          { Message(ElectricImage::kErrRewritingHeader) } },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder and the faults live for one case, so neither messages nor faults carry over
        // into the next.
        plat::testing::AlertRecorder alerts;
        Faults faults;
        faults.add(c.fault);
        EXPECT_EQ(mHost.Write(*c.image, Path()), ElectricImage::kResultFileError);
        EXPECT_EQ(alerts.Messages(), c.messages);
        ExpectCleanHost(mHost);
    }
}

TEST_F(WriterTest, ShortWritesStillMakeTheWholeFile)
{
    HostImage const image = MakeImage(kImageModeRGBColor, 300, 200, 4, Banded);
    Bytes const whole = Write(image);
    Faults faults;
    faults.add({ Faults::Call::Write, 0, 1000, 0, 0 });
    // A write that takes fewer bytes than asked is no error. The writer has to go on with the rest
    // until the file equals the one written without faults.
    EXPECT_EQ(Write(image), whole);
}

// Makes the selector calls one at a time instead of using Write, because the position has to be
// moved between continue and finish. 5 << 30 is 5,368,709,120, above the 4,294,967,295 that the
// four length bytes can hold, so finish must fail but still let go of its file.
TEST_F(WriterTest, ADataLengthBeyond32BitsFailsTheFinish)
{
    HostImage const image = MakeImage(kImageModeGrayScale, 8, 8, 1, Banded);
    mHost.Image() = image;
    int descriptor = ::open(Path().c_str(), O_RDWR | O_CREAT | O_TRUNC, 0644);
    ASSERT_EQ(mHost.Call(kFormatSelectorWritePrepare), 0);
    mHost.Record().imageMode = image.mode;
    mHost.Record().imageWidth = 8;
    mHost.Record().imageHeight = 8;
    mHost.Record().planes = 1;
    mHost.Record().depth = 8;
    mHost.Record().posixFileDescriptor = descriptor;
    ASSERT_EQ(mHost.Call(kFormatSelectorWriteStart), 0);
    ASSERT_EQ(mHost.Call(kFormatSelectorWriteContinue), 0);
    // Pretend the rows ran on past 4 GiB (a sparse file takes no room).
    ASSERT_EQ(ElectricImage::FastSetPosition(StateOf(mHost).file, ElectricImage::kFastMoveAbsolute,
                                             std::int64_t(5) << 30),
              0);
    plat::testing::AlertRecorder alerts;
    EXPECT_EQ(mHost.Call(kFormatSelectorWriteFinish), ElectricImage::kResultFileError);
    EXPECT_EQ(alerts.Messages(), std::vector { Message(ElectricImage::kErrRewritingFrame) });
    EXPECT_EQ(StateOf(mHost).file, nullptr);
    ::close(descriptor);
}

TEST_F(WriterTest, AbortAndAdvanceStateErrorsStopTheRows)
{
    HostImage const image = MakeImage(kImageModeRGBColor, 9, 9, 3, Banded);
    mHost.AbortAfter(4);
    EXPECT_EQ(mHost.Write(image, Path()), kUserCanceledErr);
    // Four progress reports for nine rows show that the abort stopped the loop early and not after
    // the last row.
    EXPECT_EQ(mHost.Progress().size(), 4u);
    ExpectCleanHost(mHost);

    // Turns the abort off again, so that the second write ends by the host's own error, which must
    // come back unchanged.
    mHost.AbortAfter(-1);
    mHost.AnswerAdvanceState(3, -4321);
    EXPECT_EQ(mHost.Write(image, Path()), -4321);
    ExpectCleanHost(mHost);
}

TEST_F(WriterTest, ARefusedRowBufferFailsStartAndClosesTheFile)
{
    HostImage const image = MakeImage(kImageModeRGBColor, 9, 9, 3, Banded);
    // A row of nine RGB pixels takes 27 bytes, more than the 10 allowed. The second half raises
    // the budget far above that, so the failing lock is the one reason left for the error.
    mHost.SetBufferBudget(10);
    EXPECT_EQ(mHost.Write(image, Path()), kMemFullErr);
    EXPECT_EQ(StateOf(mHost).file, nullptr);
    mHost.SetBufferBudget(1 << 20);
    mHost.FailLocks(true);
    EXPECT_EQ(mHost.Write(image, Path()), kMemFullErr);
    EXPECT_EQ(StateOf(mHost).file, nullptr);
    ExpectCleanHost(mHost);
}

// No start has run, so there is neither a row buffer nor a file. Continue must report that, while
// finish has nothing to do and succeeds.
TEST_F(WriterTest, ContinueWithoutARowBufferFails)
{
    EXPECT_EQ(mHost.Call(kFormatSelectorWriteContinue), kMemFullErr);
    EXPECT_EQ(mHost.Call(kFormatSelectorWriteFinish), 0);
}

} // namespace
