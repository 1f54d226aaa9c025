#pragma once

#include "LargeBuffer.h"

namespace imagefiles {

// The memory a reader of image after image keeps from one to the next: a
// PNG file's bytes and its image data inflated. A reader borrows each for as
// long as it needs it and gives it back, so that the next image, no larger,
// finds its memory set up. One reader at a time borrows them.
struct ReadBuffers {
    LargeBuffer file;
    LargeBuffer rows;
};

} // namespace imagefiles
