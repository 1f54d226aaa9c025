/*
 * Wraps one file descriptor and turns failed system calls into thrown errors. The positioned and
 * relative transfers first move the single file offset and then use the plain Read or Write, which
 * advance it further. A descriptor of -1 means closed, and Open and Close keep to that.
 */
#include "core/CFilePort.h"

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>

#include "core/CFile.h"
#include "core/CFileURLRef.h"
#include "core/Throw.h"
#include "plat/fs/Posix.h"

namespace Dravon {

namespace {

constexpr int kEofErr = -39;

// A failed descriptor call (-1 and errno) as the framework's error.
void ThrowIfFailed(long result)
{
    // errno has to be read before another call can overwrite it.
    if (result == -1)
        RSThrow(MapDomainPOSIXErrorCodeToOSStatus(errno));
}

} // namespace

CFilePort::CFilePort(CFile const& file, EFileAccess access, EFilePort kind, CFlags<unsigned int> flags)
    : mFlags(flags)
{
    Open(file, access, kind);
}

CFilePort::~CFilePort() { CFilePort::Close(); }

bool CFilePort::IsOpen() const { return mFD != -1; }

void CFilePort::Open(CFile const& file, EFileAccess access, EFilePort)
{
    Close();
    CArray<unsigned char, CObjectBlock> path;
    int const fd = plat::fs::posix::open(file.Path().AsUTF8(path), access == kReadWriteAccess ? O_RDWR : O_RDONLY);
    // mFD is assigned only after this check, so a failed open leaves the port closed, with the
    // previous file already released.
    ThrowIfFailed(fd);
    mFD = fd;
}

void CFilePort::Close()
{
    if (mFD == -1)
        return;
    plat::fs::posix::close(mFD);
    mFD = -1;
}

unsigned long CFilePort::GetLength() const
{
    struct stat status {};
    ThrowIfFailed(plat::fs::posix::fstat(mFD, &status));
    return static_cast<unsigned long>(status.st_size);
}

void CFilePort::SetLength(unsigned long length)
{
    // ftruncate does not move the offset. Cutting a file to 40 bytes with the offset at 100 first
    // brings it to 40; otherwise the next write would leave a gap of zeros.
    if (GetPosition() > length)
        SetWritePosition(length);
    ThrowIfFailed(plat::fs::posix::ftruncate(mFD, static_cast<off_t>(length)));
}

unsigned long CFilePort::GetPosition() const
{
    off_t const position = plat::fs::posix::lseek(mFD, 0, SEEK_CUR);
    ThrowIfFailed(position);
    return static_cast<unsigned long>(position);
}

void CFilePort::SetReadPosition(unsigned long position)
{
    ThrowIfFailed(plat::fs::posix::lseek(mFD, static_cast<off_t>(position), SEEK_SET));
}

void CFilePort::SetWritePosition(unsigned long position)
{
    ThrowIfFailed(plat::fs::posix::lseek(mFD, static_cast<off_t>(position), SEEK_SET));
}

void CFilePort::SetReadRelative(long delta) { ThrowIfFailed(plat::fs::posix::lseek(mFD, delta, SEEK_CUR)); }

// A negative delta works through unsigned wraparound: position 10 with delta -4 gives 6. A result
// before the start of the file becomes a negative offset, which lseek refuses.
void CFilePort::SetWriteRelative(long delta) { SetWritePosition(GetPosition() + delta); }

void CFilePort::Write(void const* source, unsigned long count)
{
    ThrowIfFailed(plat::fs::posix::writeFully(mFD, source, count));
}

void CFilePort::WriteAt(void const* source, unsigned long count, unsigned long position)
{
    SetWritePosition(position);
    Write(source, count);
}

void CFilePort::WriteRelative(void const* source, unsigned long count, long delta)
{
    SetWriteRelative(delta);
    Write(source, count);
}

void CFilePort::Read(void* target, unsigned long count)
{
    ssize_t const moved = plat::fs::posix::readFully(mFD, target, count);
    ThrowIfFailed(moved);
    // The bytes that were read are already in the target and the offset has moved past them when
    // this throws.
    if (static_cast<unsigned long>(moved) < count)
        RSThrow(kEofErr);
}

void CFilePort::ReadAt(void* target, unsigned long count, unsigned long position)
{
    SetReadPosition(position);
    Read(target, count);
}

void CFilePort::ReadRelative(void* target, unsigned long count, long delta)
{
    SetReadRelative(delta);
    Read(target, count);
}

// The port holds no buffer of its own, so this only asks the system to write out what it holds for
// the file.
void CFilePort::Flush() { ThrowIfFailed(plat::fs::posix::fsync(mFD)); }

} // namespace Dravon
