#pragma once

#include <cstddef>
#include <numeric>
#include <vector>

namespace cropscan {

// Disjoint sets of runs (or of anything numbered from 0), each joined to
// the others it is united with.
class RunParts {
public:
    explicit RunParts(std::size_t count) : mParent(count) { std::iota(mParent.begin(), mParent.end(), std::size_t(0)); }
    std::size_t Find(std::size_t i)
    {
        while (mParent[i] != i)
            i = mParent[i] = mParent[mParent[i]];
        return i;
    }
    void Unite(std::size_t a, std::size_t b) { mParent[Find(a)] = Find(b); }

private:
    std::vector<std::size_t> mParent;
};

} // namespace cropscan
