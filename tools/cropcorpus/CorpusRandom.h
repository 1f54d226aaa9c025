#pragma once

#include <cmath>
#include <cstdint>

namespace cropcorpus {

// A xorshift generator: the same numbers on every platform for a seed, which
// the standard distributions do not promise. Its users draw one number per
// named value, in statements of their own: the order in which a call's
// arguments (or an operator's operands) are evaluated is the compiler's to
// choose, and two draws there lay another page when another compiler builds it.
class CorpusRandom {
public:
    explicit CorpusRandom(unsigned seed) : mState(seed * 2654435761u + 0x9e3779b9u)
    {
        if (mState == 0)
            mState = 1;
        for (int i = 0; i < 4; ++i)
            Next();
    }

    std::uint32_t Next()
    {
        mState ^= mState << 13;
        mState ^= mState >> 17;
        mState ^= mState << 5;
        return mState;
    }
    // A number in [0, 1).
    double Fraction() { return double(Next() >> 8) / double(1u << 24); }
    double Between(double low, double high) { return low + (high - low) * Fraction(); }
    // A number of the standard normal distribution (Box and Muller's
    // transform of two fractions, the first kept off 0).
    double Normal()
    {
        double const u = (double(Next() >> 8) + 1.0) / double(1u << 24);
        double const v = Fraction();
        return std::sqrt(-2.0 * std::log(u)) * std::cos(6.283185307179586 * v);
    }
    // A whole number from 0 to n - 1.
    int Below(int n) { return int(Next() % std::uint32_t(n)); }

private:
    std::uint32_t mState;
};

} // namespace cropcorpus
