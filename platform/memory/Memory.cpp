#include "plat/memory/Memory.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <mutex>
#include <type_traits>
#include <unordered_map>
#include <unordered_set>

#include <unistd.h>

#include "plat/testing/Memory.h"

namespace plat::mem {
namespace {

// A handle's master pointer with what the manager knows of its block. The
// handle given out is the address of `block`, the first member, so a handle
// converts back to its record.
struct Master {
    char* block = nullptr;
    std::size_t size = 0;
    std::size_t capacity = 0;
    std::uint8_t state = 0;
};
static_assert(std::is_standard_layout_v<Master>);

struct PtrBlock {
    std::size_t size = 0;
    std::size_t capacity = 0;
};

// Controls are atomics so the heap wrappers stay lock-free.
std::atomic<unsigned> gFailCountdown{0};
std::atomic<std::size_t> gBudget{std::numeric_limits<std::size_t>::max()};
std::atomic<bool> gAlwaysMove{false};
std::atomic<std::uint64_t> gPhysicalOverride{0};
std::atomic<std::size_t> gHeapAllocs{0}, gHeapResizes{0}, gHeapFrees{0};

thread_local int tLastError = kNoErr;

// The registry of pointer and handle blocks: every call checks its argument
// against it, so an unknown or already disposed block is an error, never a
// write into foreign memory.
struct Registry {
    std::mutex mutex;
    std::unordered_map<void const*, PtrBlock> ptrs;
    std::unordered_set<Master*> handles;
    std::unordered_map<void const*, Master*> handleBlocks;
    std::size_t bytes = 0;
};

Registry& GetRegistry()
{
    // Never destroyed: blocks may be disposed by static destructors of other
    // libraries after this one's statics are gone.
    static Registry* registry = new Registry;
    return *registry;
}

// Whether the planned failure hits this request.
bool PlannedFailure()
{
    unsigned k = gFailCountdown.load(std::memory_order_relaxed);
    while (k != 0) {
        if (gFailCountdown.compare_exchange_weak(k, k - 1, std::memory_order_relaxed))
            return k == 1;
    }
    return false;
}

// Storage for a pointer or handle block of `size` bytes, with the registry
// locked. Never null for a zero size, so an empty block still has an address.
char* NewStorage(Registry& r, std::size_t size, bool clear)
{
    if (PlannedFailure())
        return nullptr;
    std::size_t const budget = gBudget.load(std::memory_order_relaxed);
    if (size > budget - std::min(r.bytes, budget))
        return nullptr;
    std::size_t const bytes = size == 0 ? 1 : size;
    void* block = clear ? std::calloc(1, bytes) : std::malloc(bytes);
    if (block)
        r.bytes += size;
    return static_cast<char*>(block);
}

int SetError(int error)
{
    tLastError = error;
    return error;
}

Master* FindHandle(Registry& r, char** handle)
{
    if (!handle)
        return nullptr;
    auto* master = reinterpret_cast<Master*>(handle);
    return r.handles.count(master) ? master : nullptr;
}

// A handle for a new block of `size` bytes, with the registry locked.
char** AdoptAsHandle(Registry& r, char* block, std::size_t size)
{
    auto* master = new Master{block, size, size, 0};
    r.handles.insert(master);
    r.handleBlocks.emplace(block, master);
    return &master->block;
}

// A new pointer block, or a new handle when `handle` is set; the result is
// the block or the handle.
void* MakeBlock(std::size_t size, bool clear, bool handle)
{
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    char* block = NewStorage(r, size, clear);
    if (!block) {
        SetError(kMemFullErr);
        return nullptr;
    }
    SetError(kNoErr);
    if (!handle) {
        r.ptrs.emplace(block, PtrBlock{size, size});
        return block;
    }
    return AdoptAsHandle(r, block, size);
}

} // namespace

void* Malloc(std::size_t size)
{
    gHeapAllocs.fetch_add(1, std::memory_order_relaxed);
    return PlannedFailure() ? nullptr : std::malloc(size);
}

void* Calloc(std::size_t size)
{
    gHeapAllocs.fetch_add(1, std::memory_order_relaxed);
    return PlannedFailure() ? nullptr : std::calloc(1, size);
}

void* Realloc(void* block, std::size_t size)
{
    gHeapResizes.fetch_add(1, std::memory_order_relaxed);
    if (size == 0) {
        std::free(block);
        return nullptr;
    }
    return PlannedFailure() ? nullptr : std::realloc(block, size);
}

void Free(void* block)
{
    if (!block)
        return;
    gHeapFrees.fetch_add(1, std::memory_order_relaxed);
    std::free(block);
}

char* NewPtr(std::size_t size) { return static_cast<char*>(MakeBlock(size, false, false)); }
char* NewPtrClear(std::size_t size) { return static_cast<char*>(MakeBlock(size, true, false)); }

void DisposePtr(void* ptr)
{
    if (!ptr) {
        SetError(kNoErr);
        return;
    }
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    auto it = r.ptrs.find(ptr);
    if (it == r.ptrs.end()) {
        SetError(kNilHandleErr);
        return;
    }
    r.bytes -= it->second.capacity;
    r.ptrs.erase(it);
    std::free(ptr);
    SetError(kNoErr);
}

void SetPtrSize(void* ptr, std::size_t size)
{
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    auto it = ptr ? r.ptrs.find(ptr) : r.ptrs.end();
    if (it == r.ptrs.end()) {
        SetError(kNilHandleErr);
        return;
    }
    // A pointer never moves: it can take any size its storage already holds.
    if (size > it->second.capacity) {
        SetError(kMemFullErr);
        return;
    }
    it->second.size = size;
    SetError(kNoErr);
}

std::size_t GetPtrSize(void const* ptr)
{
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    auto it = ptr ? r.ptrs.find(ptr) : r.ptrs.end();
    if (it == r.ptrs.end()) {
        SetError(kNilHandleErr);
        return 0;
    }
    SetError(kNoErr);
    return it->second.size;
}

char** NewHandle(std::size_t size) { return static_cast<char**>(MakeBlock(size, false, true)); }
char** NewHandleClear(std::size_t size) { return static_cast<char**>(MakeBlock(size, true, true)); }

void DisposeHandle(char** handle)
{
    if (!handle) {
        SetError(kNoErr);
        return;
    }
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    Master* master = FindHandle(r, handle);
    if (!master) {
        SetError(kNilHandleErr);
        return;
    }
    r.handleBlocks.erase(master->block);
    r.handles.erase(master);
    r.bytes -= master->capacity;
    std::free(master->block);
    delete master;
    SetError(kNoErr);
}

void SetHandleSize(char** handle, std::size_t size)
{
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    Master* master = FindHandle(r, handle);
    if (!master) {
        SetError(kNilHandleErr);
        return;
    }
    bool const locked = master->state & kHandleLocked;
    bool const move = size > master->capacity || (gAlwaysMove.load() && !locked);
    if (!move) {
        master->size = size;
        SetError(kNoErr);
        return;
    }
    if (locked) {
        SetError(kMemFullErr);
        return;
    }
    // Make the new block before giving back the old one, as a moving heap
    // does; the budget sees both for that moment.
    char* block = NewStorage(r, size, false);
    if (!block) {
        SetError(kMemFullErr);
        return;
    }
    std::size_t const keep = std::min(master->size, size);
    if (keep)
        std::memcpy(block, master->block, keep);
    r.handleBlocks.erase(master->block);
    std::free(master->block);
    r.bytes -= master->capacity;
    master->block = block;
    master->size = size;
    master->capacity = size;
    r.handleBlocks.emplace(block, master);
    SetError(kNoErr);
}

std::size_t GetHandleSize(char** handle)
{
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    Master* master = FindHandle(r, handle);
    if (!master) {
        SetError(kNilHandleErr);
        return 0;
    }
    SetError(kNoErr);
    return master->size;
}

namespace {

// Sets and clears bits of a handle's state byte; answers the old state.
std::uint8_t ChangeState(char** handle, std::uint8_t set, std::uint8_t clear)
{
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    Master* master = FindHandle(r, handle);
    if (!master) {
        SetError(kNilHandleErr);
        return 0;
    }
    std::uint8_t const old = master->state;
    master->state = static_cast<std::uint8_t>((old & ~clear) | set);
    SetError(kNoErr);
    return old;
}

} // namespace

std::uint8_t HGetState(char** handle) { return ChangeState(handle, 0, 0); }
void HSetState(char** handle, std::uint8_t state) { ChangeState(handle, state, 0xFF); }
void HLock(char** handle) { ChangeState(handle, kHandleLocked, 0); }
void HUnlock(char** handle) { ChangeState(handle, 0, kHandleLocked); }

char** RecoverHandle(void const* block)
{
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    auto it = block ? r.handleBlocks.find(block) : r.handleBlocks.end();
    if (it == r.handleBlocks.end()) {
        SetError(kNilHandleErr);
        return nullptr;
    }
    SetError(kNoErr);
    return &it->second->block;
}

int HandToHand(char*** handle)
{
    if (!handle)
        return SetError(kNilHandleErr);
    Registry& r = GetRegistry();
    std::lock_guard lock(r.mutex);
    Master* source = FindHandle(r, *handle);
    if (!source)
        return SetError(kNilHandleErr);
    char* block = NewStorage(r, source->size, false);
    if (!block)
        return SetError(kMemFullErr);
    if (source->size)
        std::memcpy(block, source->block, source->size);
    *handle = AdoptAsHandle(r, block, source->size);
    return SetError(kNoErr);
}

int MemError() { return tLastError; }

std::uint64_t PhysicalMemorySize()
{
    if (std::uint64_t bytes = gPhysicalOverride.load())
        return bytes;
    long const pages = sysconf(_SC_PHYS_PAGES);
    long const pageSize = sysconf(_SC_PAGESIZE);
    if (pages <= 0 || pageSize <= 0)
        return 0;
    return static_cast<std::uint64_t>(pages) * static_cast<std::uint64_t>(pageSize);
}

} // namespace plat::mem

namespace plat::testing {

void FailAllocation(unsigned k) { mem::gFailCountdown.store(k); }

void SetMemoryBudget(std::size_t bytes) { mem::gBudget.store(bytes); }

void SetAlwaysMoveHandles(bool on) { mem::gAlwaysMove.store(on); }

std::size_t LiveMemoryBlocks()
{
    auto& r = mem::GetRegistry();
    std::lock_guard lock(r.mutex);
    return r.ptrs.size() + r.handles.size();
}

std::size_t LiveMemoryBytes()
{
    auto& r = mem::GetRegistry();
    std::lock_guard lock(r.mutex);
    return r.bytes;
}

HeapCalls GetHeapCalls()
{
    return {mem::gHeapAllocs.load(), mem::gHeapResizes.load(), mem::gHeapFrees.load()};
}

void SetPhysicalMemorySize(std::uint64_t bytes) { mem::gPhysicalOverride.store(bytes); }

void ResetMemoryControls()
{
    FailAllocation(0);
    SetMemoryBudget(std::numeric_limits<std::size_t>::max());
    SetAlwaysMoveHandles(false);
    SetPhysicalMemorySize(0);
    mem::gHeapAllocs.store(0);
    mem::gHeapResizes.store(0);
    mem::gHeapFrees.store(0);
}

} // namespace plat::testing
