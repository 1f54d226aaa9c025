#pragma once

#include "LargeBuffer.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>

namespace imagefiles {

// The image data of a non-interlaced PNG of 8-bit samples whose whole file
// is in memory, inflated at once and unfiltered a row at a time. Inflating
// the whole stream in one call runs several times faster than the row by
// row inflation libpng does, which is most of the time a PNG takes to read.
class InflatedPng {
public:
    // The image data of `file` (`size` bytes, the whole PNG file), width x
    // height pixels of `channels` samples each. The chunks' data is moved
    // together in the file to be inflated: when this answers, the file's
    // image data is no longer to be read. Nothing, and the file as it was
    // left to libpng, unless every image data chunk is whole with its CRC
    // right, the chunks hold one stream that inflates to exactly the image's
    // filtered rows, and every row's filter is one PNG knows. std::bad_alloc
    // when the memory cannot be had. The rows go in `kept`'s memory, when
    // given, if it is large enough (LargeBuffer::Reuse); when nothing is
    // answered, `kept` holds it again.
    static std::unique_ptr<InflatedPng> Inflate(std::uint8_t* file, std::size_t size, std::int32_t width,
                                                std::int32_t height, int channels, LargeBuffer* kept = nullptr);

    // The rows' memory, given back once the rows are read.
    LargeBuffer TakeRows() { return std::move(mRows); }

    // The next row's samples, width x channels bytes, valid until the next
    // call; none past the last row.
    std::uint8_t const* NextRow();

private:
    InflatedPng(LargeBuffer rows, std::size_t stride, std::int32_t height, int channels);

    LargeBuffer mRows; // each row its filter byte, then its samples
    std::size_t mStride;
    std::int32_t mHeight;
    int mChannels;
    std::int32_t mNext = 0;
};

} // namespace imagefiles
