/*
 * Multiplies a colour's channels by a factor, or builds a grey from a level; both pass each
 * channel through Channel, which keeps it within a byte before it is packed.
 */
#include "views/Brightness.h"

#include <cmath>

#include "core/CProcess.h"

namespace Dravon {
namespace {

unsigned int Channel(double value)
{
    // The negated test catches a NaN as well as zero and negatives; a NaN must not reach the
    // integer conversion below.
    if (!(value > 0.0))
        return 0;
    if (value >= 255.0)
        return 255;
    return static_cast<unsigned int>(std::trunc(value));
}

} // namespace

double InterfaceBrightness()
{
    CProcess const* const process = CProcess::Get();
    return process ? process->GetBrightness() : 1.0;
}

CColor ScaledColor(CColor color, double factor)
{
    unsigned int const value = color.Get();
    unsigned int const red = Channel(((value >> 16) & 0xFF) * factor);
    unsigned int const green = Channel(((value >> 8) & 0xFF) * factor);
    unsigned int const blue = Channel((value & 0xFF) * factor);
    return CColor((red << 16) | (green << 8) | blue);
}

CColor GreyColor(double level)
{
    unsigned int const c = Channel(level);
    return CColor((c << 16) | (c << 8) | c);
}

} // namespace Dravon
