/*
 * Converts the file and frame headers between their big-endian bytes and structs in host order.
 * Fields are moved one by one at fixed offsets, so neither the machine's byte order nor struct
 * padding matters. Each decoder and its encoder must use the same offsets and widths, or a header
 * written here would not read back the same.
 */
#include "host/electric_image/FileFormat.h"

#include <cstring>

namespace ElectricImage {

namespace {

// The high byte comes first: bytes 1 and 44 give 256 + 44 = 300.
std::uint16_t Get16(std::uint8_t const* bytes)
{
    return std::uint16_t((bytes[0] << 8) | bytes[1]);
}

std::uint32_t Get32(std::uint8_t const* bytes)
{
    // Each byte is widened before its shift, so a first byte of 128 or more does not reach the
    // sign bit of an int.
    return (std::uint32_t(bytes[0]) << 24) | (std::uint32_t(bytes[1]) << 16) | (std::uint32_t(bytes[2]) << 8)
        | std::uint32_t(bytes[3]);
}

void Put16(std::uint8_t* bytes, std::uint16_t value)
{
    bytes[0] = std::uint8_t(value >> 8);
    bytes[1] = std::uint8_t(value);
}

void Put32(std::uint8_t* bytes, std::uint32_t value)
{
    bytes[0] = std::uint8_t(value >> 24);
    bytes[1] = std::uint8_t(value >> 16);
    bytes[2] = std::uint8_t(value >> 8);
    bytes[3] = std::uint8_t(value);
}

} // namespace

FileHeader DecodeFileHeader(std::uint8_t const (&bytes)[kFileHeaderSize])
{
    return { Get16(bytes), Get32(bytes + 2) };
}

void EncodeFileHeader(FileHeader const& header, std::uint8_t (&bytes)[kFileHeaderSize])
{
    Put16(bytes, header.version);
    Put32(bytes + 2, header.frameCount);
}

FrameHeader DecodeFrameHeader(std::uint8_t const (&bytes)[kFrameHeaderSize])
{
    FrameHeader header {};
    std::memcpy(header.leading, bytes, 4);
    header.reserved4 = Get16(bytes + 4);
    header.reserved6 = Get16(bytes + 6);
    // The cast restores the sign: 0xFFFE in the file becomes -2, and the encoder's cast to
    // unsigned turns it back.
    header.height = std::int16_t(Get16(bytes + 8));
    header.width = std::int16_t(Get16(bytes + 10));
    header.depth = bytes[12];
    header.frameType = bytes[13];
    header.top = std::int16_t(Get16(bytes + 14));
    header.left = std::int16_t(Get16(bytes + 16));
    header.bottom = std::int16_t(Get16(bytes + 18));
    header.right = std::int16_t(Get16(bytes + 20));
    header.packing = bytes[22];
    header.alphaDepth = bytes[23];
    header.dataLength = Get32(bytes + 24);
    header.colorTableCount = Get16(bytes + 28);
    header.reserved30 = Get16(bytes + 30);
    return header;
}

// The fields together cover all 32 bytes, so the caller's array needs no clearing first.
void EncodeFrameHeader(FrameHeader const& header, std::uint8_t (&bytes)[kFrameHeaderSize])
{
    std::memcpy(bytes, header.leading, 4);
    Put16(bytes + 4, header.reserved4);
    Put16(bytes + 6, header.reserved6);
    Put16(bytes + 8, std::uint16_t(header.height));
    Put16(bytes + 10, std::uint16_t(header.width));
    bytes[12] = header.depth;
    bytes[13] = header.frameType;
    Put16(bytes + 14, std::uint16_t(header.top));
    Put16(bytes + 16, std::uint16_t(header.left));
    Put16(bytes + 18, std::uint16_t(header.bottom));
    Put16(bytes + 20, std::uint16_t(header.right));
    bytes[22] = header.packing;
    bytes[23] = header.alphaDepth;
    Put32(bytes + 24, header.dataLength);
    Put16(bytes + 28, header.colorTableCount);
    Put16(bytes + 30, header.reserved30);
}

} // namespace ElectricImage
