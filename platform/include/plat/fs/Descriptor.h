#pragma once

#include <sys/types.h>

#include <cstddef>

namespace plat::fs {

// The POSIX descriptor calls the system makes. They go through one table so
// that tests can count them and inject short transfers and failures
// (plat/testing/Descriptor.h); each behaves as its POSIX namesake, errno
// included.
ssize_t Read(int descriptor, void* buffer, std::size_t count);
ssize_t Write(int descriptor, void const* buffer, std::size_t count);
off_t Seek(int descriptor, off_t offset, int whence);

} // namespace plat::fs
