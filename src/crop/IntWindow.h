#pragma once

#include <cstdint>

namespace CropPhotos {

// An integer window of the seed fill: x0, y0, x1, y1, all four inclusive.
struct IntWindow {
    std::int32_t x0;
    std::int32_t y0;
    std::int32_t x1;
    std::int32_t y1;
};

inline void SetIntWindow(IntWindow& window, std::int32_t x0, std::int32_t y0, std::int32_t x1, std::int32_t y1)
{
    window = IntWindow {x0, y0, x1, y1};
}

} // namespace CropPhotos
