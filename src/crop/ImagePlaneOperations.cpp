/*
 * Runs pixel operations over an image area tile by tile, using buffers the caller supplies. Each
 * public function checks its images, has TilePass lay out the tiles, and then handles one tile at
 * a time: read or prepare the buffer, work on it, write it back where there is output, and report
 * the pixels done. The buffers are reused from tile to tile, so a result must be written or folded
 * into the answer before the next read. An error or a cancellation returns at once and does not
 * undo tiles already written.
 */
#include "crop/ImagePlaneOperations.h"

#include "crop/An8BitImage.h"
#include "crop/CropResult.h"
#include "crop/GenProgress.h"
#include "crop/IRect32.h"
#include "crop/RawImageStruct.h"
#include "crop/TilePass.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace CropPhotos {

namespace {

using detail::Cancelled;
using detail::InnerPixels;
using detail::ReadTile;
using detail::ReadTileAndPoll;
using detail::Report;
using detail::WriteTile;
using detail::TilePass;

// Row r of a buffer laid with its own width as stride.
unsigned char* Row(RawImageStruct* buffer, std::int32_t r)
{
    // The stride is the buffer's width, not the tile's, so a tile narrower than its buffer leaves
    // unused bytes at the end of each row. Widening r first keeps the product out of 32-bit
    // arithmetic on 64-bit builds.
    return buffer->data + std::ptrdiff_t(r) * buffer->width;
}

// The threshold of n bytes, sixteen at a time: a byte passes when it is not
// its own minimum with the level, that is, when it is above the level.
void ThresholdRun(unsigned char const* source, unsigned char* destination, std::size_t n, unsigned char level)
{
    // SSE2 compares bytes for order only as signed values, hence the unsigned minimum and the
    // equality test. With level 100, a byte of 100 equals its minimum and is cleared, while 101
    // differs from its minimum of 100 and is kept unchanged. Level 255 clears everything.
    std::size_t i = 0;
#if defined(__SSE2__)
    __m128i const levels = _mm_set1_epi8(char(level));
    // The unaligned load and store accept any row start. Each block is loaded before it is stored,
    // so source and destination may be the same memory.
    for (; i + 16 <= n; i += 16) {
        __m128i const v = _mm_loadu_si128(reinterpret_cast<__m128i const*>(source + i));
        __m128i const atMostLevel = _mm_cmpeq_epi8(_mm_min_epu8(v, levels), v);
        _mm_storeu_si128(reinterpret_cast<__m128i*>(destination + i), _mm_andnot_si128(atMostLevel, v));
    }
#endif
    // Handles the last bytes that do not fill a block of sixteen, or the whole run when SSE2 is
    // not available.
    for (; i < n; ++i)
        destination[i] = source[i] > level ? source[i] : 0;
}

bool AllOpaque(unsigned char const* row, std::int32_t n)
{
    // A bit cleared by any byte stays cleared, so the result is 0xFF only if every byte was. An
    // empty row counts as opaque.
    unsigned char all = 0xFF;
    for (std::int32_t i = 0; i < n; ++i)
        all &= row[i];
    return all == 0xFF;
}

// The integer nearest c * a / 255.
inline unsigned char Premultiplied(unsigned c, unsigned a)
{
    // Adding t >> 8 before the final shift turns a division by 256 into a rounded division by 255.
    // For c = 255 and a = 255, t is 65153, t >> 8 is 254, and 65407 >> 8 gives 255, so full alpha
    // leaves a colour unchanged. For c = 200 and a = 128 the result is 100, from an exact value of
    // about 100.4.
    unsigned const t = c * a + 128;
    return static_cast<unsigned char>((t + (t >> 8)) >> 8);
}

} // namespace

std::int32_t IsThereTransparency(An8BitImage* alphaImage, std::int32_t left, std::int32_t top, std::int32_t width,
                                 std::int32_t height, RawImageStruct* buffer, std::int32_t tileWidth,
                                 std::int32_t tileHeight, bool& result, GenProgress* progress)
{
    // Set before any check, and a true result ends the pass before another read can fail, so every
    // error return leaves it false.
    result = false;
    if (alphaImage == nullptr)
        return kCropNothingUsable;
    TilePass pass;
    if (std::int32_t const code = pass.Lay(left, top, width, height, tileWidth, tileHeight, 0, {buffer}))
        return code;
    for (std::int32_t i = 0; i < pass.Count(); ++i) {
        Tile const& tile = pass[i];
        if (std::int32_t const code = ReadTileAndPoll(alphaImage, 0, tile, buffer, progress))
            return code;
        // Stops at the first row with a byte below 255, since one such pixel settles the answer.
        for (std::int32_t r = 0; r < tile.height && !result; ++r)
            result = !AllOpaque(Row(buffer, r), tile.width);
        // With a progress object the deciding tile is still reported before the loop ends. The
        // tiles after it are neither read nor reported.
        if (result && progress == nullptr)
            return kCropSuccess;
        Report(progress, InnerPixels(tile));
        if (result)
            break;
    }
    return kCropSuccess;
}

std::int32_t PremultiplyAlpha(An8BitImage* colourImage, std::int32_t planeCount, std::int32_t left, std::int32_t top,
                              std::int32_t width, std::int32_t height, RawImageStruct** planeBuffers,
                              An8BitImage* alphaImage, RawImageStruct* alphaBuffer, An8BitImage* destination,
                              std::int32_t tileWidth, std::int32_t tileHeight, GenProgress* progress)
{
    // A plane count of 0 is accepted: the pass then only copies alpha, into plane 0 of the
    // destination.
    if (colourImage == nullptr || alphaImage == nullptr || destination == nullptr || planeCount < 0)
        return kCropNothingUsable;
    TilePass pass;
    if (std::int32_t const code = pass.Lay(left, top, width, height, tileWidth, tileHeight, 0, {alphaBuffer}))
        return code;
    // The colour buffers come as an array and are checked here one by one, before the first tile,
    // so a buffer that is too small is found while the destination is still untouched. A pass
    // without tiles needs no buffers, which is why the count is tested first.
    if (pass.Count() > 0 && planeCount > 0 && planeBuffers == nullptr)
        return kCropBufferTooSmall;
    for (std::int32_t p = 0; pass.Count() > 0 && p < planeCount; ++p)
        if (!pass.Holds(planeBuffers[p]))
            return kCropBufferTooSmall;
    for (std::int32_t i = 0; i < pass.Count(); ++i) {
        Tile const& tile = pass[i];
        // All planes of a tile are held at once between reading and writing, so each plane needs a
        // buffer of its own, separate from the alpha buffer. Only the alpha read polls for
        // cancellation, which gives one poll per tile however many planes there are.
        for (std::int32_t p = 0; p < planeCount; ++p)
            if (std::int32_t const code = ReadTile(colourImage, p, tile, planeBuffers[p]))
                return code;
        if (std::int32_t const code = ReadTileAndPoll(alphaImage, 0, tile, alphaBuffer, progress))
            return code;
        for (std::int32_t p = 0; p < planeCount; ++p) {
            for (std::int32_t r = 0; r < tile.height; ++r) {
                unsigned char* const colour = Row(planeBuffers[p], r);
                unsigned char const* const alpha = Row(alphaBuffer, r);
                for (std::int32_t c = 0; c < tile.width; ++c)
                    colour[c] = Premultiplied(colour[c], alpha[c]);
            }
        }
        for (std::int32_t p = 0; p < planeCount; ++p)
            if (std::int32_t const code = WriteTile(destination, p, tile, planeBuffers[p]))
                return code;
        // Alpha goes unchanged into the plane after the colours: with three colour planes they
        // fill 0 to 2 and alpha fills 3.
        if (std::int32_t const code = WriteTile(destination, planeCount, tile, alphaBuffer))
            return code;
        // Counts the tile once per colour plane and leaves alpha out, so a caller's total should
        // be the area times planeCount.
        Report(progress, InnerPixels(tile) * planeCount);
    }
    return kCropSuccess;
}

std::int32_t ImagePlaneThreshold(An8BitImage* source, RawImageStruct* sourceBuffer, std::int32_t left,
                                 std::int32_t top, std::int32_t width, std::int32_t height, unsigned char level,
                                 std::int32_t tileWidth, std::int32_t tileHeight, An8BitImage* destination,
                                 RawImageStruct* destinationBuffer, GenProgress* progress)
{
    if (source == nullptr || destination == nullptr)
        return kCropNothingUsable;
    TilePass pass;
    if (std::int32_t const code
        = pass.Lay(left, top, width, height, tileWidth, tileHeight, 0, {sourceBuffer, destinationBuffer}))
        return code;
    for (std::int32_t i = 0; i < pass.Count(); ++i) {
        Tile const& tile = pass[i];
        if (std::int32_t const code = ReadTileAndPoll(source, 0, tile, sourceBuffer, progress))
            return code;
        // When both buffers are exactly as wide as the tile, their rows follow one another without
        // gaps and the tile can be treated as one run, leaving fewer than sixteen bytes for the
        // slow tail. Otherwise the tail is handled in every row, and the bytes beyond the tile's
        // width stay untouched.
        if (sourceBuffer->width == tile.width && destinationBuffer->width == tile.width) {
            ThresholdRun(sourceBuffer->data, destinationBuffer->data, std::size_t(tile.width) * tile.height, level);
        } else {
            for (std::int32_t r = 0; r < tile.height; ++r)
                ThresholdRun(Row(sourceBuffer, r), Row(destinationBuffer, r), std::size_t(tile.width), level);
        }
        if (std::int32_t const code = WriteTile(destination, 0, tile, destinationBuffer))
            return code;
        Report(progress, InnerPixels(tile));
    }
    return kCropSuccess;
}

std::int32_t MarkGradientMagnitudeMaxima(An8BitImage* magnitudeImage, RawImageStruct* magnitudeBuffer,
                                         std::int32_t left, std::int32_t top, std::int32_t width,
                                         std::int32_t height, An8BitImage* directionImage,
                                         RawImageStruct* directionBuffer, std::int32_t tileWidth,
                                         std::int32_t tileHeight, GenProgress* progress)
{
    if (magnitudeImage == nullptr || directionImage == nullptr)
        return kCropNothingUsable;
    TilePass pass;
    // The margin of 1 gives each tile a frame of one pixel, so that every inner pixel has its
    // neighbours in the buffer.
    if (std::int32_t const code
        = pass.Lay(left, top, width, height, tileWidth, tileHeight, 1, {magnitudeBuffer, directionBuffer}))
        return code;
    // Read ahead of the loop, hence the null test. With no tiles to visit the value goes unused.
    std::ptrdiff_t const stride = magnitudeBuffer != nullptr ? magnitudeBuffer->width : 0;
    for (std::int32_t i = 0; i < pass.Count(); ++i) {
        Tile const& tile = pass[i];
        if (std::int32_t const code = ReadTile(magnitudeImage, 0, tile, magnitudeBuffer))
            return code;
        if (std::int32_t const code = ReadTileAndPoll(directionImage, 0, tile, directionBuffer, progress))
            return code;
        // Visits only the inner pixels. Starting at the frame itself would make the neighbour
        // offsets below reach outside the tile.
        for (std::int32_t r = tile.margin; r < tile.height - tile.margin; ++r) {
            unsigned char* const magnitudes = Row(magnitudeBuffer, r);
            unsigned char const* const directions = Row(directionBuffer, r);
            for (std::int32_t c = tile.margin; c < tile.width - tile.margin; ++c) {
                unsigned char const m = magnitudes[c];
                // Without this skip a flat black area would pass the test below, as 0 <= 0 on both
                // sides, and turn into 255.
                if (m == 0)
                    continue;
                unsigned char const d = directions[c];
                // The two neighbours across the edge, as offsets into the
                // buffer: the direction's sector is centred on 0, 45, 90 or
                // 135 degrees.
                std::ptrdiff_t offset;
                // The sectors are 0 to 22 together with 158 and up, then 23 to 67, 68 to 112 and
                // 113 to 157. With direction 45 and a stride of 100 the offset is -99, one row up
                // and one column right, and its negation 99 is one row down and one column left.
                if (d <= 22 || d >= 158)
                    offset = 1; // left and right
                else if (d <= 67)
                    offset = 1 - stride; // upper right and lower left
                else if (d <= 112)
                    offset = -stride; // upper and lower
                else
                    offset = -1 - stride; // upper left and lower right
                unsigned char* const here = magnitudes + c;
                // Marks are made in the buffer being searched, so later pixels see them. Of two
                // equal neighbours 40, 40 with direction 0 and lower values around them, the first
                // becomes 255 and the second, now beside 255, stays 40. Pixels that are not maxima
                // keep their magnitude and are not cleared.
                if (here[offset] <= m && here[-offset] <= m)
                    *here = 255;
            }
        }
        if (std::int32_t const code = WriteTile(magnitudeImage, 0, tile, magnitudeBuffer))
            return code;
        Report(progress, InnerPixels(tile));
    }
    return kCropSuccess;
}

std::int32_t ImagePlaneCopy(An8BitImage* source, std::int32_t sourcePlane, RawImageStruct* sourceBuffer,
                            std::int32_t left, std::int32_t top, std::int32_t width, std::int32_t height,
                            std::int32_t tileWidth, std::int32_t tileHeight, An8BitImage* destination,
                            std::int32_t destinationPlane, RawImageStruct* destinationBuffer, GenProgress* progress)
{
    if (source == nullptr || destination == nullptr)
        return kCropNothingUsable;
    TilePass pass;
    if (std::int32_t const code
        = pass.Lay(left, top, width, height, tileWidth, tileHeight, 0, {sourceBuffer, destinationBuffer}))
        return code;
    for (std::int32_t i = 0; i < pass.Count(); ++i) {
        Tile const& tile = pass[i];
        if (std::int32_t const code = ReadTileAndPoll(source, sourcePlane, tile, sourceBuffer, progress))
            return code;
        // One buffer for both sides already holds the copy.
        if (sourceBuffer->data != destinationBuffer->data) {
            // Packed rows allow a single copy of the whole tile. As memcpy does not allow overlap,
            // the two buffers must be either the same memory or fully apart.
            if (sourceBuffer->width == tile.width && destinationBuffer->width == tile.width) {
                std::memcpy(destinationBuffer->data, sourceBuffer->data, std::size_t(tile.width) * tile.height);
            } else {
                for (std::int32_t r = 0; r < tile.height; ++r)
                    std::memcpy(Row(destinationBuffer, r), Row(sourceBuffer, r), std::size_t(tile.width));
            }
        }
        if (std::int32_t const code = WriteTile(destination, destinationPlane, tile, destinationBuffer))
            return code;
        Report(progress, InnerPixels(tile));
    }
    return kCropSuccess;
}

std::int32_t ImagePlaneSetPixels(An8BitImage* image, std::int32_t plane, RawImageStruct* buffer, std::int32_t left,
                                 std::int32_t top, std::int32_t width, std::int32_t height, unsigned char value,
                                 std::int32_t tileWidth, std::int32_t tileHeight, GenProgress* progress)
{
    if (image == nullptr)
        return kCropNothingUsable;
    TilePass pass;
    if (std::int32_t const code = pass.Lay(left, top, width, height, tileWidth, tileHeight, 0, {buffer}))
        return code;
    // Returns before the buffer is touched, because the fill below reads its width even when there
    // would be nothing to write.
    if (pass.Count() == 0)
        return kCropSuccess;
    // The constant tile is made once and written everywhere.
    if (buffer->width == pass.TileWidth()) {
        // Fills the full tile size, so a smaller tile at the border of the area can use the upper
        // left part of the same buffer.
        std::memset(buffer->data, value, std::size_t(pass.TileWidth()) * pass.TileHeight());
    } else {
        for (std::int32_t r = 0; r < pass.TileHeight(); ++r)
            std::memset(Row(buffer, r), value, std::size_t(pass.TileWidth()));
    }
    for (std::int32_t i = 0; i < pass.Count(); ++i) {
        Tile const& tile = pass[i];
        // Nothing is read in this pass, so the poll stands alone. It comes before the write, and a
        // cancelled tile is left as it was.
        if (Cancelled(progress))
            return kCropCancelled;
        if (std::int32_t const code = WriteTile(image, plane, tile, buffer))
            return code;
        Report(progress, InnerPixels(tile));
    }
    return kCropSuccess;
}

std::int32_t ImagePlaneBoundingBox(An8BitImage* image, RawImageStruct* buffer, std::int32_t left, std::int32_t top,
                                   std::int32_t width, std::int32_t height, std::int32_t tileWidth,
                                   std::int32_t tileHeight, IRect32& box, GenProgress* progress)
{
    // An area with only zeros therefore answers success with an empty box. If a later tile fails,
    // the box covers the tiles searched until then.
    GeomSetIRect32Empty(box);
    if (image == nullptr)
        return kCropNothingUsable;
    TilePass pass;
    if (std::int32_t const code = pass.Lay(left, top, width, height, tileWidth, tileHeight, 0, {buffer}))
        return code;
    for (std::int32_t i = 0; i < pass.Count(); ++i) {
        Tile const& tile = pass[i];
        if (std::int32_t const code = ReadTileAndPoll(image, 0, tile, buffer, progress))
            return code;
        // The column limits start reversed, so the first row with a non-zero pixel replaces both.
        // A leastRow of -1 means that no such pixel has been found in this tile.
        std::int32_t leastColumn = tile.width;
        std::int32_t greatestColumn = -1;
        std::int32_t leastRow = -1;
        std::int32_t greatestRow = -1;
        for (std::int32_t r = 0; r < tile.height; ++r) {
            unsigned char const* const row = Row(buffer, r);
            std::int32_t first = 0;
            while (first < tile.width && row[first] == 0)
                ++first;
            if (first == tile.width)
                continue;
            std::int32_t last = tile.width - 1;
            // Needs no lower limit: the row is known to hold a non-zero pixel at first, which
            // stops the walk there at the latest.
            while (row[last] == 0)
                --last;
            leastColumn = std::min(leastColumn, first);
            greatestColumn = std::max(greatestColumn, last);
            if (leastRow < 0)
                leastRow = r;
            greatestRow = r;
        }
        if (leastRow >= 0) {
            IRect32 found;
            // Tile positions become image positions with exclusive far sides: in a tile at left
            // 256, columns 3 to 10 give left 259 and right 267.
            GeomSetIRect32(found, tile.left + leastColumn, tile.top + leastRow, tile.left + greatestColumn + 1,
                           tile.top + greatestRow + 1);
            // The box starts empty and the union treats an empty rectangle as absent, so the first
            // find replaces it and later ones widen it.
            GeomUnionRects(box, found, box);
        }
        Report(progress, InnerPixels(tile));
    }
    return kCropSuccess;
}

} // namespace CropPhotos
