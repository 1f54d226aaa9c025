#pragma once

#include <cstddef>
#include <cstdint>

// The stand-in memory manager.
//
// Two sources of memory live here:
//
// - The process heap (Malloc, Calloc, Realloc, Free): thin wrappers over the C
//   heap, so that tests can count calls and make one of them fail.
// - Pointers and relocatable handles. A pointer is a block whose size can be
//   read back; it never moves, so it can only be resized within the storage it
//   was made with. A handle is a pointer to a master pointer; while unlocked
//   the block behind it may move when it is resized, so callers re-read the
//   master pointer after every resize. Locking is a bit of the handle's state
//   byte.
//
//       char** handle ──► master pointer ──► block (size bytes)
//
// Every pointer and handle call sets the calling thread's last error, read
// with MemError(): kNoErr, kMemFullErr (no memory, or a locked handle that
// cannot grow in place) or kNilHandleErr (a null or unknown block).
namespace plat::mem {

enum : int {
    kNoErr = 0,
    kMemFullErr = -108,
    kNilHandleErr = -109,
};

// Bits of a handle's state byte.
enum : std::uint8_t {
    kHandleLocked = 0x80,
    kHandlePurgeable = 0x40,
    kHandleResource = 0x20,
};

// Process heap. Realloc of null allocates; Realloc to 0 bytes frees and
// answers null; Free of null does nothing.
void* Malloc(std::size_t size);
void* Calloc(std::size_t size);
void* Realloc(void* block, std::size_t size);
void Free(void* block);

// Pointers.
char* NewPtr(std::size_t size);
char* NewPtrClear(std::size_t size);
void DisposePtr(void* ptr);                  // null tolerated
void SetPtrSize(void* ptr, std::size_t size); // in place only
std::size_t GetPtrSize(void const* ptr);     // 0 for a null or unknown block

// Handles.
char** NewHandle(std::size_t size);
char** NewHandleClear(std::size_t size);
void DisposeHandle(char** handle);           // null tolerated
void SetHandleSize(char** handle, std::size_t size);
std::size_t GetHandleSize(char** handle);    // 0 for a null or unknown handle
void HLock(char** handle);
void HUnlock(char** handle);
std::uint8_t HGetState(char** handle);
void HSetState(char** handle, std::uint8_t state);
char** RecoverHandle(void const* block);     // null when no handle owns it
// Replaces *handle by a new handle holding a copy of its bytes (the original
// stays as it was) and answers kNoErr; kMemFullErr when there is no memory
// for the copy and kNilHandleErr for a null or unknown handle, leaving
// *handle untouched either way. Also sets MemError.
int HandToHand(char*** handle);

int MemError();

// The machine's physical memory in bytes.
std::uint64_t PhysicalMemorySize();

} // namespace plat::mem
