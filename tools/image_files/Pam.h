#pragma once

#include "ImageFile.h"

#include <vector>

namespace imagefiles {

// PAM images of 8-bit samples (MAXVAL 255): GRAYSCALE, RGB and RGB_ALPHA,
// and GRAYSCALE_ALPHA read as RGB with alpha. Indexed images are written
// through their palette as RGB.
class PamReader : public RowReader {
public:
    // Reads and checks the header.
    explicit PamReader(ByteReader& file);
    void ReadRows(std::uint8_t* rows, std::int32_t count) override;

private:
    ByteReader& mFile;
    int mDepth = 0;
    std::vector<std::uint8_t> mRow; // grey with alpha, before it is widened
};

class PamWriter : public RowWriter {
public:
    // Writes the header.
    PamWriter(ByteWriter& file, ImageShape const& shape);
    void WriteRows(std::uint8_t const* rows, std::int32_t count) override;
    void Finish() override;

private:
    ByteWriter& mFile;
    ImageShape mShape;
    std::vector<std::uint8_t> mRow; // indexed pixels through the palette
};

} // namespace imagefiles
