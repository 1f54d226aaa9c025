/*
 * Turns platform statuses and failed results into thrown CSystemError objects. The RS functions
 * test and throw directly, while the DS functions make the same test and throw through
 * LogAndThrow. Where the caller has just a null pointer or a negative value, the code can come
 * from the manager's last error, so the check belongs straight after the call it guards, before
 * another call replaces that error.
 */
#include "core/Throw.h"

#include "core/CException.h"
#include "core/DebugLog.h"
#include "plat/memory/Memory.h"
#include "plat/res/Resources.h"

namespace Dravon {
namespace {

// Stand in where no status is at hand, so the error thrown does not carry 0, which RSThrow takes
// for success.
constexpr int kMemFullErr = -108;
constexpr int kResNotFound = -192;
constexpr int kResFNotFound = -193;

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

void RSThrowResNull(void* pointer)
{
    if (!pointer)
        throw CSystemError(StatusOr(plat::res::ResError(), kResNotFound));
}

void RSThrowResNeg(short value)
{
    // 0 and above pass; -1 while ResError() is 0 throws -193.
    if (value < 0)
        throw CSystemError(StatusOr(plat::res::ResError(), kResFNotFound));
}

// A null pointer passes through, so the caller still has to deal with it.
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
        // Read before LogAndThrow runs, so nothing the logging does can change the status thrown.
        int const code = StatusOr(plat::mem::MemError(), kMemFullErr);
        LogAndThrow("Exception thrown: \"CSystemError from OSThrowMemNull\".", code, file, line);
    }
}

void DSThrowResNull(void* pointer, char const* file, int line)
{
    if (!pointer) {
        int const code = StatusOr(plat::res::ResError(), kResNotFound);
        LogAndThrow("Exception thrown: \"CSystemError from OSThrowResNull\".", code, file, line);
    }
}

void DSThrowResNeg(short value, char const* file, int line)
{
    if (value < 0) {
        int const code = StatusOr(plat::res::ResError(), kResFNotFound);
        LogAndThrow("Exception thrown: \"CSystemError from OSThrowResNeg\".", code, file, line);
    }
}

void DSThrowQDNull(void*, char const*, int) {}

} // namespace Dravon
