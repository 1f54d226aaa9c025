#include "core/PackBits.h"

#include <cstring>

#include "core/CContainer.h"

namespace Dravon {
namespace {

constexpr unsigned int kMaxPacket = 128;

// The writing side of PackBytes: packets go out at `out`.
struct Packer {
    unsigned char* out;

    void Repeat(unsigned char byte, unsigned int times)
    {
        *out++ = static_cast<unsigned char>(1 - static_cast<int>(times));
        *out++ = byte;
    }
    void Literal(unsigned char const* bytes, unsigned int length)
    {
        *out++ = static_cast<unsigned char>(length - 1);
        std::memcpy(out, bytes, length);
        out += length;
    }
    // Pending literals of exactly two equal bytes go out as a repeat.
    void Pending(unsigned char const* bytes, unsigned int length)
    {
        if (length == 2 && bytes[0] == bytes[1])
            Repeat(bytes[0], 2);
        else if (length > 0)
            Literal(bytes, length);
    }
};

// The source is read only while `available` allows; the trusted form passes
// the largest value, which its packets never reach.
unsigned int Unpack(unsigned char const* in, unsigned long available, unsigned char* out, unsigned int count)
{
    unsigned long used = 0;
    auto take = [&](unsigned long n) {
        if (n > available - used)
            ThrowEndOfData();
        used += n;
    };
    unsigned int produced = 0;
    while (produced < count) {
        take(1);
        auto const header = static_cast<signed char>(in[used - 1]);
        unsigned int const left = count - produced;
        if (header == -128)
            continue;
        if (header < 0) {
            take(1);
            unsigned int const times = static_cast<unsigned int>(1 - header);
            unsigned int const n = times < left ? times : left;
            std::memset(out + produced, in[used - 1], n);
            produced += n;
        } else {
            unsigned int const length = static_cast<unsigned int>(header) + 1;
            take(length);
            unsigned int const n = length < left ? length : left;
            std::memcpy(out + produced, in + used - length, n);
            produced += n;
        }
    }
    return static_cast<unsigned int>(used);
}

} // namespace

// A walk over the source that keeps the current run of equal bytes (from
// `run`, `runLength` long) and the literal bytes pending just before it
// (`pending` of them). Runs of three or more become repeat packets; shorter
// runs join the literals, so a pair of equal bytes stays inside a literal
// unless it stands alone right before a longer run or at the end.
unsigned int PackBytes(void const* source, void* target, unsigned int count)
{
    auto const* in = static_cast<unsigned char const*>(source);
    Packer packer{static_cast<unsigned char*>(target)};
    if (count == 0)
        return 0;

    unsigned int run = 0, runLength = 1, pending = 0;
    // A run that ends: long ones are written, short ones become literals.
    auto endRun = [&] {
        if (runLength >= 3) {
            packer.Repeat(in[run], runLength);
        } else {
            pending += runLength;
            if (pending >= kMaxPacket) {
                packer.Literal(in + run + runLength - pending, kMaxPacket);
                pending -= kMaxPacket;
            }
        }
    };
    for (unsigned int i = 1; i < count; ++i) {
        if (in[i] == in[run]) {
            ++runLength;
            if (runLength == 3 && pending > 0) {
                packer.Pending(in + run - pending, pending);
                pending = 0;
            }
            if (runLength == kMaxPacket) {
                packer.Repeat(in[run], kMaxPacket);
                run = i + 1;
                runLength = 0;
            }
            continue;
        }
        endRun();
        run = i;
        runLength = 1;
    }
    endRun();
    packer.Pending(in + run + runLength - pending, pending);
    return static_cast<unsigned int>(packer.out - static_cast<unsigned char*>(target));
}

unsigned int UnpackBytes(void const* source, void* target, unsigned int count)
{
    return Unpack(static_cast<unsigned char const*>(source), ~0ul, static_cast<unsigned char*>(target), count);
}

unsigned int UnpackBytes(void const* source, unsigned int sourceLength, void* target, unsigned int count)
{
    return Unpack(static_cast<unsigned char const*>(source), sourceLength, static_cast<unsigned char*>(target),
                  count);
}

} // namespace Dravon
