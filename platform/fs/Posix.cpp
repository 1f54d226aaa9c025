/*
 * Sends file-descriptor calls through a replaceable table of function pointers, so that a
 * substitute table receives each call made here. The thin wrappers forward to whichever table is
 * current, the two opening ones adding a flag on the way. The two looping functions build whole
 * transfers out of the table's read and write, and so reach a substitute as well.
 */
#include "plat/fs/Posix.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace plat::fs::posix {

namespace {

// Adapters giving open and openat a fixed mode argument.
int systemOpen(const char* path, int flags, mode_t mode)
{
    return ::open(path, flags, mode);
}

int systemOpenat(int directory, const char* path, int flags, mode_t mode)
{
    return ::openat(directory, path, flags, mode);
}

const Calls kSystemCalls{
    systemOpen, systemOpenat, ::close, ::read, ::write, ::lseek, ::ftruncate, ::fstat, ::fsync,
};

const Calls* gCalls = &kSystemCalls;

} // namespace

const Calls& calls()
{
    return *gCalls;
}

const Calls& systemCalls()
{
    return kSystemCalls;
}

// Only the address of `table` is kept, so it must outlive its use here. Passing the returned table
// back in restores the earlier state.
const Calls& installCalls(const Calls& table)
{
    const Calls& previous = *gCalls;
    gCalls = &table;
    return previous;
}

int open(const char* path, int flags, mode_t mode)
{
    return gCalls->open(path, flags | O_CLOEXEC, mode);
}

int openat(int directory, const char* path, int flags, mode_t mode)
{
    return gCalls->openat(directory, path, flags | O_CLOEXEC, mode);
}

int close(int fd)
{
    return gCalls->close(fd);
}

ssize_t read(int fd, void* buffer, size_t count)
{
    return gCalls->read(fd, buffer, count);
}

ssize_t write(int fd, const void* buffer, size_t count)
{
    return gCalls->write(fd, buffer, count);
}

off_t lseek(int fd, off_t offset, int whence)
{
    return gCalls->lseek(fd, offset, whence);
}

int ftruncate(int fd, off_t length)
{
    return gCalls->ftruncate(fd, length);
}

int fstat(int fd, struct stat* status)
{
    return gCalls->fstat(fd, status);
}

int fsync(int fd)
{
    return gCalls->fsync(fd);
}

// Returns `count` or -1, not a short count. After -1, part of the buffer may already have been
// written.
ssize_t writeFully(int fd, const void* buffer, size_t count)
{
    const char* bytes = static_cast<const char*>(buffer);
    size_t done = 0;
    while (done < count) {
        // With `count` 10 and a first write of 4, the next call asks for 6 bytes from offset 4.
        ssize_t moved = gCalls->write(fd, bytes + done, count - done);
        if (moved < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (moved == 0) {
            // A write that moves nothing and reports no error would loop for
            // ever; the kernel only does this when the device is full.
            errno = ENOSPC;
            return -1;
        }
        done += size_t(moved);
    }
    return ssize_t(count);
}

ssize_t readFully(int fd, void* buffer, size_t count)
{
    char* bytes = static_cast<char*>(buffer);
    size_t done = 0;
    while (done < count) {
        ssize_t moved = gCalls->read(fd, bytes + done, count - done);
        if (moved < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        // End of file is not an error: a result below `count` tells the caller where the data
        // ended.
        if (moved == 0)
            break;
        done += size_t(moved);
    }
    return ssize_t(done);
}

} // namespace plat::fs::posix
