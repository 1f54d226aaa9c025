/*
 * Feeds the PNG decoder files built in memory and compares the result with libpng's reading, with
 * samples worked out by hand or with the exact error text. Files are written by libpng from a
 * PngSpec, or joined chunk by chunk where a test needs contents libpng would not write. Decode
 * runs a fresh decoder over a container, and Sample, PixmapRgba and PlaneBytes turn the planar
 * pixmap into plain byte lists. Tests that call ReadHeader or ReadChunk directly have to skip the
 * signature and set the read position and byte order themselves.
 */
#include "graphics/CPNGDecoder.h"

#include <algorithm>
#include <bit>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CException.h"
#include "core/CMemoryContainer.h"
#include "pixels/CMemoryPixmap.h"
#include "support/PngFiles.h"

namespace Dravon {
namespace {

using test::PngBytes;
using test::PngChunk;
using test::PngSpec;

// The error texts are compared whole, with the key before the equals sign as well as the message
// after it.
constexpr char kInvalidSignature[] =
    "$$$/Dravon/PNGDecoder/Error/InvalidSig=This is not valid PNG data. It does not begin with a proper signature.";
constexpr char kInvalidHeader[] = "$$$/Dravon/PNGDecoder/Error/InvalidHeader=The PNG header data is not valid.";
constexpr char kMemoryError[] = "$$$/Dravon/CPNGDecoder/Error/MemoryError=PNG Decoder Memory Error.";
constexpr char kInvalidDepth[] = "$$$/Dravon/PNGDecoder/Error/InvalidDepth=The PNG pixel depth is not supported.";
constexpr char kEndOfData[] =
    "$$$/Dravon/Container/Error/EndOfData=The end of data was reached while reading from a container.";

// Each call has its own decoder, so no state carries over between files. An empty file skips Put,
// because data() of an empty vector may be null. The result can be null without an error, as it is
// for undefined colour types.
std::unique_ptr<CMemoryPixmap> Decode(PngBytes const& file)
{
    CMemoryContainer container(4096);
    if (!file.empty())
        container.Put(file.data(), file.size());
    CPNGDecoder decoder;
    return decoder.ContainerToPixmap(container);
}

// The error text a decode raises; empty when it decodes.
std::string DecodeError(PngBytes const& file)
{
    // Only CError is caught; an exception of another type leaves the function and fails the test.
    // An empty result means that nothing was raised, not that a pixmap came back.
    try {
        Decode(file);
    } catch (CError const& e) {
        EXPECT_FALSE(e.IsSilent());
        EXPECT_TRUE(e.ShowAlert());
        return e.Error().AsUTF8();
    }
    return {};
}

// Planes are stored one after another, each taking row bytes times height. With 4 bytes a row and
// 3 rows, the sample of plane 1 at (2, 1) lies at 1 * 4 * 3 + 1 * 4 + 2 = 18.
unsigned char Sample(CMemoryPixmap const& pixmap, int plane, int x, int y)
{
    long const rowBytes = pixmap.GetRowBytes();
    return pixmap.Base()[plane * rowBytes * pixmap.GetHeight() + y * rowBytes + x];
}

// The pixmap as libpng's simplified API gives RGBA: one plane grey, two grey
// and alpha, three RGB, four RGBA; alpha 255 where there is no alpha plane.
PngBytes PixmapRgba(CMemoryPixmap const& pixmap)
{
    PngBytes rgba;
    int const planes = pixmap.GetPlanes();
    for (int y = 0; y < pixmap.GetHeight(); ++y) {
        for (int x = 0; x < pixmap.GetWidth(); ++x) {
            auto s = [&](int p) { return Sample(pixmap, p, x, y); };
            bool const grey = planes <= 2;
            rgba.insert(rgba.end(), {s(0), grey ? s(0) : s(1), grey ? s(0) : s(2),
                                     planes == 2 ? s(1) : planes == 4 ? s(3) : (unsigned char)255});
        }
    }
    return rgba;
}

// Reads row by row through Sample, so padding at the row ends is left out and the list holds
// exactly width times height bytes.
PngBytes PlaneBytes(CMemoryPixmap const& pixmap, int plane)
{
    PngBytes bytes;
    for (int y = 0; y < pixmap.GetHeight(); ++y)
        for (int x = 0; x < pixmap.GetWidth(); ++x)
            bytes.push_back(Sample(pixmap, plane, x, y));
    return bytes;
}

// Decodes the file and holds it against libpng.
void ExpectDecodesLikeLibpng(PngBytes const& file, int planes)
{
    // A failed ASSERT returns from this helper only, and the caller goes on to its next case. The
    // first two checks keep a failure of the libpng helpers from being taken for one of the
    // decoder.
    ASSERT_FALSE(file.empty()) << "libpng did not write the file";
    test::PngRgba const oracle = test::ReadRgbaWithLibpng(file);
    ASSERT_FALSE(oracle.pixels.empty()) << "libpng did not read the file";
    std::unique_ptr<CMemoryPixmap> pixmap = Decode(file);
    ASSERT_TRUE(pixmap);
    EXPECT_EQ(pixmap->GetWidth(), oracle.width);
    EXPECT_EQ(pixmap->GetHeight(), oracle.height);
    EXPECT_EQ(pixmap->GetPlanes(), planes);
    EXPECT_EQ(pixmap->GetPixBits(), 8);
    EXPECT_EQ(pixmap->Origin(), CPointL(0, 0));
    // Comparing inside EXPECT_TRUE keeps a failure from printing both pixel buffers in full.
    EXPECT_TRUE(PixmapRgba(*pixmap) == oracle.pixels);
}

// ---------------------------------------------------------------------------
// Decoding, against libpng

// Every colour type and transparency, each filter forced and libpng's own
// choice, plain and interlaced, at sizes where some Adam7 passes are empty.
TEST(CPNGDecoder, DecodesLikeLibpng)
{
    // The plane count follows from the type and its transparency: a colour key adds an alpha plane
    // to grey (1 to 2) and RGB (3 to 4), and palette alpha does the same for a palette image,
    // which is expanded to RGB.
    struct Kind {
        char const* name;
        int colourType;
        int planes;
        bool key = false;          // a colour key that some pixels match
        int paletteAlpha = 0;      // tRNS entries of a palette image
    } const kinds[] = {
        {"grey", PNG_COLOR_TYPE_GRAY, 1},
        {"grey, key", PNG_COLOR_TYPE_GRAY, 2, true},
        {"RGB", PNG_COLOR_TYPE_RGB, 3},
        {"RGB, key", PNG_COLOR_TYPE_RGB, 4, true},
        {"palette", PNG_COLOR_TYPE_PALETTE, 3},
        {"palette, alpha", PNG_COLOR_TYPE_PALETTE, 4, false, 100},
        {"grey and alpha", PNG_COLOR_TYPE_GRAY_ALPHA, 2},
        {"RGBA", PNG_COLOR_TYPE_RGB_ALPHA, 4},
    };
    struct Filter {
        char const* name;
        int mask;
    } const filters[] = {
        {"none", PNG_FILTER_NONE}, {"sub", PNG_FILTER_SUB},     {"up", PNG_FILTER_UP},
        {"average", PNG_FILTER_AVG}, {"paeth", PNG_FILTER_PAETH}, {"any", PNG_ALL_FILTERS},
    };
    // At 1 x 1 only the first Adam7 pass holds a pixel. At 5 x 3 just the third pass is empty, as
    // it starts at row 4.
    struct Size {
        int width, height;
    } const sizes[] = {{1, 1}, {5, 3}, {13, 11}, {40, 17}};

    // The seed rises by one for each image, so the combinations differ from one another yet come
    // out the same on every run.
    std::uint32_t seed = 1;
    for (Kind const& kind : kinds) {
        for (Filter const& filter : filters) {
            for (bool interlaced : {false, true}) {
                for (Size size : sizes) {
                    SCOPED_TRACE(std::string(kind.name) + ", " + filter.name + (interlaced ? ", interlaced, " : ", ")
                                 + std::to_string(size.width) + "x" + std::to_string(size.height));
                    PngSpec spec;
                    spec.width = size.width;
                    spec.height = size.height;
                    spec.colourType = kind.colourType;
                    spec.filters = filter.mask;
                    spec.interlaced = interlaced;
                    // A palette of 256 entries covers every 8-bit index, so no sample here points
                    // past its end.
                    if (kind.colourType == PNG_COLOR_TYPE_PALETTE)
                        spec.palette = test::RandomPalette(256, seed);
                    test::FillSamples(spec, seed++, filter.mask == PNG_ALL_FILTERS);
                    // The alpha values are borrowed from the image's own samples. The resize below
                    // then makes the table exactly 100 entries long: 680 samples at 40 x 17 are
                    // cut, and the single one at 1 x 1 is padded with zeros. For the other kinds
                    // it leaves the table empty.
                    if (kind.paletteAlpha)
                        spec.paletteAlpha = PngBytes(spec.samples.begin(), spec.samples.end());
                    spec.paletteAlpha.resize(kind.paletteAlpha);
                    if (kind.key) {
                        // The key is the colour of the first pixel, so at least one pixel always
                        // matches and becomes transparent.
                        png_color_16 key{};
                        key.gray = key.red = spec.samples[0];
                        if (kind.colourType == PNG_COLOR_TYPE_RGB) {
                            key.green = spec.samples[1];
                            key.blue = spec.samples[2];
                        }
                        spec.key = key;
                    }
                    ExpectDecodesLikeLibpng(test::WritePng(spec), kind.planes);
                }
            }
        }
    }
}

TEST(CPNGDecoder, PalettesOfEverySize)
{
    // The alpha table may be shorter than the palette, and {200, 199} leaves just the last entry
    // to the opaque default. Even a single alpha entry is enough to add the fourth plane.
    struct Case {
        std::size_t entries;
        std::size_t alphaEntries;
    } const cases[] = {{1, 0}, {1, 1}, {2, 0}, {2, 2}, {16, 5}, {200, 0}, {200, 199}, {256, 0}, {256, 256}};
    std::uint32_t seed = 100;
    for (Case const& c : cases) {
        SCOPED_TRACE(std::to_string(c.entries) + " entries, " + std::to_string(c.alphaEntries) + " alpha");
        PngSpec spec;
        spec.width = 19;
        spec.height = 7;
        spec.colourType = PNG_COLOR_TYPE_PALETTE;
        spec.palette = test::RandomPalette(c.entries, seed);
        test::FillSamples(spec, seed++);
        // The multiplier 37 is odd, so up to 256 entries all get different alphas. The cast wraps
        // the value: i = 7 gives 7 * 37 + 11 = 270, stored as 14.
        for (std::size_t i = 0; i < c.alphaEntries; ++i)
            spec.paletteAlpha.push_back(static_cast<unsigned char>(i * 37 + 11));
        ExpectDecodesLikeLibpng(test::WritePng(spec), c.alphaEntries ? 4 : 3);
    }
}

TEST(CPNGDecoder, SeveralDataChunksAndAncillaryChunks)
{
    PngSpec spec;
    spec.width = 31;
    spec.height = 23;
    spec.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    spec.interlaced = true;
    // Small data chunks cut the compressed stream at arbitrary bytes, so the decoder has to treat
    // them as one stream; no chunk can be inflated by itself.
    spec.dataChunkSize = 97;
    spec.ancillary = true;
    test::FillSamples(spec, 7);
    PngBytes const file = test::WritePng(spec);

    std::vector<std::string> types;
    for (PngChunk const& chunk : test::SplitChunks(file))
        types.push_back(chunk.type);
    EXPECT_GT(std::count(types.begin(), types.end(), "IDAT"), 5);
    for (char const* ancillary : {"tEXt", "zTXt", "tIME", "gAMA", "bKGD", "pHYs", "prVt"})
        EXPECT_NE(std::find(types.begin(), types.end(), ancillary), types.end()) << ancillary;
    ExpectDecodesLikeLibpng(file, 4);

    // Chunks the decoder does not know, between the data chunks too.
    std::vector<PngChunk> chunks = test::SplitChunks(file);
    chunks.insert(chunks.end() - 2, test::MakeChunk("zzZz", PngBytes(300, 0xEE)));
    chunks.insert(chunks.begin() + 1, test::MakeChunk("sPLT", PngBytes(10, 1)));
    // This chunk has no data at all. It goes in at the same place as the one before, so it ends up
    // directly after the header.
    chunks.insert(chunks.begin() + 1, test::MakeChunk("hIST", PngBytes(0)));
    std::unique_ptr<CMemoryPixmap> const plain = Decode(file);
    std::unique_ptr<CMemoryPixmap> const edited = Decode(test::JoinChunks(chunks));
    ASSERT_TRUE(plain && edited);
    EXPECT_EQ(PixmapRgba(*edited), PixmapRgba(*plain));
}

// Chunk CRCs are never checked: a wrong one is used as it is.
TEST(CPNGDecoder, BadCrcDecodes)
{
    PngSpec spec;
    spec.width = 9;
    spec.height = 9;
    spec.colourType = PNG_COLOR_TYPE_PALETTE;
    spec.palette = test::RandomPalette(40, 3);
    spec.paletteAlpha = {0, 128, 255, 7};
    test::FillSamples(spec, 3);
    PngBytes const file = test::WritePng(spec);
    std::unique_ptr<CMemoryPixmap> const good = Decode(file);
    ASSERT_TRUE(good);
    // Each chunk type is damaged in turn, the critical ones and the image data included, and the
    // pixels have to match the undamaged file.
    for (std::string const type : {"IHDR", "PLTE", "tRNS", "IDAT", "IEND"}) {
        SCOPED_TRACE(type);
        std::vector<PngChunk> chunks = test::SplitChunks(file);
        // All chunks of the type are changed, and an XOR with a non-zero value is certain to give
        // a different CRC.
        for (PngChunk& chunk : chunks)
            if (chunk.type == type)
                chunk.crc ^= 0x5A5A5A5A;
        std::unique_ptr<CMemoryPixmap> const bad = Decode(test::JoinChunks(chunks));
        ASSERT_TRUE(bad);
        EXPECT_EQ(PixmapRgba(*bad), PixmapRgba(*good));
    }
}

TEST(CPNGDecoder, InterlacedEqualsPlain)
{
    for (int colourType : {PNG_COLOR_TYPE_RGB_ALPHA, PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_RGB}) {
        SCOPED_TRACE(colourType);
        // Both files come from the same samples and differ only in the interlace flag, so any
        // difference in the planes comes from how the passes are put together. Neither 37 nor 29
        // is a multiple of 8, which leaves partial Adam7 blocks at the right and bottom edges.
        PngSpec spec;
        spec.width = 37;
        spec.height = 29;
        spec.colourType = colourType;
        test::FillSamples(spec, 11, true);
        std::unique_ptr<CMemoryPixmap> const plain = Decode(test::WritePng(spec));
        spec.interlaced = true;
        std::unique_ptr<CMemoryPixmap> const interlaced = Decode(test::WritePng(spec));
        ASSERT_TRUE(plain && interlaced);
        ASSERT_EQ(plain->GetPlanes(), interlaced->GetPlanes());
        for (int p = 0; p < plain->GetPlanes(); ++p)
            EXPECT_EQ(PlaneBytes(*interlaced, p), PlaneBytes(*plain, p)) << "plane " << p;
    }
}

// ---------------------------------------------------------------------------
// Transparency

TEST(CPNGDecoder, TwoEntryPaletteAlpha)
{
    PngSpec spec;
    spec.width = 4;
    spec.height = 1;
    spec.colourType = PNG_COLOR_TYPE_PALETTE;
    spec.palette = test::RandomPalette(4, 5);
    // Two alphas serve four entries: indices 0 and 1 give 10 and 20, while 2 and 3 fall back to
    // 255.
    spec.paletteAlpha = {10, 20};
    spec.samples = {0, 1, 2, 3};
    std::unique_ptr<CMemoryPixmap> const pixmap = Decode(test::WritePng(spec));
    ASSERT_TRUE(pixmap);
    ASSERT_EQ(pixmap->GetPlanes(), 4);
    EXPECT_EQ(PlaneBytes(*pixmap, 3), (PngBytes{10, 20, 255, 255}));
    EXPECT_EQ(PlaneBytes(*pixmap, 0),
              (PngBytes{spec.palette[0].red, spec.palette[1].red, spec.palette[2].red, spec.palette[3].red}));
}

// No 8-bit value equals a key of 300: the alpha plane is there and opaque.
TEST(CPNGDecoder, GreyKeyBeyondEightBitsMatchesNothing)
{
    PngSpec spec;
    spec.width = 16;
    spec.height = 16;
    spec.colourType = PNG_COLOR_TYPE_GRAY;
    test::FillSamples(spec, 8);
    // libpng refuses to write a key beyond the depth: write the chunk
    // ourselves.
    std::vector<PngChunk> chunks = test::SplitChunks(test::WritePng(spec));
    // The two bytes are big-endian, 0x012C = 300. A decoder that kept only the low byte would
    // compare with 44 and could make grey samples of 44 transparent. The chunk goes directly after
    // the header because it has to come before the image data.
    chunks.insert(chunks.begin() + 1, test::MakeChunk("tRNS", {0x01, 0x2C}));
    std::unique_ptr<CMemoryPixmap> const pixmap = Decode(test::JoinChunks(chunks));
    ASSERT_TRUE(pixmap);
    ASSERT_EQ(pixmap->GetPlanes(), 2);
    // The parentheses matter: this is 256 bytes of value 255, one for each pixel of the 16 x 16
    // image, whereas braces would list two values.
    EXPECT_EQ(PlaneBytes(*pixmap, 1), PngBytes(256, 255));
    EXPECT_EQ(PlaneBytes(*pixmap, 0), spec.samples);
}

// An index beyond the palette's entries gives black; an alpha entry beyond
// the transparency chunk's entries is opaque.
TEST(CPNGDecoder, IndicesBeyondTheTables)
{
    // The inflated row is the filter byte 0 and then indices 0, 1, 2 and 255. Index 0 has both a
    // colour and an alpha, index 1 has the colour 40, 50, 60 but no alpha and so comes out opaque,
    // and indices 2 and 255 have neither. The stray seventh byte does not make a third entry.
    std::vector<PngChunk> const chunks = {
        test::MakeChunk("IHDR", test::HeaderData(4, 1, 8, 3)),
        test::MakeChunk("PLTE", {10, 20, 30, 40, 50, 60, 99}), // two entries and a stray byte
        test::MakeChunk("tRNS", {77}),
        test::MakeChunk("IDAT", test::Deflate({0, 0, 1, 2, 255})),
        test::MakeChunk("IEND", {}),
    };
    std::unique_ptr<CMemoryPixmap> const pixmap = Decode(test::JoinChunks(chunks));
    ASSERT_TRUE(pixmap);
    ASSERT_EQ(pixmap->GetPlanes(), 4);
    EXPECT_EQ(PlaneBytes(*pixmap, 0), (PngBytes{10, 40, 0, 0}));
    EXPECT_EQ(PlaneBytes(*pixmap, 1), (PngBytes{20, 50, 0, 0}));
    EXPECT_EQ(PlaneBytes(*pixmap, 2), (PngBytes{30, 60, 0, 0}));
    EXPECT_EQ(PlaneBytes(*pixmap, 3), (PngBytes{77, 255, 255, 255}));
}

// A transparency chunk of a type without keys is ignored.
TEST(CPNGDecoder, TransparencyOfTypesWithAlphaIsIgnored)
{
    // Colour type 4 already carries alpha. Read as a grey key, the bytes 0, 1 would mean 1, which
    // is the grey of the first pixel; that pixel keeping its own alpha of 2 shows that the chunk
    // has no effect.
    std::vector<PngChunk> const chunks = {
        test::MakeChunk("IHDR", test::HeaderData(2, 1, 8, 4)),
        test::MakeChunk("tRNS", {0, 1}),
        test::MakeChunk("IDAT", test::Deflate({0, 1, 2, 3, 4})),
        test::MakeChunk("IEND", {}),
    };
    std::unique_ptr<CMemoryPixmap> const pixmap = Decode(test::JoinChunks(chunks));
    ASSERT_TRUE(pixmap);
    EXPECT_EQ(pixmap->GetPlanes(), 2);
    EXPECT_EQ(PixmapRgba(*pixmap), (PngBytes{1, 1, 1, 2, 3, 3, 3, 4}));
}

// ---------------------------------------------------------------------------
// Edges and failures

// Data that inflates to fewer bytes than announced decodes; the rows it does
// not reach are zero (filter None, samples 0).
TEST(CPNGDecoder, ShortImageDataLeavesZeroRows)
{
    // The header announces four rows of 1 + 3 bytes, 16 in all, but only 8 are supplied. Filter 1
    // adds the sample to the left, so each supplied row comes out as 9, 18, 27.
    PngBytes raw;
    for (int y = 0; y < 2; ++y)
        raw.insert(raw.end(), {1, 9, 9, 9}); // Sub: 9, 18, 27
    std::vector<PngChunk> const chunks = {
        test::MakeChunk("IHDR", test::HeaderData(3, 4, 8, 0)),
        test::MakeChunk("IDAT", test::Deflate(raw)),
        test::MakeChunk("IEND", {}),
    };
    std::unique_ptr<CMemoryPixmap> const pixmap = Decode(test::JoinChunks(chunks));
    ASSERT_TRUE(pixmap);
    EXPECT_EQ(PlaneBytes(*pixmap, 0), (PngBytes{9, 18, 27, 9, 18, 27, 0, 0, 0, 0, 0, 0}));
}

// 16-bit and 1-bit files are refused before their data is inflated: even
// data that would not inflate gives the depth error.
TEST(CPNGDecoder, DepthsOtherThanEight)
{
    for (int depth : {1, 2, 4, 16}) {
        SCOPED_TRACE(depth);
        PngSpec spec;
        spec.width = 6;
        spec.height = 5;
        spec.bitDepth = depth;
        spec.colourType = PNG_COLOR_TYPE_GRAY;
        test::FillSamples(spec, 12);
        PngBytes const file = test::WritePng(spec);
        ASSERT_FALSE(file.empty());
        EXPECT_EQ(DecodeError(file), kInvalidDepth);

        // A run of 0xFF is not a valid zlib stream. If the decoder inflated first, this file would
        // raise the memory error and not the depth error.
        std::vector<PngChunk> chunks = test::SplitChunks(file);
        for (PngChunk& chunk : chunks)
            if (chunk.type == "IDAT")
                chunk.data.assign(chunk.data.size(), 0xFF);
        EXPECT_EQ(DecodeError(test::JoinChunks(chunks)), kInvalidDepth);
    }
    // The refusal is not limited to grey: 16-bit RGBA gives the same error.
    PngSpec spec;
    spec.bitDepth = 16;
    spec.colourType = PNG_COLOR_TYPE_RGB_ALPHA;
    test::FillSamples(spec, 13);
    EXPECT_EQ(DecodeError(test::WritePng(spec)), kInvalidDepth);
}

// Colour types PNG does not define give no pixmap, whatever their data.
TEST(CPNGDecoder, UndefinedColourTypesGiveNull)
{
    for (int colourType : {1, 5, 7, 255}) {
        SCOPED_TRACE(colourType);
        // The data here would not inflate either, so null without an error shows that the decoder
        // gives up on the colour type before it touches the data.
        std::vector<PngChunk> const chunks = {
            test::MakeChunk("IHDR", test::HeaderData(3, 3, 8, colourType)),
            test::MakeChunk("IDAT", PngBytes(20, 0xFF)),
            test::MakeChunk("IEND", {}),
        };
        PngBytes const file = test::JoinChunks(chunks);
        EXPECT_EQ(Decode(file), nullptr);
        EXPECT_EQ(DecodeError(file), "");
    }
}

TEST(CPNGDecoder, BadDataRaisesItsError)
{
    // Two rows, each a filter byte 0 and three samples: the 8 bytes that a 3 x 2 grey header
    // announces.
    PngBytes const data = test::Deflate(PngBytes{0, 1, 2, 3, 0, 4, 5, 6});
    // Builds a file of header, one data chunk and end, so that each case below changes just one
    // part of a file that otherwise decodes.
    auto file = [&](PngBytes header, PngBytes idat) {
        return test::JoinChunks({test::MakeChunk("IHDR", std::move(header)), test::MakeChunk("IDAT", std::move(idat)),
                                 test::MakeChunk("IEND", {})});
    };
    PngBytes const good = file(test::HeaderData(3, 2, 8, 0), data);
    PngBytes shortHeader = test::HeaderData(3, 2, 8, 0);
    shortHeader.pop_back();
    PngBytes corrupt = data;
    // Byte 3 lies behind the two-byte zlib header, so the stream still starts well and fails only
    // while it is being inflated.
    corrupt[3] ^= 0xFF;
    PngBytes badSignature = good;
    badSignature[1] = 'Q';
    // A chunk whose length runs past the data: refused before anything is
    // allocated (an allocation of 4 GiB would fail with the memory manager's
    // error instead).
    PngBytes hugeLength = good;
    // The signature takes 8 bytes and the header chunk 4 + 4 + 13 + 4 = 25, so the length field of
    // the data chunk lies at offsets 33 to 36.
    hugeLength[33] = hugeLength[34] = hugeLength[35] = hugeLength[36] = 0xFF;

    // An empty error means that the file has to decode. A header that is too short is refused,
    // while extra bytes after its 13 are ignored. The RGBA case of 8192 x 2049 needs (8192 * 4 +
    // 1) * 2049 = 67143681 bytes, just over the limit of 67108864. Cutting the good file at 40
    // bytes ends it within the type of the data chunk, and dropping the last 12 removes exactly
    // the IEND chunk. More data than announced means 8 bytes inflated where a 3 x 1 header allows
    // 4.
    struct Case {
        char const* name;
        PngBytes file;
        char const* error;
    } const cases[] = {
        {"well-formed", good, ""},
        {"bad signature", badSignature, kInvalidSignature},
        {"nothing but a signature", test::PngSignature(), kEndOfData},
        {"too short for a signature", PngBytes{137, 80, 78}, kEndOfData},
        {"first chunk not the header", test::JoinChunks({test::MakeChunk("PLTE", PngBytes(13, 0))}), kInvalidHeader},
        {"header of 12 bytes", file(shortHeader, data), kInvalidHeader},
        {"header with extra bytes", file([] { auto h = test::HeaderData(3, 2, 8, 0); h.push_back(0); return h; }(), data), ""},
        {"width 0", file(test::HeaderData(0, 2, 8, 0), data), kInvalidHeader},
        {"height 0", file(test::HeaderData(3, 0, 8, 0), data), kInvalidHeader},
        {"width 2^31", file(test::HeaderData(0x80000000u, 2, 8, 0), data), kInvalidHeader},
        {"height 2^32 - 1", file(test::HeaderData(3, 0xFFFFFFFFu, 8, 0), data), kInvalidHeader},
        {"filter method 1", file(test::HeaderData(3, 2, 8, 0, 0, 1), data), kInvalidHeader},
        {"inflates to more than 64 MiB", file(test::HeaderData(8192, 2049, 8, 6), data), kInvalidHeader},
        {"width 2^31 - 1, RGBA", file(test::HeaderData(0x7FFFFFFFu, 1, 8, 6), data), kInvalidHeader},
        {"corrupt image data", file(test::HeaderData(3, 2, 8, 0), corrupt), kMemoryError},
        {"more data than announced", file(test::HeaderData(3, 1, 8, 0), data), kMemoryError},
        {"no image data", test::JoinChunks({test::MakeChunk("IHDR", test::HeaderData(3, 2, 8, 0)),
                                            test::MakeChunk("IEND", {})}),
         kMemoryError},
        {"ends inside a chunk", PngBytes(good.begin(), good.begin() + 40), kEndOfData},
        {"ends before IEND", PngBytes(good.begin(), good.end() - 12), kEndOfData},
        {"chunk length past the end", hugeLength, kEndOfData},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(DecodeError(c.file), c.error);
    }
}

// The most the image data may inflate to is 64 MiB: a header that announces
// exactly that is taken, one byte more is refused.
TEST(CPNGDecoder, SizeLimitOfTheHeader)
{
    // The filter byte of each row decides these cases: at 8192 x 8192 the pixels alone fill the
    // limit, so the filter bytes push it over. Interlaced, the passes have 15360 rows between them
    // instead of 8192, each with its own filter byte. The last case takes 8 * (8 * 1048575 + 1) =
    // 67108808 bytes, 56 below the limit; its depth of 16 is accepted because ReadHeader does not
    // refuse it, only a full decode does.
    struct Case {
        char const* name;
        PngBytes header;
        bool accepted;
    } const cases[] = {
        // Grey, 8191 pixels and a filter byte a row: 8192 x 8192 bytes.
        {"grey 8191 x 8192", test::HeaderData(8191, 8192, 8, 0), true},
        {"grey 8192 x 8192", test::HeaderData(8192, 8192, 8, 0), false},
        // The passes of an interlaced image carry more filter bytes.
        {"grey 8191 x 8192, interlaced", test::HeaderData(8191, 8192, 8, 0, 1), false},
        {"RGBA at 16 bits, 2^20 - 1 x 8", test::HeaderData((1u << 20) - 1, 8, 16, 6), true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        PngBytes const chunk = test::JoinChunks({test::MakeChunk("IHDR", c.header)});
        CMemoryContainer container(4096);
        // JoinChunks puts the 8 signature bytes in front, and ReadHeader expects to start at the
        // length field of the chunk after them.
        container.Put(chunk.data() + 8, chunk.size() - 8);
        container.SetReadPosition(0);
        // PNG numbers are big-endian, so the container has to swap them on a little-endian
        // machine; otherwise the chunk length and the dimensions would be read backwards.
        container.SetSwap(std::endian::native == std::endian::little);
        CPNGDecoder decoder;
        std::string error;
        try {
            decoder.ReadHeader(container);
        } catch (CError const& e) {
            error = e.Error().AsUTF8();
        }
        EXPECT_EQ(error, c.accepted ? "" : kInvalidHeader);
        // The size is checked only after success, as a refused header gives no size to rely on.
        if (c.accepted)
            EXPECT_LE(decoder.expectedSize, 64u << 20);
    }
}

// ---------------------------------------------------------------------------
// The pieces

TEST(CPNGDecoder, HeaderGivesTheLayouts)
{
    CMemoryContainer container(4096);
    PngBytes const chunk = test::JoinChunks({test::MakeChunk("IHDR", test::HeaderData(13, 11, 8, 2, 1))});
    container.Put(chunk.data() + 8, chunk.size() - 8);
    container.SetReadPosition(0);
    container.SetSwap(std::endian::native == std::endian::little);
    CPNGDecoder decoder;
    decoder.ReadHeader(container);
    EXPECT_EQ(decoder.width, 13u);
    EXPECT_EQ(decoder.height, 11u);
    EXPECT_EQ(decoder.bitDepth, 8);
    EXPECT_EQ(decoder.colourType, 2);
    EXPECT_EQ(decoder.interlaceMethod, 1);
    EXPECT_EQ(decoder.channels, 3);

    // Record 0 describes the whole image and records 1 to 7 the Adam7 passes. A stride is the
    // filter byte plus 3 bytes a pixel, and a total is stride times height. Pass 1 takes every
    // eighth pixel both ways: 13 columns give 2 and 11 rows give 2, so the stride is 2 * 3 + 1 = 7
    // and the total 14.
    struct Record {
        int width, height, stride, total, xStart, yStart, xStep, yStep;
    } const expected[8] = {
        {13, 11, 40, 440, 0, 0, 1, 1}, {2, 2, 7, 14, 0, 0, 8, 8}, {2, 2, 7, 14, 4, 0, 8, 8},
        {4, 1, 13, 13, 0, 4, 4, 8},    {3, 3, 10, 30, 2, 0, 4, 4}, {7, 3, 22, 66, 0, 2, 2, 4},
        {6, 6, 19, 114, 1, 0, 2, 2},   {13, 5, 40, 200, 0, 1, 1, 2},
    };
    // Only the passes are added up, since interlaced data does not contain the plain image of
    // record 0. They come to 14 + 14 + 13 + 30 + 66 + 114 + 200 = 451 bytes, against 440 for the
    // same image without interlacing.
    int sum = 0;
    for (int k = 0; k < 8; ++k) {
        SCOPED_TRACE(k);
        CPNGFormat::LayoutInfo const& r = decoder.layout[k];
        Record const& e = expected[k];
        EXPECT_EQ((std::vector<int>{r.width, r.height, r.stride, r.total, r.xStart, r.yStart, r.xStep, r.yStep}),
                  (std::vector<int>{e.width, e.height, e.stride, e.total, e.xStart, e.yStart, e.xStep, e.yStep}));
        if (k > 0)
            sum += e.total;
    }
    EXPECT_EQ(decoder.expectedSize, unsigned(sum));

    // Without interlacing the passes stay empty.
    container.SetReadPosition(0);
    // The container is emptied for reuse. Its byte order is not set again, so the setting from
    // above has to outlast this.
    container.SetLength(0);
    PngBytes const plain = test::JoinChunks({test::MakeChunk("IHDR", test::HeaderData(3, 2, 8, 0))});
    container.Put(plain.data() + 8, plain.size() - 8);
    container.SetReadPosition(0);
    // The decoder still holds the passes of the interlaced header, and Reset has to clear them
    // before the next header is read.
    decoder.Reset();
    decoder.ReadHeader(container);
    // Two rows of one filter byte and three grey samples make 2 * 4 = 8.
    EXPECT_EQ(decoder.expectedSize, 8u);
    for (int k = 1; k < 8; ++k)
        EXPECT_EQ(decoder.layout[k].total, 0) << k;
}

// One decoder decodes file after file; nothing of one reaches the next.
TEST(CPNGDecoder, ResetsBetweenDecodes)
{
    PngSpec palette;
    palette.width = palette.height = 4;
    palette.colourType = PNG_COLOR_TYPE_PALETTE;
    palette.palette = test::RandomPalette(16, 1);
    palette.paletteAlpha = {1, 2, 3};
    test::FillSamples(palette, 1);
    PngSpec grey;
    grey.width = grey.height = 4;
    grey.colourType = PNG_COLOR_TYPE_GRAY;
    test::FillSamples(grey, 2);

    CPNGDecoder decoder;
    // The grey file comes between two palette files, so a palette or transparency left over from
    // the first would show in it, and the third decode shows that a palette file still works
    // afterwards.
    for (PngSpec const* spec : {&palette, &grey, &palette}) {
        PngBytes const file = test::WritePng(*spec);
        CMemoryContainer container(4096);
        container.Put(file.data(), file.size());
        // ContainerToPixmap reads from the start wherever the position is.
        std::unique_ptr<CMemoryPixmap> const pixmap = decoder.ContainerToPixmap(container);
        ASSERT_TRUE(pixmap);
        EXPECT_EQ(PixmapRgba(*pixmap), test::ReadRgbaWithLibpng(file).pixels);
        // The fresh state again: nothing kept.
        EXPECT_EQ(decoder.width, 0u);
        EXPECT_EQ(decoder.transparency, 0);
        EXPECT_EQ(decoder.paletteRed[0], 0);
        // The fresh state is not all zeros. Alphas start at 255, so that palette entries without a
        // transparency value are opaque, and the layout records keep their Adam7 starts, such as
        // column 4 for the second pass.
        EXPECT_EQ(decoder.paletteAlpha[0], 255);
        EXPECT_EQ(decoder.layout[2].xStart, 4);
    }
    // Twenty bytes are enough to read a whole signature, so the file fails on its content and not
    // with the end-of-data error.
    EXPECT_EQ(DecodeError(PngBytes(20, 0)), kInvalidSignature);
}

TEST(CPNGDecoder, ReadChunkReturnsTheCrcUnchecked)
{
    // The CRC given here is made up and does not fit the data; it has to come back from ReadChunk
    // exactly as it was written.
    PngBytes bytes = test::JoinChunks({PngChunk{"tEXt", {'a', 'b', 'c'}, 0xDEADBEEF}});
    CMemoryContainer stream(4096);
    stream.Put(bytes.data() + 8, bytes.size() - 8);
    stream.SetReadPosition(0);
    stream.SetSwap(std::endian::native == std::endian::little);
    CMemoryContainer data(4096);
    unsigned int type = 0;
    unsigned int length = 0;
    CPNGDecoder decoder;
    EXPECT_EQ(decoder.ReadChunk(stream, data, type, length), 0xDEADBEEFu);
    // The value of a multi-character constant is up to the compiler. The check relies on the first
    // letter landing in the highest byte, as it does when the type is read as a big-endian number.
    EXPECT_EQ(type, unsigned('tEXt'));
    EXPECT_EQ(length, 3u);
    EXPECT_EQ(data.GetLength(), 3u);
    // The chunk's data is left rewound, ready to be read from its first byte.
    EXPECT_EQ(data.GetPosition(), 0u);
    // The stream has moved past the CRC too, which is where the next chunk would begin.
    EXPECT_EQ(stream.GetPosition(), stream.GetLength());
}

} // namespace
} // namespace Dravon
