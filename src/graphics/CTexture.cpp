/*
 * Converts a two-word 8 x 8 pattern to and from the platform's eight rows, and turns a dash
 * description into the stretches of a line that are drawn. The words and the dash are independent:
 * setting one leaves the other alone, while equality and printing take in both. Dash values are
 * stored as given and checked when the runs are worked out.
 */
#include "graphics/CTexture.h"

#include <algorithm>
#include <cmath>
#include <iomanip>
#include <ostream>

namespace Dravon {

void CTexture::SetPattern(unsigned int first, unsigned int second)
{
    mFirst = first;
    mSecond = second;
}

void CTexture::SetDash(double phase, std::vector<double> lengths)
{
    mPhase = phase;
    mLengths = std::move(lengths);
}

std::optional<std::vector<std::pair<double, double>>> CTexture::DashRuns(double from, double to) const
{
    if (mLengths.size() < 2 || !std::isfinite(mPhase) || !std::isfinite(from) || !std::isfinite(to))
        return std::nullopt;
    // An odd count repeats once more, so on and off keep alternating.
    std::vector<double> lengths = mLengths;
    // Lengths 4, 4, 4 become six: on 0 to 4, off to 8, on to 12, off to 16, on to 20, off to 24, a
    // period of 24.
    if (lengths.size() % 2 != 0)
        lengths.insert(lengths.end(), mLengths.begin(), mLengths.end());
    double period = 0.0;
    for (double length : lengths) {
        // Written as a negated comparison so that a NaN length fails it too.
        if (!(length >= 0.0) || !std::isfinite(length))
            return std::nullopt;
        period += length;
    }
    // The loop below steps by the period, so a tiny one would make it run almost without end.
    if (!(period >= 1.0))
        return std::nullopt;
    std::vector<std::pair<double, double>> runs;
    if (!(from < to))
        return runs;
    // Where the repetition that holds `from` begins.
    double const into = std::fmod(std::fmod(from + mPhase, period) + period, period);
    // The second fmod brings a negative remainder into the period. With lengths 4, 4, phase 6 and
    // from 0, start is -6 and the on runs begin at 2, 10 and so on.
    for (double start = from - into; start < to; start += period) {
        double at = start;
        for (std::size_t i = 0; i < lengths.size(); ++i) {
            double const end = at + lengths[i];
            if (i % 2 == 0) {
                double const begin = std::max(at, from), clipped = std::min(end, to);
                // Drops zero lengths and on stretches outside the range.
                if (begin < clipped)
                    runs.emplace_back(begin, clipped);
            }
            at = end;
        }
    }
    return runs;
}

Pattern CTexture::GetOSTexture() const
{
    Pattern pattern;
    return GetOSTexture(pattern);
}

Pattern& CTexture::GetOSTexture(Pattern& pattern) const
{
    for (int row = 0; row < 4; ++row) {
        int const shift = 24 - 8 * row;
        pattern.pat[row] = static_cast<std::uint8_t>(mFirst >> shift);
        pattern.pat[row + 4] = static_cast<std::uint8_t>(mSecond >> shift);
    }
    return pattern;
}

void CTexture::SetOSTexture(Pattern const& pattern)
{
    // Cleared first because the rows are ORed in.
    mFirst = 0;
    mSecond = 0;
    for (int row = 0; row < 4; ++row) {
        int const shift = 24 - 8 * row;
        mFirst |= static_cast<unsigned int>(pattern.pat[row]) << shift;
        mSecond |= static_cast<unsigned int>(pattern.pat[row + 4]) << shift;
    }
}

bool CTexture::Equals(CTexture const& other) const
{
    return mFirst == other.mFirst && mSecond == other.mSecond && mPhase == other.mPhase
        && std::equal(mLengths.begin(), mLengths.end(), other.mLengths.begin(), other.mLengths.end());
}

void PrintTo(CTexture const& texture, std::ostream* out)
{
    // Base, case and fill persist on a stream, so they are put back before the phase and lengths
    // are printed.
    std::ios_base::fmtflags const flags = out->flags();
    char const fill = out->fill('0');
    *out << "pattern " << std::hex << std::uppercase << std::setw(8) << texture.GetFirst() << " " << std::setw(8)
         << texture.GetSecond();
    out->fill(fill);
    out->flags(flags);
    *out << " phase " << texture.GetPhase() << " dash";
    if (texture.GetLengths().empty())
        *out << " none";
    for (double const length : texture.GetLengths())
        *out << " " << length;
}

} // namespace Dravon
