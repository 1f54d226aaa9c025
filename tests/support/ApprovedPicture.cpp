/*
 * Turns drawn pixels into gapless rows of premultiplied words, writes them as a PNG and measures
 * them against an approved PNG. The writer and the comparison pass each word through the same step
 * that makes its colour straight, so the PNG written holds the very channel values that are
 * compared. The drawn picture is written before the approved one is read, so a missing or
 * undecodable approved picture still leaves a drawn one to look at.
 */
#include "support/ApprovedPicture.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>

#include <png.h>

#include "plat/gfx/Context.h"
#include "plat/testing/Graphics.h"

namespace Dravon::test {
namespace {

struct Rgba {
    int channel[4]; // red, green, blue, alpha (straight)
};

// A premultiplied word with its colour made straight again.
Rgba Straight(std::uint32_t word)
{
    int const alpha = int(word >> 24);
    Rgba out {{int(word >> 16) & 255, int(word >> 8) & 255, int(word) & 255, alpha}};
    // Alpha 0 would divide by zero and alpha 255 changes nothing, so both skip the division.
    // Adding half of alpha rounds to nearest: 0x80400000 has alpha 128 and red 64, and (64 * 255 +
    // 64) / 128 gives red 128. The cap holds a colour greater than its alpha to 255.
    if (alpha != 0 && alpha != 255) {
        for (int c = 0; c < 3; ++c)
            out.channel[c] = std::min(255, (out.channel[c] * 255 + alpha / 2) / alpha);
    }
    return out;
}

std::vector<unsigned char> ReadFile(std::string const& path)
{
    // A file that cannot be opened gives an empty vector, which the comparison reports as no
    // approved picture.
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

} // namespace

ArgbRaster RasterOf(plat::gfx::Context const& context)
{
    plat::testing::RasterView const raster = plat::testing::ShadowRaster(context);
    ArgbRaster picture {int(raster.width), int(raster.height), {}};
    picture.pixels.reserve(raster.width * raster.height);
    // Rows are copied one at a time because the source steps by wordsPerRow, which may exceed the
    // width; At() counts on rows with no gap between them.
    for (std::size_t y = 0; y < raster.height; ++y)
        picture.pixels.insert(picture.pixels.end(), raster.words + y * raster.wordsPerRow,
                              raster.words + y * raster.wordsPerRow + raster.width);
    return picture;
}

ArgbRaster RasterOfARGB(std::uint8_t const* bytes, int width, int height, std::size_t bytesPerRow)
{
    ArgbRaster picture {width, height, {}};
    picture.pixels.reserve(std::size_t(width) * std::size_t(height));
    for (int y = 0; y < height; ++y) {
        std::uint8_t const* p = bytes + std::size_t(y) * bytesPerRow;
        // Shifts build the word the same way on any byte order: bytes 80 40 00 00 become
        // 0x80400000.
        for (int x = 0; x < width; ++x, p += 4)
            picture.pixels.push_back(std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8
                                     | p[3]);
    }
    return picture;
}

bool WriteRaster(ArgbRaster const& picture, std::string const& path)
{
    std::vector<png_byte> rgba;
    rgba.reserve(picture.pixels.size() * 4);
    for (std::uint32_t const word : picture.pixels) {
        Rgba const straight = Straight(word);
        for (int c : straight.channel)
            rgba.push_back(png_byte(c));
    }
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    image.width = png_uint_32(picture.width);
    image.height = png_uint_32(picture.height);
    image.format = PNG_FORMAT_RGBA;
    // The first 0 asks for no conversion to 8 bits, the second for rows packed without padding.
    return png_image_write_to_file(&image, path.c_str(), 0, rgba.data(), 0, nullptr) != 0;
}

::testing::AssertionResult MatchesApprovedPicture(ArgbRaster const& drawn, std::string const& approvedPath,
                                                  std::string const& drawnPath, PictureTolerance tolerance)
{
    std::string const files = "; compare " + drawnPath + " (drawn) with " + approvedPath + " (approved)";
    if (!WriteRaster(drawn, drawnPath))
        return ::testing::AssertionFailure() << "cannot write " << drawnPath;

    std::vector<unsigned char> const file = ReadFile(approvedPath);
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    if (file.empty() || !png_image_begin_read_from_memory(&image, file.data(), file.size()))
        return ::testing::AssertionFailure() << "no approved picture" << files;
    // Set after the header is read, which fills in the file's own format, and before
    // PNG_IMAGE_SIZE, which depends on it; libpng then converts the pixels to 8-bit RGBA.
    image.format = PNG_FORMAT_RGBA;
    std::vector<png_byte> approved(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, approved.data(), 0, nullptr)) {
        png_image_free(&image);
        return ::testing::AssertionFailure() << "the approved picture does not decode" << files;
    }
    // The loop below indexes the approved bytes by the drawn picture's pixel number, so the sizes
    // must agree first.
    if (int(image.width) != drawn.width || int(image.height) != drawn.height)
        return ::testing::AssertionFailure() << "drawn " << drawn.width << " x " << drawn.height << ", approved "
                                             << image.width << " x " << image.height << files;

    std::size_t different = 0;
    double total = 0;
    for (std::size_t i = 0; i < drawn.pixels.size(); ++i) {
        Rgba const pixel = Straight(drawn.pixels[i]);
        int worst = 0;
        for (int c = 0; c < 4; ++c) {
            int const delta = std::abs(pixel.channel[c] - int(approved[i * 4 + std::size_t(c)]));
            worst = std::max(worst, delta);
            total += delta;
        }
        // Adds one per pixel however many channels are off; with the default tolerance a delta of
        // 24 passes and 25 counts.
        different += worst > tolerance.channel;
    }
    // At least 1, so that an empty picture does not divide zero by zero.
    double const pixels = double(std::max<std::size_t>(drawn.pixels.size(), 1));
    double const mean = total / (4.0 * pixels);
    // By default 12,000 pixels allow 2.4 different ones, so 2 pass and 3 fail. A mean equal to its
    // limit fails too.
    if (double(different) > tolerance.differentFraction * pixels || !(mean < tolerance.meanChannel))
        return ::testing::AssertionFailure() << different << " pixels differ, mean difference " << mean
                                             << " per channel" << files;
    return ::testing::AssertionSuccess();
}

} // namespace Dravon::test
