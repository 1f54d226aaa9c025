// Arbitrary bytes as the files eihost reads by itself: a PAM image and a PNG
// image, read to their last row, and an ElectricImage file whose headers
// `info` checks. Nothing may crash, read outside a buffer, leak, or fail
// otherwise than with eihost's own Failure; and a header that passed the
// checks must describe an image of the host's size, and an image's
// resolution one that 32 bits of dots per metre can say.

#include "ElectricImageHeaders.h"
#include "FuzzCheck.h"
#include "ImageFileNames.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

namespace {

// The input as a file in memory, read from its start.
int Rewound(int descriptor)
{
    Check(::lseek(descriptor, 0, SEEK_SET) == 0);
    return descriptor;
}

// The name gives the type.
void ReadImage(int descriptor, std::string const& name)
{
    try {
        eihost::ByteReader file(Rewound(descriptor), name);
        std::ostringstream warnings;
        auto const reader = eihost::OpenImage(file, warnings, "eihost");
        eihost::ImageShape const& shape = reader->Shape();
        Check(shape.width >= 1 && shape.width <= eihost::kLargestSide);
        Check(shape.height >= 1 && shape.height <= eihost::kLargestSide);
        // None, or what 32 bits of dots per metre can say.
        Check(shape.dotsPerInch == 0.0 || (shape.dotsPerInch > 0.0 && shape.dotsPerInch < 1.1e8));
        std::vector<std::uint8_t> row(shape.RowBytes());
        for (std::int32_t y = 0; y < shape.height; ++y)
            reader->ReadRows(row.data(), 1);
    } catch (eihost::Failure const&) {
    }
}

void ReadHeaders(int descriptor)
{
    try {
        eihost::ElectricImageHeaders const headers(Rewound(descriptor), "in.ei");
        headers.Frames([](std::uint32_t, std::int64_t at, ElectricImage::FrameHeader const& frame) {
            Check(at >= ElectricImage::kFileHeaderSize);
            Check(frame.right > frame.left && frame.bottom > frame.top);
        });
    } catch (eihost::Failure const&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    int const descriptor = ::memfd_create("eihost-fuzz", MFD_CLOEXEC);
    Check(descriptor >= 0);
    Check(::write(descriptor, data, size) == ssize_t(size));
    ReadImage(descriptor, "in.pam");
    ReadImage(descriptor, "in.png");
    ReadHeaders(descriptor);
    ::close(descriptor);
    return 0;
}
