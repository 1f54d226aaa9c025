#include "ImageFile.h"

#include "ByteStreams.h"
#include "CommandLine.h"
#include "Pam.h"
#include "Png.h"

namespace eihost {

int ImageShape::Channels() const
{
    switch (samples) {
    case Samples::kRGB:
        return 3;
    case Samples::kRGBA:
        return 4;
    default:
        return 1;
    }
}

std::unique_ptr<RowReader> OpenImage(ByteReader& file, std::ostream& warnings)
{
    if (HasExtension(file.Path(), ".png"))
        return std::make_unique<PngReader>(file, warnings);
    return std::make_unique<PamReader>(file);
}

std::unique_ptr<RowWriter> CreateImage(ByteWriter& file, std::string const& path, ImageShape const& shape)
{
    if (HasExtension(path, ".png"))
        return std::make_unique<PngWriter>(file, path, shape);
    return std::make_unique<PamWriter>(file, shape);
}

} // namespace eihost
