#include "core/Adler32.h"

#include <atomic>

#include "core/CpuInfo.h"

namespace Dravon {
namespace {

constexpr std::uint32_t kBase = 65521;
// The most bytes for which 255·n·(n+1)/2 + (n+1)·(kBase-1) fits 32 bits.
constexpr std::size_t kMost = 5552;

// Every caller stores the same choice, so racing first calls are harmless;
// the atomic only keeps the store and the loads whole.
std::atomic<Adler32Function> gSlot{&Adler32Resolve};

} // namespace

std::uint32_t adler32(std::uint32_t adler, void const* buffer, std::size_t length)
{
    return gSlot.load(std::memory_order_relaxed)(adler, buffer, length);
}

std::uint32_t Adler32Resolve(std::uint32_t adler, void const* buffer, std::size_t length)
{
    Adler32Function chosen = &Adler32Scalar;
#if defined(__x86_64__)
    if (Adler32AVX2_IsEnabled())
        chosen = &Adler32AVX2Dispatch;
#endif
    gSlot.store(chosen, std::memory_order_relaxed);
    return chosen(adler, buffer, length);
}

Adler32Function Adler32Target() { return gSlot.load(std::memory_order_relaxed); }

std::uint32_t Adler32Scalar(std::uint32_t adler, void const* buffer, std::size_t length)
{
    if (!buffer)
        return 1;
    auto const* bytes = static_cast<unsigned char const*>(buffer);
    std::uint32_t s1 = adler & 0xFFFF;
    std::uint32_t s2 = adler >> 16;

    if (length == 1) {
        s1 += bytes[0];
        if (s1 >= kBase)
            s1 -= kBase;
        s2 += s1;
        if (s2 >= kBase)
            s2 -= kBase;
        return s1 | (s2 << 16);
    }

    if (length < 16) {
        while (length--) {
            s1 += *bytes++;
            s2 += s1;
        }
        if (s1 >= kBase)
            s1 -= kBase;
        return s1 | ((s2 % kBase) << 16);
    }

    while (length > 0) {
        std::size_t block = length < kMost ? length : kMost;
        length -= block;
        // Each 16-byte step adds 16·s1 and its bytes weighted 16..1 to s2;
        // the step's own sums do not wait for s1, so steps overlap instead of
        // queueing on one running sum byte by byte.
        for (; block >= 16; block -= 16) {
            std::uint32_t sum = 0;
            std::uint32_t weighted = 0;
            for (int i = 0; i < 16; ++i) {
                sum += bytes[i];
                weighted += sum;
            }
            s2 += 16 * s1 + weighted;
            s1 += sum;
            bytes += 16;
        }
        while (block--) {
            s1 += *bytes++;
            s2 += s1;
        }
        s1 %= kBase;
        s2 %= kBase;
    }
    return s1 | (s2 << 16);
}

#if defined(__x86_64__)

bool Adler32AVX2_IsEnabled()
{
    static bool const enabled = pelvox::cpuinfo::IsEnabledX86_AVX2();
    return enabled;
}

#endif

} // namespace Dravon
