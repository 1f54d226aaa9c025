#pragma once

#include <cstdint>
#include <ostream>

// The platform's plain drawing records, passed by value between the system's
// drawing code and the platform.
namespace plat::gfx {

// A colour of three 16-bit channels (0 ... 65535), red, green and blue.
struct RGBColor {
    std::uint16_t red = 0;
    std::uint16_t green = 0;
    std::uint16_t blue = 0;

    friend bool operator==(RGBColor const&, RGBColor const&) = default;
};

// An 8 x 8 one-bit pattern: byte k is row k, its top bit the leftmost pixel.
struct Pattern {
    std::uint8_t pat[8] = {};

    friend bool operator==(Pattern const&, Pattern const&) = default;
};

// Readable in test failures.
inline void PrintTo(RGBColor const& color, std::ostream* out)
{
    *out << "{" << color.red << ", " << color.green << ", " << color.blue << "}";
}

inline void PrintTo(Pattern const& pattern, std::ostream* out)
{
    static char const digits[] = "0123456789ABCDEF";
    for (int row = 0; row < 8; ++row)
        *out << (row ? " " : "") << digits[pattern.pat[row] >> 4] << digits[pattern.pat[row] & 15];
}

// A picture's bytes, reached through a memory-manager handle
// (plat/memory/Memory.h); what they hold is the picture's own business.
struct Picture;
using PicHandle = Picture**;

} // namespace plat::gfx
