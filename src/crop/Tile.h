#pragma once

#include "crop/IRect32.h"

#include <cstdint>

namespace CropPhotos {

// One tile of a tiling: its outer rectangle (top, left, height, width) and a
// margin. The inner rectangle is the outer one shrunk by the margin on every
// side; passes read the outer rectangle and write the inner one. A new tile
// is all zeros.
struct Tile {
    std::int32_t top = 0;
    std::int32_t left = 0;
    std::int32_t height = 0;
    std::int32_t width = 0;
    std::int32_t margin = 0;

    // Relative to the outer top-left corner: {margin, margin, height -
    // margin, width - margin} and {0, 0, height, width}.
    IRect32 innerRelativeIRect32() const;
    IRect32 outerRelativeIRect32() const;
    // The tile whose inner rectangle is given: the outer one is that grown
    // by the margin on every side.
    void setInner(std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height, std::int32_t margin);
};

} // namespace CropPhotos
