#pragma once

#include <cstddef>
#include <cstdint>

namespace imagefiles {

// Memory for a whole image or file, which its user writes whole before
// reading any of it. From a large page (2 MB) on it is mapped straight from
// the system, in large pages where the system gives them, and its pages set
// up at once: touching it the first time costs no fault per small page.
// std::bad_alloc when it cannot be had.
class LargeBuffer {
public:
    LargeBuffer() = default;
    explicit LargeBuffer(std::size_t bytes);
    ~LargeBuffer();
    LargeBuffer(LargeBuffer&& other) noexcept;
    LargeBuffer& operator=(LargeBuffer&& other) noexcept;
    LargeBuffer(LargeBuffer const&) = delete;
    LargeBuffer& operator=(LargeBuffer const&) = delete;

    // `kept`'s memory when it holds `bytes` or more, else new memory of
    // `bytes` (`kept`'s let go first); `kept` is left empty.
    static LargeBuffer Reuse(LargeBuffer& kept, std::size_t bytes);

    std::uint8_t* Data() { return mData; }
    std::uint8_t const* Data() const { return mData; }
    std::size_t Size() const { return mSize; }

private:
    void Release();

    std::uint8_t* mData = nullptr;
    std::size_t mSize = 0;
    void* mMapping = nullptr;
    std::size_t mMapped = 0;
};

} // namespace imagefiles
