/*
 * Checks images from creation to drawing: which layouts are accepted, how pixels become
 * premultiplied ARGB, where rows land, and how long the caller's bytes must live. An image reads
 * its bytes through a data provider without copying them, so several tests change the bytes after
 * creation and expect the next read to show it. Layouts and contexts are listed in tables and run
 * through the same checks, with a trace naming the failing entry. Raster rows count from the top
 * while user space has y running up, so an image drawn at the origin ends in the bottom rows of a
 * taller context.
 */
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gfx/GraphicsFixture.h"
#include "plat/gfx/DataProvider.h"
#include "plat/gfx/Image.h"

namespace gfx = plat::gfx;
namespace pt = plat::testing;
using namespace plat_gfx_test;

namespace {

using ImageTest = GraphicsTest;

TEST_F(ImageTest, MadeOnlyOverEnoughBytesInAKnownLayout)
{
    std::vector<std::uint8_t> bytes(64, 0);
    auto grey = gfx::ColorSpace::CreateDeviceGray();
    auto rgb = gfx::ColorSpace::CreateDeviceRGB();
    // The provider offers exactly 64 bytes, and the table is built around that. Three rows of 24
    // bytes would need 72, but the last row needs only its 16 bytes of pixels, so 2 x 24 + 16 = 64
    // fits. Five rows of 16 need 80 and do not. In the overflow entry, two rows of SIZE_MAX / 2
    // plus 4 bytes wrap round to 2, which would pass a size check that ignored overflow.
    auto provider = gfx::DataProvider::CreateWithData(nullptr, bytes.data(), bytes.size(), nullptr);
    struct Row {
        char const* name;
        std::size_t width, height, bitsPerComponent, bitsPerPixel, bytesPerRow;
        gfx::ColorSpace* space;
        std::uint32_t info;
        bool made;
    } const rows[] = {
        { "8-bit grey", 4, 4, 8, 8, 4, grey.Get(), gfx::kImageAlphaNone, true },
        { "24-bit RGB", 2, 2, 8, 24, 8, rgb.Get(), gfx::kImageAlphaNone, true },
        { "32-bit premultiplied first", 2, 2, 8, 32, 8, rgb.Get(), gfx::kImageAlphaPremultipliedFirst, true },
        { "32-bit alpha first", 2, 2, 8, 32, 8, rgb.Get(), gfx::kImageAlphaFirst, true },
        { "32-bit skip first", 2, 2, 8, 32, 8, rgb.Get(), gfx::kImageAlphaNoneSkipFirst, true },
        { "last row needs only its pixels", 4, 3, 8, 32, 24, rgb.Get(), gfx::kImageAlphaPremultipliedFirst, true },
        { "row shorter than its pixels", 4, 2, 8, 24, 11, rgb.Get(), gfx::kImageAlphaNone, false },
        { "rows past the buffer", 4, 5, 8, 32, 16, rgb.Get(), gfx::kImageAlphaPremultipliedFirst, false },
        { "row length overflowing", 4, 3, 8, 8, SIZE_MAX / 2, grey.Get(), gfx::kImageAlphaNone, false },
        { "empty", 0, 4, 8, 8, 4, grey.Get(), gfx::kImageAlphaNone, false },
        { "no space", 4, 4, 8, 8, 4, nullptr, gfx::kImageAlphaNone, false },
        { "grey with alpha", 4, 4, 8, 16, 8, grey.Get(), gfx::kImageAlphaPremultipliedFirst, false },
        { "32 bits without alpha", 2, 2, 8, 32, 8, rgb.Get(), gfx::kImageAlphaNone, false },
        { "alpha last", 2, 2, 8, 32, 8, rgb.Get(), gfx::kImageAlphaPremultipliedLast, false },
        { "premultiplied first in little-endian words", 2, 2, 8, 32, 8, rgb.Get(),
          gfx::kImageAlphaPremultipliedFirst | gfx::kBitmapByteOrder32Little, true },
        { "big-endian words: memory order", 2, 2, 8, 32, 8, rgb.Get(),
          gfx::kImageAlphaNoneSkipFirst | gfx::kBitmapByteOrder32Big, true },
        { "alpha first in little-endian words", 2, 2, 8, 32, 8, rgb.Get(),
          gfx::kImageAlphaFirst | gfx::kBitmapByteOrder32Little, false },
        { "RGB in little-endian words", 2, 2, 8, 24, 8, rgb.Get(), gfx::kImageAlphaNone | gfx::kBitmapByteOrder32Little,
          false },
        { "16-bit little-endian", 2, 2, 5, 16, 4, rgb.Get(), gfx::kImageAlphaNoneSkipFirst | 0x1000, false },
        { "16-bit components", 2, 2, 16, 48, 12, rgb.Get(), gfx::kImageAlphaNone, false },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        auto image = gfx::Image::Create(row.width, row.height, row.bitsPerComponent, row.bitsPerPixel, row.bytesPerRow,
                                        row.space, row.info, provider.Get(), nullptr, false, 0);
        EXPECT_EQ(image.Get() != nullptr, row.made);
        if (image) {
            EXPECT_EQ(image->BitsPerPixel(), row.bitsPerPixel);
            EXPECT_EQ(image->GetBitmapInfo(), row.info & ~gfx::kBitmapByteOrder32Big) << "big-endian is the default";
            EXPECT_EQ(image->GetAlphaInfo(), row.info & gfx::kBitmapAlphaInfoMask);
        }
    }
    // Without a provider there is nothing to read, so even a 1 x 1 grey image is refused.
    EXPECT_FALSE(gfx::Image::Create(1, 1, 8, 8, 1, grey.Get(), 0, nullptr, nullptr, false, 0));
}

TEST_F(ImageTest, ReadsTheCallersBytesWhenDrawnNotWhenMade)
{
    TestImage pixels({ 255, 0, 0 }, 1, 1, 24, gfx::kImageAlphaNone);
    // The new list is as long as the old one, so the vector keeps its storage and the provider's
    // pointer stays good. A longer list could move the bytes and leave the image reading freed
    // memory.
    pixels.bytes = { 0, 0, 255 }; // same storage, new colour
    Canvas canvas(1, 1);
    canvas->DrawImage({ { 0, 0 }, 1, 1 }, pixels.image.Get());
    EXPECT_EQ(canvas.At(0, 0), kBlue);
}

// Contexts over memory each way a context reaches it: Cairo's own layout on
// word boundaries (drawn in place), A, R, G, B on word boundaries (a shadow,
// and simple paints straight into the memory), and rows off word boundaries
// (a shadow only). Transparent black at first.
struct AnyStore {
    // Rows are width x 4 bytes, plus 3 when unaligned so that successive rows start at different
    // offsets within a word. The extra 8 bytes cover the one-byte shift of the start and the
    // rounding down to whole words: for 64 x 32 unaligned, 1 + 259 x 32 = 8289 bytes are needed
    // and 2074 words give 8296. The sizes rely on bytesPerRow being declared before words.
    AnyStore(int width, int height, std::uint32_t info, bool aligned)
        : width(width), bytesPerRow(static_cast<std::size_t>(width) * 4 + (aligned ? 0 : 3)),
          words((bytesPerRow * static_cast<std::size_t>(height) + 8) / 4)
    {
        // A vector of 32-bit words starts on a word boundary, so adding one byte is sure to leave
        // it.
        data = reinterpret_cast<std::uint8_t*>(words.data()) + (aligned ? 0 : 1);
        auto space = gfx::ColorSpace::CreateDeviceRGB();
        context = gfx::BitmapContext::Create(data, static_cast<std::size_t>(width), static_cast<std::size_t>(height), 8,
                                             bytesPerRow, space.Get(), info);
    }
    // A pixel as premultiplied A, R, G, B in a native word.
    std::uint32_t At(int x, int y) const
    {
        // Reads the memory itself, so a test sees what the context has really written there and
        // not what the context reports.
        std::uint8_t const* p = data + static_cast<std::size_t>(y) * bytesPerRow + static_cast<std::size_t>(x) * 4;
        std::uint32_t word = 0;
        // ARGB32Pre has alpha at the lowest address; the other layout used here is a little-endian
        // word and is read backwards. Bytes 10 20 40 80 (hex) then give 0x80402010.
        for (int i = 0; i < 4; ++i)
            word = word << 8 | (context->Format() == gfx::PixelFormat::ARGB32Pre ? p[i] : p[3 - i]);
        return word;
    }

    int width;
    std::size_t bytesPerRow;
    std::vector<std::uint32_t> words;
    std::uint8_t* data;
    // Declared last, so it is released before the words it draws into.
    gfx::Ref<gfx::BitmapContext> context;
};

// One way to set up an AnyStore: info and aligned go to its constructor, name to the trace.
struct StoreWay {
    char const* name;
    std::uint32_t info;
    bool aligned;
};

// The tests that loop over these expect the same pixels from each, so a path that rounds or places
// pixels differently shows up under its name.
StoreWay const kStoreWays[] = {
    { "Cairo's layout, in place", gfx::kImageAlphaPremultipliedFirst | gfx::kBitmapByteOrder32Host, true },
    { "A, R, G, B on word boundaries", gfx::kImageAlphaPremultipliedFirst, true },
    { "A, R, G, B off word boundaries", gfx::kImageAlphaPremultipliedFirst, false },
};

// Every component at every alpha, premultiplied to the nearest however the
// pixels reach the store: converted row by row for a copy, composited from
// the image's own bytes or from the converted ones over transparent black.
TEST_F(ImageTest, PremultipliesEveryComponentAtEveryAlphaToTheNearest)
{
    // Red x, green 255 - x, blue 7x, alpha y.
    std::vector<std::uint8_t> bytes(256 * 256 * 4);
    // Each row has one alpha and each column one set of components, so 256 x 256 pixels pair every
    // component value with every alpha.
    for (int y = 0; y < 256; ++y) {
        for (int x = 0; x < 256; ++x) {
            std::uint8_t* p = bytes.data() + (y * 256 + x) * 4;
            p[0] = static_cast<std::uint8_t>(y), p[1] = static_cast<std::uint8_t>(x);
            // The cast keeps 7x modulo 256: x = 40 gives 280, stored as 24. The expected value
            // below repeats this with % 256.
            p[2] = static_cast<std::uint8_t>(255 - x), p[3] = static_cast<std::uint8_t>(x * 7);
        }
    }
    // Adding 127 before dividing rounds to the nearest, and as 255 is odd no product falls exactly
    // halfway. For example 100 x 128 + 127 = 12927, and 12927 / 255 gives 50.
    auto nearest = [](int c, int a) { return static_cast<std::uint32_t>((c * a + 127) / 255); };
    // Over transparent black both modes must leave the premultiplied source itself, so one
    // expected value serves for both.
    for (int blend : { gfx::kBlendModeCopy, gfx::kBlendModeNormal }) {
        for (StoreWay const& way : kStoreWays) {
            SCOPED_TRACE(testing::Message() << way.name << ", blend " << blend);
            TestImage image(bytes, 256, 256, 32, gfx::kImageAlphaFirst);
            // One image is drawn into both stores, so the second draw can use pixels converted for
            // the first. The image is made anew for each case, so nothing converted carries over
            // from the case before.
            AnyStore first(256, 256, way.info, way.aligned), again(256, 256, way.info, way.aligned);
            for (AnyStore* store : { &first, &again }) {
                store->context->SetBlendMode(blend);
                store->context->DrawImage({ { 0, 0 }, 256, 256 }, image.image.Get());
            }
            for (AnyStore const* store : { &first, &again }) {
                for (int y = 0; y < 256; ++y) {
                    // The image's first row lands at the top, the raster's
                    // first row.
                    int const a = y;
                    for (int x = 0; x < 256; ++x) {
                        std::uint32_t const expected = static_cast<std::uint32_t>(a) << 24 | nearest(x, a) << 16
                            | nearest(255 - x, a) << 8 | nearest((x * 7) % 256, a);
                        // An assertion that stops at the first wrong pixel, since one rounding
                        // mistake could otherwise report thousands.
                        ASSERT_EQ(store->At(x, y), expected) << x << "," << y;
                    }
                }
            }
        }
    }
}

// Drawn again, an image is not converted again while its bytes stay as they
// were; once they change it shows the new bytes. A snapshot never changes.
TEST_F(ImageTest, ConvertedOnceWhileItsBytesStay)
{
    for (StoreWay const& way : kStoreWays) {
        SCOPED_TRACE(way.name);
        std::vector<std::uint8_t> red(16 * 16 * 4);
        for (std::size_t i = 0; i < red.size(); i += 4)
            red[i] = 0xFF, red[i + 1] = 0xFF;
        TestImage icon(red, 16, 16, 32, gfx::kImageAlphaFirst);
        AnyStore store(64, 32, way.info, way.aligned);
        gfx::Context& c = *store.context;
        c.DrawImage({ { 0, 0 }, 16, 16 }, icon.image.Get());
        c.DrawImage({ { 16, 0 }, 16, 16 }, icon.image.Get());
        c.DrawImage({ { 32, 0 }, 32, 32 }, icon.image.Get()); // scaled: through Cairo
        // Three draws, one of them scaled, share a single conversion.
        EXPECT_EQ(pt::ImageConversions(*icon.image), 1u);
        // Raster (20, 20) lies in the second icon, which fills the bottom 16 of 32 rows; (40, 10)
        // lies in the scaled one, which fills the full height.
        EXPECT_EQ(store.At(20, 20), 0xFFFF0000u);
        EXPECT_EQ(store.At(40, 10), 0xFFFF0000u);

        // Index 15 x 16 x 4 + 3 is the blue byte of the first pixel in row 15. The icon's last row
        // lands on raster row 31, so the change shows at (0, 31), while (0, 16) holds the icon's
        // first row and stays red.
        icon.bytes[(15 * 16) * 4 + 3] = 0xFF; // the last row's first pixel turns magenta
        c.DrawImage({ { 0, 0 }, 16, 16 }, icon.image.Get());
        EXPECT_EQ(pt::ImageConversions(*icon.image), 2u);
        EXPECT_EQ(store.At(0, 31), 0xFFFF00FFu) << "the bottom-left pixel shows the new bytes";
        EXPECT_EQ(store.At(0, 16), 0xFFFF0000u);

        gfx::Ref<gfx::Image> const snapshot = store.context->CreateImage();
        AnyStore copy(64, 32, way.info, way.aligned);
        copy.context->DrawImage({ { 0, 0 }, 64, 32 }, snapshot.Get());
        // Painting over the store after the snapshot was taken must not reach it: the second draw
        // still gives magenta, and from the same single conversion.
        c.SetRGBFillColor(0, 0, 1, 1);
        c.FillRect({ { 0, 0 }, 64, 32 });
        copy.context->DrawImage({ { 0, 0 }, 64, 32 }, snapshot.Get());
        EXPECT_EQ(pt::ImageConversions(*snapshot), 1u);
        EXPECT_EQ(copy.At(0, 31), 0xFFFF00FFu);
    }
}

TEST_F(ImageTest, LayoutsReadAsPremultipliedColour)
{
    // Each entry is one pixel: bytes in memory order, and pixel as the premultiplied ARGB word
    // they must read as. Layouts without alpha read as opaque, and the skipped 0x12 leaves no
    // trace in the result.
    struct Row {
        char const* name;
        std::vector<std::uint8_t> bytes;
        std::size_t bitsPerPixel;
        std::uint32_t info;
        bool grey;
        std::uint32_t pixel;
    } const rows[] = {
        { "grey", { 0x40 }, 8, gfx::kImageAlphaNone, true, 0xFF404040 },
        { "RGB", { 1, 2, 3 }, 24, gfx::kImageAlphaNone, false, 0xFF010203 },
        { "premultiplied", { 0x80, 0x40, 0x20, 0x10 }, 32, gfx::kImageAlphaPremultipliedFirst, false, 0x80402010 },
        // 100 x 128 / 255 = 50.2 and 1 x 128 / 255 = 0.502: to the nearest.
        { "alpha first", { 128, 255, 100, 1 }, 32, gfx::kImageAlphaFirst, false, 0x80803201 },
        { "skip first", { 0x12, 0x40, 0x20, 0x10 }, 32, gfx::kImageAlphaNoneSkipFirst, false, 0xFF402010 },
        { "premultiplied, little-endian words", { 0x10, 0x20, 0x40, 0x80 }, 32,
          gfx::kImageAlphaPremultipliedFirst | gfx::kBitmapByteOrder32Little, false, 0x80402010 },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        TestImage pixels(row.bytes, 1, 1, row.bitsPerPixel, row.info, row.grey);
        ASSERT_TRUE(pixels.image);
        EXPECT_EQ(pt::PixelAt(*pixels.image, 0, 0), row.pixel);
        // Copied onto a context, the context holds exactly that.
        Canvas canvas(1, 1);
        // The canvas starts out opaque white, so normal blending would mix it into the
        // half-transparent entries; copy replaces it.
        canvas->SetBlendMode(gfx::kBlendModeCopy);
        canvas->DrawImage({ { 0, 0 }, 1, 1 }, pixels.image.Get());
        EXPECT_EQ(canvas.At(0, 0), row.pixel);
    }
}

TEST_F(ImageTest, WholeNumberScalesAreNearestNeighbour)
{
    // Red, green / blue, white; first row at the top.
    TestImage pixels({ 255, 0, 0, 0, 255, 0, 0, 0, 255, 255, 255, 255 }, 2, 2, 24, gfx::kImageAlphaNone, false, true);
    Canvas canvas(4, 4);
    canvas->DrawImage({ { 0, 0 }, 4, 4 }, pixels.image.Get());
    // At a scale of two each source pixel fills a 2 x 2 block with hard edges, even though the
    // image asks for interpolation.
    std::uint32_t const expected[4][4] = {
        { kRed, kRed, 0xFF00FF00, 0xFF00FF00 },
        { kRed, kRed, 0xFF00FF00, 0xFF00FF00 },
        { kBlue, kBlue, kWhite, kWhite },
        { kBlue, kBlue, kWhite, kWhite },
    };
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 4; ++x)
            EXPECT_EQ(canvas.At(x, y), expected[y][x]) << x << "," << y;
    }
    // At one and a half times, an interpolating image blends neighbours.
    Canvas blended(3, 3);
    // The middle pixel of the 3 x 3 result lies over the point where all four source pixels meet.
    // Its exact colour is left open; it must only differ from red and white and stay opaque.
    blended->DrawImage({ { 0, 0 }, 3, 3 }, pixels.image.Get());
    std::uint32_t const middle = blended.At(1, 1);
    EXPECT_NE(middle, kRed);
    EXPECT_NE(middle, kWhite);
    EXPECT_EQ(middle >> 24, 0xFFu);
}

TEST_F(ImageTest, AFlippedContextShowsTheImageUpsideDown)
{
    // The image keeps its first row at the largest y, so a context whose y
    // runs down shows it turned over, unless its owner flips it back.
    TestImage pixels({ 255, 0, 0, 0, 0, 255 }, 1, 2, 24, gfx::kImageAlphaNone);
    Canvas canvas(1, 2);
    // The two calls map y to 2 - y. The red first row, at y from 1 to 2, therefore lands between 0
    // and 1, which is the bottom raster row.
    canvas->TranslateCTM(0, 2);
    canvas->ScaleCTM(1, -1);
    canvas->DrawImage({ { 0, 0 }, 1, 2 }, pixels.image.Get());
    EXPECT_EQ(canvas.At(0, 0), kBlue);
    EXPECT_EQ(canvas.At(0, 1), kRed);
}

TEST_F(ImageTest, SubImageReadsTheSameBytes)
{
    // A 3 x 2 grey ramp.
    TestImage pixels({ 10, 20, 30, 40, 50, 60 }, 3, 2, 8, gfx::kImageAlphaNone, true);
    // Here y counts rows from the image's first. Across, 0.5 to 5.5 rounds out to 0 to 6 and is
    // cut to the 3 columns there are; down, 1 to 10 is cut to row 1 alone, so the part begins at
    // the value 40, or 0x28.
    auto part = gfx::Image::CreateWithImageInRect(pixels.image.Get(), { { 0.5, 1 }, 5, 9 });
    ASSERT_TRUE(part);
    EXPECT_EQ(part->Width(), 3u); // rounded out from 0.5 and cut to the image
    EXPECT_EQ(part->Height(), 1u);
    EXPECT_EQ(pt::PixelAt(*part, 0, 0), 0xFF282828u);
    // Index 5 is row 1, column 2 of the whole image, which is (2, 0) in the part.
    pixels.bytes[5] = 0x99;
    EXPECT_EQ(pt::PixelAt(*part, 2, 0), 0xFF999999u);
    // A rectangle starting at x = 3 misses a 3-pixel-wide image altogether, so there is no part to
    // make.
    EXPECT_FALSE(gfx::Image::CreateWithImageInRect(pixels.image.Get(), { { 3, 0 }, 2, 2 }));
    EXPECT_FALSE(gfx::Image::CreateWithImageInRect(nullptr, { { 0, 0 }, 2, 2 }));
}

TEST_F(ImageTest, GenericRGBDrawsAsDeviceRGB)
{
    std::vector<std::uint8_t> bytes { 0xFF, 0x12, 0x80, 0xF0 };
    auto generic = gfx::ColorSpace::CreateGenericRGB();
    EXPECT_TRUE(generic->IsGeneric());
    EXPECT_EQ(generic->NumberOfComponents(), 3u);
    auto provider = gfx::DataProvider::CreateWithData(nullptr, bytes.data(), bytes.size(), nullptr);
    auto image = gfx::Image::Create(1, 1, 8, 32, 4, generic.Get(), gfx::kImageAlphaFirst, provider.Get(), nullptr,
                                    true, 0);
    Canvas canvas(1, 1);
    canvas->DrawImage({ { 0, 0 }, 1, 1 }, image.Get());
    // The components come through unchanged, so generic RGB is drawn without any colour
    // conversion.
    EXPECT_EQ(canvas.At(0, 0), 0xFF1280F0u);
    EXPECT_TRUE(pt::WritePNG(*image, OutputPath("gfx-image.png")));
}

TEST_F(ImageTest, ImageTooLargeToDrawLeavesTheContextDrawing)
{
    // Creation succeeds because the bytes suffice for the layout; the width matters only when
    // drawing, as Cairo's image surfaces stop at 32767 pixels.
    TestImage wide(std::vector<std::uint8_t>(40000, 0), 40000, 1, 8, gfx::kImageAlphaNone, true);
    ASSERT_TRUE(wide.image);
    Canvas canvas(2, 1);
    canvas->DrawImage({ { 0, 0 }, 2, 1 }, wide.image.Get());
    canvas->ClipToMask({ { 0, 0 }, 1, 1 }, wide.image.Get()); // a mask it cannot read hides everything
    // The unreadable mask leaves an empty clip, so this fill paints nothing, not even inside the
    // mask's own rectangle.
    canvas->FillRect({ { 0, 0 }, 2, 1 });
    EXPECT_EQ(canvas.Rows(kBlack), (std::vector<std::string> { ".." }));
    // A second canvas without the mask shows the failed draw by itself. A Cairo context that
    // enters an error state stays in it and ignores later drawing, so the fill working afterwards
    // proves the failure never reached it.
    Canvas other(2, 1);
    other->DrawImage({ { 0, 0 }, 2, 1 }, wide.image.Get());
    other->FillRect({ { 0, 0 }, 1, 1 });
    EXPECT_EQ(other.Rows(kBlack), (std::vector<std::string> { "#." }));
}

TEST_F(ImageTest, ImagesHoldTheirProviderAndSpace)
{
    int released = 0;
    std::vector<std::uint8_t> bytes(4, 7);
    gfx::Ref<gfx::Image> image;
    {
        auto space = gfx::ColorSpace::CreateDeviceGray();
        // The provider passes the address of released back to the callback, which counts how often
        // the bytes are given up.
        auto provider = gfx::DataProvider::CreateWithData(&released, bytes.data(), bytes.size(),
                                                          [](void* info, void const*, std::size_t) { ++*static_cast<int*>(info); });
        image = gfx::Image::Create(2, 2, 8, 8, 2, space.Get(), gfx::kImageAlphaNone, provider.Get(), nullptr, false, 0);
    }
    // The local references to the space and provider ended with the block, so only the image keeps
    // them alive now.
    EXPECT_EQ(released, 0);
    EXPECT_EQ(pt::LiveGraphicsObjects().dataProviders, 1u);
    EXPECT_EQ(image->GetColorSpace()->GetModel(), gfx::ColorSpace::Model::Gray);
    auto part = gfx::Image::CreateWithImageInRect(image.Get(), { { 1, 1 }, 1, 1 });
    image = nullptr;
    EXPECT_EQ(released, 0) << "the sub-image still reads the bytes";
    part = nullptr;
    // Dropping the last image that reads the bytes releases them, and exactly once.
    EXPECT_EQ(released, 1);
}

} // namespace
