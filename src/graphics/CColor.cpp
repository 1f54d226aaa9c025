/*
 * Converts packed colours to and from the platform's 16-bit channels, streams them and prints them
 * as hexadecimal.
 */
#include "graphics/CColor.h"

#include <iomanip>
#include <ostream>

#include "core/CStream.h"

namespace Dravon {

RGBColor CColor::GetOSColor() const
{
    RGBColor color;
    return GetOSColor(color);
}

RGBColor& CColor::GetOSColor(RGBColor& color) const
{
    // Multiplying by 257 repeats the byte, so 0xFF reaches the full 0xFFFF.
    color.red = static_cast<std::uint16_t>((mValue >> 16 & 0xFF) * 257);
    color.green = static_cast<std::uint16_t>((mValue >> 8 & 0xFF) * 257);
    color.blue = static_cast<std::uint16_t>((mValue & 0xFF) * 257);
    return color;
}

void CColor::SetOSColor(RGBColor const& color)
{
    // Keeping the high byte undoes the multiplication by 257 exactly; low bytes are dropped.
    mValue = 0xFF000000u | static_cast<unsigned int>(color.red >> 8) << 16
        | static_cast<unsigned int>(color.green >> 8) << 8 | static_cast<unsigned int>(color.blue >> 8);
}

void CColor::GetStream(CStream& stream) { stream >> mValue; }

void CColor::PutStream(CStream& stream) const { stream << mValue; }

void PrintTo(CColor const& color, std::ostream* out)
{
    // Fill and flags persist on a stream, so both are restored; the width resets itself.
    std::ios_base::fmtflags const flags = out->flags();
    char const fill = out->fill('0');
    *out << "0x" << std::hex << std::uppercase << std::setw(8) << color.Get();
    out->fill(fill);
    out->flags(flags);
}

} // namespace Dravon
