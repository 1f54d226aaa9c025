#pragma once

#include "testhost/HostImage.h"

#include <array>
#include <cstdint>
#include <set>
#include <string>
#include <vector>

// Files for eihost's tests: images written and read with libpng's simplified
// interface and a plain PAM writer (nothing here shares code with eihost),
// and the files a folder holds.
namespace eihost_test {

using Colour = std::array<int, 4>; // red, green, blue, alpha

// What a viewer sees of a host image: each pixel's colour.
std::vector<Colour> Colours(testhost::HostImage const& image);

// Grey as grey, indexed as a palette of 256 entries, RGB and RGBA.
void WritePng(std::string const& path, testhost::HostImage const& image);
// The same RGB image, interlaced.
void WriteInterlacedPng(std::string const& path, testhost::HostImage const& image);
// Grey as GRAYSCALE, RGB, RGBA as RGB_ALPHA.
void WritePam(std::string const& path, testhost::HostImage const& image);

// A PNG file's pixels as colours; empty when libpng cannot read it.
struct PngPixels {
    int width = 0;
    int height = 0;
    bool grey = false;    // stored as grey
    bool palette = false; // stored with a palette
    int paletteEntries = 0;
    std::vector<Colour> colours;
};
PngPixels ReadPng(std::string const& path);
// A PAM file's pixels as colours (GRAYSCALE, RGB, RGB_ALPHA); empty when it
// is not one.
std::vector<Colour> ReadPam(std::string const& path, int* width = nullptr, int* height = nullptr);

// The names in a folder.
std::set<std::string> Listing(std::string const& folder);

// The bytes of a PNG file that stops after its header (and an empty data
// chunk): a file that declares pixels it does not hold.
std::string PngHeaderOnly(std::uint32_t width, std::uint32_t height, int colourType, int bitDepth = 8);

} // namespace eihost_test
