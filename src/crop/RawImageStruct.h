#pragma once

#include <cstdint>

struct BufferSuite1;

namespace CropPhotos {

// A raw pixel buffer, owned by whoever made it: `data` holds
// (bitsPerPixel / 8) * height * width bytes (integer division). The width is
// also the row stride in bytes of the 8-bit buffers the analysis uses, and
// the analysis treats a buffer as a store of width * height bytes into which
// it lays tiles and strips of its own choosing.
struct RawImageStruct {
    std::int32_t width;
    std::int32_t height;
    std::int32_t bitsPerPixel;
    unsigned char* data;
};

// Allocators. Every create function makes the record and a data block of the
// byte count above; it answers null, leaving nothing allocated, when the
// width or height is not positive, the bits per pixel lie outside 8..32, the
// byte count does not fit the allocator, or memory runs out. Every delete
// function accepts null. A create and a delete of one kind share the shape
// (width, height, bits per pixel, context) and (buffer, context), so a
// caller may take either pair as its allocator.
//
// The default pair allocates from the heap (without throwing; the data is
// zeroed) and ignores the context.
RawImageStruct* DefaultBufferCreate(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel,
                                    void* context);
void DefaultBufferDelete(RawImageStruct* buffer, void* context);
// The host pair takes its data from the host's buffer suite (a
// QZBufferSuite1, the context), asking New for at least the byte count, with
// no requested size. A null suite makes nothing and frees nothing.
RawImageStruct* QZBufferCreate(std::int32_t width, std::int32_t height, std::int32_t bitsPerPixel, void* context);
void QZBufferDelete(RawImageStruct* buffer, void* context);
// The host pair with the suite first; the delete clears the caller's pointer.
RawImageStruct* RawImageCreate(BufferSuite1 const* suite, std::int32_t width, std::int32_t height,
                               std::int32_t bitsPerPixel);
void RawImageDelete(BufferSuite1 const* suite, RawImageStruct*& buffer);

} // namespace CropPhotos
