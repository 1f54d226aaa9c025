// The same calls paint the same pixels whatever way a context reaches its
// store: Cairo drawing in place (Cairo's own layout on word boundaries),
// Cairo drawing into a shadow converted in and out (any other memory), and
// the simple paints that skip Cairo (either 32-bit premultiplied layout on
// word boundaries). The shadow of A, R, G, B memory with rows off word
// boundaries is the reference: every other way must match it byte for byte.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/gfx/GraphicsFixture.h"
#include "plat/font/Text.h"
#include "plat/gfx/BitmapContext.h"
#include "plat/gfx/DataProvider.h"
#include "plat/gfx/GraphicsContext.h"
#include "plat/gfx/Image.h"
#include "plat/text/String.h"

namespace gfx = plat::gfx;
namespace pt = plat::testing;
using namespace plat_gfx_test;

namespace {

// The scenes and checks below also spell this raster out in plain numbers, such as fills of 48 by
// 40, the flip about y = 40 and the sampled row 39 and column 47, so a change of size has to reach
// them too.
constexpr int kWidth = 48;
constexpr int kHeight = 40;

// A premultiplied pixel of a pattern with every level of alpha, so that
// every blend reads what lies under it.
std::uint32_t Background(int x, int y)
{
    // For x = 6, y = 2 alpha is 222 + 22 = 244, and the colours before scaling are 46, 110 and
    // 238. Scaled by 244 / 255 they become 44, 105 and 227, which makes the word 0xF42C69E3. The
    // scaling keeps a colour from exceeding its alpha, as premultiplied pixels require.
    std::uint32_t const a = static_cast<std::uint32_t>(x * 37 + y * 11) % 256;
    auto c = [&](int k) { return (static_cast<std::uint32_t>(x * k + y * (k + 3)) % 256) * a / 255; };
    return a << 24 | c(5) << 16 | c(13) << 8 | c(29);
}

// Memory in one of the two 32-bit premultiplied layouts, its rows on word
// boundaries or off them (then never drawn in place nor painted directly).
struct Store {
    // Lays the background down first and then creates the context over it, so that paints blend
    // with known pixels. A row takes 48 * 4 = 192 bytes plus padding: 200 when aligned, a multiple
    // of four that keeps the rows on word boundaries, or 195, which shifts them from row to row.
    Store(gfx::PixelFormat format, bool aligned)
        : format(format), bytesPerRow(aligned ? kWidth * 4 + 8 : kWidth * 4 + 3),
          memory(bytesPerRow * kHeight + 8)
    {
        // A uint32_t block starts on a word boundary; one byte in it does not.
        auto* base = reinterpret_cast<std::uint8_t*>(memory.data());
        // An odd stride alone would leave row 0 aligned, so the start moves by a byte as well:
        // rows then begin at bytes 1, 196, 391 and so on. The vector's length is counted in words,
        // which leaves ample room for the shift.
        data = aligned ? base : base + 1;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                Put(x, y, Background(x, y));
        }
        auto space = gfx::ColorSpace::CreateDeviceRGB();
        // Both layouts are words with alpha on top. Without a byte order flag the bytes lie as A,
        // R, G, B; with the little-endian flag the same word is stored backwards as B, G, R, A,
        // which is the order Put writes.
        std::uint32_t const info = format == gfx::PixelFormat::BGRA32Pre
            ? gfx::kImageAlphaPremultipliedFirst | gfx::kBitmapByteOrder32Little
            : gfx::kImageAlphaPremultipliedFirst;
        context = gfx::BitmapContext::Create(data, kWidth, kHeight, 8, bytesPerRow, space.Get(), info);
    }
    // data points into this object's own memory and the context was created over it, so a copy
    // would still refer to the first store.
    Store(Store const&) = delete;
    Store& operator=(Store const&) = delete;

    // Writes a pixel byte by byte and not as a word, so the result depends neither on the
    // machine's byte order nor on an aligned address. The word 0xF42C69E3 becomes F4 2C 69 E3 in
    // ARGB32Pre and E3 69 2C F4 in the other layout.
    void Put(int x, int y, std::uint32_t w)
    {
        std::uint8_t* p = data + static_cast<std::size_t>(y) * bytesPerRow + static_cast<std::size_t>(x) * 4;
        std::uint8_t const argb[4] = { std::uint8_t(w >> 24), std::uint8_t(w >> 16), std::uint8_t(w >> 8),
                                       std::uint8_t(w) };
        for (int i = 0; i < 4; ++i)
            p[i] = format == gfx::PixelFormat::ARGB32Pre ? argb[i] : argb[3 - i];
    }
    // Reads through the context instead of from memory, so that stores of different layouts give
    // words that compare directly. Pixel (x, y) lands at index y * 48 + x, which the comparison in
    // EveryWayPaintsTheSamePixels undoes to name a pixel that differs.
    std::vector<std::uint32_t> Words() const
    {
        std::vector<std::uint32_t> words;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x)
                words.push_back(pt::PixelAt(*context, x, y));
        }
        return words;
    }

    gfx::PixelFormat format;
    // Stays above memory: members are initialised in the order they are declared, and the size of
    // memory is computed from this one.
    std::size_t bytesPerRow;
    std::vector<std::uint32_t> memory;
    std::uint8_t* data;
    // Declared last, so it is released before the memory it was created over.
    gfx::Ref<gfx::BitmapContext> context;
};

// An image of `width` x `height` pixels in `format` over bytes the test
// keeps: a pattern of its own, translucent where the layout has alpha.
struct PatternImage {
    // Four bytes a pixel are set aside whatever the format; the RGB and grey layouts use the front
    // part. The settings start out as those of ARGB32, not premultiplied, and the switch changes
    // them for the other formats.
    PatternImage(gfx::PixelFormat format, std::size_t width, std::size_t height) : bytes(width * height * 4)
    {
        std::size_t bitsPerComponent = 8, bitsPerPixel = 32;
        std::uint32_t info = gfx::kImageAlphaFirst;
        auto space = gfx::ColorSpace::CreateDeviceRGB();
        // The bytes run 0, 53, 106, 159, 212, 14 and so on. As 251 is prime, 251 of them in a row
        // are all different, so a shifted or swapped byte shows up in the pixels.
        for (std::size_t i = 0; i < bytes.size(); ++i)
            bytes[i] = static_cast<std::uint8_t>(i * 53 % 251);
        switch (format) {
        case gfx::PixelFormat::ARGB32Pre:
            info = gfx::kImageAlphaPremultipliedFirst;
            // The colours are scaled by the pixel's first byte, its alpha, which the inner loop
            // leaves alone by starting at 1. Pixel 1 has alpha 212 and red 14, so its red becomes
            // 14 * 212 / 255 = 11.
            for (std::size_t i = 0; i < bytes.size(); i += 4) {
                for (int c = 1; c < 4; ++c)
                    bytes[i + c] = static_cast<std::uint8_t>(bytes[i + c] * bytes[i] / 255);
            }
            break;
        case gfx::PixelFormat::RGB24:
            bitsPerPixel = 24, info = gfx::kImageAlphaNone;
            break;
        case gfx::PixelFormat::Gray8:
            bitsPerPixel = 8, info = gfx::kImageAlphaNone, space = gfx::ColorSpace::CreateDeviceGray();
            break;
        default:
            break;
        }
        auto provider = gfx::DataProvider::CreateWithData(nullptr, bytes.data(), bytes.size(), nullptr);
        // Rows are packed without padding: 13 pixels take 52 bytes at 32 bits, 39 at 24 bits and
        // 13 at 8 bits.
        image = gfx::Image::Create(width, height, bitsPerComponent, bitsPerPixel, width * bitsPerPixel / 8,
                                   space.Get(), info, provider.Get(), nullptr, true, 0);
    }

    std::vector<std::uint8_t> bytes;
    gfx::Ref<gfx::Image> image;
};

// One scene is drawn once for the reference and once more for each way, so draw has to paint the
// same thing every time and carry nothing over between runs. The store is passed along for the
// scene that reads its raw memory.
struct Scene {
    char const* name;
    std::function<void(gfx::Context&, Store&)> draw;
};

// Painting calls of every kind, each scene on its own fresh store.
std::vector<Scene> Scenes()
{
    using R = gfx::Rect;
    auto const fills = [](int blend, double alpha) {
        // Blend and alpha are captured by value because the scene runs after Scenes has returned.
        // The second box reaches to (60, 50), past the 48 by 40 raster, and has half the alpha of
        // the first.
        return [blend, alpha](gfx::Context& c, Store&) {
            c.SetBlendMode(blend);
            c.SetRGBFillColor(0.2, 0.45, 0.9, alpha);
            c.FillRect({ { 3, 4 }, 20, 9 });
            c.SetRGBFillColor(1, 0.5, 0, alpha * 0.5);
            c.FillRect({ { 40, 30 }, 20, 20 }); // partly off the raster
            c.FillRect({ { 10, 10 }, 0, 5 });   // nothing
        };
    };
    auto image = [](gfx::PixelFormat format, R rect, int blend = gfx::kBlendModeNormal, int times = 1) {
        return [=](gfx::Context& c, Store&) {
            // Built inside the draw and kept through the loop, so that repeats use the same image
            // object. Steps of 15 leave a gap of 2 pixels between copies 13 wide: three copies
            // from x = 5 end at 18, 33 and 48, the last one exactly at the raster's edge.
            PatternImage pattern(format, 13, 9);
            c.SetBlendMode(blend);
            for (int i = 0; i < times; ++i)
                c.DrawImage({ { rect.origin.x + 15 * i, rect.origin.y }, rect.width, rect.height },
                            pattern.image.Get());
        };
    };
    R const whole { { 5, 6 }, 13, 9 };
    return {
        { "whole-pixel rectangles, opaque", fills(gfx::kBlendModeNormal, 1) },
        { "whole-pixel rectangles, translucent", fills(gfx::kBlendModeNormal, 0.6) },
        { "whole-pixel rectangles, clear: blended changes nothing, copied clears",
          [fills](gfx::Context& c, Store& store) {
              // Leaves the fill colour at alpha 0 * 0.5 = 0. Blended normally that changes no
              // pixel, but the copy below writes it as it is and clears a 5 by 5 box, which is
              // also what lets this scene pass the check that it paints something.
              fills(gfx::kBlendModeNormal, 0)(c, store);
              c.SetBlendMode(gfx::kBlendModeCopy);
              c.FillRect({ { 30, 3 }, 5, 5 });
          } },
        { "whole-pixel rectangles copied", fills(gfx::kBlendModeCopy, 0.6) },
        { "whole-pixel rectangles copied, opaque", fills(gfx::kBlendModeCopy, 1) },
        { "whole-pixel rectangles, exclusive or", fills(gfx::kBlendModeXOR, 1) },
        { "whole-pixel rectangles, exclusive or, translucent", fills(gfx::kBlendModeXOR, 0.3) },
        { "whole-pixel rectangles, a blend drawn as normal", fills(5, 0.6) },
        { "rectangles off whole pixels",
          [](gfx::Context& c, Store&) {
              c.SetRGBFillColor(0.9, 0.1, 0.3, 0.7);
              // Covers x 2.5 to 13.5 and y 3.25 to 9.75, so with antialiasing the side columns are
              // half covered and the first and last rows three quarters. The next box has uneven
              // edges as well but is filled with antialiasing off.
              c.FillRect({ { 2.5, 3.25 }, 11, 6.5 });
              c.SetShouldAntialias(false);
              c.FillRect({ { 20.3, 4.6 }, 9.9, 7.2 });
          } },
        { "colours at every alpha",
          [](gfx::Context& c, Store&) {
              for (int i = 0; i < 256; ++i) {
                  // a sits exactly on a level of 255, while b falls beside it: for i = 128 it is
                  // about 0.5014, or 127.87 of 255, so the ways must also round alike. The pixels
                  // form two 16 by 16 grids; i = 37 goes to column 5 of row 2, by whole-number
                  // division.
                  double const a = i / 255.0, b = (i + 0.37) / 256.0;
                  c.SetBlendMode(i % 2 ? gfx::kBlendModeCopy : gfx::kBlendModeNormal);
                  c.SetRGBFillColor(a, 1 - a, b, a);
                  c.FillRect({ { double(i % 16), double(i / 16) }, 1, 1 });
                  c.SetRGBFillColor(b, a * a, 0.5, b);
                  c.FillRect({ { double(20 + i % 16), double(i / 16) }, 1, 1 });
              }
          } },
        { "rectangles in one call: bands",
          [](gfx::Context& c, Store&) {
              R const boxes[] = { { { 2, 2 }, 6, 3 }, { { 10, 2 }, 4, 3 }, { { 2, 5 }, 12, 4 }, { { 4, 9 }, 3, 6 } };
              c.SetRGBFillColor(0.3, 0.6, 0.1, 0.8);
              c.FillRects(boxes, 4);
          } },
        { "rectangles in one call: overlapping and translucent",
          [](gfx::Context& c, Store&) {
              // The first two boxes share the square from 6 to 12. At alpha 0.5 it must take paint
              // twice, leaving a quarter of the background, where a merged shape would leave half.
              R const boxes[] = { { { 2, 2 }, 10, 10 }, { { 6, 6 }, 10, 10 }, { { 4, 20 }, 5, 5 } };
              c.SetRGBFillColor(0.3, 0.6, 0.1, 0.5);
              c.FillRects(boxes, 3);
          } },
        { "rectangles in one call: off whole pixels",
          [](gfx::Context& c, Store&) {
              // The boxes meet at y = 6.5 without overlapping, yet both half cover the pixel row
              // from 6 to 7. Painted one after the other they leave 0.55 * 0.55, about 0.30, of
              // the background there, where one joined shape would leave 0.10.
              R const boxes[] = { { { 2, 2 }, 10, 4.5 }, { { 2, 6.5 }, 10, 4 } };
              c.SetRGBFillColor(0.3, 0.6, 0.1, 0.9);
              c.FillRects(boxes, 2);
          } },
        { "clip of whole-pixel rectangles that overlap",
          [](gfx::Context& c, Store&) {
              // The two clips share x 14 to 24 and y 8 to 14, where the translucent fill shows how
              // a way treats the overlap. The image, at y 2 to 11, also crosses the lower edge of
              // the clip at y = 4.
              R const clips[] = { { { 4, 4 }, 20, 10 }, { { 14, 8 }, 20, 20 } };
              c.ClipToRects(clips, 2);
              c.SetRGBFillColor(0.1, 0.2, 0.7, 0.6);
              c.FillRect({ { 0, 0 }, 48, 40 });
              PatternImage pattern(gfx::PixelFormat::ARGB32, 13, 9);
              c.DrawImage({ { 10, 2 }, 13, 9 }, pattern.image.Get());
          } },
        { "nested clips narrow",
          [](gfx::Context& c, Store&) {
              c.ClipToRect({ { 4, 4 }, 30, 30 });
              c.SaveGState();
              // Narrows the outer clip to x 10 to 34 and y 4 to 12. RestoreGState brings the outer
              // one back, so the copied fill further down reaches x 4 to 34 and y 20 to 34.
              c.ClipToRect({ { 10, 0 }, 30, 12 });
              c.SetRGBFillColor(0.7, 0.2, 0.2, 1);
              c.FillRect({ { 0, 0 }, 48, 40 });
              c.RestoreGState();
              c.SetBlendMode(gfx::kBlendModeCopy);
              c.SetRGBFillColor(0.2, 0.2, 0.7, 0.4);
              c.FillRect({ { 0, 20 }, 48, 20 });
              c.ClipToRects(nullptr, 0); // nothing left
              c.FillRect({ { 0, 0 }, 48, 40 });
          } },
        { "clip off whole pixels",
          [](gfx::Context& c, Store&) {
              c.ClipToRect({ { 3.5, 2.25 }, 20, 10.5 });
              c.SetRGBFillColor(0.1, 0.8, 0.7, 0.9);
              c.FillRect({ { 0, 0 }, 30, 30 });
          } },
        { "clip with a mask",
          [](gfx::Context& c, Store&) {
              PatternImage mask(gfx::PixelFormat::Gray8, 13, 9);
              // The mask is 13 by 9 pixels and is stretched to twice that size, so its scaling is
              // compared along with its levels.
              c.ClipToMask({ { 2, 2 }, 26, 18 }, mask.image.Get());
              c.SetRGBFillColor(0.9, 0.9, 0.1, 1);
              c.FillRect({ { 0, 0 }, 48, 40 });
          } },
        { "transforms",
          [](gfx::Context& c, Store&) {
              PatternImage pattern(gfx::PixelFormat::ARGB32, 5, 4);
              gfx::AffineTransform const turns[] = {
                  { 1, 0, 0, 1, 3, 2 },                          // whole translation
                  { 2, 0, 0, 2, 0, 0 },                          // twice the size
                  { 1, 0, 0, -1, 0, 40 },                        // flipped
                  { 0, 1, -1, 0, 40, 0 },                        // a quarter turn
                  { 0.866, 0.5, -0.5, 0.866, 20, 5 },            // a slant
                  { 1, 0, 0, 1, 0.5, 0.25 },                     // half a pixel
              };
              // Saving and restoring around each turn keeps the matrices from piling up. The flip
              // takes y to 40 - y, so the box at y 1 to 4 lands at 36 to 39; the quarter turn puts
              // the same box at x 36 to 39 and y 1 to 7.
              for (gfx::AffineTransform const& t : turns) {
                  c.SaveGState();
                  c.ConcatCTM(t);
                  c.SetRGBFillColor(0.3, 0.3, 0.9, 0.7);
                  c.FillRect({ { 1, 1 }, 6, 3 });
                  c.DrawImage({ { 8, 1 }, 5, 4 }, pattern.image.Get());
                  c.RestoreGState();
              }
          } },
        { "shapes Cairo draws",
          [](gfx::Context& c, Store&) {
              c.SetRGBFillColor(0.8, 0.3, 0.3, 0.8);
              c.FillEllipseInRect({ { 2, 2 }, 20, 12 });
              c.SetRGBStrokeColor(0.1, 0.1, 0.1, 1);
              c.SetLineWidth(2);
              c.StrokeRect({ { 5, 20 }, 30, 10 });
              double const dash[] = { 3, 2 };
              // Set after StrokeRect, so the rectangle has a solid outline and the curve below is
              // dashed, 3 on and 2 off. The curve dips from y = 38 to 24 halfway.
              c.SetLineDash(0, dash, 2);
              c.BeginPath();
              c.MoveToPoint(1, 38);
              c.AddQuadCurveToPoint(20, 10, 46, 38);
              c.StrokePath();
              c.BeginPath();
              c.AddRect({ { 30, 2 }, 10, 10 });
              c.FillPath();
          } },
        { "text",
          [](gfx::Context& c, Store&) {
              // The length counts UTF-8 bytes, not letters: the two umlauts take two bytes each,
              // which makes 10 for 8 characters.
              auto const text = plat::text::String::CreateWithUTF8("Wg ÄÖ fi", 10);
              auto const wrapper = gfx::GraphicsContext::Create(&c, false);
              // DrawText is given no context and finds its target as the current one, so this
              // scope has to stay open until the call is done.
              gfx::ScopedCurrentContext const current(wrapper.Get());
              c.SetBlendMode(gfx::kBlendModeCopy);
              plat::font::DrawText(*text, { nullptr, { 0.1, 0.2, 0.8, 0.9 }, plat::font::TextAlignment::Left, true },
                                   { { 2, 2 }, 44, 30 });
          } },
        { "shapes reaching past the coordinates Cairo holds",
          [](gfx::Context& c, Store&) {
              c.SetRGBFillColor(0.2, 0.3, 0.9, 1);
              // The oval's box covers most of the raster, but its curve touches the bottom of that
              // box about 2^30 pixels to the right, so none of it lands here. What shows is the
              // stroke below, which crosses the raster at about y = 22.5 and covers 21 to 24.
              c.FillEllipseInRect({ { 3, -2 }, 2147483648.0, 2147483648.0 });
              c.SetRGBStrokeColor(0.9, 0.3, 0.2, 0.8);
              c.SetLineWidth(3);
              c.BeginPath();
              c.MoveToPoint(-1e9, 20);
              c.AddLineToPoint(1e9, 25);
              c.StrokePath();
          } },
        { "an oval a few times larger than the coordinates Cairo holds",
          [](gfx::Context& c, Store&) {
              c.SetRGBFillColor(0, 0, 0, 1);
              // The centre is at x = 4 + 8388604.5 = 8388608.5 and y = 2, so the leftmost point of
              // the oval is (4, 2). Its edge is so flat there that within the raster it looks like
              // an upright line at x = 4, with black to the right of it.
              c.FillEllipseInRect({ { 4, -16777214 }, 16777209, 33554432 });
          } },
        { "an image not premultiplied, at a whole offset", image(gfx::PixelFormat::ARGB32, whole) },
        { "the same image drawn again", image(gfx::PixelFormat::ARGB32, whole, gfx::kBlendModeNormal, 3) },
        { "a premultiplied image", image(gfx::PixelFormat::ARGB32Pre, whole, gfx::kBlendModeNormal, 2) },
        { "an RGB image", image(gfx::PixelFormat::RGB24, whole) },
        { "a grey image", image(gfx::PixelFormat::Gray8, whole) },
        { "an image copied", image(gfx::PixelFormat::ARGB32, whole, gfx::kBlendModeCopy, 2) },
        { "an image, exclusive or", image(gfx::PixelFormat::ARGB32, whole, gfx::kBlendModeXOR, 2) },
        { "an image partly off the raster", image(gfx::PixelFormat::ARGB32, { { 40, -3 }, 13, 9 }) },
        { "an image at twice its size", image(gfx::PixelFormat::ARGB32, { { 5, 6 }, 26, 18 }) },
        { "an image squeezed", image(gfx::PixelFormat::ARGB32, { { 5, 6 }, 9, 9 }) },
        { "an image off whole pixels", image(gfx::PixelFormat::ARGB32, { { 5.5, 6 }, 13, 9 }) },
        { "an image of the store itself",
          [](gfx::Context& c, Store& store) {
              // Over the store's own bytes: drawn as they were before the
              // call, wherever the copy lands.
              auto space = gfx::ColorSpace::CreateDeviceRGB();
              // Counts the last row without its padding: 200 * 39 + 192 = 7992 bytes for aligned
              // rows, 195 * 39 + 192 = 7797 for the others.
              std::size_t const size = store.bytesPerRow * (kHeight - 1) + kWidth * 4;
              auto provider = gfx::DataProvider::CreateWithData(nullptr, store.data, size, nullptr);
              // Takes stride and bitmap info from the store, so that the image shows the same
              // colours in either layout.
              auto self = gfx::Image::Create(kWidth, kHeight, 8, 32, store.bytesPerRow, space.Get(),
                                             store.context->GetBitmapInfo(), provider.Get(), nullptr, false, 0);
              auto part = gfx::Image::CreateWithImageInRect(self.Get(), { { 0, 0 }, 20, 15 });
              c.DrawImage({ { 7, 5 }, 20, 15 }, part.Get());
              // Overlaps the first copy in x 9 to 27 and y 8 to 20, so the order of the two draws
              // matters.
              c.DrawImage({ { 9, 8 }, 20, 15 }, part.Get());
          } },
    };
}

class StoreLayoutsTest : public GraphicsTest {
protected:
    void TearDown() override
    {
        // The switch is set without naming a context, so it would outlast the test that changed
        // it. TearDown also runs when a failed ASSERT ends a test early.
        pt::SetDirectPainting(true);
        GraphicsTest::TearDown();
    }
};

// Draws each scene into a reference store with direct painting off, then into a new store for each
// way, and compares the words read back. The switch is set before a store is created, and again
// for every reference because the ways change it.
TEST_F(StoreLayoutsTest, EveryWayPaintsTheSamePixels)
{
    // Picked by what Cairo's own layout is on this machine, so the names in the table hold
    // whichever byte order that is.
    constexpr gfx::PixelFormat kOther = gfx::kNativeARGB32Pre == gfx::PixelFormat::ARGB32Pre
        ? gfx::PixelFormat::BGRA32Pre
        : gfx::PixelFormat::ARGB32Pre;
    struct Way {
        char const* name;
        gfx::PixelFormat format;
        bool aligned;
        bool direct;
    } const ways[] = {
        { "Cairo's layout, in place, direct paints", gfx::kNativeARGB32Pre, true, true },
        { "Cairo's layout, in place, all through Cairo", gfx::kNativeARGB32Pre, true, false },
        { "Cairo's layout off word boundaries, shadow", gfx::kNativeARGB32Pre, false, true },
        { "reversed words, shadow and direct paints", kOther, true, true },
        { "reversed words, shadow, all through Cairo", kOther, true, false },
    };
    std::vector<std::uint32_t> const untouched = Store(gfx::PixelFormat::ARGB32Pre, false).Words();
    for (Scene const& scene : Scenes()) {
        SCOPED_TRACE(scene.name);
        pt::SetDirectPainting(false);
        Store reference(gfx::PixelFormat::ARGB32Pre, false);
        ASSERT_TRUE(reference.context);
        scene.draw(*reference.context, reference);
        std::vector<std::uint32_t> const expected = reference.Words();
        // Without this a scene that painted nothing would match in every way and test nothing.
        EXPECT_NE(expected, untouched) << "the scene paints something";
        for (Way const& way : ways) {
            SCOPED_TRACE(way.name);
            pt::SetDirectPainting(way.direct);
            Store store(way.format, way.aligned);
            ASSERT_TRUE(store.context);
            // Compares addresses, not pixels: when the raster Cairo draws in starts at the store's
            // own data, there is no separate shadow. That is expected for the first two ways and
            // not for the other three.
            EXPECT_EQ(pt::ShadowRaster(*store.context).words == reinterpret_cast<std::uint32_t*>(store.data),
                      way.aligned && way.format == gfx::kNativeARGB32Pre)
                << "Cairo draws in place exactly when the memory is its own layout on word boundaries";
            scene.draw(*store.context, store);
            std::vector<std::uint32_t> const words = store.Words();
            ASSERT_EQ(words.size(), expected.size());
            for (std::size_t i = 0; i < words.size(); ++i) {
                // Index 100 is pixel (4, 2). ASSERT stops the whole test at the first difference,
                // which avoids up to 1920 messages for one fault but also skips the ways and
                // scenes that follow.
                ASSERT_EQ(words[i], expected[i])
                    << "pixel (" << i % kWidth << ", " << i / kWidth << ") of " << scene.name << ", " << way.name;
            }
        }
    }
}

// Cairo's coordinates wrap past 2^23 pixels; rectangles along the axes that
// reach much farther still fill, and clip to, exactly the raster's pixels
// they cover, whichever way the paint goes.
TEST_F(StoreLayoutsTest, RectanglesReachingFarOffCoverTheirPixels)
{
    // This is 2^31. It and the sums made with it, such as far + 30.5, are exact in a double, so
    // the near edges land exactly at 30, 30.5, 4 and 4.5.
    double const far = 2147483648.0;
    struct Row {
        char const* name;
        gfx::Rect clip;
        gfx::Rect fill;
    } const rows[] = {
        { "whole pixels", { { -far, -far }, 2 * far, far + 30 }, { { 4, -far }, far, 2 * far } },
        { "off whole pixels", { { -far, -far }, 2 * far, far + 30.5 }, { { 4.5, -far }, far, 2 * far } },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        for (bool direct : { true, false }) {
            pt::SetDirectPainting(direct);
            for (bool aligned : { true, false }) {
                for (gfx::PixelFormat format : { gfx::PixelFormat::ARGB32Pre, gfx::PixelFormat::BGRA32Pre }) {
                    Store store(format, aligned);
                    gfx::Context& c = *store.context;
                    c.ClipToRect(row.clip); // leaves the rows from the 10th down (y up)
                    c.SetBlendMode(gfx::kBlendModeCopy);
                    c.SetRGBFillColor(0, 0, 1, 1);
                    c.FillRect(row.fill); // from x = 4 (or 4.5) rightwards
                    for (int y : { 0, 9, 10, 39 }) {
                        for (int x : { 3, 4, 5, 47 }) {
                            // PixelAt counts rows from the top, so a clip that ends at y = 30
                            // starts at row 40 - 30 = 10. In the second case row 9 and column 4
                            // are half covered and therefore not pure blue, which moves the first
                            // full column from 4 to 5 and leaves the first full row at 10.
                            bool const inside = y >= 10 && x >= 5 - (row.fill.origin.x == 4 ? 1 : 0);
                            std::uint32_t const pixel = pt::PixelAt(c, x, y);
                            EXPECT_EQ(pixel == kBlue, inside) << x << "," << y << " direct " << direct
                                                               << " aligned " << aligned;
                        }
                    }
                }
            }
        }
    }
}

// Rectangles filled in one call paint and record what filling them one by
// one does, in order; those on whole pixels that share none go in one pass,
// which must not be told apart.
TEST_F(StoreLayoutsTest, RectanglesFilledInOneCallAreFilledOneByOne)
{
    using R = gfx::Rect;
    // Makes a rectangle that is not finite; the row that uses it ends with an ordinary box, which
    // shows that the odd ones before it do not stop the call.
    double const nan = std::nan("");
    struct Row {
        char const* name;
        std::vector<R> rects;
    } const rows[] = {
        { "bands of a region", { { { 2, 2 }, 6, 3 }, { { 10, 2 }, 4, 3 }, { { 2, 5 }, 12, 4 } } },
        { "bands from the bottom", { { { 2, 20 }, 6, 3 }, { { 2, 10 }, 12, 4 }, { { 20, 2 }, 4, 3 } } },
        { "overlapping: the overlap takes paint twice", { { { 2, 2 }, 10, 10 }, { { 6, 6 }, 10, 10 } } },
        { "one inside another", { { { 2, 2 }, 20, 20 }, { { 6, 6 }, 4, 4 } } },
        { "off whole pixels", { { { 2.5, 2 }, 10, 4.5 }, { { 2, 6.5 }, 10, 4 } } },
        { "empty, inverted and not finite ones among them",
          { { { 2, 2 }, 0, 5 }, { { 12, 12 }, -4, -4 }, { { nan, 2 }, 3, 3 }, { { 20, 2 }, 3, 3 } } },
        { "none", {} },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        for (bool aligned : { true, false }) {
            for (gfx::PixelFormat format : { gfx::PixelFormat::ARGB32Pre, gfx::PixelFormat::BGRA32Pre }) {
                Store together(format, aligned), apart(format, aligned);
                // Recording starts and the colour is set alike on both stores, so their logs can
                // differ only through the fills. Alpha 0.5 makes a pixel painted twice differ from
                // one painted once.
                for (Store* store : { &together, &apart }) {
                    pt::StartRecording(*store->context);
                    store->context->SetRGBFillColor(0.9, 0.3, 0.2, 0.5);
                }
                together.context->FillRects(row.rects.data(), row.rects.size());
                for (R const& rect : row.rects)
                    apart.context->FillRect(rect);
                // The logs catch a batch that is recorded as one call or in another order even
                // when the pixels agree.
                EXPECT_EQ(pt::RecordedLog(*together.context), pt::RecordedLog(*apart.context));
                EXPECT_EQ(together.Words(), apart.Words());
            }
        }
    }
}

} // namespace
