#ifndef PLAT_TESTING
#error "plat/testing/ is for tests and tools only"
#endif
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <string>
#include <vector>

#include "plat/gfx/Context.h"
#include "plat/gfx/Image.h"

namespace plat::font {
class Font;
}

// Test control of the stand-in 2-D graphics (plat/gfx/).
namespace plat::testing {

// -- Live counts

struct LiveGraphics {
    std::size_t contexts = 0;
    std::size_t graphicsContexts = 0;
    std::size_t images = 0;
    std::size_t colorSpaces = 0;
    std::size_t dataProviders = 0;
    std::size_t colors = 0;
    std::size_t iconRefs = 0;

    friend bool operator==(LiveGraphics const&, LiveGraphics const&) = default;
};
LiveGraphics LiveGraphicsObjects();
void PrintTo(LiveGraphics const& live, std::ostream* os);

// No current graphics context and no saved ones; contexts made from now on do
// not record.
void ResetGraphics();

// -- Recording
//
// A recording context logs, one line a call, every change of its state and
// every primitive it paints. Coordinates in the log are raster coordinates:
// device pixels, x to the right and y down from the first row of the raster,
// whatever the CTM; numbers in their shortest form (six significant digits).
//
//   save | restore | restore refused          (a restore without a save)
//   translate tx ty | scale sx sy | concat a b c d tx ty
//   fill-color r g b a | stroke-color r g b a
//   line-width w | line-dash phase l1 l2 ... | line-dash none
//   blend-mode n | antialias on|off | pattern-phase w h | flush
//   clip rect R | clip rects R, R, ... | clip empty | clip mask R
//   fill PATH color r g b a blend n aa on|off
//   stroke PATH color r g b a width w dash none|phase l1 ... blend n aa on|off
//   image R size WxH blend n aa on|off
//   theme-background kind k state s R          (plat/theme/Drawing.h)
//   theme-button kind k value v state s adornment a R
//   font FAMILY SIZE traits T                  (plat/font/Font.h)
//   text "CHARS" font "FAMILY" SIZE traits T at X Y color r g b a
//        underline on|off blend n aa on|off    (plat/font/Text.h)
//
// R is a rectangle "x y w h" (its top-left corner on the raster and its
// size), or "quad" and four corners when the transform turned it off the
// axes. PATH is what was added, in order: "M x y", "L x y", "Q cx cy x y",
// "C c1x c1y c2x c2y x y", "Z", "rect R", "ellipse R". A stroke's width and
// dash are in device pixels. A paint of an empty path records nothing; calls
// that change nothing (a refused dash or width) record nothing.
void StartRecording(gfx::Context& context); // from an empty log
void StopRecording(gfx::Context& context);  // and drops the log
std::vector<std::string> RecordedLog(gfx::Context const& context);
void ClearRecordedLog(gfx::Context& context);
// Contexts made from now on record from the start.
void SetRecordNewContexts(bool on);

// Restores refused because nothing was saved.
std::size_t UnbalancedRestores(gfx::Context const& context);

// -- State and pixels

struct GraphicsState {
    gfx::AffineTransform ctm;
    std::array<double, 4> fill {};
    std::array<double, 4> stroke {};
    double lineWidth = 0;
    double dashPhase = 0;
    std::vector<double> dash;
    int blendMode = 0;
    bool antialias = true;
    gfx::Size patternPhase;
    // Raster pixels the clip may leave (x, y, width, height); all 0 when it
    // leaves none.
    std::array<int, 4> clipBox {};
    bool clipMask = false;
    std::size_t savedStates = 0;
    font::Font const* font = nullptr; // Font::SetInContext's
};
GraphicsState CurrentGraphicsState(gfx::Context const& context);

// A pixel as premultiplied ARGB (alpha in the top byte), in raster
// coordinates, from the context's store: for a bitmap context the caller's
// bytes, converted. 0 outside the raster.
std::uint32_t PixelAt(gfx::Context const& context, int x, int y);
// A pixel of an image (x right, y down from the first row), the same way.
std::uint32_t PixelAt(gfx::Image const& image, int x, int y);

// The raster Cairo draws into: premultiplied ARGB32 words, native byte order.
// For a context that draws in place it is the caller's memory; otherwise the
// context's shadow, brought up to date first where paints went straight into
// the store.
struct RasterView {
    std::uint32_t const* words = nullptr;
    std::size_t width = 0;
    std::size_t height = 0;
    std::size_t wordsPerRow = 0;
};
RasterView ShadowRaster(gfx::Context const& context);

// Whether simple paints (fills of whole-pixel rectangles in one colour,
// images at whole-pixel offsets) go straight into 32-bit premultiplied
// memory without Cairo; on unless a test turns it off to draw both ways.
void SetDirectPainting(bool on);

// How often the image's pixels were converted into a surface to draw.
std::size_t ImageConversions(gfx::Image const& image);

// Writes the context's store, or the image, as a PNG file; false when it
// cannot.
bool WritePNG(gfx::Context const& context, std::string const& path);
bool WritePNG(gfx::Image const& image, std::string const& path);

} // namespace plat::testing
