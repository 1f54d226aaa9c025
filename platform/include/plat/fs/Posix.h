#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <cstddef>

// Every descriptor call the system makes, through one table.
//
// The wrappers below behave exactly like the POSIX calls they are named after
// (a result of -1 with errno set on failure) but call through the table in
// force, so that a test can put short transfers, EINTR, EIO or ENOSPC between
// the system and the kernel (plat/testing/DescriptorFaults.h). The files layer
// itself opens, creates and walks entries through the same table.
// Like the rest of the platform the table is changed on the main thread only,
// while no other thread makes descriptor calls.

namespace plat::fs::posix {

struct Calls {
    int (*open)(const char* path, int flags, mode_t mode);
    int (*openat)(int directory, const char* path, int flags, mode_t mode);
    int (*close)(int fd);
    ssize_t (*read)(int fd, void* buffer, size_t count);
    ssize_t (*write)(int fd, const void* buffer, size_t count);
    off_t (*lseek)(int fd, off_t offset, int whence);
    int (*ftruncate)(int fd, off_t length);
    int (*fstat)(int fd, struct stat* status);
    int (*fsync)(int fd);
};

// The table in force.
const Calls& calls();

// The kernel's own calls.
const Calls& systemCalls();

// Installs `table` (which must outlive its use) and answers the one it
// replaces. For test controls.
const Calls& installCalls(const Calls& table);

int open(const char* path, int flags, mode_t mode = 0);
int openat(int directory, const char* path, int flags, mode_t mode = 0);
int close(int fd);
ssize_t read(int fd, void* buffer, size_t count);
ssize_t write(int fd, const void* buffer, size_t count);
off_t lseek(int fd, off_t offset, int whence);
int ftruncate(int fd, off_t length);
int fstat(int fd, struct stat* status);
int fsync(int fd);

// Writes all `count` bytes at the current position: short writes go on with
// the rest and EINTR is retried. Answers `count`, or -1 with errno when a
// write fails; bytes written before the failure stay written.
ssize_t writeFully(int fd, const void* buffer, size_t count);

// Reads until `count` bytes are in or the end of the file is reached, retrying
// EINTR. Answers the bytes read (fewer than `count` only at the end), or -1
// with errno.
ssize_t readFully(int fd, void* buffer, size_t count);

} // namespace plat::fs::posix
