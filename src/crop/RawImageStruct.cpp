/*
 * Makes and frees raw pixel buffers, each a heap record pointing to a separately allocated data
 * block. The default pair takes the block from the heap, the other pair from a host suite passed
 * as the context, and the suite-first functions forward to that second pair. The create functions
 * share one size calculation and one record maker, and undo the record when the block fails. A
 * buffer must be deleted by the pair that created it, because the record does not say where its
 * data came from.
 */
#include "crop/RawImageStruct.h"

#include "host/HostInterface.h"

#include <cstddef>
#include <limits>
#include <new>

namespace CropPhotos {

namespace {

// The lower bound keeps bitsPerPixel / 8 at 1 or more, so a byte count of 0 can only mean a
// rejected shape.
constexpr std::int32_t kLeastBits = 8;
constexpr std::int32_t kMostBits = 32;

// The byte count of a buffer, or 0 when no buffer of that shape can be made.
// The product of two int32 and a factor of at most 4 needs 64 bits.
std::uint64_t ByteCount(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel)
{
    if (width <= 0 || height <= 0 || bitsPerPixel < kLeastBits || bitsPerPixel > kMostBits)
        return 0;
    // The division drops odd bits: 10 by 10 at 12 bits needs 100 bytes, not 150. Widening comes
    // before multiplying, and even the largest sides at 4 bytes stay just below 2^64.
    return std::uint64_t(bitsPerPixel / 8) * (std::uint64_t(height) * std::uint64_t(width));
}

RawImageStruct* NewRecord(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel)
{
    auto* const buffer = new (std::nothrow) RawImageStruct;
    // The data pointer starts as null, and the create function attaches the block afterwards.
    if (buffer != nullptr)
        *buffer = RawImageStruct {width, height, bitsPerPixel, nullptr};
    return buffer;
}

QZBufferSuite1 const* SuiteOf(void* context) { return static_cast<QZBufferSuite1 const*>(context); }

} // namespace

RawImageStruct* DefaultBufferCreate(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel,
                                    void* /*context*/)
{
    std::uint64_t const bytes = ByteCount(width, height, bitsPerPixel);
    // The second test matters where size_t is narrower than 64 bits; there the cast below would
    // cut the count.
    if (bytes == 0 || bytes > std::numeric_limits<std::size_t>::max())
        return nullptr;
    RawImageStruct* const buffer = NewRecord(width, height, bitsPerPixel);
    if (buffer == nullptr)
        return nullptr;
    // The trailing parentheses zero the block.
    buffer->data = new (std::nothrow) unsigned char[std::size_t(bytes)]();
    if (buffer->data == nullptr) {
        delete buffer;
        return nullptr;
    }
    return buffer;
}

void DefaultBufferDelete(RawImageStruct* buffer, void* /*context*/)
{
    if (buffer == nullptr)
        return;
    delete[] buffer->data;
    delete buffer;
}

RawImageStruct* QZBufferCreate(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel, void* context)
{
    QZBufferSuite1 const* const suite = SuiteOf(context);
    std::uint64_t const bytes = ByteCount(width, height, bitsPerPixel);
    // The suite's sizes are 32-bit.
    if (suite == nullptr || suite->New == nullptr || bytes == 0 || bytes > std::numeric_limits<std::uint32_t>::max())
        return nullptr;
    RawImageStruct* const buffer = NewRecord(width, height, bitsPerPixel);
    if (buffer == nullptr)
        return nullptr;
    // The data is not cleared here, unlike in the default pair, so callers should write a sample
    // before relying on it.
    buffer->data = static_cast<unsigned char*>(suite->New(nullptr, std::uint32_t(bytes)));
    if (buffer->data == nullptr) {
        delete buffer;
        return nullptr;
    }
    return buffer;
}

void QZBufferDelete(RawImageStruct* buffer, void* context)
{
    QZBufferSuite1 const* const suite = SuiteOf(context);
    if (buffer == nullptr || suite == nullptr)
        return;
    if (buffer->data != nullptr && suite->Dispose != nullptr) {
        // Dispose takes the address of a pointer, so it gets a local copy; the record itself goes
        // right after.
        void* data = buffer->data;
        suite->Dispose(&data);
    }
    delete buffer;
}

RawImageStruct* RawImageCreate(BufferSuite1 const* suite, std::int32_t width, std::int32_t height,
                               std::int32_t bitsPerPixel)
{
    // The cast only lets a const pointer travel as the void* context; SuiteOf makes it const
    // again.
    return QZBufferCreate(width, height, bitsPerPixel, const_cast<BufferSuite1*>(suite));
}

void RawImageDelete(BufferSuite1 const* suite, RawImageStruct*& buffer)
{
    QZBufferDelete(buffer, const_cast<BufferSuite1*>(suite));
    // A second call with the same variable then finds null and does nothing.
    buffer = nullptr;
}

} // namespace CropPhotos
