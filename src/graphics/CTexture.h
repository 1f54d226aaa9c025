#pragma once

#include <iosfwd>
#include <optional>
#include <utility>
#include <vector>

#include "graphics/CColor.h"

namespace Dravon {

// An 8 x 8 one-bit pattern with a line-dash description.
//
// The pattern is two words of four rows each, the first row in the top
// byte:
//
//   first word   [row 0][row 1][row 2][row 3]
//   second word  [row 4][row 5][row 6][row 7]
//
// Both words all ones is the solid pattern. The dash is a phase in pixels and
// lengths, alternately on and off; no lengths is a solid line. A marching
// outline, for example, is pattern 0, phase 7 and lengths 4, 4, 4, its phase
// stepped by its owner.
class CTexture {
public:
    static constexpr unsigned int kSolid = 0xFFFFFFFFu;

    // Solid, phase 0, no dash.
    CTexture() = default;
    CTexture(unsigned int first, unsigned int second) : mFirst(first), mSecond(second) {}
    CTexture(unsigned int first, unsigned int second, double phase, std::vector<double> lengths)
        : mFirst(first), mSecond(second), mPhase(phase), mLengths(std::move(lengths))
    {
    }

    unsigned int GetFirst() const { return mFirst; }
    unsigned int GetSecond() const { return mSecond; }
    void SetPattern(unsigned int first, unsigned int second);
    double GetPhase() const { return mPhase; }
    void SetPhase(double phase) { mPhase = phase; }
    std::vector<double> const& GetLengths() const { return mLengths; }
    void SetDash(double phase, std::vector<double> lengths);

    // The on runs of the dash, as [begin, end) pairs clipped to [from, to),
    // along a line that starts at 0 and runs on past both ends: the phase is
    // how far into the lengths the line starts, and an odd count of lengths
    // repeats with on and off swapped, as the platform dashes strokes. No
    // runs when every length is off; nothing (no value) when the texture has
    // no dash (fewer than two lengths), a length is negative or not a
    // number, or the lengths repeat in less than a pixel.
    std::optional<std::vector<std::pair<double, double>>> DashRuns(double from, double to) const;

    // The pattern as the platform's eight rows; the dash is not part of it.
    Pattern GetOSTexture() const;
    Pattern& GetOSTexture(Pattern& pattern) const;
    // The words from the platform's rows; the dash stays as it is.
    void SetOSTexture(Pattern const& pattern);

    // Words, phase and lengths (count and each value), the numbers compared
    // as numbers: a phase or length that is not a number is never equal.
    bool Equals(CTexture const& other) const;

private:
    unsigned int mFirst = kSolid;
    unsigned int mSecond = kSolid;
    double mPhase = 0.0;
    std::vector<double> mLengths;
};

void PrintTo(CTexture const& texture, std::ostream* out);

} // namespace Dravon
