/*
 * Walks an ElectricImage file's headers without the plug-in and refuses what does not add up. The
 * constructor takes the file's size and decodes the file header; Frames then steps from one frame
 * header to the next, and Check holds each against the format and the size before the visitor sees
 * it. The step to the next frame is computed from fields of the current one, so a frame must pass
 * Check before the walk goes on. Reads name their own offset and leave the descriptor's position
 * alone.
 */
#include "ElectricImageHeaders.h"

#include "ImageFileNames.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace eihost {

namespace {

using ElectricImage::FrameHeader;

// Exactly `count` bytes at `offset`; false at the end of the file.
bool ReadAt(int descriptor, std::string const& path, void* to, std::size_t count, std::int64_t offset)
{
    auto* out = static_cast<std::uint8_t*>(to);
    while (count > 0) {
        // pread may return fewer bytes than asked, so the loop goes on from where it stopped. A
        // call interrupted by a signal is simply made again.
        ssize_t const got = ::pread(descriptor, out, count, offset);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            throw Failure(SystemMessage(path, errno));
        if (got == 0)
            return false;
        out += got;
        count -= std::size_t(got);
        offset += got;
    }
    return true;
}

bool DepthDefined(FrameHeader const& frame)
{
    // The depths of 16 and 24 bits are defined for the integer frame types only; the others listed
    // are accepted with any type.
    switch (ElectricImage::PixelBits(frame)) {
    case 1:
    case 2:
    case 4:
    case 8:
    case 32:
        return true;
    case 16:
    case 24:
        return frame.frameType != ElectricImage::kFrameTypeFloat;
    default:
        return false;
    }
}

} // namespace

ElectricImageHeaders::ElectricImageHeaders(int descriptor, std::string path)
    : mDescriptor(descriptor)
    , mPath(std::move(path))
{
    struct stat status {};
    if (::fstat(descriptor, &status) != 0)
        throw Failure(SystemMessage(mPath, errno));
    // Taken once here; the later end-of-file checks compare against this size.
    mSize = status.st_size;
    std::uint8_t bytes[ElectricImage::kFileHeaderSize];
    std::string const notOne = mPath + ": not an ElectricImage file";
    if (!ReadAt(descriptor, mPath, bytes, sizeof bytes, 0))
        throw Failure(notOne + " (too short for its header)");
    mFile = ElectricImage::DecodeFileHeader(bytes);
    if (mFile.version >= 256)
        throw Failure(notOne + " (version " + std::to_string(mFile.version) + ")");
    if (mFile.frameCount == 0)
        throw Failure(notOne + " (no frames)");
}

std::string ElectricImageHeaders::Frame(std::uint32_t number) const
{
    return mPath + ": frame " + std::to_string(number);
}

void ElectricImageHeaders::Check(std::uint32_t number, std::int64_t at, FrameHeader const& frame) const
{
    auto refuse = [&](std::string const& what) {
        throw Failure(Frame(number) + " is not an ElectricImage frame (" + what + ")");
    };
    if (frame.frameType > ElectricImage::kFrameTypeFloat)
        refuse("type " + std::to_string(frame.frameType));
    if (frame.packing > ElectricImage::kPackingRunLength)
        refuse("packing " + std::to_string(frame.packing));
    // Alpha is either absent or 8 bits beside a depth of 24; depth 32 with alpha 8 is refused.
    if (frame.alphaDepth != 0 && (frame.alphaDepth != 8 || frame.depth != 24))
        refuse("alpha depth " + std::to_string(frame.alphaDepth) + " with depth " + std::to_string(frame.depth));
    if (!DepthDefined(frame))
        refuse("depth " + std::to_string(frame.depth));
    // Right and bottom lie just outside the frame: left 10 and right 110 make 100 pixels, and
    // equal edges make none, which is refused.
    std::int32_t const width = std::int32_t(frame.right) - frame.left;
    std::int32_t const height = std::int32_t(frame.bottom) - frame.top;
    if (width < 1 || height < 1)
        refuse(std::to_string(width) + " x " + std::to_string(height) + " pixels");
    if (frame.dataLength == 0)
        refuse("no rows");
    // The next frame begins after the colour table's count of entries, but a
    // floating-point frame's rows follow its range block.
    std::int64_t const table = frame.frameType == ElectricImage::kFrameTypeFloat
        ? ElectricImage::kRangeBlockSize
        : ElectricImage::kColorEntrySize * std::int64_t(frame.colorTableCount);
    // For frames that are not floating point both terms are the same and max changes nothing. For
    // a floating-point frame without colour entries it picks the range block. The sum is made in
    // 64 bits, so a large dataLength cannot wrap it.
    std::int64_t const end = at + ElectricImage::kFrameHeaderSize
        + std::max(table, ElectricImage::kColorEntrySize * std::int64_t(frame.colorTableCount)) + frame.dataLength;
    // A frame ending exactly at the file's last byte passes.
    if (end > mSize)
        throw Failure(Frame(number) + " lies past the end of the file (it ends at byte " + std::to_string(end)
                      + ", the file has " + std::to_string(mSize) + ")");
    // Compares with the least that the frame's rows could take, so a header claiming far more
    // pixels than its data could hold is refused before anyone relies on its size.
    if (frame.dataLength < ElectricImage::SmallestRowData(frame, width, height))
        throw Failure(Frame(number) + "'s " + std::to_string(frame.dataLength) + " bytes of rows cannot hold "
                      + std::to_string(width) + " x " + std::to_string(height) + " pixels");
}

void ElectricImageHeaders::Frames(Visit const& visit) const
{
    std::int64_t at = ElectricImage::kFileHeaderSize;
    // The test for 0 ends the loop when frameCount is 4294967295: the number would wrap to 0 after
    // the last frame and otherwise never exceed the count.
    for (std::uint32_t number = 1; number <= mFile.frameCount && number != 0; ++number) {
        std::uint8_t bytes[ElectricImage::kFrameHeaderSize];
        // Tells a frame that begins past the end from one whose header is merely cut short, which
        // ReadAt reports below.
        if (at >= mSize)
            throw Failure(Frame(number) + " lies past the end of the file (it begins at byte " + std::to_string(at)
                          + ", the file has " + std::to_string(mSize) + ")");
        if (!ReadAt(mDescriptor, mPath, bytes, sizeof bytes, at))
            throw Failure(Frame(number) + "'s header is cut short");
        FrameHeader const frame = ElectricImage::DecodeFrameHeader(bytes);
        Check(number, at, frame);
        visit(number, at, frame);
        // Steps by the colour table's count for each type of frame; the range block counts in
        // Check's end but not here.
        at += ElectricImage::kFrameHeaderSize + ElectricImage::kColorEntrySize * std::int64_t(frame.colorTableCount)
            + frame.dataLength;
    }
}

} // namespace eihost
