/*
 * Gives the codec rectangle arithmetic and guarded access to the host's buffer, resource, handle
 * and property callbacks. Each buffer, resource and handle wrapper checks its table again on every
 * call and keeps no state, so a caller may skip the availability functions and still never reach a
 * null procedure. Strip allocation builds on the buffer wrappers: it asks for the free space,
 * sizes a band of rows from it and shrinks the band until an allocation succeeds. Handle calls
 * fall back to the memory manager when the host's table does not pass, so a handle must be used
 * with the same table from creation to disposal.
 */
#include "host/electric_image/HostUtilities.h"

#include "plat/memory/Memory.h"

#include <algorithm>

namespace ElectricImage {

namespace {

// A table passes for a wrapper when it is there, has the version and at
// least the count required, and every procedure the wrapper needs.
bool BufferProcsPass(BufferProcs const* procs)
{
    // The order of tests matters: the pointer comes before any field, and version and count come
    // before the procedures, which are only meaningful in a table of the known layout.
    return procs != nullptr && procs->bufferProcsVersion == 2 && procs->numBufferProcs >= 8
        && procs->allocateProc != nullptr && procs->lockProc != nullptr && procs->unlockProc != nullptr
        && procs->freeProc != nullptr && procs->spaceProc != nullptr;
}

bool ResourceProcsPass(ResourceProcs const* procs)
{
    return procs != nullptr && procs->resourceProcsVersion == 3 && procs->numResourceProcs >= 4
        && procs->countProc != nullptr && procs->getProc != nullptr && procs->deleteProc != nullptr
        && procs->addProc != nullptr;
}

bool HandleProcsPass(HandleProcs const* procs)
{
    return procs != nullptr && procs->handleProcsVersion == 1 && procs->numHandleProcs >= 4
        && procs->newProc != nullptr && procs->disposeProc != nullptr && procs->getSizeProc != nullptr
        && procs->setSizeProc != nullptr;
}

bool HandleLockingPasses(HandleProcs const* procs)
{
    // Locking needs six procedures where HandleProcsPass needs four, so a shorter table can still
    // create and size handles while locking goes without the host.
    return procs != nullptr && procs->handleProcsVersion == 1 && procs->numHandleProcs >= 6
        && procs->lockProc != nullptr && procs->unlockProc != nullptr;
}

// Adds with the host's 16-bit wrap-around, without signed overflow.
std::int16_t Wrap16(std::int16_t value, int delta)
{
    // Unsigned conversion reduces modulo 65536: 32767 + 1 becomes 32768, stored as -32768. Taking
    // delta as int lets PIInsetRect negate -32768 without overflow.
    return std::int16_t(std::uint16_t(std::uint16_t(value) + std::uint16_t(delta)));
}

} // namespace

void PISetRect(Rect* rect, short left, short top, short right, short bottom)
{
    if (rect == nullptr)
        return;
    rect->top = top;
    rect->left = left;
    rect->bottom = bottom;
    rect->right = right;
}

bool PIOffsetRect(Rect* rect, short dh, short dv)
{
    if (rect == nullptr)
        return false;
    rect->left = Wrap16(rect->left, dh);
    rect->right = Wrap16(rect->right, dh);
    rect->top = Wrap16(rect->top, dv);
    rect->bottom = Wrap16(rect->bottom, dv);
    return true;
}

bool PIInsetRect(Rect* rect, short dh, short dv)
{
    if (rect == nullptr)
        return false;
    // Positive amounts shrink and negative ones grow. The edges may cross: insetting 0..10 by 6
    // gives 6..4, which EmptyRect reports as empty.
    rect->top = Wrap16(rect->top, dv);
    rect->bottom = Wrap16(rect->bottom, -dv);
    rect->left = Wrap16(rect->left, dh);
    rect->right = Wrap16(rect->right, -dh);
    return true;
}

bool PIPtInRect(Point point, Rect const* rect)
{
    return rect != nullptr && rect->left <= point.h && point.h < rect->right && rect->top <= point.v
        && point.v < rect->bottom;
}

bool SectRect(Rect const* a, Rect const* b, Rect* out)
{
    if (a == nullptr || b == nullptr || out == nullptr)
        return false;
    // Built in a local so that out may be the same rectangle as a or b. Edges 0..10 and 5..20 meet
    // in 5..10; rectangles that merely touch, such as 0..10 and 10..20, count as not meeting.
    Rect section = { std::max(a->top, b->top), std::max(a->left, b->left), std::min(a->bottom, b->bottom),
                     std::min(a->right, b->right) };
    if (section.left < section.right && section.top < section.bottom) {
        *out = section;
        return true;
    }
    *out = Rect {};
    return false;
}

bool EmptyRect(Rect const* rect)
{
    return rect == nullptr || rect->left >= rect->right || rect->top >= rect->bottom;
}

bool HostBufferProcsAvailable(BufferProcs const* procs, bool* newerVersion)
{
    // The flag is written only for a newer table, so the caller must set it to false beforehand.
    if (procs != nullptr && procs->bufferProcsVersion > 2) {
        if (newerVersion != nullptr)
            *newerVersion = true;
        return false;
    }
    return BufferProcsPass(procs);
}

bool WarnHostBufferProcsAvailable(BufferProcs const* procs)
{
    return BufferProcsPass(procs);
}

bool HostResourceProcsAvailable(ResourceProcs const* procs, bool* newerVersion)
{
    if (procs != nullptr && procs->resourceProcsVersion > 3) {
        if (newerVersion != nullptr)
            *newerVersion = true;
        return false;
    }
    return ResourceProcsPass(procs);
}

bool WarnHostResourceProcsAvailable(ResourceProcs const* procs)
{
    return ResourceProcsPass(procs);
}

bool HostHandleProcsAvailable(HandleProcs const* procs, bool* newerVersion)
{
    bool newer = procs != nullptr && procs->handleProcsVersion > 1;
    // Unlike the buffer and resource versions, this writes the flag either way, clearing it when
    // the table is not newer.
    if (newerVersion != nullptr)
        *newerVersion = newer;
    return !newer && HandleProcsPass(procs);
}

bool WarnHostHandleProcsAvailable(HandleProcs const* procs)
{
    return HandleProcsPass(procs);
}

bool WarnHostAdvanceStateAvailable(AdvanceStateProc proc)
{
    return proc != nullptr;
}

std::int32_t HostBufferSpace(BufferProcs const* procs)
{
    return BufferProcsPass(procs) ? procs->spaceProc() : 0;
}

short HostAllocateBuffer(BufferProcs const* procs, std::int32_t size, BufferID* bufferID)
{
    *bufferID = nullptr;
    if (!BufferProcsPass(procs))
        return kMemFullErr;
    return procs->allocateProc(size, bufferID);
}

void* HostLockBuffer(BufferProcs const* procs, BufferID bufferID, bool moveHigh)
{
    return BufferProcsPass(procs) ? procs->lockProc(bufferID, moveHigh) : nullptr;
}

void HostUnlockBuffer(BufferProcs const* procs, BufferID bufferID)
{
    if (BufferProcsPass(procs))
        procs->unlockProc(bufferID);
}

void HostFreeBuffer(BufferProcs const* procs, BufferID bufferID)
{
    if (BufferProcsPass(procs))
        procs->freeProc(bufferID);
}

short HostAllocateStripBuffer(BufferProcs const* procs, std::int32_t rowBytes, std::int32_t minRows,
                              std::int32_t maxRows, std::int32_t divisor, std::int32_t* rows,
                              BufferID* bufferID)
{
    *bufferID = nullptr;
    if (rowBytes <= 0 || divisor <= 0)
        return kMemFullErr;
    // A negative answer from the host counts as no space.
    std::int32_t space = std::max(HostBufferSpace(procs), 0);
    // Space 1000000, divisor 1 and rowBytes 3000 give 333 rows, cut to 200 if maxRows is 200.
    // Because count * rowBytes never exceeds the space, the product below fits in 32 bits.
    std::int32_t count = std::min((space / divisor) / rowBytes, maxRows);
    if (count < minRows)
        return 0;
    short result = HostAllocateBuffer(procs, count * rowBytes, bufferID);
    // The reported space need not be obtainable as one buffer, so the request drops a row at a
    // time, with minRows the last size tried. The id, not the result code, decides whether to go
    // on.
    while (*bufferID == nullptr && count > minRows) {
        --count;
        result = HostAllocateBuffer(procs, count * rowBytes, bufferID);
    }
    // On failure *rows keeps the caller's value.
    if (*bufferID != nullptr)
        *rows = count;
    return result;
}

std::int16_t HostCountPIResources(ResourceProcs const* procs, std::uint32_t type)
{
    return ResourceProcsPass(procs) ? procs->countProc(type) : 0;
}

Handle HostGetPIResource(ResourceProcs const* procs, std::uint32_t type, std::int16_t index)
{
    return ResourceProcsPass(procs) ? procs->getProc(type, index) : nullptr;
}

void HostDeletePIResource(ResourceProcs const* procs, std::uint32_t type, std::int16_t index)
{
    if (ResourceProcsPass(procs))
        procs->deleteProc(type, index);
}

short HostAddPIResource(ResourceProcs const* procs, std::uint32_t type, Handle data)
{
    return ResourceProcsPass(procs) ? procs->addProc(type, data) : kMemFullErr;
}

Handle HostNewHandle(HandleProcs const* procs, std::int32_t size)
{
    if (HandleProcsPass(procs))
        return procs->newProc(size);
    // A negative size must be stopped here, since the cast to size_t would turn it into a huge
    // request.
    return size < 0 ? nullptr : plat::mem::NewHandle(std::size_t(size));
}

void HostDisposeHandle(HandleProcs const* procs, Handle handle)
{
    if (HandleProcsPass(procs))
        procs->disposeProc(handle);
    else
        plat::mem::DisposeHandle(handle);
}

std::int32_t HostGetHandleSize(HandleProcs const* procs, Handle handle)
{
    if (HandleProcsPass(procs))
        return procs->getSizeProc(handle);
    return std::int32_t(plat::mem::GetHandleSize(handle));
}

short HostSetHandleSize(HandleProcs const* procs, Handle handle, std::int32_t size)
{
    if (HandleProcsPass(procs))
        return procs->setSizeProc(handle, size);
    if (size < 0)
        return kParamErr;
    plat::mem::SetHandleSize(handle, std::size_t(size));
    // The resize reports its outcome through MemError, so no other memory manager call may come
    // between the two.
    return short(plat::mem::MemError());
}

void* HostLockHandle(HandleProcs const* procs, Handle handle, bool moveHigh)
{
    if (HandleLockingPasses(procs))
        return procs->lockProc(handle, moveHigh);
    // Without host locking this just reads the handle's current master pointer; nothing is pinned,
    // and HostUnlockHandle then does nothing.
    return handle != nullptr ? *handle : nullptr;
}

void HostUnlockHandle(HandleProcs const* procs, Handle handle)
{
    if (HandleLockingPasses(procs))
        procs->unlockProc(handle);
}

short GetInterpolationMethod(FilterRecord const* record)
{
    // Starting from 0 makes the answer -1 when the host has no property procedure; a property
    // value of 1 gives 0.
    std::intptr_t value = 0;
    if (record != nullptr && record->propertyProcs != nullptr && record->propertyProcs->numPropertyProcs >= 1
        && record->propertyProcs->getPropertyProc != nullptr)
        record->propertyProcs->getPropertyProc(kImagrixHostSignature, FourCharCode("intp"), 0, &value, nullptr);
    return short(value - 1);
}

} // namespace ElectricImage
