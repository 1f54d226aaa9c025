#pragma once

#include "core/CFlags.h"

namespace Dravon {

class CFile;

// How a port opens its file: 1 reads and writes, anything else only reads.
enum EFileAccess : int {
    kReadAccess = 0,
    kReadWriteAccess = 1,
};

// Carried through Open for ports that care; it changes nothing here.
enum EFilePort : int {
    kDefaultFilePort = 0,
};

// An open file as a POSIX descriptor, unbuffered: reading and writing share
// the one file position. Every failing call throws the classic code of its
// errno (CSystemError). A write goes on after a short transfer or an
// interruption until every byte is written or the call fails; a read that
// meets the end of the file before its count is complete throws -39, so a
// caller never takes bytes that were not there for data.
class CFilePort {
public:
    CFilePort() = default;
    // Opens the file; when that throws, the port stays closed.
    CFilePort(CFile const& file, EFileAccess access, EFilePort kind, CFlags<unsigned int> flags);
    CFilePort(CFilePort const&) = delete;
    CFilePort& operator=(CFilePort const&) = delete;
    virtual ~CFilePort();

    virtual bool IsOpen() const;
    // Closes first. The file must exist: a port never creates one.
    virtual void Open(CFile const& file, EFileAccess access, EFilePort kind);
    // Never reports an error.
    virtual void Close();
    virtual unsigned long GetLength() const;
    // A position beyond the new length is first brought back to it.
    virtual void SetLength(unsigned long length);
    virtual unsigned long GetPosition() const;
    virtual void SetReadPosition(unsigned long position);
    virtual void SetWritePosition(unsigned long position);
    virtual void SetReadRelative(long delta);
    virtual void SetWriteRelative(long delta);
    virtual void Write(void const* source, unsigned long count);
    virtual void WriteAt(void const* source, unsigned long count, unsigned long position);
    virtual void WriteRelative(void const* source, unsigned long count, long delta);
    virtual void Read(void* target, unsigned long count);
    virtual void ReadAt(void* target, unsigned long count, unsigned long position);
    virtual void ReadRelative(void* target, unsigned long count, long delta);
    virtual void Flush();

    CFlags<unsigned int> GetFlags() const { return mFlags; }

private:
    int mFD = -1;
    CFlags<unsigned int> mFlags;
};

} // namespace Dravon
