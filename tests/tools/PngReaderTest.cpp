// The command-line tools' PNG reader: a file read from memory, its image
// data inflated at once, gives what libpng reading it a row at a time from
// a stream gives (the same rows, or the same failure), for every colour
// type and filter; a file whose image data is damaged anywhere goes to
// libpng, which reports it as before.

#include "ByteStreams.h"
#include "Failure.h"
#include "ImageFile.h"
#include "InflatedPng.h"
#include "ReadBuffers.h"
#include "support/PngFiles.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <unistd.h>

namespace {

using Dravon::test::PngBytes;
using Dravon::test::PngSpec;

// What a reader made of a file: its rows, or the failure it reported.
struct Outcome {
    std::vector<std::uint8_t> rows;
    std::string failure;

    bool operator==(Outcome const&) const = default;
};

void PrintTo(Outcome const& outcome, std::ostream* os)
{
    *os << outcome.rows.size() << " bytes of rows";
    if (!outcome.failure.empty())
        *os << ", failed: " << outcome.failure;
}

// The rows read into the caller's memory, or when `lent`, lent by the
// reader a row at a time (and none past the last).
Outcome ReadAll(int descriptor, std::string const& path, bool lent = false)
{
    Outcome outcome;
    try {
        imagefiles::ByteReader bytes(descriptor, path);
        std::ostringstream warnings;
        std::unique_ptr<imagefiles::RowReader> const reader = imagefiles::OpenImage(bytes, warnings, "test");
        imagefiles::ImageShape const& shape = reader->Shape();
        outcome.rows.resize(shape.RowBytes() * std::size_t(shape.height));
        for (std::int32_t y = 0; y < shape.height; ++y) {
            std::uint8_t* const row = outcome.rows.data() + shape.RowBytes() * std::size_t(y);
            if (lent)
                std::copy_n(reader->NextRow(), shape.RowBytes(), row);
            else
                reader->ReadRows(row, 1);
        }
        if (lent)
            EXPECT_THROW(reader->NextRow(), imagefiles::Failure);
    } catch (imagefiles::Failure const& failure) {
        outcome.rows.clear();
        outcome.failure = failure.what();
    }
    return outcome;
}

// The file as the tools read it (a regular file, read whole).
Outcome FromFile(dravon_test::TempDir const& dir, PngBytes const& png, bool lent = false)
{
    std::string const path = dir.File("image.png");
    dravon_test::WriteFile(path, std::string(png.begin(), png.end()));
    imagefiles::InputFile const input(path);
    return ReadAll(input.Descriptor(), path, lent);
}

// The same bytes through a pipe, which libpng reads a row at a time as it
// always has: the reference.
Outcome FromPipe(dravon_test::TempDir const& dir, PngBytes const& png)
{
    int ends[2];
    if (::pipe(ends) != 0)
        return {{}, "no pipe"};
    ::fcntl(ends[1], F_SETPIPE_SZ, 1 << 20);
    std::size_t written = 0;
    while (written < png.size()) {
        ssize_t const n = ::write(ends[1], png.data() + written, png.size() - written);
        if (n <= 0)
            break;
        written += std::size_t(n);
    }
    ::close(ends[1]);
    Outcome outcome = written == png.size() ? ReadAll(ends[0], dir.File("image.png")) : Outcome {{}, "pipe full"};
    ::close(ends[0]);
    return outcome;
}

// The rows InflatedPng gives of the file, or nothing when it leaves the
// file to libpng.
std::unique_ptr<imagefiles::InflatedPng> Inflated(PngBytes png, PngSpec const& spec)
{
    PngBytes const before = png;
    std::unique_ptr<imagefiles::InflatedPng> inflated = imagefiles::InflatedPng::Inflate(
        png.data(), png.size(), spec.width, spec.height, Dravon::test::PngChannels(spec.colourType));
    // A file left to libpng is left as it was.
    if (inflated == nullptr)
        EXPECT_TRUE(png == before) << "the file was changed";
    return inflated;
}

struct Filter {
    char const* name;
    int bits;
};

TEST(PngReader, ReadsEveryColourTypeAndFilterAsLibpngDoes)
{
    dravon_test::TempDir const dir;
    int const types[] = {PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_GRAY_ALPHA, PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGB_ALPHA,
                         PNG_COLOR_TYPE_PALETTE};
    Filter const filters[] = {{"none", PNG_FILTER_NONE}, {"sub", PNG_FILTER_SUB},     {"up", PNG_FILTER_UP},
                              {"average", PNG_FILTER_AVG}, {"Paeth", PNG_FILTER_PAETH}, {"any", PNG_ALL_FILTERS}};
    struct Size {
        int width;
        int height;
    };
    Size const sizes[] = {{1, 1}, {3, 2}, {61, 17}};
    std::uint32_t seed = 1;
    for (int type : types)
        for (Filter const& filter : filters)
            for (Size const size : sizes)
                for (std::size_t chunk : {std::size_t(0), std::size_t(40)}) {
                    PngSpec spec;
                    spec.width = size.width;
                    spec.height = size.height;
                    spec.colourType = type;
                    spec.filters = filter.bits;
                    spec.dataChunkSize = chunk;
                    if (type == PNG_COLOR_TYPE_PALETTE)
                        spec.palette = Dravon::test::RandomPalette(256, seed);
                    Dravon::test::FillSamples(spec, seed, seed % 2 == 0);
                    ++seed;
                    PngBytes const png = Dravon::test::WritePng(spec);
                    SCOPED_TRACE(testing::Message() << "colour type " << type << ", filter " << filter.name << ", "
                                                    << size.width << " x " << size.height << ", chunks of "
                                                    << chunk);
                    ASSERT_FALSE(png.empty());
                    // The quick way is taken, and gives the samples written.
                    std::unique_ptr<imagefiles::InflatedPng> const inflated = Inflated(png, spec);
                    ASSERT_NE(inflated, nullptr);
                    std::size_t const rowBytes = Dravon::test::PngRowBytes(spec);
                    for (int y = 0; y < spec.height; ++y) {
                        std::uint8_t const* const row = inflated->NextRow();
                        ASSERT_NE(row, nullptr);
                        EXPECT_TRUE(std::equal(row, row + rowBytes, spec.samples.begin() + rowBytes * y))
                            << "row " << y;
                    }
                    EXPECT_EQ(inflated->NextRow(), nullptr);
                    // And the reader as a whole gives what it always gave.
                    Outcome const expected = FromPipe(dir, png);
                    ASSERT_TRUE(expected.failure.empty()) << expected.failure;
                    EXPECT_EQ(FromFile(dir, png), expected);
                    EXPECT_EQ(FromFile(dir, png, true), expected) << "rows lent";
                }
}

// Image data chunks of a valid file replaced by `data` (a zlib stream cut
// into chunks of 40 bytes), CRCs right unless `crcDamage`.
PngBytes WithImageData(PngBytes const& png, PngBytes const& data)
{
    std::vector<Dravon::test::PngChunk> chunks;
    bool placed = false;
    for (Dravon::test::PngChunk const& chunk : Dravon::test::SplitChunks(png)) {
        if (chunk.type != "IDAT") {
            chunks.push_back(chunk);
            continue;
        }
        if (placed)
            continue;
        placed = true;
        for (std::size_t at = 0; at < data.size(); at += 40)
            chunks.push_back(Dravon::test::MakeChunk(
                "IDAT", PngBytes(data.begin() + std::ptrdiff_t(at),
                                 data.begin() + std::ptrdiff_t(std::min(data.size(), at + 40)))));
    }
    return Dravon::test::JoinChunks(chunks);
}

// The resolution a scanner writes (pHYs, dots per metre) read as dots per
// inch, the whole number the writer meant where the metre count is one's
// nearest; none where the file gives none, only the pixels' shape, or pixels
// of two sizes.
TEST(PngReader, ReadsTheResolutionInTheFile)
{
    struct Row {
        char const* name;
        std::optional<PngSpec::Resolution> resolution;
        double dotsPerInch;
    } const rows[] = {
        {"150 dpi", PngSpec::Resolution {5906, 5906, PNG_RESOLUTION_METER}, 150.0},
        {"300 dpi", PngSpec::Resolution {11811, 11811, PNG_RESOLUTION_METER}, 300.0},
        {"600 dpi", PngSpec::Resolution {23622, 23622, PNG_RESOLUTION_METER}, 600.0},
        {"72 dpi", PngSpec::Resolution {2835, 2835, PNG_RESOLUTION_METER}, 72.0},
        {"150 dpi written as 5905", PngSpec::Resolution {5905, 5905, PNG_RESOLUTION_METER}, 150.0},
        {"no whole dpi", PngSpec::Resolution {3000, 3000, PNG_RESOLUTION_METER}, 76.2},
        {"none", std::nullopt, 0.0},
        {"the pixels' shape only", PngSpec::Resolution {1, 1, PNG_RESOLUTION_UNKNOWN}, 0.0},
        {"pixels taller than wide", PngSpec::Resolution {5906, 11811, PNG_RESOLUTION_METER}, 0.0},
        {"none at all", PngSpec::Resolution {0, 0, PNG_RESOLUTION_METER}, 0.0},
    };
    dravon_test::TempDir const dir;
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        PngSpec spec;
        spec.colourType = PNG_COLOR_TYPE_GRAY;
        spec.resolution = row.resolution;
        PngBytes const png = Dravon::test::WritePng(spec);
        ASSERT_FALSE(png.empty());
        std::string const path = dir.File("image.png");
        dravon_test::WriteFile(path, std::string(png.begin(), png.end()));
        imagefiles::InputFile const input(path);
        imagefiles::ByteReader bytes(input.Descriptor(), path);
        std::ostringstream warnings;
        std::unique_ptr<imagefiles::RowReader> const reader = imagefiles::OpenImage(bytes, warnings, "test");
        EXPECT_NEAR(reader->Shape().dotsPerInch, row.dotsPerInch, 1e-9);
        EXPECT_EQ(warnings.str(), "");
    }
}

// Memory kept from image to image serves each whole: a smaller image after a
// larger one reads no more than its own rows, a larger one after it gets
// memory enough, and a file whose image data is left to libpng still reads.
TEST(PngReader, ReadsImageAfterImageInMemoryKeptBetweenThem)
{
    struct Image {
        char const* name;
        int width;
        int height;
        int colourType;
        bool damaged;
    } const images[] = {
        {"large RGB", 97, 61, PNG_COLOR_TYPE_RGB, false},
        {"small grey", 13, 7, PNG_COLOR_TYPE_GRAY, false},
        {"damaged", 40, 30, PNG_COLOR_TYPE_RGB, true},
        {"larger still", 131, 70, PNG_COLOR_TYPE_RGB_ALPHA, false},
        {"small RGB", 9, 5, PNG_COLOR_TYPE_RGB, false},
    };
    dravon_test::TempDir const dir;
    imagefiles::ReadBuffers buffers;
    int seed = 3;
    for (Image const& image : images) {
        SCOPED_TRACE(image.name);
        PngSpec spec;
        spec.width = image.width;
        spec.height = image.height;
        spec.colourType = image.colourType;
        Dravon::test::FillSamples(spec, ++seed);
        PngBytes png = Dravon::test::WritePng(spec);
        ASSERT_FALSE(png.empty());
        // A byte of the image data's CRC spoilt: libpng's to report.
        std::size_t const data = std::string(png.begin(), png.end()).find("IDAT");
        ASSERT_NE(data, std::string::npos);
        if (image.damaged)
            png[data + 4 + ((std::size_t(png[data - 2]) << 8) | png[data - 1])] ^= 0x5a;
        std::string const path = dir.File("image.png");
        dravon_test::WriteFile(path, std::string(png.begin(), png.end()));
        imagefiles::InputFile const input(path);
        imagefiles::ByteReader bytes(input.Descriptor(), path);
        std::ostringstream warnings;
        try {
            std::unique_ptr<imagefiles::RowReader> const reader
                = imagefiles::OpenImage(bytes, warnings, "test", buffers);
            std::size_t const rowBytes = reader->Shape().RowBytes();
            PngBytes rows(rowBytes * std::size_t(spec.height));
            for (int y = 0; y < spec.height; ++y)
                std::copy_n(reader->NextRow(), rowBytes, rows.begin() + std::ptrdiff_t(rowBytes * std::size_t(y)));
            EXPECT_FALSE(image.damaged) << "read whole";
            EXPECT_TRUE(rows == spec.samples) << "rows read wrong";
        } catch (imagefiles::Failure const& failure) {
            EXPECT_TRUE(image.damaged) << failure.what();
        }
    }
}

TEST(PngReader, DamagedImageDataIsLeftToLibpng)
{
    dravon_test::TempDir const dir;
    PngSpec spec;
    spec.width = 23;
    spec.height = 11;
    spec.colourType = PNG_COLOR_TYPE_RGB;
    Dravon::test::FillSamples(spec, 7);
    PngBytes const png = Dravon::test::WritePng(spec);
    // The rows as the file holds them, each behind its filter byte (none).
    std::size_t const rowBytes = Dravon::test::PngRowBytes(spec);
    auto filtered = [&](int rows, std::uint8_t filter) {
        PngBytes raw;
        for (int y = 0; y < rows; ++y) {
            raw.push_back(y == rows / 2 ? filter : 0);
            raw.insert(raw.end(), spec.samples.begin() + std::ptrdiff_t(rowBytes * std::size_t(y % spec.height)),
                       spec.samples.begin() + std::ptrdiff_t(rowBytes * std::size_t(y % spec.height + 1)));
        }
        return raw;
    };
    PngBytes const stream = Dravon::test::Deflate(filtered(spec.height, 0));
    auto flipped = [](PngBytes bytes, std::size_t at) {
        bytes[at] ^= 0x5a;
        return bytes;
    };

    struct Case {
        char const* name;
        PngBytes file;
    };
    PngBytes const whole = WithImageData(png, stream);
    PngBytes badCrc = whole;
    badCrc[whole.size() - 12 - 4 - 1] ^= 1; // the last image data chunk's CRC
    Case const cases[] = {
        {"a well-formed file, as a check of the cases", whole},
        {"a chunk's CRC wrong", badCrc},
        {"the stream damaged", WithImageData(png, flipped(stream, stream.size() / 2))},
        {"the stream's check sum wrong", WithImageData(png, flipped(stream, stream.size() - 2))},
        {"the file cut in its image data", PngBytes(whole.begin(), whole.begin() + std::ptrdiff_t(whole.size() / 2))},
        {"a row with an unknown filter", WithImageData(png, Dravon::test::Deflate(filtered(spec.height, 5)))},
        {"rows missing", WithImageData(png, Dravon::test::Deflate(filtered(spec.height - 3, 0)))},
        {"rows to spare", WithImageData(png, Dravon::test::Deflate(filtered(spec.height + 3, 0)))},
        {"no image data", WithImageData(png, {})},
        {"an empty file", {}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        bool const wellFormed = &c == &cases[0];
        EXPECT_EQ(Inflated(c.file, spec) != nullptr, wellFormed);
        Outcome const expected = FromPipe(dir, c.file);
        EXPECT_EQ(FromFile(dir, c.file), expected);
        if (wellFormed)
            EXPECT_TRUE(expected.failure.empty()) << expected.failure;
    }
}

} // namespace
