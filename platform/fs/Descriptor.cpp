/*
 * Sends descriptor reads, writes and seeks through one replaceable table of calls. The table
 * starts out as the system calls; a test can swap in its own and later put the system ones back.
 * Because the table is a single global, a swap affects every later call made through the three fs
 * functions, whoever makes it.
 */
#include "plat/fs/Descriptor.h"

#include "plat/testing/Descriptor.h"

#include <unistd.h>

namespace plat::testing {

namespace {

DescriptorCalls const kSystemCalls = {
    [](int descriptor, void* buffer, std::size_t count) { return ::read(descriptor, buffer, count); },
    [](int descriptor, void const* buffer, std::size_t count) { return ::write(descriptor, buffer, count); },
    [](int descriptor, off_t offset, int whence) { return ::lseek(descriptor, offset, whence); },
};

// Holds a copy of the installed table, so resetting is a plain assignment from kSystemCalls.
DescriptorCalls gCalls = kSystemCalls;

} // namespace

DescriptorCalls const& SystemDescriptorCalls()
{
    return kSystemCalls;
}

void SetDescriptorCalls(DescriptorCalls const& calls)
{
    gCalls = calls;
}

void ResetDescriptorCalls()
{
    gCalls = kSystemCalls;
}

} // namespace plat::testing

namespace plat::fs {

ssize_t Read(int descriptor, void* buffer, std::size_t count)
{
    return testing::gCalls.read(descriptor, buffer, count);
}

ssize_t Write(int descriptor, void const* buffer, std::size_t count)
{
    return testing::gCalls.write(descriptor, buffer, count);
}

off_t Seek(int descriptor, off_t offset, int whence)
{
    return testing::gCalls.seek(descriptor, offset, whence);
}

} // namespace plat::fs
