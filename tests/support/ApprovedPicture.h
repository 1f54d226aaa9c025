#pragma once

// Pictures that tests compare with a picture a person approved: the drawn
// raster is written as a PNG beside the test's output, and compared with the
// approved PNG within a small tolerance, so that a rasteriser drawing
// anti-aliased edges a little differently does not fail a test while a
// shape moved or recoloured does.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace plat::gfx {
class Context;
}

namespace Dravon::test {

// A raster as premultiplied 0xAARRGGBB words, rows from the top.
struct ArgbRaster {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;

    std::uint32_t At(int x, int y) const { return pixels[std::size_t(y) * std::size_t(width) + std::size_t(x)]; }
};

// The pixels of a context's store.
ArgbRaster RasterOf(plat::gfx::Context const& context);
// Pixels laid out as bytes A, R, G, B (premultiplied), rows of `bytesPerRow`.
ArgbRaster RasterOfARGB(std::uint8_t const* bytes, int width, int height, std::size_t bytesPerRow);

// Writes the picture as an 8-bit RGBA PNG (alpha made straight); false when
// it cannot.
bool WriteRaster(ArgbRaster const& picture, std::string const& path);

// How far a drawn picture may stray from the approved one: a pixel counts as
// different when a channel (straight alpha, red, green or blue) is off by
// more than `channel` steps; at most `differentFraction` of the pixels may
// be, and the mean difference per channel must stay below `meanChannel`.
struct PictureTolerance {
    int channel = 24;
    double differentFraction = 1.0 / 5000.0;
    double meanChannel = 0.25;
};

// Writes `drawn` to `drawnPath`, then compares it with the approved PNG at
// `approvedPath`. A failure names both files, so the two can be looked at
// side by side (a missing approved picture fails the same way).
::testing::AssertionResult MatchesApprovedPicture(ArgbRaster const& drawn, std::string const& approvedPath,
                                                  std::string const& drawnPath, PictureTolerance tolerance = {});

} // namespace Dravon::test
