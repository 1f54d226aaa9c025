/*
 * Recycles pixel buffers through doubly linked lists threaded through the buffers themselves.
 * Release looks up the list from the buffer's own depth and plane count and appends it; Acquire
 * takes from the same end, or makes a new buffer when the list is empty or there is none. A
 * buffer's links must be null whenever it is off a list, since Release and the buffer's destructor
 * assert it.
 */
#include "pixels/CPixBufPool.h"

#include <cassert>
#include <cstdint>

#include "core/UpperLayers.h"
#include "pixels/CPixBuffer.h"

namespace Dravon {

CPixBufPool::CPixBufPool(int rowAlignment, unsigned int granularity)
    : mRowAlignment(rowAlignment), mGranularity(granularity)
{
}

CPixBufPool::~CPixBufPool() { DisposeAll(); }

// (bits - 8) rotated right by 3 as an unsigned 32-bit value is 0, 1, 3 and 7
// for 8, 16, 32 and 64 bits; every other depth, below 8 bits included, lands
// elsewhere.
int CPixBufPool::DepthGroup(int pixelBits)
{
    // For 32 bits the offset is 24, which gives 3. For 12 bits it is 4, whose low bits rotate to
    // the top and match no case; 24 bits gives 2, which has no case either.
    std::uint32_t const offset = static_cast<std::uint32_t>(pixelBits) - 8u;
    switch ((offset >> 3) | (offset << 29)) {
    case 0:
        return 0;
    case 1:
        return 1;
    case 3:
        return 2;
    case 7:
        return 3;
    default:
        return -1;
    }
}

CPixBufPool::List* CPixBufPool::ListFor(int pixelBits, int planes)
{
    int const group = DepthGroup(pixelBits);
    if (group < 0 || planes < 1 || planes > kMaxPlanes)
        return nullptr;
    return &mLists[group][planes - 1];
}

CPixBuffer* CPixBufPool::Acquire(int pixelBits, int planes)
{
    if (List* const list = ListFor(pixelBits, planes); list && list->last) {
        CPixBuffer* const buffer = list->last;
        // The last buffer has no next one, so unlinking it means clearing its neighbour's mNext,
        // or the list's head when it was alone.
        list->last = buffer->mPrevious;
        if (list->last)
            list->last->mNext = nullptr;
        else
            list->first = nullptr;
        buffer->mPrevious = nullptr;
        return buffer;
    }
    // The new buffer is on no list; the pool first holds it when the caller releases it.
    return new CPixBuffer(pixelBits, planes, mRowAlignment, mGranularity);
}

void CPixBufPool::Release(CPixBuffer* buffer)
{
    if (!buffer)
        return;
    CMemoryPixmap const& pixmap = buffer->GetPixmap();
    List* const list = ListFor(pixmap.GetPixBits(), pixmap.GetPlanes());
    if (!list) {
        delete buffer;
        return;
    }
    // A buffer still on a list would be linked twice.
    assert(!buffer->mPrevious && !buffer->mNext && list->first != buffer);
    // The old tail is needed for both links, so list->last moves on only after they are set.
    buffer->mPrevious = list->last;
    if (list->last)
        list->last->mNext = buffer;
    else
        list->first = buffer;
    list->last = buffer;
}

void CPixBufPool::DisposeAll()
{
    for (int planes = 0; planes < kMaxPlanes; ++planes) {
        for (auto& lists : mLists) {
            List& list = lists[planes];
            while (CPixBuffer* const buffer = list.first) {
                // The head advances before the delete, as the next pointer lives inside the buffer
                // being destroyed.
                list.first = buffer->mNext;
                buffer->mPrevious = buffer->mNext = nullptr;
                delete buffer;
            }
            // Leaves an empty list rather than a dangling tail, so the pool can go on being used.
            list.last = nullptr;
        }
    }
}

namespace {

// The core makes and deletes the process's pool through here.
class Layer final : public CPixelsLayer {
public:
    CPixBufPool* MakePixBufPool(int rowAlignment, unsigned int granularity) const override
    {
        return new CPixBufPool(rowAlignment, granularity);
    }
    void DeletePixBufPool(CPixBufPool* pool) const override { delete pool; }
};

CLayerRegistrar<CPixelsLayer, Layer> const gRegistrar;

} // namespace
} // namespace Dravon
