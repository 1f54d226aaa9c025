#ifndef PLAT_TESTING
#error "plat/testing headers are for tests and tools only"
#endif
#pragma once

#include <sys/types.h>

#include <cstddef>

namespace plat::testing {

// The table behind plat::fs::Read, Write and Seek.
struct DescriptorCalls {
    ssize_t (*read)(int descriptor, void* buffer, std::size_t count);
    ssize_t (*write)(int descriptor, void const* buffer, std::size_t count);
    off_t (*seek)(int descriptor, off_t offset, int whence);
};

// The operating system's own calls.
DescriptorCalls const& SystemDescriptorCalls();

// Routes every descriptor call through `calls` until the next change;
// ResetDescriptorCalls goes back to the operating system's.
void SetDescriptorCalls(DescriptorCalls const& calls);
void ResetDescriptorCalls();

} // namespace plat::testing
