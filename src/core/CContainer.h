#pragma once

#include "core/CStream.h"

namespace Dravon {

// A stream with a length and one position that serves both reading and
// writing. The container keeps the rules (bounds, growth, the position); a
// concrete container supplies four storage operations:
//
//   AdjustLength(n)    make the storage hold exactly n bytes, keeping the
//                      first min(old, n)
//   AdjustPosition(p)  move the storage's own cursor, where it has one
//   Read(dst, n)       copy n bytes out of the storage at the position
//   Write(src, n)      copy n bytes into the storage at the position,
//                      growing it when they reach past its end
//
// Reading, skipping or positioning for reading past the length throws the
// end-of-data error (ThrowEndOfData) and leaves the position where it was.
// Writing never fails for lack of length: the container grows.
class CContainer : public CStream {
public:
    CContainer() = default;

    unsigned long GetLength() const { return mLength; }
    unsigned long GetPosition() const { return mPosition; }

    void Get(void* target, unsigned long count) override;
    void Put(void const* source, unsigned long count) override;
    void Skip(unsigned long count) override;
    void Pad(unsigned long count) override;
    void CheckGet(unsigned long count) override;

    void SetReadPosition(unsigned long position);
    void SetWritePosition(unsigned long position);
    // Positions as SetReadPosition / SetWritePosition, then reads or writes.
    virtual void GetAt(void* target, unsigned long count, unsigned long offset);
    virtual void PutAt(void const* source, unsigned long count, unsigned long offset);
    // A position beyond the new length is pulled back to it.
    void SetLength(unsigned long length);

    // Skip, Pad or Fill up to the next multiple of the alignment; nothing for
    // an alignment below 2 or a position already aligned.
    void SkipAlign(unsigned long alignment);
    void PadAlign(unsigned long alignment);
    void FillAlign(unsigned long alignment, unsigned char value);

    virtual void Flush();

protected:
    virtual void AdjustLength(unsigned long length) = 0;
    virtual void AdjustPosition(unsigned long position) = 0;
    virtual void Read(void* target, unsigned long count) = 0;
    virtual void Write(void const* source, unsigned long count) = 0;

    // Takes the length of storage that changed (or was attached) behind the
    // container, with the position back at 0; the storage is not touched.
    void SyncLength(unsigned long length);

    // The storage operations over a memory block, for the containers whose
    // bytes live in one (a null block holds nothing and takes nothing).
    void ReadBlock(CBlock const* block, void* target, unsigned long count) const;
    void WriteBlock(CBlock* block, void const* source, unsigned long count) const;
    static void AdjustBlock(CBlock* block, unsigned long length);

private:
    // The gap up to the next multiple of the alignment.
    unsigned long AlignGap(unsigned long alignment) const;

    unsigned long mLength = 0;
    unsigned long mPosition = 0; // never above mLength
};

// Throws the containers' end-of-data error: a CError that is not silent and
// shows an alert.
[[noreturn]] void ThrowEndOfData();

// Copies the source's whole length, read from its current position (callers
// set it to 0 first), into the target, which is emptied first. Works through
// one 1 MiB buffer: the remainder first, then whole buffers.
void Copy(CContainer& target, CContainer& source);

} // namespace Dravon
