#include "InflatedPng.h"

#include <array>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <new>
#include <utility>
#include <vector>

#include <libdeflate.h>

namespace imagefiles {

namespace {

std::uint32_t BigEndian(std::uint8_t const* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | std::uint32_t(p[3]);
}

// Where each image data chunk's bytes lie in the file.
struct Piece {
    std::size_t at;
    std::size_t length;
};

// The image data chunks, in order, when they follow one another whole with
// their CRCs right; nothing otherwise.
bool FindImageData(std::uint8_t const* file, std::size_t size, std::vector<Piece>& pieces)
{
    static std::uint8_t const kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
    if (size < 8 || std::memcmp(file, kSignature, 8) != 0)
        return false;
    std::size_t at = 8;
    while (size - at >= 12) {
        std::uint32_t const length = BigEndian(file + at);
        if (length > std::uint32_t(std::numeric_limits<std::int32_t>::max()) || size - at - 12 < length)
            return false;
        bool const data = std::memcmp(file + at + 4, "IDAT", 4) == 0;
        if (!data && !pieces.empty())
            return true; // the first chunk after the image data
        if (data) {
            std::uint32_t const crc = std::uint32_t(libdeflate_crc32(0, file + at + 4, std::size_t(length) + 4));
            if (crc != BigEndian(file + at + 8 + length))
                return false;
            pieces.push_back(Piece {at + 8, length});
        }
        at += std::size_t(length) + 12;
    }
    // A file may end right after its image data.
    return !pieces.empty() && at == size;
}

struct DecompressorFree {
    void operator()(libdeflate_decompressor* d) const { libdeflate_free_decompressor(d); }
};

} // namespace

InflatedPng::InflatedPng(LargeBuffer rows, std::size_t stride, std::int32_t height, int channels)
    : mRows(std::move(rows))
    , mStride(stride)
    , mHeight(height)
    , mChannels(channels)
{
}

std::unique_ptr<InflatedPng> InflatedPng::Inflate(std::uint8_t* file, std::size_t size, std::int32_t width,
                                                  std::int32_t height, int channels, LargeBuffer* kept)
{
    if (width <= 0 || height <= 0 || channels < 1 || channels > 4)
        return nullptr;
    std::vector<Piece> pieces;
    if (!FindImageData(file, size, pieces))
        return nullptr;
    std::size_t const stride = std::size_t(width) * std::size_t(channels) + 1;
    std::size_t const bytes = stride * std::size_t(height);
    LargeBuffer rows = kept != nullptr ? LargeBuffer::Reuse(*kept, bytes) : LargeBuffer(bytes);
    std::unique_ptr<libdeflate_decompressor, DecompressorFree> const decompressor(libdeflate_alloc_decompressor());
    if (decompressor == nullptr)
        throw std::bad_alloc();
    // The stream whole in one place: the chunks' bytes moved together where
    // the first one's lie, what lay between them (a CRC and the next chunk's
    // length and type, 12 bytes) kept aside to be put back.
    std::size_t const first = pieces.front().at;
    std::vector<std::array<std::uint8_t, 12>> between(pieces.size());
    std::size_t streamSize = 0;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        if (i > 0)
            std::memcpy(between[i].data(), file + pieces[i].at - 12, 12);
        std::memmove(file + first + streamSize, file + pieces[i].at, pieces[i].length);
        streamSize += pieces[i].length;
    }
    // Less or more than the rows, a stream libdeflate finds wrong or a row
    // of an unknown filter is for libpng to report as it does, from the
    // file as it was.
    auto leaveToLibpng = [&] {
        for (std::size_t i = pieces.size(); i-- > 1;) {
            streamSize -= pieces[i].length;
            std::memmove(file + pieces[i].at, file + first + streamSize, pieces[i].length);
            std::memcpy(file + pieces[i].at - 12, between[i].data(), 12);
        }
        if (kept != nullptr)
            *kept = std::move(rows);
        return nullptr;
    };
    if (libdeflate_zlib_decompress(decompressor.get(), file + first, streamSize, rows.Data(), bytes, nullptr)
        != LIBDEFLATE_SUCCESS)
        return leaveToLibpng();
    for (std::int32_t y = 0; y < height; ++y)
        if (rows.Data()[std::size_t(y) * stride] > 4)
            return leaveToLibpng();
    return std::unique_ptr<InflatedPng>(new InflatedPng(std::move(rows), stride, height, channels));
}

std::uint8_t const* InflatedPng::NextRow()
{
    if (mNext >= mHeight)
        return nullptr;
    std::uint8_t* const row = mRows.Data() + std::size_t(mNext) * mStride + 1;
    // The row above, unfiltered already; above the first, zeros.
    std::uint8_t const* const above = mNext > 0 ? row - mStride : nullptr;
    std::uint8_t const filter = row[-1];
    std::size_t const n = mStride - 1;
    std::size_t const bpp = std::size_t(mChannels);
    ++mNext;
    switch (filter) {
    case 1: // Sub
        for (std::size_t i = bpp; i < n; ++i)
            row[i] = std::uint8_t(row[i] + row[i - bpp]);
        break;
    case 2: // Up
        if (above != nullptr)
            for (std::size_t i = 0; i < n; ++i)
                row[i] = std::uint8_t(row[i] + above[i]);
        break;
    case 3: // Average
        for (std::size_t i = 0; i < n; ++i) {
            unsigned const left = i >= bpp ? row[i - bpp] : 0u;
            unsigned const up = above != nullptr ? above[i] : 0u;
            row[i] = std::uint8_t(row[i] + ((left + up) >> 1));
        }
        break;
    case 4: // Paeth
        for (std::size_t i = 0; i < n; ++i) {
            int const a = i >= bpp ? row[i - bpp] : 0;
            int const b = above != nullptr ? above[i] : 0;
            int const c = i >= bpp && above != nullptr ? above[i - bpp] : 0;
            int const pa = std::abs(b - c);
            int const pb = std::abs(a - c);
            int const pc = std::abs(a + b - 2 * c);
            int const predictor = pa <= pb && pa <= pc ? a : pb <= pc ? b : c;
            row[i] = std::uint8_t(row[i] + predictor);
        }
        break;
    default: // None
        break;
    }
    return row;
}

} // namespace imagefiles
