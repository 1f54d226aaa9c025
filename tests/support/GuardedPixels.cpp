/*
 * Maps one block of memory in which each row ends exactly where an inaccessible page begins, and
 * gives out row addresses or a pixel descriptor computed from the layout the constructor fixed.
 */
#include "support/GuardedPixels.h"

#include <sys/mman.h>
#include <unistd.h>

#include <stdexcept>

#include "core/CRectL.h"
#include "pixels/CPixels.h"

namespace dravon_test {

GuardedPixels::GuardedPixels(int planes, int length, int height) : mPlanes(planes), mLength(length), mHeight(height)
{
    if (planes < 1 || length < 1 || height < 1)
        throw std::invalid_argument("GuardedPixels needs at least one plane, byte and row");
    std::size_t const page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    // With 4096-byte pages and rows of 5000 bytes, this gives 2 data pages, a stride of 12288 and
    // a lead of 3192, so the row ends at 8192, where the guard page starts.
    std::size_t const dataPages = (static_cast<std::size_t>(length) + page - 1) / page;
    std::size_t const stride = (dataPages + 1) * page;
    mRowBytes = static_cast<int>(stride);
    mLead = dataPages * page - static_cast<std::size_t>(length);
    mSize = stride * static_cast<std::size_t>(planes) * static_cast<std::size_t>(height);
    void* const memory = mmap(nullptr, mSize, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED)
        throw std::runtime_error("GuardedPixels: mmap failed");
    mMemory = static_cast<unsigned char*>(memory);
    for (std::size_t row = 0; row < static_cast<std::size_t>(planes) * height; ++row) {
        if (mprotect(mMemory + row * stride + dataPages * page, page, PROT_NONE) != 0) {
            // The destructor does not run when a constructor throws, so the mapping has to be
            // released here.
            munmap(mMemory, mSize);
            throw std::runtime_error("GuardedPixels: mprotect failed");
        }
    }
}

GuardedPixels::~GuardedPixels() { munmap(mMemory, mSize); }

unsigned char* GuardedPixels::Row(int plane, int y) const
{
    // Planes follow one another whole, so row 0 of plane 1 comes right after the last row of plane
    // 0.
    std::size_t const row = static_cast<std::size_t>(plane) * mHeight + y;
    return mMemory + row * static_cast<std::size_t>(mRowBytes) + mLead;
}

void GuardedPixels::Describe(Dravon::CPixels& pixels, int sampleBytes) const
{
    pixels.SetBitOffset(0);
    pixels.SetBounds(Dravon::CRectL(0, 0, mLength / sampleBytes, mHeight));
    pixels.SetRowBytes(mRowBytes);
    pixels.SetColumnBytes(sampleBytes);
    pixels.SetPlanes(0, mPlanes);
    // The pointers lead into this object's mapping and are valid only while it lives.
    for (int p = 0; p < mPlanes; ++p)
        pixels.SetPtr(p, Row(p, 0));
}

} // namespace dravon_test
