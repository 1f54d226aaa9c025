#pragma once

#include <iosfwd>

#include "core/Forward.h"
#include "plat/gfx/Records.h"

namespace Dravon {

// The platform's records, as the drawing code names them.
using RGBColor = plat::gfx::RGBColor;
using Pattern = plat::gfx::Pattern;
using PicHandle = plat::gfx::PicHandle;

// A colour for the platform's 2-D contexts: red, green, blue and alpha, in
// that order despite the name, each 0.0 ... 1.0.
struct ARGBColor {
    double red = 0.0;
    double green = 0.0;
    double blue = 0.0;
    double alpha = 0.0;
};

// One colour packed in 32 bits:
//
//   31 ....... 24 23 ...... 16 15 ....... 8 7 ........ 0
//   [ top byte  ] [   red    ] [  green    ] [   blue    ]
//
// The top byte is carried and compared with the rest but never read by the
// conversions; the widget skins read it as transparency (0 opaque, 0xFF
// clear). Colours made from a platform RGBColor have 0xFF there, constants
// such as black 0x000000 and white 0xFFFFFF have 0.
class CColor {
public:
    constexpr CColor(unsigned int value = 0) : mValue(value) {}
    // The high byte of each channel, with 0xFF on top.
    CColor(RGBColor const& color) { SetOSColor(color); }

    constexpr unsigned int Get() const { return mValue; }
    constexpr void Set(unsigned int value) { mValue = value; }

    // Each 8-bit channel c becomes c * 257 (0xAB gives 0xABAB).
    RGBColor GetOSColor() const;
    RGBColor& GetOSColor(RGBColor& color) const;
    void SetOSColor(RGBColor const& color);

    // The whole 32-bit value, top byte included, through the stream's 32-bit
    // transfer (byte-swapped when the stream swaps).
    void GetStream(CStream& stream);
    void PutStream(CStream& stream) const;

    friend constexpr bool operator==(CColor, CColor) = default;

private:
    unsigned int mValue;
};

void PrintTo(CColor const& color, std::ostream* out);

} // namespace Dravon
