#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <memory>
#include <string>
#include <vector>

namespace imagefiles {

struct ReadBuffers;

class ByteReader;
class ByteWriter;

// An image as PNG and PAM files hold it: rows top down, each `width`
// pixels of Channels() interleaved 8-bit samples.
struct ImageShape {
    enum class Samples { kGrey, kIndexed, kRGB, kRGBA };

    Samples samples = Samples::kGrey;
    std::int32_t width = 0;
    std::int32_t height = 0;
    // The palette of an indexed image, all 256 entries.
    std::array<std::uint8_t, 256> red {};
    std::array<std::uint8_t, 256> green {};
    std::array<std::uint8_t, 256> blue {};
    // The resolution the file gives, in dots per inch (a PNG's pHYs in
    // dots per metre, the same both ways); 0 when it gives none.
    double dotsPerInch = 0.0;

    int Channels() const;
    std::size_t RowBytes() const { return std::size_t(width) * std::size_t(Channels()); }
};

// The largest side either format takes here: the host's limit.
constexpr std::int32_t kLargestSide = 32767;

// An image file read a row at a time. Failures throw Failure naming the file.
class RowReader {
public:
    virtual ~RowReader() = default;
    ImageShape const& Shape() const { return mShape; }
    // The next `count` rows, RowBytes() each, one after another at `rows`.
    virtual void ReadRows(std::uint8_t* rows, std::int32_t count) = 0;
    // The next row, RowBytes(), where it lies until the next read: a reader
    // that holds the rows decoded already lends its own, without a copy;
    // another reads it into a row it keeps for this.
    virtual std::uint8_t const* NextRow();

protected:
    ImageShape mShape;

private:
    std::vector<std::uint8_t> mRow;
};

// An image file written a row at a time. Failures throw Failure naming the
// file.
class RowWriter {
public:
    virtual ~RowWriter() = default;
    // The next `count` rows, RowBytes() each, one after another at `rows`.
    virtual void WriteRows(std::uint8_t const* rows, std::int32_t count) = 0;
    // After the last row: what ends the file, and everything flushed.
    virtual void Finish() = 0;
};

// The image at `path` (its type by its extension), its header read and
// checked before any memory is set aside for its pixels. What the image loses
// on the way (transparency, the low bytes of 16-bit samples) is said on
// `warnings`, each line after the program's name.
std::unique_ptr<RowReader> OpenImage(ByteReader& file, std::ostream& warnings, char const* program);
// The same in `buffers`' memory, borrowed while the image is read.
std::unique_ptr<RowReader> OpenImage(ByteReader& file, std::ostream& warnings, char const* program,
                                     ReadBuffers& buffers);
// A new image of `shape`, of the type `path`'s extension names; writes the
// header.
std::unique_ptr<RowWriter> CreateImage(ByteWriter& file, std::string const& path, ImageShape const& shape);

// Whether `path` ends in `extension` (".png"), whatever the letters' case.
bool HasExtension(std::string const& path, char const* extension);

} // namespace imagefiles
