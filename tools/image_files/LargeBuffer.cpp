#include "LargeBuffer.h"

#include <cstdlib>
#include <new>
#include <utility>

#include <sys/mman.h>

namespace imagefiles {

namespace {

constexpr std::size_t kLargePage = std::size_t(2) << 20;

// Under AddressSanitizer every buffer comes from the heap, whose bounds it
// checks.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool kMapLarge = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool kMapLarge = false;
#else
constexpr bool kMapLarge = true;
#endif
#else
constexpr bool kMapLarge = true;
#endif

} // namespace

LargeBuffer::LargeBuffer(std::size_t bytes)
    : mSize(bytes)
{
    if (bytes == 0)
        return;
    if (!kMapLarge || bytes < kLargePage) {
        mData = static_cast<std::uint8_t*>(std::malloc(bytes));
        if (mData == nullptr)
            throw std::bad_alloc();
        return;
    }
    // The mapping starts up to a large page early so that the buffer can
    // begin on one.
    if (bytes > SIZE_MAX - kLargePage)
        throw std::bad_alloc();
    mMapped = bytes + kLargePage;
    mMapping = ::mmap(nullptr, mMapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (mMapping == MAP_FAILED) {
        mMapping = nullptr;
        mSize = 0;
        throw std::bad_alloc();
    }
    auto const at = reinterpret_cast<std::uintptr_t>(mMapping);
    mData = reinterpret_cast<std::uint8_t*>((at + kLargePage - 1) & ~(kLargePage - 1));
    // Only advice: without large pages, or without the kernel setting the
    // pages up at once, the buffer works the same. Every buffer is written
    // whole right after, so its pages are set up in one call rather than
    // one fault at a time.
#ifdef MADV_HUGEPAGE
    ::madvise(mData, bytes & ~(kLargePage - 1), MADV_HUGEPAGE);
#endif
#ifdef MADV_POPULATE_WRITE
    ::madvise(mData, bytes, MADV_POPULATE_WRITE);
#endif
}

LargeBuffer LargeBuffer::Reuse(LargeBuffer& kept, std::size_t bytes)
{
    if (kept.Size() >= bytes && kept.Data() != nullptr)
        return std::move(kept);
    kept.Release();
    return LargeBuffer(bytes);
}

LargeBuffer::~LargeBuffer() { Release(); }

LargeBuffer::LargeBuffer(LargeBuffer&& other) noexcept
    : mData(std::exchange(other.mData, nullptr))
    , mSize(std::exchange(other.mSize, 0))
    , mMapping(std::exchange(other.mMapping, nullptr))
    , mMapped(std::exchange(other.mMapped, 0))
{
}

LargeBuffer& LargeBuffer::operator=(LargeBuffer&& other) noexcept
{
    if (this != &other) {
        Release();
        mData = std::exchange(other.mData, nullptr);
        mSize = std::exchange(other.mSize, 0);
        mMapping = std::exchange(other.mMapping, nullptr);
        mMapped = std::exchange(other.mMapped, 0);
    }
    return *this;
}

void LargeBuffer::Release()
{
    if (mMapping != nullptr)
        ::munmap(mMapping, mMapped);
    else
        std::free(mData);
    mData = nullptr;
    mSize = 0;
    mMapping = nullptr;
    mMapped = 0;
}

} // namespace imagefiles
