#pragma once

// The throw functions: each turns a status or a null result into a
// CSystemError, thrown by value, and otherwise returns.
//
// Each has a debugging twin taking the source file and line, which tests the
// same condition and, when it holds, writes a line to the debug log before
// throwing the same error.
namespace Dravon {

// Throws the code unless it is 0.
void RSThrow(int code);
// Throws -108 for a null pointer.
void RSThrowNull(void* pointer);
// Throws the memory manager's last error (-108 when it reports none) for a
// null pointer.
void RSThrowMemNull(void* pointer);
// Throws the resource manager's last error (-192 when it reports none) for
// a null pointer.
void RSThrowResNull(void* pointer);
// Throws the resource manager's last error (-193 when it reports none) for a
// negative value.
void RSThrowResNeg(short value);
// Never throws.
void RSThrowQDNull(void* pointer);

void DSThrow(int code, char const* file, int line);
void DSThrowNull(void* pointer, char const* file, int line);
void DSThrowMemNull(void* pointer, char const* file, int line);
void DSThrowResNull(void* pointer, char const* file, int line);
void DSThrowResNeg(short value, char const* file, int line);
void DSThrowQDNull(void* pointer, char const* file, int line);

} // namespace Dravon
