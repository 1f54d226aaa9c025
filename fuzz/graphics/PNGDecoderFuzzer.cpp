// Arbitrary bytes through the PNG decoder. It either raises a CError, gives
// null (a colour type PNG does not define) or gives a planar 8-bit pixmap of
// the header's size with one to four planes; it never reads past the data or
// the buffers it makes.
//
// Inputs whose header announces more than a million pixels are passed over:
// the decoder takes up to 64 MiB of image data, and allocating and clearing
// that much at every step would leave the fuzzer no time for anything else.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "FuzzCheck.h"
#include "core/CException.h"
#include "core/CMemoryContainer.h"
#include "graphics/CPNGDecoder.h"
#include "pixels/CMemoryPixmap.h"

namespace {

std::uint32_t BigEndian32(std::uint8_t const* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    // Signature, header length and type, then width and height.
    if (size >= 24 && std::uint64_t(BigEndian32(data + 16)) * BigEndian32(data + 20) > (1u << 20))
        return 0;

    Dravon::CMemoryContainer container(4096);
    if (size != 0)
        container.Put(data, size);
    Dravon::CPNGDecoder decoder;
    try {
        std::unique_ptr<Dravon::CMemoryPixmap> const pixmap = decoder.ContainerToPixmap(container);
        if (!pixmap)
            return 0;
        Check(size >= 24);
        Check(pixmap->GetWidth() == int(BigEndian32(data + 16)) && pixmap->GetHeight() == int(BigEndian32(data + 20)));
        Check(pixmap->GetPixBits() == 8 && pixmap->GetPlanes() >= 1 && pixmap->GetPlanes() <= 4);
        // Every sample was written or cleared: reading them all is defined.
        unsigned int sum = 0;
        unsigned char const* base = pixmap->Base();
        for (unsigned long i = 0; i < pixmap->GetBlockSize(); ++i)
            sum += base[i];
        Check(sum <= 255ul * pixmap->GetBlockSize());
    } catch (Dravon::CError const&) {
    }
    return 0;
}
