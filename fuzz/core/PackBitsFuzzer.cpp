// PackBits both ways over arbitrary bytes.
//
// Unpacking: [count: 2 bytes][packed source...]. The bounded unpacker either
// produces exactly count bytes from the source or throws the end-of-data
// error; it never reads past the source or writes past the count.
//
// Packing: the whole input is packed into exactly n + ceil(n / 128) bytes of
// room and must unpack to itself, consuming exactly what was written.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "core/CException.h"
#include "core/PackBits.h"
#include "FuzzCheck.h"

namespace {

void UnpackArbitrary(std::uint8_t const* data, std::size_t size)
{
    if (size < 2)
        return;
    unsigned int const count = data[0] | (data[1] << 8);
    unsigned int const length = static_cast<unsigned int>(size - 2);
    // Exactly the source's bytes on the heap, so a read past them is caught.
    std::unique_ptr<std::uint8_t[]> source(new std::uint8_t[length]);
    std::memcpy(source.get(), data + 2, length);
    std::unique_ptr<std::uint8_t[]> target(new std::uint8_t[count]);
    try {
        unsigned int const used = Dravon::UnpackBytes(source.get(), length, target.get(), count);
        Check(used <= length);
    } catch (Dravon::CError const&) {
    }
}

void RoundTrip(std::uint8_t const* data, std::size_t size)
{
    unsigned int const n = static_cast<unsigned int>(size);
    unsigned int const room = n + (n + 127) / 128;
    std::unique_ptr<std::uint8_t[]> packed(new std::uint8_t[room]);
    unsigned int const written = Dravon::PackBytes(data, packed.get(), n);
    Check(written <= room);
    std::unique_ptr<std::uint8_t[]> unpacked(new std::uint8_t[n]);
    Check(Dravon::UnpackBytes(packed.get(), written, unpacked.get(), n) == written);
    Check(n == 0 || std::memcmp(unpacked.get(), data, n) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    UnpackArbitrary(data, size);
    RoundTrip(data, size);
    return 0;
}
