#pragma once

#include "ImageFile.h"
#include "InflatedPng.h"
#include "LargeBuffer.h"
#include "ReadBuffers.h"

#include <png.h>

#include <memory>
#include <vector>

namespace imagefiles {

// libpng reports an error by a long jump back to where the call began; the
// message waits here, and so does a failure of the file under it, which the
// jump must not cross as an exception.
struct PngError {
    std::string text;
    bool named = false; // the text names the file already: a failure of the file

    // The failure to report for the image at `path`.
    std::string For(std::string const& path) const { return named ? text : path + ": " + text; }
};

// The whole PNG file in memory as libpng reads it.
struct PngMemory {
    std::uint8_t const* data = nullptr;
    std::size_t size = 0;
    std::size_t at = 0;
};

// PNG images read as the host keeps them: grey stays grey, a palette becomes
// an indexed image with the palette as its tables, RGB stays RGB and RGB with
// alpha (or grey with alpha) becomes RGB with alpha; 16-bit samples keep
// their high byte and grey of 1, 2 or 4 bits is widened to 8. Interlaced
// images are read whole first, as their rows come in passes. A file of
// 8-bit samples, not interlaced, is read into memory whole and its image
// data inflated at once (InflatedPng) where it can be; libpng reads the
// rest, and reports every fault, as it comes.
class PngReader : public RowReader {
public:
    // Reads and checks the header; says what the image loses on `warnings`,
    // each line after the program's name. The file's bytes and its rows go
    // in `buffers`' memory when given, which has it back when the reader is
    // done.
    PngReader(ByteReader& file, std::ostream& warnings, char const* program, ReadBuffers* buffers = nullptr);
    ~PngReader() override;
    void ReadRows(std::uint8_t* rows, std::int32_t count) override;
    std::uint8_t const* NextRow() override;

private:
    void Begin(std::ostream& warnings, char const* program);
    // Throws when the image has fewer than `count` rows left to read.
    void CheckRowsLeft(std::int32_t count) const;

    ByteReader& mFile;
    PngError mError;
    png_structp mPng = nullptr;
    png_infop mInfo = nullptr;
    std::vector<std::uint8_t> mWhole; // an interlaced image
    std::int32_t mNextRow = 0;
    // The whole file, when libpng reads it from memory.
    LargeBuffer mFileBytes;
    ReadBuffers* mBuffers;
    PngMemory mMemory;
    std::unique_ptr<InflatedPng> mInflated;
    bool mGreyAlpha = false;
};

// Grey, indexed (a palette of all 256 entries), RGB and RGB with alpha, with
// libpng's default compression.
class PngWriter : public RowWriter {
public:
    // Writes the header.
    PngWriter(ByteWriter& file, std::string const& path, ImageShape const& shape);
    ~PngWriter() override;
    void WriteRows(std::uint8_t const* rows, std::int32_t count) override;
    void Finish() override;

private:
    void Begin(ImageShape const& shape);

    ByteWriter& mFile;
    std::string mPath;
    std::size_t mRowBytes;
    PngError mError;
    png_structp mPng = nullptr;
    png_infop mInfo = nullptr;
};

} // namespace imagefiles
