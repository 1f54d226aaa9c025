#pragma once

#include <iosfwd>

namespace Dravon {

// A font's vertical metrics and widest advance in whole pixels, each the
// platform's value taken up to the next integer (the descent made positive
// first). All 0 by default.
class CFontMetrics {
public:
    CFontMetrics() = default;
    CFontMetrics(int ascent, int descent, int leading, int maxAdvance)
        : ascent(ascent), descent(descent), leading(leading), maxAdvance(maxAdvance)
    {
    }

    // The four values, in order.
    bool Equals(CFontMetrics const& other) const;

    int ascent = 0;
    int descent = 0;
    int leading = 0;
    int maxAdvance = 0;
};

void PrintTo(CFontMetrics const& metrics, std::ostream* out);

} // namespace Dravon
