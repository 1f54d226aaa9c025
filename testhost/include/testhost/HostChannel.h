#pragma once

#include "host/HostInterface.h"

#include <cstdint>
#include <string>
#include <vector>

namespace testhost {

// A channel of the stand-in's documents and ports: samples of 8, 16 or 32
// bits (in the machine's byte order) over its bounds, in document
// coordinates, rows top down. Outside its bounds a channel reads as 0.
struct HostChannel {
    std::string name;
    VRect bounds {};
    int depth = 8;
    bool target = false;
    std::vector<std::uint8_t> samples;

    // A channel of the bounds whose sample (x, y) is value(x, y).
    template <class Value>
    static HostChannel Make(std::string name, VRect bounds, int depth, Value value)
    {
        HostChannel channel {std::move(name), bounds, depth, false, {}};
        channel.samples.assign(std::size_t(bounds.right - bounds.left) * std::size_t(bounds.bottom - bounds.top)
                                   * std::size_t(depth / 8),
                               0);
        for (std::int32_t y = bounds.top; y < bounds.bottom; ++y)
            for (std::int32_t x = bounds.left; x < bounds.right; ++x)
                channel.Set(x, y, std::uint32_t(value(x, y)));
        return channel;
    }

    bool Contains(std::int32_t x, std::int32_t y) const
    {
        return x >= bounds.left && x < bounds.right && y >= bounds.top && y < bounds.bottom;
    }
    // The sample at (x, y) of the document; 0 outside the bounds.
    std::uint32_t At(std::int32_t x, std::int32_t y) const;
    // Nothing outside the bounds.
    void Set(std::int32_t x, std::int32_t y, std::uint32_t value);
};

// A sample of `bytes` (1, 2 or 4) bytes in the machine's order, widened, and
// back.
std::uint32_t LoadSample(std::uint8_t const* at, int bytes);
void StoreSample(std::uint8_t* at, int bytes, std::uint32_t value);

} // namespace testhost
