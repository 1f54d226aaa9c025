/*
 * Copies one-byte samples between strips of pixels and an image whose planes lie one after
 * another. Begin sizes the image behind mImage, and Store then fills it strip by strip; Describe
 * and Fetch go the other way, from mSource. Store and Fetch locate each plane's row through
 * RowStart, then use a fast kernel for a tightly packed strip of three or four planes and
 * EachSample for irregular ones.
 */
#include "testhost/PlanarDocument.h"

#include <algorithm>
#include <new>

namespace testhost {

namespace {

// Each row of a strip is moved in one pass over its pixels, every plane at
// once. Interleaved pixels of three and four planes are the common strips;
// their kernels are also built for AVX2, chosen when the processor has it,
// where a byte shuffle sorts sixteen samples at a time.
#if defined(__x86_64__)
#define PLANAR_KERNEL __attribute__((target_clones("avx2", "default")))
#else
#define PLANAR_KERNEL
#endif

// The __restrict pointers promise that no row overlaps another, which lets the loop be vectorised.
// For width 2, pixels a b c d e f end as a d in p0, b e in p1 and c f in p2.
PLANAR_KERNEL void Deinterleave3(std::uint8_t* __restrict p0, std::uint8_t* __restrict p1,
                                 std::uint8_t* __restrict p2, std::uint8_t const* __restrict pixel,
                                 std::int32_t width)
{
    for (std::int32_t x = 0; x < width; ++x) {
        p0[x] = pixel[3 * x];
        p1[x] = pixel[3 * x + 1];
        p2[x] = pixel[3 * x + 2];
    }
}

PLANAR_KERNEL void Deinterleave4(std::uint8_t* __restrict p0, std::uint8_t* __restrict p1,
                                 std::uint8_t* __restrict p2, std::uint8_t* __restrict p3,
                                 std::uint8_t const* __restrict pixel, std::int32_t width)
{
    for (std::int32_t x = 0; x < width; ++x) {
        p0[x] = pixel[4 * x];
        p1[x] = pixel[4 * x + 1];
        p2[x] = pixel[4 * x + 2];
        p3[x] = pixel[4 * x + 3];
    }
}

PLANAR_KERNEL void Interleave3(std::uint8_t* __restrict pixel, std::uint8_t const* __restrict p0,
                               std::uint8_t const* __restrict p1, std::uint8_t const* __restrict p2,
                               std::int32_t width)
{
    for (std::int32_t x = 0; x < width; ++x) {
        pixel[3 * x] = p0[x];
        pixel[3 * x + 1] = p1[x];
        pixel[3 * x + 2] = p2[x];
    }
}

PLANAR_KERNEL void Interleave4(std::uint8_t* __restrict pixel, std::uint8_t const* __restrict p0,
                               std::uint8_t const* __restrict p1, std::uint8_t const* __restrict p2,
                               std::uint8_t const* __restrict p3, std::int32_t width)
{
    for (std::int32_t x = 0; x < width; ++x) {
        pixel[4 * x] = p0[x];
        pixel[4 * x + 1] = p1[x];
        pixel[4 * x + 2] = p2[x];
        pixel[4 * x + 3] = p3[x];
    }
}

// Any other strip, sample by sample.
template<typename Move>
void EachSample(Strip const& strip, std::int32_t width, Move move)
{
    // Offsets count from the start of the strip's row. With 3 planes, colBytes 4 and planeBytes 1,
    // sample 1 of column 2 is at 2 * 4 + 1 = 9, and each pixel's fourth byte is skipped.
    for (std::int32_t x = 0; x < width; ++x)
        for (std::int32_t j = 0; j < strip.planes; ++j)
            move(j, x, x * strip.colBytes + j * strip.planeBytes);
}

// The samples of one row of one plane, from column `left`.
std::size_t RowStart(HostImage const& image, std::int32_t plane, std::int32_t y, std::int32_t left)
{
    // With width 10 and height 5, plane 2, row 3, column 4 is at (2 * 5 + 3) * 10 + 4 = 134. The
    // factors are widened before they are multiplied.
    return (std::size_t(plane) * std::size_t(image.height) + std::size_t(y)) * std::size_t(image.width)
        + std::size_t(left);
}

// Whether the strip's pixels are N planes side by side, one byte each.
bool Packed(Strip const& strip)
{
    return strip.colBytes == strip.planes && strip.planeBytes == 1;
}

} // namespace

short PlanarDocument::Begin(FormatRecord const& record)
{
    if (mImage == nullptr)
        return kParamErr;
    // Widening the first factor makes the whole product 64-bit: 30000 * 30000 * 3 is
    // 2,700,000,000, too large for a 32-bit int. A size over mLargest is refused before the image
    // is touched.
    std::int64_t const bytes = std::int64_t(record.imageWidth) * record.imageHeight * record.planes;
    if (bytes > mLargest)
        return kMemFullErr;
    // A resize that throws leaves the old samples in place, so the image is emptied to keep it
    // from passing for the new document.
    try {
        // A document of the same size keeps its storage: the strips write
        // every sample again.
        mImage->samples.resize(std::size_t(bytes));
    } catch (std::bad_alloc const&) {
        *mImage = HostImage {};
        return kMemFullErr;
    }
    mImage->mode = record.imageMode;
    mImage->width = record.imageWidth;
    mImage->height = record.imageHeight;
    mImage->planes = record.planes;
    std::copy(std::begin(record.redLUT), std::end(record.redLUT), mImage->red.begin());
    std::copy(std::begin(record.greenLUT), std::end(record.greenLUT), mImage->green.begin());
    std::copy(std::begin(record.blueLUT), std::end(record.blueLUT), mImage->blue.begin());
    return 0;
}

// Sizes are narrowed to 16 bits, so an image wider or higher than 32767 does not fit the record.
void PlanarDocument::Describe(FormatRecord& record) const
{
    HostImage const& image = *mSource;
    record.imageMode = image.mode;
    record.imageWidth = std::int16_t(image.width);
    record.imageHeight = std::int16_t(image.height);
    record.planes = std::int16_t(image.planes);
    record.depth = 8;
    std::copy(image.red.begin(), image.red.end(), record.redLUT);
    std::copy(image.green.begin(), image.green.end(), record.greenLUT);
    std::copy(image.blue.begin(), image.blue.end(), record.blueLUT);
}

// Strip rows and columns are image coordinates: the strip must lie within the size given to Begin,
// with at most 4 planes, the length of the pointer array.
short PlanarDocument::Store(Strip const& strip)
{
    if (mImage == nullptr)
        return kParamErr;
    std::int32_t const width = strip.Width();
    for (std::int32_t y = strip.top; y < strip.bottom; ++y) {
        // planeMap picks the image plane for each strip plane: a map of 2, 1, 0 stores a pixel's
        // first sample in plane 2.
        std::uint8_t* planes[4] = {};
        for (std::int32_t j = 0; j < strip.planes; ++j)
            planes[j] = mImage->samples.data() + RowStart(*mImage, strip.planeMap[j], y, strip.left);
        std::uint8_t const* row = strip.data + (y - strip.top) * strip.rowBytes;
        if (Packed(strip) && strip.planes == 1)
            std::copy(row, row + width, planes[0]);
        else if (Packed(strip) && strip.planes == 3)
            Deinterleave3(planes[0], planes[1], planes[2], row, width);
        else if (Packed(strip) && strip.planes == 4)
            Deinterleave4(planes[0], planes[1], planes[2], planes[3], row, width);
        else
            EachSample(strip, width, [&](std::int32_t j, std::int32_t x, std::int64_t at) { planes[j][x] = row[at]; });
    }
    return 0;
}

// Mirrors Store, under the same limits on the strip. Bytes that belong to no plane, such as the
// fourth with 3 planes and colBytes 4, keep what strip.data held.
short PlanarDocument::Fetch(Strip const& strip)
{
    std::int32_t const width = strip.Width();
    for (std::int32_t y = strip.top; y < strip.bottom; ++y) {
        std::uint8_t const* planes[4] = {};
        for (std::int32_t j = 0; j < strip.planes; ++j)
            planes[j] = mSource->samples.data() + RowStart(*mSource, strip.planeMap[j], y, strip.left);
        std::uint8_t* row = strip.data + (y - strip.top) * strip.rowBytes;
        if (Packed(strip) && strip.planes == 1)
            std::copy(planes[0], planes[0] + width, row);
        else if (Packed(strip) && strip.planes == 3)
            Interleave3(row, planes[0], planes[1], planes[2], width);
        else if (Packed(strip) && strip.planes == 4)
            Interleave4(row, planes[0], planes[1], planes[2], planes[3], width);
        else
            EachSample(strip, width, [&](std::int32_t j, std::int32_t x, std::int64_t at) { row[at] = planes[j][x]; });
    }
    return 0;
}

} // namespace testhost
