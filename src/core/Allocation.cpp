#include "core/Allocation.h"

#include <cstring>

#include "core/CException.h"
#include "core/CVirtualHeap.h"
#include "core/Throw.h"
#include "plat/memory/Memory.h"

namespace Dravon {
namespace {

constexpr int kMemFullErr = -108;

[[noreturn]] void ThrowMemFull() { throw CSystemError(kMemFullErr); }

// Asks the virtual heap, when there is one, to give back n bytes and a
// reserve, and answers whether a second attempt is to be made. The heap is
// never created here: without one, every retrying function makes the single
// attempt of its OS twin.
bool GiveBackMemory(unsigned long size)
{
    CVirtualHeap* heap = CVirtualHeap::Get(false);
    if (!heap)
        return false;
    heap->MemoryNeeded(size);
    return true;
}

// The retry on memory pressure: one attempt; when it throws and the heap gave
// memory back, exactly one more, whose failure reaches the caller.
template <class Attempt>
auto WithRetry(unsigned long size, bool mayRetry, Attempt attempt)
{
    if (mayRetry) {
        try {
            return attempt();
        } catch (CSystemError const&) {
            if (!GiveBackMemory(size))
                throw;
        }
    }
    return attempt();
}

} // namespace

// Process heap.

void* OSMemAlloc(unsigned long size, bool clear)
{
    void* block = clear ? plat::mem::Calloc(size) : plat::mem::Malloc(size);
    if (!block && size != 0)
        ThrowMemFull();
    return block;
}

void OSMemFree(void* block) { plat::mem::Free(block); }

void* OSMemResize(void* block, unsigned long size)
{
    void* result = plat::mem::Realloc(block, size);
    if (!result && size != 0)
        ThrowMemFull();
    return result;
}

void* MemAlloc(unsigned long size, bool clear)
{
    return WithRetry(size, true, [&] { return OSMemAlloc(size, clear); });
}

void MemFree(void* block)
{
    if (block)
        plat::mem::Free(block);
}

void* MemResize(void* block, unsigned long size)
{
    if (!block)
        return MemAlloc(size, false);
    // A failed realloc leaves the block as it was, so the retry may use it.
    return WithRetry(size, true, [&] { return OSMemResize(block, size); });
}

void* MemReallocate(void* block, unsigned long size) { return MemResize(block, size); }

void* ObjAlloc(unsigned long size) { return MemAlloc(size, false); }
void ObjFree(void* block, unsigned long) { MemFree(block); }
void* ObjResize(void* block, unsigned long, unsigned long newSize) { return MemResize(block, newSize); }
void* ObjReallocate(void* block, unsigned long, unsigned long newSize) { return MemResize(block, newSize); }

// Memory-manager pointers.

void* OSPtrAlloc(unsigned long size, bool clear)
{
    char* ptr = clear ? plat::mem::NewPtrClear(size) : plat::mem::NewPtr(size);
    RSThrowMemNull(ptr);
    return ptr;
}

void OSPtrFree(void* ptr) { plat::mem::DisposePtr(ptr); }

void* OSPtrResize(void* ptr, unsigned long size)
{
    // A pointer cannot move: when it cannot take the new size where it is,
    // make a new one and move the contents over.
    plat::mem::SetPtrSize(ptr, size);
    if (plat::mem::MemError() == 0)
        return ptr;
    unsigned long const oldSize = plat::mem::GetPtrSize(ptr);
    void* moved = OSPtrAlloc(size, false);
    MoveData(ptr, moved, oldSize < size ? oldSize : size);
    plat::mem::DisposePtr(ptr);
    return moved;
}

void* PtrAlloc(unsigned long size, bool clear)
{
    return WithRetry(size, true, [&] { return OSPtrAlloc(size, clear); });
}

void PtrFree(void* ptr)
{
    if (ptr)
        plat::mem::DisposePtr(ptr);
}

void* PtrResize(void* ptr, unsigned long size)
{
    if (!ptr)
        return PtrAlloc(size, false);
    unsigned long const oldSize = plat::mem::GetPtrSize(ptr);
    if (size == oldSize)
        return ptr;
    return WithRetry(size, size > oldSize, [&] { return OSPtrResize(ptr, size); });
}

void* PtrReallocate(void* ptr, unsigned long size) { return PtrResize(ptr, size); }

unsigned long PtrSize(void* ptr) { return ptr ? plat::mem::GetPtrSize(ptr) : 0; }

// Memory-manager handles.

char** OSHandleAlloc(unsigned long size)
{
    char** handle = plat::mem::NewHandle(size);
    RSThrowMemNull(handle);
    return handle;
}

void OSHandleFree(char** handle) { plat::mem::DisposeHandle(handle); }

char** OSHandleResize(char** handle, unsigned long size)
{
    plat::mem::SetHandleSize(handle, size);
    if (int const code = plat::mem::MemError())
        throw CSystemError(code);
    return handle;
}

char** HandleAlloc(unsigned long size)
{
    return WithRetry(size, true, [&] { return OSHandleAlloc(size); });
}

void HandleFree(char** handle)
{
    if (handle)
        plat::mem::DisposeHandle(handle);
}

char** HandleResize(char** handle, unsigned long size)
{
    if (!handle)
        return HandleAlloc(size);
    unsigned long const oldSize = plat::mem::GetHandleSize(handle);
    if (size == oldSize)
        return handle;
    return WithRetry(size, size > oldSize, [&] { return OSHandleResize(handle, size); });
}

char** HandleReallocate(char** handle, unsigned long size) { return HandleResize(handle, size); }

unsigned long HandleSize(char** handle) { return handle ? plat::mem::GetHandleSize(handle) : 0; }

char* HandleLock(char** handle, bool)
{
    if (!handle)
        return nullptr;
    plat::mem::HLock(handle);
    return *handle;
}

void HandleUnlock(char** handle)
{
    if (handle)
        plat::mem::HUnlock(handle);
}

char* HandlePtr(char** handle) { return handle ? *handle : nullptr; }

char** HandleFromPtr(void* ptr) { return ptr ? plat::mem::RecoverHandle(ptr) : nullptr; }

// Other.

unsigned long GetPhysicalRAM() { return plat::mem::PhysicalMemorySize(); }

void MoveData(void const* source, void* target, unsigned long count)
{
    if (count != 0)
        std::memmove(target, source, count);
}

void MoveCode(void const* source, void* target, unsigned long count)
{
    if (static_cast<long>(count) > 0)
        std::memmove(target, source, count);
}

} // namespace Dravon
