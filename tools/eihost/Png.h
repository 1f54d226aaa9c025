#pragma once

#include "testhost/HostImage.h"

#include <string>

namespace eihost {

// PNG files as host images. Reading: grey stays grey, a palette becomes an
// indexed image with the palette as its tables, RGB becomes three planes and
// RGB with alpha (or grey with alpha) four; 16-bit samples keep their high
// byte, grey of 1, 2 or 4 bits is widened to 8, and transparency chunks are
// ignored. Writing: grey, indexed (a palette of all 256 table entries), RGB
// and RGBA. Each answers "" or why it could not.
std::string ReadPng(std::string const& path, testhost::HostImage& image);
std::string WritePng(std::string const& path, testhost::HostImage const& image);

} // namespace eihost
