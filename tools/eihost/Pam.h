#pragma once

#include "testhost/HostImage.h"

#include <string>

namespace eihost {

// PAM files (8-bit samples) as host images: GRAYSCALE, RGB and RGB_ALPHA,
// and GRAYSCALE_ALPHA read as RGB with alpha. Indexed images are written
// expanded through their tables to RGB. Each answers "" or why it could not.
std::string ReadPam(std::string const& path, testhost::HostImage& image);
std::string WritePam(std::string const& path, testhost::HostImage const& image);

} // namespace eihost
