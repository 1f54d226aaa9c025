// Colours read from arbitrary stream bytes: [swap flag][colours...]. Colours
// are read until the data runs out, which must end in the end-of-data error
// without touching the colour. Every colour must be its four bytes in the
// stream's order, must travel through a stream of either order unchanged,
// and must keep its channels through the platform's form.

#include <cstddef>
#include <cstdint>

#include "core/CException.h"
#include "core/CMemoryContainer.h"
#include "graphics/CColor.h"
#include "FuzzCheck.h"

using Dravon::CColor;
using Dravon::CMemoryContainer;

namespace {

// Four bytes as the stream reads them: in the machine's (little-endian)
// order, or reversed when the stream swaps.
unsigned int Expected(std::uint8_t const* bytes, bool swap)
{
    unsigned int const little = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | static_cast<unsigned int>(bytes[3]) << 24;
    unsigned int const big = bytes[3] | bytes[2] << 8 | bytes[1] << 16 | static_cast<unsigned int>(bytes[0]) << 24;
    return swap ? big : little;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (size == 0)
        return 0;
    bool const swap = data[0] & 1;
    CMemoryContainer in(64);
    in.SetSwap(swap);
    in.Put(data + 1, size - 1);
    in.SetReadPosition(0);
    for (std::size_t offset = 1;; offset += 4) {
        CColor color(0x5A5A5A5A);
        try {
            color.GetStream(in);
        } catch (Dravon::CError const&) {
            Check(size - offset < 4);
            Check(color == CColor(0x5A5A5A5A));
            break;
        }
        Check(size - offset >= 4);
        Check(color.Get() == Expected(data + offset, swap));

        for (bool const again : {false, true}) {
            CMemoryContainer out(16);
            out.SetSwap(again);
            color.PutStream(out);
            Check(out.GetLength() == 4);
            out.SetReadPosition(0);
            CColor back;
            back.GetStream(out);
            Check(back == color);
        }

        // The platform's form keeps the channels and drops the top byte.
        Check(CColor(color.GetOSColor()).Get() == (0xFF000000u | (color.Get() & 0xFFFFFFu)));
    }
    return 0;
}
