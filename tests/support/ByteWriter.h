#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "core/CMemoryContainer.h"

namespace Dravon::test {

using ByteVector = std::vector<unsigned char>;

// Builds expected bytes the way a stream lays them out: each number in the
// machine's own order, or byte-reversed as a whole when `swap` is set.
class ByteWriter {
public:
    explicit ByteWriter(bool swap = false) : mSwap(swap) {}

    ByteWriter& U32(std::uint32_t value) { return Put(&value, 4); }
    ByteWriter& I32(std::int32_t value) { return Put(&value, 4); }
    ByteWriter& I16(std::int16_t value) { return Put(&value, 2); }
    // A four-character code as the 32-bit number 'abcd'.
    ByteWriter& Code(char const (&code)[5])
    {
        return U32(std::uint32_t(std::uint8_t(code[0])) << 24 | std::uint32_t(std::uint8_t(code[1])) << 16
                   | std::uint32_t(std::uint8_t(code[2])) << 8 | std::uint8_t(code[3]));
    }
    ByteWriter& Raw(ByteVector const& bytes)
    {
        mBytes.insert(mBytes.end(), bytes.begin(), bytes.end());
        return *this;
    }

    ByteVector const& Get() const { return mBytes; }

private:
    ByteWriter& Put(void const* value, std::size_t size)
    {
        unsigned char b[8];
        std::memcpy(b, value, size);
        if (mSwap)
            std::reverse(b, b + size);
        mBytes.insert(mBytes.end(), b, b + size);
        return *this;
    }

    bool mSwap;
    ByteVector mBytes;
};

// A container's whole length, as bytes.
inline ByteVector BytesOf(CMemoryContainer const& container)
{
    unsigned char const* data = container.Block().Data();
    return data ? ByteVector(data, data + container.GetLength()) : ByteVector();
}

// A container holding these bytes, at position 0.
inline void Fill(CMemoryContainer& container, ByteVector const& bytes)
{
    container.SetLength(0);
    if (!bytes.empty())
        container.Put(bytes.data(), bytes.size());
    container.SetReadPosition(0);
}

} // namespace Dravon::test
