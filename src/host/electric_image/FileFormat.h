#pragma once

// The ElectricImage file: a 6-byte file header, then per frame a 32-byte frame
// header, its colour table (3 bytes an entry) or, for floating-point frames, a
// 12-byte range block, then its rows, raw or run-length encoded. Header fields
// are big-endian; 16-bit pixel words and float samples are little-endian.

#include <cstdint>

namespace ElectricImage {

constexpr int kFileHeaderSize = 6;
constexpr int kFrameHeaderSize = 32;
constexpr int kRangeBlockSize = 12;
constexpr int kColorEntrySize = 3;

constexpr std::uint8_t kFrameTypeTrueColor = 0;
constexpr std::uint8_t kFrameTypeColorMapped = 1;
constexpr std::uint8_t kFrameTypeFloat = 2;

constexpr std::uint8_t kPackingRaw = 0;
constexpr std::uint8_t kPackingRunLength = 1;

// Result codes of the codec beyond the host's own.
constexpr short kResultUnsupported = -30500; // unknown selector, frame or image mode
constexpr short kResultFileError = -30501;   // the file cannot be read or written, or is refused
constexpr short kResultHostLacks = -30900;   // the host lacks descriptor I/O, buffers or advance state
constexpr short kResultNoConverter = 1;
constexpr short kResultPixelLength = 2;

struct FileHeader {
    std::uint16_t version;
    std::uint32_t frameCount;
};

// A frame header with its fields in host byte order; the leading word is
// kept as it stands in the file.
struct FrameHeader {
    std::uint8_t leading[4];
    std::uint16_t reserved4;
    std::uint16_t reserved6;
    std::int16_t height;
    std::int16_t width;
    std::uint8_t depth;
    std::uint8_t frameType;
    std::int16_t top;
    std::int16_t left;
    std::int16_t bottom;
    std::int16_t right;
    std::uint8_t packing;
    std::uint8_t alphaDepth;
    std::uint32_t dataLength;
    std::uint16_t colorTableCount;
    std::uint16_t reserved30;
};

static_assert(sizeof(FrameHeader) == kFrameHeaderSize);

FileHeader DecodeFileHeader(std::uint8_t const (&bytes)[kFileHeaderSize]);
void EncodeFileHeader(FileHeader const& header, std::uint8_t (&bytes)[kFileHeaderSize]);
FrameHeader DecodeFrameHeader(std::uint8_t const (&bytes)[kFrameHeaderSize]);
void EncodeFrameHeader(FrameHeader const& header, std::uint8_t (&bytes)[kFrameHeaderSize]);

// Bits per pixel of the frame's colour part and alpha together.
inline int PixelBits(FrameHeader const& header)
{
    return header.depth + header.alphaDepth;
}

// Bytes of one row and of one run-length unit for `pixelBits`.
struct RowLayout {
    std::int64_t rowSize;
    int unit;
};

inline RowLayout RowLayoutFor(int pixelBits, std::int64_t width)
{
    if (pixelBits < 8)
        return { (pixelBits * width + 7) / 8, 1 };
    return { width * (pixelBits / 8), pixelBits / 8 };
}

// The fewest bytes of row data that can hold a frame's rows: raw rows as they
// stand; run-length rows all in runs of 128 units, a control byte and one
// unit each, the densest packing there is.
inline std::int64_t SmallestRowData(FrameHeader const& frame, std::int64_t width, std::int64_t height)
{
    RowLayout const layout = RowLayoutFor(PixelBits(frame), width);
    std::int64_t const bytes = layout.rowSize * height;
    if (frame.packing == kPackingRaw || layout.unit < 1)
        return bytes;
    std::int64_t const units = bytes / layout.unit;
    return (units + 127) / 128 * (1 + layout.unit);
}

} // namespace ElectricImage
