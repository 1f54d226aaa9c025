#pragma once

#include <cstdint>

namespace Dravon {

// The storage behind CString: UTF-8 bytes without a terminator, with their
// byte count, character count and a reference count. Storage is held in
// 16-byte granules, so edits inside one granule never call the allocator.
//
// CStrData never derives the character count (every operation that changes
// bytes leaves it to its caller, except copying) and never changes the
// reference count after construction: CString maintains both, and changes the
// reference count only by atomic add.
class CStrData {
public:
    CStrData() = default;
    CStrData(CStrData const& source);
    virtual ~CStrData();

    CStrData& operator=(CStrData const& source);
    void Assign(CStrData const& source);

    // Room for n bytes; the old contents are not kept.
    void Reallocate(unsigned int bytes);
    // Room for n bytes; the first min(old, n) bytes are kept.
    void Resize(unsigned int bytes);
    // Replaces [offset, offset + oldLength) by a gap of newLength bytes for
    // the caller to fill; the bytes after the range move with it.
    void Adjust(unsigned int offset, unsigned int oldLength, unsigned int newLength);

    // The storage held for n bytes.
    static unsigned long Rounded(unsigned int bytes) { return (static_cast<unsigned long>(bytes) + 15) & ~15ul; }

    unsigned char* mData = nullptr;
    unsigned int mBytes = 0;
    unsigned int mChars = 0;
    std::int32_t mRefCount = 0;

private:
    void SetSize(unsigned int bytes, bool keep);
};

} // namespace Dravon
