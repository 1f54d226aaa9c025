#include "ScanFile.h"

#include "ByteStreams.h"
#include "ImageFile.h"
#include "ShrinkingRows.h"
#include "Workspace.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace cropscan {

namespace {

using Samples = imagefiles::ImageShape::Samples;

// Whether the file's pixels may be other than grey: RGB and RGBA files, and
// palettes with a colour in them.
bool InColour(imagefiles::ImageShape const& shape)
{
    switch (shape.samples) {
    case Samples::kGrey:
        return false;
    case Samples::kIndexed:
        for (std::size_t i = 0; i < shape.red.size(); ++i)
            if (shape.red[i] != shape.green[i] || shape.green[i] != shape.blue[i])
                return true;
        return false;
    case Samples::kRGB:
    case Samples::kRGBA:
        return true;
    }
    return true;
}

// A row of `width` pixels of `kStep` samples each (red, green, blue and
// what follows) split into the red, green and blue planes' rows; not 0
// where a pixel's are not alike. The step fixed, so that the samples are
// split in vectors.
template <int kStep>
unsigned SplitPixels(std::uint8_t const* __restrict pixels, std::int32_t width, std::uint8_t* __restrict red,
                     std::uint8_t* __restrict green, std::uint8_t* __restrict blue)
{
    unsigned different = 0;
    for (std::int32_t x = 0; x < width; ++x) {
        std::uint8_t const* const p = pixels + std::ptrdiff_t(x) * kStep;
        red[x] = p[0];
        green[x] = p[1];
        blue[x] = p[2];
        different |= unsigned(p[0] ^ p[1]) | unsigned(p[1] ^ p[2]);
    }
    return different;
}

// Not 0 where some pixel of an RGB row, `width` pixels of red, green and
// blue side by side, is not grey. Each sample is set against the next in
// the row but a blue against the next pixel's red, left out by a mask that
// repeats every 16 pixels: so the row is looked at in vectors, as it is,
// not split first.
unsigned UnlikeInRow(std::uint8_t const* __restrict pixels, std::int32_t width)
{
    constexpr std::size_t kRun = 48;
    static constexpr std::array<std::uint8_t, kRun> kPaired = [] {
        std::array<std::uint8_t, kRun> paired {};
        for (std::size_t j = 0; j < kRun; ++j)
            paired[j] = j % 3 == 2 ? 0 : 0xff;
        return paired;
    }();
    std::size_t const n = 3 * std::size_t(std::max(width, 0));
    std::uint8_t different = 0;
    std::size_t i = 0;
    // A run reads the sample after it: the last sample has none.
    for (; i + kRun < n; i += kRun)
        for (std::size_t j = 0; j < kRun; ++j)
            different |= std::uint8_t((pixels[i + j] ^ pixels[i + j + 1]) & kPaired[j]);
    for (; i < n; i += 3)
        different |= std::uint8_t((pixels[i] ^ pixels[i + 1]) | (pixels[i + 1] ^ pixels[i + 2]));
    return different;
}

// One row of the file's pixels into the scan's planes: the grey, or the
// red, green and blue (`planes` holds 1 or 3), and for RGBA its
// transparency (else `alpha` is not touched). Answers whether every pixel
// of the row is grey, its red, green and blue alike.
bool SplitRow(imagefiles::ImageShape const& shape, std::uint8_t const* pixels, std::uint8_t* const* planes,
              int channels, std::uint8_t* alpha)
{
    std::int32_t const width = shape.width;
    if (shape.samples == Samples::kGrey) {
        std::copy_n(pixels, width, planes[0]);
        return true;
    }
    if (shape.samples == Samples::kIndexed) {
        for (std::int32_t x = 0; x < width; ++x) {
            std::uint8_t const i = pixels[x];
            planes[0][x] = shape.red[i];
            if (channels == 3) {
                planes[1][x] = shape.green[i];
                planes[2][x] = shape.blue[i];
            }
        }
        return channels == 1;
    }
    int const step = shape.samples == Samples::kRGBA ? 4 : 3;
    unsigned const different = step == 4 ? SplitPixels<4>(pixels, width, planes[0], planes[1], planes[2])
                                         : SplitPixels<3>(pixels, width, planes[0], planes[1], planes[2]);
    if (alpha != nullptr && step == 4)
        for (std::int32_t x = 0; x < width; ++x)
            alpha[x] = pixels[std::ptrdiff_t(x) * 4 + 3];
    return different == 0;
}

// As ReadScan, in `buffers`' memory when given.
Scan ReadScanIn(std::string const& path, double resolution, std::ostream& warnings, imagefiles::ReadBuffers* buffers)
{
    imagefiles::InputFile const input(path);
    imagefiles::ByteReader bytes(input.Descriptor(), path);
    std::unique_ptr<imagefiles::RowReader> const reader = buffers != nullptr
        ? imagefiles::OpenImage(bytes, warnings, "cropscan", *buffers)
        : imagefiles::OpenImage(bytes, warnings, "cropscan");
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
    int const channels = InColour(shape) ? 3 : 1;
    std::vector<std::uint8_t>& samples = channels == 3 ? scan.colour : scan.grey;
    samples.resize(kept * std::size_t(channels));
    if (!opaque)
        scan.alpha.resize(kept);
    if (shape.samples == Samples::kGrey && scan.factor == 1) {
        reader->ReadRows(scan.grey.data(), shape.height);
        return scan;
    }
    // An RGB row is made smaller as the file holds it, its samples side by
    // side; other rows are split into their planes first.
    bool const sideBySide = shape.samples == Samples::kRGB && scan.factor > 1;
    // A row split into its planes, before it is made smaller.
    std::vector<std::uint8_t> split(scan.factor > 1 && !sideBySide ? width * std::size_t(channels) : 0);
    std::uint8_t* smallPlanes[3] = {nullptr, nullptr, nullptr};
    for (int c = 0; c < channels; ++c)
        smallPlanes[c] = samples.data() + std::size_t(c) * kept;
    std::vector<ShrinkingRows> small;
    if (sideBySide)
        small.emplace_back(shape.width, shape.height, scan.factor, 3, smallPlanes);
    else
        for (int c = 0; c < channels; ++c)
            small.emplace_back(shape.width, shape.height, scan.factor, smallPlanes[c]);
    bool grey = true;
    // Every row is read, those below the last whole block too: the file is
    // checked to its end.
    for (std::int32_t y = 0; y < shape.height; ++y) {
        std::uint8_t const* const row = reader->NextRow();
        // A grey row is its own plane: made smaller as it is.
        if (shape.samples == Samples::kGrey) {
            small.front().Add(row);
            continue;
        }
        if (sideBySide) {
            grey = UnlikeInRow(row, shape.width) == 0 && grey;
            small.front().Add(row);
            continue;
        }
        std::uint8_t* planes[3] = {nullptr, nullptr, nullptr};
        for (int c = 0; c < channels; ++c)
            planes[c] = scan.factor > 1 ? split.data() + std::size_t(c) * width
                                        : samples.data() + std::size_t(c) * kept + std::size_t(y) * width;
        grey = SplitRow(shape, row, planes, channels,
                        opaque ? nullptr : scan.alpha.data() + std::size_t(y) * width)
            && grey;
        if (scan.factor > 1)
            for (int c = 0; c < channels; ++c)
                small[std::size_t(c)].Add(planes[c]);
    }
    // A colour file of grey pixels is a grey scan: its planes are alike.
    if (channels == 3 && grey) {
        scan.grey.assign(scan.colour.begin(), scan.colour.begin() + std::ptrdiff_t(kept));
        scan.colour = {};
    }
    return scan;
}

} // namespace

Scan ReadScan(std::string const& path, double resolution, std::ostream& warnings)
{
    return ReadScanIn(path, resolution, warnings, nullptr);
}

Scan ReadScan(std::string const& path, double resolution, std::ostream& warnings, Workspace& workspace)
{
    return ReadScanIn(path, resolution, warnings, &workspace.Reading());
}

} // namespace cropscan
