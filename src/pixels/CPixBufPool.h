#pragma once

namespace Dravon {

class CPixBuffer;

// Released pixel buffers kept for reuse, one free list per depth and plane
// count: 8, 16, 32 and 64 bits, 1 to 8 planes. A released buffer keeps its
// size and memory; the one released last is acquired first. Buffers of any
// other depth or plane count are deleted on release.
//
// The pool owns the buffers on its lists; a caller owns an acquired buffer
// until it releases it. The process makes one on first request, with row
// alignment 4 and granularity 4096 for the buffers it makes.
class CPixBufPool {
public:
    CPixBufPool(int rowAlignment, unsigned int granularity);
    ~CPixBufPool();
    CPixBufPool(CPixBufPool const&) = delete;
    CPixBufPool& operator=(CPixBufPool const&) = delete;

    // A pooled buffer of the depth and planes, or a new empty (0 x 0) one.
    CPixBuffer* Acquire(int pixelBits, int planes);
    // Null: nothing. A buffer of a pooled depth and plane count goes to the
    // end of its list; any other is deleted.
    void Release(CPixBuffer* buffer);
    // Deletes every pooled buffer.
    void DisposeAll();

    int GetRowAlignment() const { return mRowAlignment; }
    unsigned int GetGranularity() const { return mGranularity; }

    // The list index of a depth (0 to 3), or -1 for a depth not pooled.
    static int DepthGroup(int pixelBits);

private:
    struct List {
        CPixBuffer* first = nullptr;
        CPixBuffer* last = nullptr;
    };
    static constexpr int kDepthGroups = 4;
    static constexpr int kMaxPlanes = 8;

    // The list for a depth and plane count; null when they are not pooled.
    List* ListFor(int pixelBits, int planes);

    List mLists[kDepthGroups][kMaxPlanes];
    int mRowAlignment;
    unsigned int mGranularity;
};

} // namespace Dravon
