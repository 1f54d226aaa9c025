#pragma once

#include <cstdint>

namespace bench {

// A deterministic generator, the same on every machine, for the data the
// benchmarks make.
class Random {
public:
    explicit Random(std::uint64_t seed) : mState(seed) {}
    // A value in [low, high).
    int In(int low, int high)
    {
        mState = mState * 6364136223846793005ull + 1442695040888963407ull;
        return low + int((mState >> 33) % std::uint64_t(high - low));
    }

private:
    std::uint64_t mState;
};

} // namespace bench
