/*
 * Reads and writes PAM images: a text header of named fields, then the raw samples row after row.
 * The reader's constructor takes the header line by line up to ENDHDR and checks it, which leaves
 * the file at the first sample, and ReadRows goes on from there in sequence. The writer mirrors
 * this: header in the constructor, then rows, then Finish to flush. Rows pass straight between
 * caller and file except grey with alpha on reading and indexed pixels on writing, which go
 * through mRow, sized once in the constructor.
 */
#include "Pam.h"

#include "ByteStreams.h"
#include "Failure.h"

#include <charconv>
#include <map>
#include <string>

namespace imagefiles {

namespace {

// A header is a few short lines; anything longer is not one.
constexpr std::size_t kLongestLine = 256;
// Counts every line after "P7", blank lines, comments and ENDHDR included, so a file of endless
// short lines is given up.
constexpr int kMostLines = 64;

// The next line without its newline; false at the end of the file or for a
// line too long to be a header's.
bool NextLine(ByteReader& file, std::string& line)
{
    line.clear();
    // A line of 256 characters still passes and the 257th fails it. A last line without a newline
    // counts as the end of the file.
    for (int c = file.Next(); c != '\n'; c = file.Next()) {
        if (c < 0 || line.size() >= kLongestLine)
            return false;
        line += char(c);
    }
    return true;
}

// The header's fields by name (WIDTH, HEIGHT, DEPTH, MAXVAL, TUPLTYPE) up to
// ENDHDR.
std::map<std::string, std::string> ReadHeader(ByteReader& file)
{
    std::string const notPam = file.Path() + ": not a PAM image";
    std::string line;
    if (!NextLine(file, line) || line != "P7")
        throw Failure(notPam);
    std::map<std::string, std::string> fields;
    for (int lines = 0; lines < kMostLines; ++lines) {
        if (!NextLine(file, line))
            throw Failure(notPam + " (its header does not end)");
        if (line == "ENDHDR")
            return fields;
        std::size_t const start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#')
            continue;
        std::size_t const split = line.find_first_of(" \t", start);
        std::string const key = line.substr(start, split - start);
        std::size_t const value = split == std::string::npos ? std::string::npos : line.find_first_not_of(" \t", split);
        // For "WIDTH  640 " the key ends at 5, the value starts at 7 and its last character is at
        // 9, so substr(7, 3) gives "640". A key alone on its line gets an empty value, and a field
        // given twice keeps the later one.
        fields[key] = value == std::string::npos ? "" : line.substr(value, line.find_last_not_of(" \t") + 1 - value);
    }
    throw Failure(notPam + " (its header does not end)");
}

// A whole decimal field; -1 when absent or not a number.
long Number(std::map<std::string, std::string> const& fields, char const* key)
{
    auto const found = fields.find(key);
    if (found == fields.end())
        return -1;
    long value = -1;
    auto const [end, error] = std::from_chars(found->second.data(), found->second.data() + found->second.size(), value);
    // The whole text must be used up, so "12x" is refused as well as a number too large for a
    // long. A negative number comes through as it is, and the constructor refuses anything below 0
    // together with the absent fields.
    if (error != std::errc {} || end != found->second.data() + found->second.size())
        return -1;
    return value;
}

} // namespace

PamReader::PamReader(ByteReader& file)
    : mFile(file)
{
    auto const fields = ReadHeader(file);
    std::string const& path = file.Path();
    long const width = Number(fields, "WIDTH"), height = Number(fields, "HEIGHT");
    long const depth = Number(fields, "DEPTH"), maxval = Number(fields, "MAXVAL");
    if (width < 0 || height < 0 || depth < 0 || maxval < 0)
        throw Failure(path + ": not a PAM image (WIDTH, HEIGHT, DEPTH and MAXVAL are its header's numbers)");
    if (maxval != 255)
        throw Failure(path + ": only 8-bit samples (MAXVAL 255) are read");
    if (width < 1 || height < 1)
        throw Failure(path + ": the image has no pixels");
    // Checked while the sides are still long, before they are narrowed to 32 bits below.
    if (width > kLargestSide || height > kLargestSide)
        throw Failure(path + ": larger than 32767 pixels a side");
    if (depth < 1 || depth > 4)
        throw Failure(path + ": DEPTH must be 1 to 4");
    mDepth = int(depth);
    mShape.width = std::int32_t(width);
    mShape.height = std::int32_t(height);
    // DEPTH alone decides; TUPLTYPE is not looked at. Depths 2 and 4 both become kRGBA, so mDepth
    // is kept to tell them apart in ReadRows.
    mShape.samples = depth == 1 ? ImageShape::Samples::kGrey
        : depth == 3            ? ImageShape::Samples::kRGB
                                : ImageShape::Samples::kRGBA;
    if (mDepth == 2)
        mRow.resize(std::size_t(width) * 2);
}

void PamReader::ReadRows(std::uint8_t* rows, std::int32_t count)
{
    char const* const shortage = "the samples are cut short";
    if (mDepth != 2) {
        mFile.ReadExactly(rows, mShape.RowBytes() * std::size_t(count), shortage);
        return;
    }
    // Grey with alpha is kept as RGB with alpha.
    for (std::int32_t r = 0; r < count; ++r, rows += mShape.RowBytes()) {
        mFile.ReadExactly(mRow.data(), mRow.size(), shortage);
        for (std::int32_t x = 0; x < mShape.width; ++x) {
            std::uint8_t const grey = mRow[2 * std::size_t(x)];
            // Two bytes in give four out: grey 200 with alpha 128 becomes 200, 200, 200, 128.
            rows[4 * x] = rows[4 * x + 1] = rows[4 * x + 2] = grey;
            rows[4 * x + 3] = mRow[2 * std::size_t(x) + 1];
        }
    }
}

PamWriter::PamWriter(ByteWriter& file, ImageShape const& shape)
    : mFile(file)
    , mShape(shape)
{
    bool const indexed = shape.samples == ImageShape::Samples::kIndexed;
    int const depth = indexed ? 3 : shape.Channels();
    // Indexed by depth, which is 1, 3 or 4 here; the empty entries only fill the places of 0 and
    // 2.
    char const* const tupleTypes[] = { "", "GRAYSCALE", "", "RGB", "RGB_ALPHA" };
    std::string const header = "P7\nWIDTH " + std::to_string(shape.width) + "\nHEIGHT " + std::to_string(shape.height)
        + "\nDEPTH " + std::to_string(depth) + "\nMAXVAL 255\nTUPLTYPE " + tupleTypes[depth] + "\nENDHDR\n";
    mFile.Write(header.data(), header.size());
    if (indexed)
        mRow.resize(std::size_t(shape.width) * 3);
}

void PamWriter::WriteRows(std::uint8_t const* rows, std::int32_t count)
{
    if (mShape.samples != ImageShape::Samples::kIndexed) {
        mFile.Write(rows, mShape.RowBytes() * std::size_t(count));
        return;
    }
    for (std::int32_t r = 0; r < count; ++r, rows += mShape.RowBytes()) {
        for (std::int32_t x = 0; x < mShape.width; ++x) {
            // Any byte is a valid index, as the shape's palette has all 256 entries.
            std::uint8_t const index = rows[x];
            mRow[3 * std::size_t(x)] = mShape.red[index];
            mRow[3 * std::size_t(x) + 1] = mShape.green[index];
            mRow[3 * std::size_t(x) + 2] = mShape.blue[index];
        }
        mFile.Write(mRow.data(), mRow.size());
    }
}

void PamWriter::Finish()
{
    mFile.Flush();
}

} // namespace imagefiles
