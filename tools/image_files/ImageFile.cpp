/*
 * Chooses the reader or writer for an image by its path's extension: .png goes to the PNG classes
 * and anything else to PAM, whose reader refuses a file without a PAM header. Callers hold only
 * the RowReader or RowWriter that comes back, its header already read or written.
 */
#include "ImageFile.h"

#include "ByteStreams.h"
#include "Pam.h"
#include "Png.h"

#include <algorithm>
#include <cctype>

namespace imagefiles {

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

std::uint8_t const* RowReader::NextRow()
{
    mRow.resize(mShape.RowBytes());
    ReadRows(mRow.data(), 1);
    return mRow.data();
}

std::unique_ptr<RowReader> OpenImage(ByteReader& file, std::ostream& warnings, char const* program)
{
    if (HasExtension(file.Path(), ".png"))
        return std::make_unique<PngReader>(file, warnings, program);
    return std::make_unique<PamReader>(file);
}

std::unique_ptr<RowReader> OpenImage(ByteReader& file, std::ostream& warnings, char const* program,
                                     ReadBuffers& buffers)
{
    if (HasExtension(file.Path(), ".png"))
        return std::make_unique<PngReader>(file, warnings, program, &buffers);
    // PAM rows are read straight from the file, so `buffers` goes unused here.
    return std::make_unique<PamReader>(file);
}

std::unique_ptr<RowWriter> CreateImage(ByteWriter& file, std::string const& path, ImageShape const& shape)
{
    if (HasExtension(path, ".png"))
        return std::make_unique<PngWriter>(file, path, shape);
    return std::make_unique<PamWriter>(file, shape);
}

bool HasExtension(std::string const& path, char const* extension)
{
    std::string const suffix(extension);
    if (path.size() < suffix.size())
        return false;
    // Only the path's letters are lowered, so `extension` has to be given in lower case: "A.PNG"
    // matches ".png", but nothing matches ".PNG".
    return std::equal(suffix.begin(), suffix.end(), path.end() - std::ptrdiff_t(suffix.size()), [](char a, char b) {
        return a == char(std::tolower(static_cast<unsigned char>(b)));
    });
}

} // namespace imagefiles
