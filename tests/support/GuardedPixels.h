#pragma once

#include <cstddef>

namespace Dravon {
class CPixels;
}

namespace dravon_test {

// Planes of pixels whose every row ends right against a page that can be
// neither read nor written (PROT_NONE): a kernel that touches one byte past
// the end of a row faults at once instead of reading or corrupting a
// neighbour. Rows are a whole number of pages apart:
//
//   | ...padding... | row y (length bytes) | guard page | ...padding... | row y+1 | guard page |
//
// The memory starts zeroed.
class GuardedPixels {
public:
    // `planes` planes of `height` rows of `length` bytes each (length >= 1).
    GuardedPixels(int planes, int length, int height);
    ~GuardedPixels();
    GuardedPixels(GuardedPixels const&) = delete;
    GuardedPixels& operator=(GuardedPixels const&) = delete;

    int Planes() const { return mPlanes; }
    int Length() const { return mLength; }
    int Height() const { return mHeight; }
    // The distance between rows, in bytes.
    int RowBytes() const { return mRowBytes; }
    unsigned char* Row(int plane, int y) const;

    // Aims a descriptor at all planes: bounds (0, 0, length / sampleBytes,
    // height), column bytes sampleBytes, the rows' distance as row bytes.
    void Describe(Dravon::CPixels& pixels, int sampleBytes = 1) const;

private:
    int mPlanes;
    int mLength;
    int mHeight;
    int mRowBytes;
    std::size_t mLead; // padding before each row
    std::size_t mSize;
    unsigned char* mMemory;
};

} // namespace dravon_test
