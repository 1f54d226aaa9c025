#pragma once

#include <array>
#include <cstdint>
#include <vector>

namespace testhost {

// An image as the stand-in host keeps it: 8 bits a sample, one plane per
// channel (grey; an index; red, green, blue and alpha), rows top down.
struct HostImage {
    short mode = 0;
    std::int32_t width = 0;
    std::int32_t height = 0;
    std::int32_t planes = 0;
    std::vector<std::uint8_t> samples; // plane after plane
    std::array<std::uint8_t, 256> red {};
    std::array<std::uint8_t, 256> green {};
    std::array<std::uint8_t, 256> blue {};

    void Resize(short newMode, std::int32_t newWidth, std::int32_t newHeight, std::int32_t newPlanes)
    {
        mode = newMode;
        width = newWidth;
        height = newHeight;
        planes = newPlanes;
        samples.assign(std::size_t(newWidth) * std::size_t(newHeight) * std::size_t(newPlanes), 0);
    }

    std::uint8_t& At(std::int32_t plane, std::int32_t y, std::int32_t x)
    {
        return samples[(std::size_t(plane) * std::size_t(height) + std::size_t(y)) * std::size_t(width) + std::size_t(x)];
    }
    std::uint8_t At(std::int32_t plane, std::int32_t y, std::int32_t x) const
    {
        return samples[(std::size_t(plane) * std::size_t(height) + std::size_t(y)) * std::size_t(width) + std::size_t(x)];
    }

    bool operator==(HostImage const&) const = default;
};

} // namespace testhost
