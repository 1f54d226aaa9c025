/*
 * Checks that a bitmap context keeps the caller's bytes, in several pixel layouts, in step with
 * the 32-bit shadow raster it paints on. The kLayouts table drives the layout tests: CanvasIn
 * builds a canvas for a row, the test paints through its context, and the canvas bytes are
 * compared with an answer reached another way, such as pixman's conversion of the shadow, a
 * separately written grey formula or literal bytes. Further tests change the caller's bytes
 * between calls, try argument sets that creation must accept or refuse, and overwrite the bytes
 * under a snapshot.
 */
#include <bit>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <pixman.h>

#include "platform/gfx/GraphicsFixture.h"
#include "plat/gfx/BitmapContext.h"
#include "plat/gfx/Image.h"

namespace gfx = plat::gfx;
namespace pt = plat::testing;
using namespace plat_gfx_test;

namespace {

using BitmapContextTest = GraphicsTest;

// One way to lay out a pixel, with the creation arguments that ask for it and the format a
// snapshot must then report. The info field holds alpha and byte-order flags together, while
// bytesPerPixel gives the tests their row length without slack.
struct Layout {
    char const* name;
    std::size_t bitsPerComponent;
    std::uint32_t info;
    bool grey;
    std::size_t bytesPerPixel;
    gfx::PixelFormat format;
};

// The order matters: the grey tests take the 8-bit layout by index 0 and the 16-bit one by index
// 1, so new rows belong after these two.
Layout const kLayouts[] = {
    { "8-bit grey", 8, gfx::kImageAlphaNone, true, 1, gfx::PixelFormat::Gray8 },
    { "16-bit grey", 16, gfx::kImageAlphaNone, true, 2, gfx::PixelFormat::Gray16 },
    { "16-bit 5-5-5", 5, gfx::kImageAlphaNoneSkipFirst, false, 2, gfx::PixelFormat::RGB555 },
    { "24-bit RGB", 8, gfx::kImageAlphaNone, false, 3, gfx::PixelFormat::RGB24 },
    { "32-bit premultiplied ARGB", 8, gfx::kImageAlphaPremultipliedFirst, false, 4, gfx::PixelFormat::ARGB32Pre },
    { "32-bit xRGB", 8, gfx::kImageAlphaNoneSkipFirst, false, 4, gfx::PixelFormat::XRGB32 },
    { "32-bit premultiplied, little-endian words", 8,
      gfx::kImageAlphaPremultipliedFirst | gfx::kBitmapByteOrder32Little, false, 4, gfx::PixelFormat::BGRA32Pre },
};

Canvas CanvasIn(Layout const& layout, int width, int height)
{
    return Canvas(width, height, layout.bitsPerComponent, layout.info, layout.grey, layout.bytesPerPixel);
}

// Shapes, translucency and every blend mode over a raster that starts with a
// pattern of its own, so converting it back and forth is shown too.
void DrawScene(Canvas& canvas)
{
    // 37 shares no factor with 256, so the pattern runs through all 256 byte values before it
    // repeats; index 7, for example, gives 259 % 256 = 3. It ignores what the bytes mean: the
    // first ARGB pixel becomes alpha 0 with red 37.
    for (std::size_t i = 0; i < canvas.bytes.size(); ++i)
        canvas.bytes[i] = static_cast<std::uint8_t>(i * 37 % 256);
    // The caller changed the bytes: the next calls read them again.
    gfx::Context& c = *canvas;
    c.SetRGBFillColor(0.9, 0.2, 0.1, 1);
    c.FillEllipseInRect({ { 1, 1 }, 13, 7 });
    c.SetRGBFillColor(0.1, 0.4, 0.8, 0.5);
    // The fractional edges leave partly covered pixels: the rectangle runs from y = 2.25 to 7.25,
    // so its lowest row is covered by 0.75 and its highest by 0.25.
    c.FillRect({ { 4.5, 2.25 }, 8, 5 });
    c.SetBlendMode(gfx::kBlendModeXOR);
    c.SetRGBStrokeColor(0.2, 0.9, 0.3, 0.75);
    c.SetLineWidth(2);
    c.StrokeRect({ { 3, 3 }, 9, 4 });
    // Copy mode and the translucent yellow stay set when the scene ends, so a caller that paints
    // further has to choose its own mode and colour.
    c.SetBlendMode(gfx::kBlendModeCopy);
    c.SetRGBFillColor(1, 1, 0, 0.25);
    c.FillRect({ { 0, 0 }, 3, 3 });
}

// The pixman layout holding the same bytes as ours, and whether its 16-bit
// words are swapped against ours (pixman's are native, ours high byte first).
struct PixmanLayout {
    pixman_format_code_t code;
    bool swap16;
};

// Pixman names channels from the high bits of a word down, so b8g8r8a8 keeps alpha in the low 8
// bits, which a little-endian machine stores first. An empty result tells the test to pass over
// the layout.
std::optional<PixmanLayout> PixmanFor(gfx::PixelFormat format)
{
    switch (format) {
    case gfx::PixelFormat::RGB555:
        return PixmanLayout { PIXMAN_x1r5g5b5, true };
    case gfx::PixelFormat::RGB24:
        return PixmanLayout { PIXMAN_b8g8r8, false };      // memory R, G, B
    case gfx::PixelFormat::ARGB32Pre:
        return PixmanLayout { PIXMAN_b8g8r8a8, false };    // memory A, R, G, B
    case gfx::PixelFormat::XRGB32:
        return PixmanLayout { PIXMAN_b8g8r8x8, false };    // memory X, R, G, B
    case gfx::PixelFormat::BGRA32Pre:                      // memory B, G, R, A
        // The bytes must read B, G, R, A on either kind of machine: a little-endian one stores the
        // low blue byte of a8r8g8b8 first, a big-endian one the high blue byte of b8g8r8a8.
        return PixmanLayout { std::endian::native == std::endian::little ? PIXMAN_a8r8g8b8 : PIXMAN_b8g8r8a8, false };
    default:
        return std::nullopt; // no grey layout in pixman
    }
}

// The shadow raster in a layout, converted by pixman; rows of the given length.
std::vector<std::uint8_t> PixmanConversion(pt::RasterView shadow, PixmanLayout layout, std::size_t rowBytes)
{
    // Pixman takes only strides that are a multiple of 4 bytes, so the row length is rounded up: 5
    // would become 8, while 48 stays 48.
    std::size_t const stride = (rowBytes + 3) / 4 * 4;
    // Words rather than bytes give pixman the alignment it needs. The target image draws straight
    // into this vector, which therefore has to outlive it.
    std::vector<std::uint32_t> words(stride / 4 * shadow.height);
    // The cast only satisfies pixman's signature; the composite reads from this image and never
    // writes to it. Its stride is in bytes, hence four times the words per row.
    auto* source = pixman_image_create_bits(PIXMAN_a8r8g8b8, static_cast<int>(shadow.width),
                                            static_cast<int>(shadow.height),
                                            const_cast<std::uint32_t*>(shadow.words),
                                            static_cast<int>(shadow.wordsPerRow * 4));
    auto* target = pixman_image_create_bits(layout.code, static_cast<int>(shadow.width), static_cast<int>(shadow.height),
                                            words.data(), static_cast<int>(stride));
    // The source operator without a mask replaces each target pixel, so nothing is blended and the
    // call is a pure change of format.
    pixman_image_composite32(PIXMAN_OP_SRC, source, nullptr, target, 0, 0, 0, 0, 0, 0,
                             static_cast<int>(shadow.width), static_cast<int>(shadow.height));
    // Releasing the images leaves the pixels alone, since they belong to the shadow and to the
    // vector above; the rows can still be read below.
    pixman_image_unref(source);
    pixman_image_unref(target);
    std::vector<std::uint8_t> rows;
    auto const* bytes = reinterpret_cast<std::uint8_t const*>(words.data());
    for (std::size_t y = 0; y < shadow.height; ++y) {
        std::uint8_t const* row = bytes + y * stride;
        // Swapped layouts move two bytes at a time, so rowBytes must be even for them. Pure red in
        // 5-5-5 is 0x7C00, which a little-endian machine stores as 00 7C and this loop emits as 7C
        // 00.
        for (std::size_t i = 0; i < rowBytes; i += layout.swap16 ? 2 : 1) {
            if (layout.swap16) {
                rows.push_back(row[i + 1]);
                rows.push_back(row[i]);
            } else {
                rows.push_back(row[i]);
            }
        }
    }
    return rows;
}

// Our bytes without the row slack.
std::vector<std::uint8_t> Rows(Canvas const& canvas, std::size_t rowBytes)
{
    std::vector<std::uint8_t> rows;
    for (int y = 0; y < canvas.height; ++y) {
        // Rows start bytesPerRow apart but only rowBytes of each are taken, because DrawScene
        // fills any slack with its pattern too and pixman's rows have none to match it.
        auto const* row = canvas.bytes.data() + static_cast<std::size_t>(y) * canvas.bytesPerRow;
        rows.insert(rows.end(), row, row + rowBytes);
    }
    return rows;
}

// Runs the scene in the five layouts pixman can express; the two grey ones are skipped. The shadow
// is fetched only after the last fill, so that both sides describe the same moment.
TEST_F(BitmapContextTest, BytesAreThePixmanConversionOfTheShadow)
{
    for (Layout const& layout : kLayouts) {
        std::optional<PixmanLayout> const oracle = PixmanFor(layout.format);
        if (!oracle)
            continue;
        SCOPED_TRACE(layout.name);
        Canvas canvas = CanvasIn(layout, 16, 10);
        ASSERT_TRUE(canvas.context);
        DrawScene(canvas);
        // The caller's bytes as they stand, converted back into the shadow
        // wherever no call touched them, must be what pixman makes of it.
        canvas->SetBlendMode(gfx::kBlendModeNormal);
        // The scene leaves copy mode and yellow behind. With normal blending and alpha 0 the
        // result is 0 + destination x (1 - 0), the destination itself; in copy mode this fill
        // would erase the raster.
        canvas->SetRGBFillColor(0, 0, 0, 0);
        canvas->FillRect({ { 0, 0 }, 16, 10 }); // loads the whole shadow, changes nothing
        std::size_t const rowBytes = 16 * layout.bytesPerPixel;
        std::vector<std::uint8_t> ours = Rows(canvas, rowBytes);
        std::vector<std::uint8_t> theirs = PixmanConversion(pt::ShadowRaster(*canvas), *oracle, rowBytes);
        // The skipped byte (or bit) means nothing: we write 255 where pixman
        // writes 0, and pixels no call changed keep whatever the caller left.
        if (layout.format == gfx::PixelFormat::XRGB32) {
            for (std::size_t i = 0; i < ours.size(); i += 4)
                ours[i] = theirs[i] = 0;
        }
        if (layout.format == gfx::PixelFormat::RGB555) {
            // The high byte comes first on both sides, pixman's having been swapped already, so
            // the unused top bit sits in the even bytes and 0x7F clears it.
            for (std::size_t i = 0; i < ours.size(); i += 2)
                ours[i] &= 0x7F, theirs[i] &= 0x7F;
        }
        EXPECT_EQ(ours, theirs);
    }
}

// Grey as the stand-in documents it, written out independently.
std::uint32_t Grey16Of(std::uint32_t word)
{
    // The weights add up to 256 and 257 stretches 255 to 65535, so white gives (65280 x 257 + 128)
    // / 256 = 65535 and pure red 19712, or 0x4D00. The largest sum stays below 2^24 and cannot
    // overflow. Alpha is ignored because the colour is already multiplied by it.
    std::uint32_t const r = word >> 16 & 0xFF, g = word >> 8 & 0xFF, b = word & 0xFF;
    return ((77 * r + 150 * g + 29 * b) * 257 + 128) / 256;
}

TEST_F(BitmapContextTest, GreyLayoutsTakeTheWeightedSumOfThePremultipliedColour)
{
    struct Row {
        double r, g, b, a;
        // The division truncates: green gives (150 x 255 + 128) / 256 = 149.9, stored as 149.
        // Half-transparent white has 128 in each channel, so its grey is (256 x 128 + 128) / 256 =
        // 128.
        std::uint32_t grey8;
    } const rows[] = {
        { 1, 1, 1, 1, 255 },
        { 0, 0, 0, 1, 0 },
        { 1, 0, 0, 1, 77 },       // (77 x 255 + 128) / 256
        { 0, 1, 0, 1, 149 },
        { 0, 0, 1, 1, 29 },
        { 1, 1, 1, 0.5, 128 },    // composited on black by the copy
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(testing::Message() << row.r << " " << row.g << " " << row.b << " " << row.a);
        Canvas grey8 = CanvasIn(kLayouts[0], 1, 1);
        Canvas grey16 = CanvasIn(kLayouts[1], 1, 1);
        for (Canvas* canvas : { &grey8, &grey16 }) {
            (*canvas)->SetBlendMode(gfx::kBlendModeCopy);
            (*canvas)->SetRGBFillColor(row.r, row.g, row.b, row.a);
            (*canvas)->FillRect({ { 0, 0 }, 1, 1 });
        }
        EXPECT_EQ(grey8.bytes[0], row.grey8);
        // The expected value starts from the shadow word, not from the row's colour, so this
        // checks the grey conversion alone and not how the paint was rounded. The 16-bit sample is
        // stored high byte first.
        std::uint32_t const shadow = pt::ShadowRaster(*grey16).words[0];
        EXPECT_EQ(static_cast<std::uint32_t>(grey16.bytes[0] << 8 | grey16.bytes[1]), Grey16Of(shadow));
    }
}

TEST_F(BitmapContextTest, PixelsACallLeavesKeepTheirBytesExactly)
{
    // 16-bit grey holds more than the shadow's 8 bits: only what a call
    // changes is written back.
    Canvas canvas = CanvasIn(kLayouts[1], 4, 1);
    // Four samples, of which only the second, 0x5678, is painted black. The low bytes of the
    // others, such as 0x34, would be lost if they came back from 8 bits.
    std::uint8_t const start[] { 0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC, 0xDE, 0xF1 };
    std::memcpy(canvas.bytes.data(), start, sizeof start);
    canvas->SetRGBFillColor(0, 0, 0, 1);
    canvas->FillRect({ { 1, 0 }, 1, 1 });
    EXPECT_EQ(std::vector<std::uint8_t>(canvas.bytes.begin(), canvas.bytes.begin() + 8),
              (std::vector<std::uint8_t> { 0x12, 0x34, 0, 0, 0x9A, 0xBC, 0xDE, 0xF1 }));
}

TEST_F(BitmapContextTest, CallsSeeTheCallersChangesBetweenThem)
{
    Canvas canvas(2, 1);
    canvas->SetRGBFillColor(1, 0, 0, 0.5);
    // No call announces this change. If the context went on with the white it started from, the
    // fill below would give about 0xFFFF8080 instead of 0x80800000.
    std::memset(canvas.bytes.data(), 0, canvas.bytes.size()); // now transparent black
    canvas->FillRect({ { 0, 0 }, 1, 1 });
    EXPECT_EQ(canvas.At(0, 0), 0x80800000u) << "blended over the bytes as the caller left them";
    EXPECT_EQ(canvas.At(1, 0), 0u);
}

TEST_F(BitmapContextTest, MadeOnlyForLayoutsItCanDraw)
{
    // Ample for the accepted rows, which need at most 4 x 16 = 64 bytes. The row 40000 pixels wide
    // claims 160000, so a context for it could not be drawn in.
    std::vector<std::uint8_t> bytes(4096);
    // These references keep the colour spaces alive while the table holds plain pointers to them.
    auto grey = gfx::ColorSpace::CreateDeviceGray();
    auto rgb = gfx::ColorSpace::CreateDeviceRGB();
    struct Row {
        char const* name;
        void* data;
        std::size_t width, height, bitsPerComponent, bytesPerRow;
        gfx::ColorSpace* space;
        std::uint32_t info;
        std::size_t bitsPerPixel; // 0: refused
    } const rows[] = {
        { "premultiplied ARGB", bytes.data(), 4, 4, 8, 16, rgb.Get(), gfx::kImageAlphaPremultipliedFirst, 32 },
        { "xRGB", bytes.data(), 4, 4, 8, 16, rgb.Get(), gfx::kImageAlphaNoneSkipFirst, 32 },
        { "premultiplied ARGB, little-endian words", bytes.data(), 4, 4, 8, 16, rgb.Get(),
          gfx::kImageAlphaPremultipliedFirst | gfx::kBitmapByteOrder32Little, 32 },
        { "xRGB, little-endian words", bytes.data(), 4, 4, 8, 16, rgb.Get(),
          gfx::kImageAlphaNoneSkipFirst | gfx::kBitmapByteOrder32Little, 0 },
        { "RGB", bytes.data(), 4, 4, 8, 12, rgb.Get(), gfx::kImageAlphaNone, 24 },
        { "5-5-5", bytes.data(), 4, 4, 5, 8, rgb.Get(), gfx::kImageAlphaNoneSkipFirst, 16 },
        { "grey", bytes.data(), 4, 4, 8, 4, grey.Get(), gfx::kImageAlphaNone, 8 },
        { "16-bit grey", bytes.data(), 4, 4, 16, 8, grey.Get(), gfx::kImageAlphaNone, 16 },
        { "not premultiplied", bytes.data(), 4, 4, 8, 16, rgb.Get(), gfx::kImageAlphaFirst, 0 },
        { "no data", nullptr, 4, 4, 8, 16, rgb.Get(), gfx::kImageAlphaPremultipliedFirst, 0 },
        { "no space", bytes.data(), 4, 4, 8, 16, nullptr, gfx::kImageAlphaPremultipliedFirst, 0 },
        { "empty", bytes.data(), 0, 4, 8, 16, rgb.Get(), gfx::kImageAlphaPremultipliedFirst, 0 },
        { "too wide for Cairo", bytes.data(), 40000, 1, 8, 160000, rgb.Get(), gfx::kImageAlphaPremultipliedFirst, 0 },
        { "row too short", bytes.data(), 4, 4, 8, 15, rgb.Get(), gfx::kImageAlphaPremultipliedFirst, 0 },
        { "grey with alpha", bytes.data(), 4, 4, 8, 8, grey.Get(), gfx::kImageAlphaPremultipliedFirst, 0 },
        { "alpha last", bytes.data(), 4, 4, 8, 16, rgb.Get(), gfx::kImageAlphaPremultipliedLast, 0 },
        { "8-bit 5-5-5", bytes.data(), 4, 4, 5, 8, rgb.Get(), gfx::kImageAlphaNone, 0 },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        auto context = gfx::BitmapContext::Create(row.data, row.width, row.height, row.bitsPerComponent,
                                                  row.bytesPerRow, row.space, row.info);
        // Both sides are reduced to yes or no, so a refusal passes here with a null context, and
        // the getters below need their own check.
        ASSERT_EQ(context.Get() != nullptr, row.bitsPerPixel != 0);
        if (context) {
            EXPECT_EQ(context->GetBitsPerPixel(), row.bitsPerPixel);
            EXPECT_EQ(context->GetBitsPerComponent(), row.bitsPerComponent);
            EXPECT_EQ(context->GetBitmapInfo(), row.info);
            // The byte-order flag has to be masked off: the little-endian row passes it in the
            // same word as its alpha setting.
            EXPECT_EQ(context->GetAlphaInfo(), row.info & gfx::kBitmapAlphaInfoMask);
            EXPECT_EQ(context->GetBytesPerRow(), row.bytesPerRow);
        }
    }
}

TEST_F(BitmapContextTest, SnapshotOwnsACopyInTheContextsLayout)
{
    for (Layout const& layout : kLayouts) {
        SCOPED_TRACE(layout.name);
        Canvas canvas = CanvasIn(layout, 3, 2);
        canvas->SetRGBFillColor(0, 0, 1, 1);
        canvas->FillRect({ { 0, 0 }, 1, 1 });
        gfx::Ref<gfx::Image> snapshot = canvas->CreateImage();
        ASSERT_TRUE(snapshot);
        EXPECT_EQ(snapshot->Format(), layout.format);
        // User space runs y up while At counts rows from the top, so the square at the origin of
        // this two-row canvas is in row 1. Both pixels are read now, before the bytes are wiped.
        std::uint32_t const painted = canvas.At(0, 1), untouched = canvas.At(2, 0);
        // Without a difference between the two, the comparisons below could pass on a snapshot of
        // one flat colour.
        EXPECT_NE(painted, untouched);
        std::fill(canvas.bytes.begin(), canvas.bytes.end(), 0);
        EXPECT_EQ(pt::PixelAt(*snapshot, 0, 1), painted);
        EXPECT_EQ(pt::PixelAt(*snapshot, 2, 0), untouched);
    }
}

} // namespace
