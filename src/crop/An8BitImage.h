#pragma once

#include "crop/IRect32.h"

#include <cstdint>

namespace CropPhotos {

// The image the analysis reads and writes, supplied by the caller: the
// analysis never touches pixels but through these operations, a rectangle
// of one 8-bit plane at a time. Every operation answers 0 for success; any
// other code is passed up unchanged by every routine of the analysis.
class An8BitImage {
public:
    virtual ~An8BitImage();

    // Not called by the analysis; the number of planes the image holds.
    virtual std::int32_t planeCount();
    virtual IRect32 bounds() = 0;
    // Copies the pixels of `rect` of `plane` into `data`. The rectangle is
    // relative to the image point (x, y), which also lands on buffer
    // position (0, 0): image pixel (x + c, y + r) goes to buffer position
    // (c, r) for (c, r) in rect. The buffer has bufferWidth bytes a row and
    // bufferHeight rows. The analysis passes 0 for the last two arguments.
    virtual std::int32_t read(std::int32_t plane, IRect32* rect, std::int32_t x, std::int32_t y,
                              unsigned char* data, std::int32_t bufferWidth, std::int32_t bufferHeight,
                              std::int32_t reserved1, std::int32_t reserved2)
        = 0;
    // The reverse: the buffer positions of `rect` go to the image.
    virtual std::int32_t write(std::int32_t plane, IRect32* rect, std::int32_t x, std::int32_t y,
                               unsigned char* data, std::int32_t bufferWidth, std::int32_t bufferHeight)
        = 0;
};

} // namespace CropPhotos
