/*
 * Reads and writes single samples in a rectangle of packed bytes. At and Set turn a point into a
 * byte offset, counting row by row from the top left of the bounds, and pass it to LoadSample and
 * StoreSample, which move one, two or four bytes. A point outside the bounds reads as 0 and is not
 * written.
 */
#include "testhost/HostChannel.h"

#include <cstring>

namespace testhost {

std::uint32_t LoadSample(std::uint8_t const* at, int bytes)
{
    std::uint32_t value = 0;
    if (bytes == 1) {
        value = *at;
    } else if (bytes == 2) {
        std::uint16_t half;
        // Goes through memcpy because the address of a sample need not be aligned for a 16-bit
        // access.
        std::memcpy(&half, at, 2);
        value = half;
    } else {
        std::memcpy(&value, at, 4);
    }
    return value;
}

void StoreSample(std::uint8_t* at, int bytes, std::uint32_t value)
{
    if (bytes == 1) {
        *at = std::uint8_t(value);
    } else if (bytes == 2) {
        std::uint16_t const half = std::uint16_t(value);
        std::memcpy(at, &half, 2);
    } else {
        std::memcpy(at, &value, 4);
    }
}

std::uint32_t HostChannel::At(std::int32_t x, std::int32_t y) const
{
    if (!Contains(x, y))
        return 0;
    // With left 10, right 14 and top 2, the point (11, 3) gives 1 * 4 + 1 = 5, which is byte 10 at
    // depth 16.
    std::size_t const index
        = std::size_t(y - bounds.top) * std::size_t(bounds.right - bounds.left) + std::size_t(x - bounds.left);
    return LoadSample(samples.data() + index * std::size_t(depth / 8), depth / 8);
}

void HostChannel::Set(std::int32_t x, std::int32_t y, std::uint32_t value)
{
    if (!Contains(x, y))
        return;
    std::size_t const index
        = std::size_t(y - bounds.top) * std::size_t(bounds.right - bounds.left) + std::size_t(x - bounds.left);
    StoreSample(samples.data() + index * std::size_t(depth / 8), depth / 8, value);
}

} // namespace testhost
