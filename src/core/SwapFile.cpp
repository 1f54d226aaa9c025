/*
 * Keeps one open descriptor for a swap file and reads or writes it by seeking first and then
 * moving the full count. A failed operation throws the same CSystemError whichever step failed.
 * Delete ends the object's use, since it gives up the descriptor.
 */
#include "core/SwapFile.h"

#include <fcntl.h>
#include <unistd.h>

#include "core/CException.h"
#include "plat/fs/Items.h"
#include "plat/fs/Posix.h"

namespace Dravon {
namespace {

[[noreturn]] void ThrowIOError() { throw CSystemError(-36); }

std::string UTF8(CString const& text)
{
    CArray<unsigned char, CObjectBlock> bytes;
    text.GetUTF8(bytes);
    return std::string(reinterpret_cast<char const*>(bytes.Data()), bytes.Size());
}

} // namespace

SwapFile::SwapFile(std::string const& directory, CString const& name) : mPath(directory + "/" + UTF8(name))
{
    // The mode gives access to the owner alone, and O_CLOEXEC keeps the descriptor from programs
    // started with exec.
    mFd = plat::fs::posix::open(mPath.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (mFd < 0)
        ThrowIOError();
}

SwapFile::~SwapFile()
{
    if (mFd >= 0)
        plat::fs::posix::close(mFd);
}

void SwapFile::SetLength(unsigned long length)
{
    if (plat::fs::posix::ftruncate(mFd, static_cast<off_t>(length)) != 0)
        ThrowIOError();
}

void SwapFile::ReadAt(void* buffer, unsigned long count, unsigned long offset)
{
    if (plat::fs::posix::lseek(mFd, static_cast<off_t>(offset), SEEK_SET) < 0)
        ThrowIOError();
    // A short count is a failure too: 60 bytes read of 100 asked for throws.
    if (plat::fs::posix::readFully(mFd, buffer, count) != static_cast<ssize_t>(count))
        ThrowIOError();
}

void SwapFile::WriteAt(void const* buffer, unsigned long count, unsigned long offset)
{
    if (plat::fs::posix::lseek(mFd, static_cast<off_t>(offset), SEEK_SET) < 0)
        ThrowIOError();
    if (plat::fs::posix::writeFully(mFd, buffer, count) != static_cast<ssize_t>(count))
        ThrowIOError();
}

// Every step is tried even when one before it failed, so a file that cannot
// be truncated is still removed.
void SwapFile::Delete()
{
    bool failed = plat::fs::posix::ftruncate(mFd, 0) != 0;
    plat::fs::posix::close(mFd);
    // Keeps the destructor from closing a descriptor number that may by then belong to another
    // file.
    mFd = -1;
    // The removal stands first because || would skip it after an earlier failure.
    failed = static_cast<bool>(plat::fs::removeItem(mPath)) || failed;
    if (failed)
        ThrowIOError();
}

} // namespace Dravon
