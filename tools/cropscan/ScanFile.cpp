#include "ScanFile.h"

#include "ByteStreams.h"
#include "ImageFile.h"
#include "ShrinkingRows.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace cropscan {

namespace {

using Samples = imagefiles::ImageShape::Samples;

// One row of the file's pixels as grey samples and, for RGBA, its
// transparency (else `alpha` is not touched).
void ToGrey(imagefiles::ImageShape const& shape, std::uint8_t const* pixels, std::uint8_t* grey,
            std::uint8_t* alpha)
{
    auto luminance = [](int red, int green, int blue) {
        return std::uint8_t((299 * red + 587 * green + 114 * blue + 500) / 1000);
    };
    std::uint8_t const* p = pixels;
    switch (shape.samples) {
    case Samples::kGrey:
        std::copy_n(pixels, shape.width, grey);
        break;
    case Samples::kIndexed:
        for (std::int32_t x = 0; x < shape.width; ++x, ++p)
            grey[x] = luminance(shape.red[*p], shape.green[*p], shape.blue[*p]);
        break;
    case Samples::kRGB:
        for (std::int32_t x = 0; x < shape.width; ++x, p += 3)
            grey[x] = luminance(p[0], p[1], p[2]);
        break;
    case Samples::kRGBA:
        for (std::int32_t x = 0; x < shape.width; ++x, p += 4) {
            grey[x] = luminance(p[0], p[1], p[2]);
            alpha[x] = p[3];
        }
        break;
    }
}

} // namespace

Scan ReadScan(std::string const& path, double resolution, std::ostream& warnings)
{
    imagefiles::InputFile const input(path);
    imagefiles::ByteReader bytes(input.Descriptor(), path);
    std::unique_ptr<imagefiles::RowReader> const reader = imagefiles::OpenImage(bytes, warnings, "cropscan");
    imagefiles::ImageShape const& shape = reader->Shape();
    Scan scan;
    scan.width = shape.width;
    scan.height = shape.height;
    if (resolution <= 0.0) {
        bool const fromFile = shape.dotsPerInch >= 10.0 && shape.dotsPerInch <= 10000.0;
        resolution = fromFile ? shape.dotsPerInch : kDefaultResolution;
        if (!fromFile)
            warnings << "cropscan: " << path << ": no resolution given or in the file, taking "
                     << kDefaultResolution << " dpi\n";
    }
    scan.resolution = resolution;
    bool const opaque = shape.samples != Samples::kRGBA;
    scan.factor = opaque ? WorkingFactor(resolution, shape.width, shape.height) : 1;
    std::size_t const width = std::size_t(shape.width);
    std::size_t const kept = (width / std::size_t(scan.factor)) * std::size_t(shape.height / scan.factor);
    scan.grey.resize(kept);
    if (!opaque)
        scan.alpha.resize(kept);
    if (shape.samples == Samples::kGrey && scan.factor == 1) {
        reader->ReadRows(scan.grey.data(), shape.height);
        return scan;
    }
    std::vector<std::uint8_t> row(shape.RowBytes());
    std::vector<std::uint8_t> greyRow(scan.factor > 1 ? width : 0);
    ShrinkingRows small(shape.width, shape.height, scan.factor, scan.grey.data());
    // Every row is read, those below the last whole block too: the file is
    // checked to its end.
    for (std::int32_t y = 0; y < shape.height; ++y) {
        reader->ReadRows(row.data(), 1);
        if (scan.factor > 1) {
            std::uint8_t const* grey = row.data();
            if (shape.samples != Samples::kGrey) {
                ToGrey(shape, row.data(), greyRow.data(), nullptr);
                grey = greyRow.data();
            }
            small.Add(grey);
        } else {
            std::size_t const at = std::size_t(y) * width;
            ToGrey(shape, row.data(), scan.grey.data() + at, opaque ? nullptr : scan.alpha.data() + at);
        }
    }
    return scan;
}

} // namespace cropscan
