#include "core/Throw.h"

#include "core/CException.h"
#include "core/DebugLog.h"
#include "plat/memory/Memory.h"

namespace Dravon {
namespace {

constexpr int kMemFullErr = -108;

// A platform status, or `fallback` when the platform reports none.
int StatusOr(int status, int fallback) { return status != 0 ? status : fallback; }

// The twins log before they throw what the plain form would.
[[noreturn]] void LogAndThrow(char const* message, int code, char const* file, int line)
{
    DebugMessage(message, file, line, false);
    throw CSystemError(code);
}

} // namespace

void RSThrow(int code)
{
    if (code != 0)
        throw CSystemError(code);
}

void RSThrowNull(void* pointer)
{
    if (!pointer)
        throw CSystemError(kMemFullErr);
}

void RSThrowMemNull(void* pointer)
{
    if (!pointer)
        throw CSystemError(StatusOr(plat::mem::MemError(), kMemFullErr));
}

void RSThrowQDNull(void*) {}

void DSThrow(int code, char const* file, int line)
{
    if (code != 0)
        LogAndThrow("Exception thrown: \"CSystemError from OSThrow\".", code, file, line);
}

void DSThrowNull(void* pointer, char const* file, int line)
{
    if (!pointer)
        LogAndThrow("Exception thrown: \"CSystemError from OSThrowNull\".", kMemFullErr, file, line);
}

void DSThrowMemNull(void* pointer, char const* file, int line)
{
    if (!pointer) {
        int const code = StatusOr(plat::mem::MemError(), kMemFullErr);
        LogAndThrow("Exception thrown: \"CSystemError from OSThrowMemNull\".", code, file, line);
    }
}

void DSThrowQDNull(void*, char const*, int) {}

} // namespace Dravon
