#pragma once

// The framework's allocation primitives. Five families differ in where the
// memory comes from and how a failure is reported:
//
//   OSMem*              process heap, no retry
//   Mem*, Obj*          process heap, one retry after the virtual heap gives
//                       memory back
//   OSPtr*, Ptr*        memory-manager pointers, without and with the retry
//   OSHandle*, Handle*  memory-manager handles, without and with the retry
//
// Out of memory is thrown as CSystemError: -108 for the process heap, the
// memory manager's last error (or -108 when it reports none) for pointers and
// handles. A zero-byte process-heap request never throws.
namespace Dravon {

void* OSMemAlloc(unsigned long size, bool clear);
void OSMemFree(void* block);
void* OSMemResize(void* block, unsigned long size);

void* MemAlloc(unsigned long size, bool clear);
void MemFree(void* block);
void* MemResize(void* block, unsigned long size);
void* MemReallocate(void* block, unsigned long size);

void* ObjAlloc(unsigned long size);
void ObjFree(void* block, unsigned long size);
void* ObjResize(void* block, unsigned long oldSize, unsigned long newSize);
void* ObjReallocate(void* block, unsigned long oldSize, unsigned long newSize);

void* OSPtrAlloc(unsigned long size, bool clear);
void OSPtrFree(void* ptr);
void* OSPtrResize(void* ptr, unsigned long size);

void* PtrAlloc(unsigned long size, bool clear);
void PtrFree(void* ptr);
void* PtrResize(void* ptr, unsigned long size);
void* PtrReallocate(void* ptr, unsigned long size);
unsigned long PtrSize(void* ptr);

char** OSHandleAlloc(unsigned long size);
void OSHandleFree(char** handle);
char** OSHandleResize(char** handle, unsigned long size);

char** HandleAlloc(unsigned long size);
void HandleFree(char** handle);
char** HandleResize(char** handle, unsigned long size);
char** HandleReallocate(char** handle, unsigned long size);
unsigned long HandleSize(char** handle);
char* HandleLock(char** handle, bool moveHigh);
void HandleUnlock(char** handle);
char* HandlePtr(char** handle);
char** HandleFromPtr(void* ptr);

// The machine's physical memory in bytes; 0 when it cannot be read.
unsigned long GetPhysicalRAM();

// Copies n bytes from source to target (source first); the ranges may overlap.
void MoveData(void const* source, void* target, unsigned long count);
// The same; nothing when n, read as a signed number, is 0 or negative.
void MoveCode(void const* source, void* target, unsigned long count);

} // namespace Dravon
