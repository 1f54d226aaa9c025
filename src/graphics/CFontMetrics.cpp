/*
 * Compares two sets of font metrics by exact integer equality of the four values, and prints one
 * as labelled text without a trailing newline.
 */
#include "graphics/CFontMetrics.h"

#include <ostream>

namespace Dravon {

bool CFontMetrics::Equals(CFontMetrics const& other) const
{
    return ascent == other.ascent && descent == other.descent && leading == other.leading
        && maxAdvance == other.maxAdvance;
}

void PrintTo(CFontMetrics const& metrics, std::ostream* out)
{
    *out << "ascent " << metrics.ascent << " descent " << metrics.descent << " leading " << metrics.leading
         << " max advance " << metrics.maxAdvance;
}

} // namespace Dravon
