/*
 * Moves rectangles of samples between a host channel port and a raw buffer, and reads, writes or
 * copies single samples within a buffer. A transfer checks the buffer, shifts its rectangle into
 * port coordinates, clips it to what the port offers, and describes the buffer to the host as
 * packed samples from some bit offset on. Reading an area afterwards fills what the port had no
 * data for, from the samples just read or from a constant. Host codes are mapped to this module's
 * own answers on the way out.
 */
#include "crop/RawImageTransfers.h"

#include "crop/ChannelPorts.h"
#include "crop/CropNumeric.h"
#include "crop/CropResult.h"
#include "crop/RawImageStruct.h"
#include "host/HostInterface.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace CropPhotos {

namespace {

// Either stop code becomes a cancellation; any other code but success counts as a failed read.
std::int32_t ReadResult(std::int32_t code)
{
    if (code == kCropSuccess)
        return kCropSuccess;
    return code == kChannelPortsStopped || code == kChannelPortsStoppedToo ? kCropCancelled : kCropPortReadFailed;
}

// The same mapping as ReadResult, with the write failure as the general answer.
std::int32_t WriteResult(std::int32_t code)
{
    if (code == kCropSuccess)
        return kCropSuccess;
    return code == kChannelPortsStopped || code == kChannelPortsStoppedToo ? kCropCancelled : kCropPortWriteFailed;
}

// A buffer the host can be handed: whole-byte samples, rows whose bit count
// fits 32 bits.
bool Transferable(RawImageStruct const* buffer)
{
    if (buffer == nullptr || buffer->data == nullptr || buffer->width <= 0 || buffer->height <= 0)
        return false;
    std::int32_t const bits = buffer->bitsPerPixel;
    // The product is taken in 64 bits because Describe later computes the same row size in 32. At
    // 32 bits a pixel the widest row that passes is 67108863 samples.
    return bits >= 8 && bits <= 32 && bits % 8 == 0 && std::int64_t(buffer->width) * bits <= detail::kInt32Max;
}

// The rectangle r moved by (dx, dy), saturated at the coordinate range.
IRect32 Moved(IRect32 const& r, std::int64_t dx, std::int64_t dy)
{
    // The sums are made in 64 bits and then held at the limits, so a far placement cannot wrap
    // round to the other side.
    return IRect32 {detail::Saturated(r.top + dy), detail::Saturated(r.left + dx), detail::Saturated(r.bottom + dy),
                    detail::Saturated(r.right + dx)};
}

IRect32 Whole(RawImageStruct const* buffer) { return IRect32 {0, 0, buffer->height, buffer->width}; }

// The buffer described to the host, its first sample at buffer position
// (column, row); false when that bit offset does not fit 32 bits.
bool Describe(RawImageStruct* buffer, std::int64_t column, std::int64_t row, PixelMemoryDesc& memory)
{
    // In an 8-bit buffer 100 wide, column 3 of row 2 lies at (3 + 200) * 8 = bit 1624.
    std::int64_t const bitOffset = (column + row * buffer->width) * buffer->bitsPerPixel;
    if (bitOffset < 0 || bitOffset > detail::kInt32Max)
        return false;
    // A row step of width * bits and a column step of bits describe samples packed without gaps.
    memory = PixelMemoryDesc {buffer->data, buffer->width * buffer->bitsPerPixel, buffer->bitsPerPixel,
                              std::int32_t(bitOffset), buffer->bitsPerPixel};
    return true;
}

// The coordinate of the read part [low, low + count) whose sample an
// uncovered coordinate takes.
std::int64_t Replicated(std::int64_t p, std::int64_t low, std::int64_t count)
{
    // The count must be at least 1, or the clamp's bounds would be reversed. With low 5 and count
    // 4, coordinate 2 takes 5 and 11 takes 8.
    return std::clamp(p, low, low + count - 1);
}

std::int64_t Mirrored(std::int64_t p, std::int64_t low, std::int64_t count)
{
    // A single sample would make the period 0, and the remainder below would divide by it.
    if (count == 1)
        return low;
    // The pattern runs up and back without repeating either end. With low 5 and count 4 the period
    // is 6: coordinate 4 gives q = 5 and lands on 6, coordinate 9 gives q = 4 and lands on 7.
    std::int64_t const period = 2 * (count - 1);
    std::int64_t q = (p - low) % period;
    // The remainder takes the sign of p - low, so coordinates before the read part need shifting
    // into 0 .. period - 1.
    if (q < 0)
        q += period;
    return low + (q < count ? q : period - q);
}

unsigned char* SampleAt(RawImageStruct* buffer, std::int64_t x, std::int64_t y, int bytes)
{
    return buffer->data + (y * buffer->width + x) * bytes;
}

// The uncovered pixels of `area` (inside the buffer) from the read part.
void FillUncovered(RawImageStruct* buffer, IRect32 const& area, IRect32 const& read, int fillMode,
                   unsigned int const* fillValue)
{
    int const bytes = buffer->bitsPerPixel / 8;
    unsigned char constant[4];
    std::uint32_t const value = fillValue != nullptr ? *fillValue : 0;
    // Lowest byte first, which serves 1-byte and 3-byte samples: 0x010203 is stored as 03 02 01.
    // The 2-byte and 4-byte cases below replace this with the machine's order.
    for (int i = 0; i < 4; ++i)
        constant[i] = static_cast<unsigned char>(value >> (8 * i));
    if (bytes == 2) {
        std::uint16_t const half = std::uint16_t(value);
        std::memcpy(constant, &half, 2);
    } else if (bytes == 4) {
        std::memcpy(constant, &value, 4);
    }
    std::int64_t const readWidth = std::int64_t(read.right) - read.left;
    std::int64_t const readHeight = std::int64_t(read.bottom) - read.top;
    for (std::int64_t y = area.top; y < area.bottom; ++y) {
        bool const rowRead = y >= read.top && y < read.bottom;
        for (std::int64_t x = area.left; x < area.right; ++x) {
            if (rowRead && x >= read.left && x < read.right) {
                // Jumps over the samples the host delivered, which must survive as the source for
                // the others. With a read part of columns 10 .. 89, x goes from 10 to 89 and the
                // loop's increment goes on at 90.
                x = read.right - 1;
                continue;
            }
            unsigned char* const to = SampleAt(buffer, x, y, bytes);
            // The constant needs nothing from the read part, so this mode also works when that
            // part is empty.
            if (fillMode == 2) {
                std::memcpy(to, constant, std::size_t(bytes));
            } else if (fillMode == 1) {
                std::memcpy(to,
                            SampleAt(buffer, Replicated(x, read.left, readWidth), Replicated(y, read.top, readHeight),
                                     bytes),
                            std::size_t(bytes));
            } else {
                // The source lies inside the read part and is never a filled pixel, so the order
                // of filling does not matter. Modes other than 1 and 2 end up here.
                std::memcpy(to,
                            SampleAt(buffer, Mirrored(x, read.left, readWidth), Mirrored(y, read.top, readHeight),
                                     bytes),
                            std::size_t(bytes));
            }
        }
    }
}

} // namespace

namespace {

// The part of `placed` that the port's level 0 has data for. False when the
// transfer ends here, with its answer: a failed query's, 0 for a port
// without data, 1 for a placement that misses it.
bool FindDataPart(ChannelPortsSuite3 const* suite, ChannelPortOpaque* port, IRect32 const& placed, IRect32& part,
                  std::int32_t& answer)
{
    IRect32 bounds {};
    // Any nonzero code ends the transfer with its mapped answer.
    if (std::int32_t const code = CPGetDataBounds(suite, port, 0, &bounds)) {
        answer = ReadResult(code);
        return false;
    }
    if (GeomIRect32Empty(bounds)) {
        answer = kCropSuccess;
        return false;
    }
    if (!GeomOverlapRects(placed, bounds, part)) {
        answer = kCropNothingUsable;
        return false;
    }
    return true;
}

} // namespace

std::int32_t RawImageReadFromCP(ChannelPortsSuite3 const* suite, RawImageStruct* buffer, ChannelPortOpaque* port,
                                int x, int y)
{
    if (!Transferable(buffer))
        return kCropNothingUsable;
    IRect32 read;
    std::int32_t answer = kCropSuccess;
    if (!FindDataPart(suite, port, Moved(Whole(buffer), x, y), read, answer))
        return answer;
    PixelMemoryDesc memory;
    // Position (0, 0) has bit offset 0, which fits, so the result needs no check.
    Describe(buffer, 0, 0, memory);
    return ReadResult(CPReadPixelsFromLevel(suite, port, 0, &read, &memory));
}

std::int32_t RawImageReadFromCPToArea(ChannelPortsSuite3 const* suite, RawImageStruct* buffer,
                                      ChannelPortOpaque* port, int x, int y, IRect32 const* area, int fillMode,
                                      unsigned int* fillValue)
{
    if (!Transferable(buffer) || area == nullptr)
        return kCropNothingUsable;
    // The area is in buffer coordinates and the port's bounds are not, so it is shifted before the
    // two are compared.
    IRect32 const placed = Moved(*area, x, y);
    IRect32 read;
    std::int32_t answer = kCropSuccess;
    if (!FindDataPart(suite, port, placed, read, answer))
        return answer;
    // The read part in the buffer's coordinates must lie inside it.
    IRect32 const inBuffer = Moved(read, -std::int64_t(x), -std::int64_t(y));
    IRect32 const whole = Whole(buffer);
    if (inBuffer.left < 0 || inBuffer.top < 0 || inBuffer.right > whole.right || inBuffer.bottom > whole.bottom)
        return kCropNothingUsable;
    PixelMemoryDesc memory;
    // The description starts at the read part's own place. An area from column 0 placed at x = -5,
    // over data that begins at 0, is read into the buffer from column 5.
    if (!Describe(buffer, inBuffer.left, inBuffer.top, memory))
        return kCropPortReadFailed;
    // The host gets a copy it may change, while read keeps what was asked for.
    IRect32 answered = read;
    if (std::int32_t const code = CPReadPixelsFromLevel(suite, port, 0, &answered, &memory))
        return ReadResult(code);
    if (GeomIRect32Equal(read, placed))
        return kCropSuccess;
    // What the host really read, which it may have shrunk, fills the rest.
    IRect32 done;
    GeomOverlapRects(answered, read, done);
    IRect32 fill;
    // Replicating and mirroring need at least one delivered sample; with none their counts would
    // be 0, so only the constant mode goes on.
    if (GeomOverlapRects(*area, whole, fill) && (fillMode == 2 || !GeomIRect32Empty(done)))
        FillUncovered(buffer, fill, Moved(done, -std::int64_t(x), -std::int64_t(y)), fillMode, fillValue);
    return kCropSuccess;
}

namespace {

// Writes the part `source` of the buffer (in its coordinates), placed with
// the buffer at (x, y), as far as the port's write limit allows; the host
// is handed the first sample of what is left after clipping.
std::int32_t WriteToPort(ChannelPortsSuite3 const* suite, RawImageStruct* buffer, IRect32 const& source,
                         ChannelPortOpaque* port, int x, int y)
{
    IRect32 limit {};
    if (std::int32_t const code = CPGetWriteLimit(suite, port, 0, &limit))
        return WriteResult(code);
    // Tested before the source, so a port that accepts nothing answers success even when the
    // source is empty.
    if (GeomIRect32Empty(limit))
        return kCropSuccess;
    IRect32 written;
    if (GeomIRect32Empty(source) || !GeomOverlapRects(Moved(source, x, y), limit, written))
        return kCropNothingUsable;
    PixelMemoryDesc memory;
    // What is left after clipping is in port coordinates; taking x and y off gives its place in
    // the buffer. A buffer placed at x = -20 against a limit that starts at 0 is handed over from
    // column 20.
    if (!Describe(buffer, std::int64_t(written.left) - x, std::int64_t(written.top) - y, memory))
        return kCropPortWriteFailed;
    return WriteResult(CPWritePixelsToBaseLevel(suite, port, &written, &memory));
}

} // namespace

std::int32_t RawImageWriteToCP(ChannelPortsSuite3 const* suite, RawImageStruct* buffer, ChannelPortOpaque* port,
                               int x, int y)
{
    if (!Transferable(buffer))
        return kCropNothingUsable;
    return WriteToPort(suite, buffer, Whole(buffer), port, x, y);
}

std::int32_t RawImageWriteAreaToCP(ChannelPortsSuite3 const* suite, RawImageStruct* buffer, IRect32 const* area,
                                   ChannelPortOpaque* port, int x, int y)
{
    if (!Transferable(buffer) || area == nullptr)
        return kCropNothingUsable;
    IRect32 source;
    // The result is not tested here because WriteToPort itself checks for an empty source.
    GeomOverlapRects(*area, Whole(buffer), source);
    return WriteToPort(suite, buffer, source, port, x, y);
}

namespace {

int SampleBytes(std::int32_t bits) { return bits <= 8 ? 1 : bits <= 16 ? 2 : 4; }

// The sample's bytes, when the buffer has one at (x, y) that lies within
// its data block.
unsigned char* ValueAt(RawImageStruct* buffer, int x, int y)
{
    if (buffer == nullptr || buffer->data == nullptr)
        return nullptr;
    std::int32_t const bits = buffer->bitsPerPixel;
    // The division mirrors how the data block is sized, so only 8, 16 and 32 bits pass: 24 gives 3
    // bytes against 4, 12 gives 1 against 2, and 4 gives 0 against 1.
    if (bits < 1 || bits > 32 || bits / 8 < SampleBytes(bits))
        return nullptr;
    // Because the depth test has passed, a position inside width and height also lies inside a
    // block of the documented size.
    if (x < 0 || x >= buffer->width || y < 0 || y >= buffer->height)
        return nullptr;
    return SampleAt(buffer, x, y, SampleBytes(bits));
}

} // namespace

int RawImageReadValueAt(RawImageStruct* buffer, unsigned int& value, int x, int y)
{
    unsigned char const* const at = ValueAt(buffer, x, y);
    if (at == nullptr)
        return 0;
    switch (SampleBytes(buffer->bitsPerPixel)) {
    case 1:
        value = *at;
        break;
    case 2: {
        std::uint16_t half;
        // Copying bytes avoids any demand on the alignment of the data pointer; the value is then
        // widened with zeros.
        std::memcpy(&half, at, 2);
        value = half;
        break;
    }
    default: {
        std::uint32_t word;
        std::memcpy(&word, at, 4);
        value = word;
        break;
    }
    }
    return 1;
}

int RawImageWriteValueAt(RawImageStruct* buffer, int x, int y, unsigned int value)
{
    unsigned char* const at = ValueAt(buffer, x, y);
    if (at == nullptr)
        return 0;
    switch (SampleBytes(buffer->bitsPerPixel)) {
    case 1:
        *at = static_cast<unsigned char>(value);
        break;
    case 2: {
        // Keeps the low 16 bits: 0x12345 is stored as 0x2345.
        std::uint16_t const half = std::uint16_t(value);
        std::memcpy(at, &half, 2);
        break;
    }
    default: {
        std::uint32_t const word = value;
        std::memcpy(at, &word, 4);
        break;
    }
    }
    return 1;
}

int RawImageTransferValue(RawImageStruct* buffer, int toX, int toY, int fromX, int fromY)
{
    // Both places are resolved before anything moves, so one bad coordinate leaves the buffer
    // unchanged.
    unsigned char* const to = ValueAt(buffer, toX, toY);
    unsigned char const* const from = ValueAt(buffer, fromX, fromY);
    if (to == nullptr || from == nullptr)
        return 0;
    // Source and target may be the same sample, which memmove allows and memcpy does not.
    std::memmove(to, from, std::size_t(SampleBytes(buffer->bitsPerPixel)));
    return 1;
}

} // namespace CropPhotos
