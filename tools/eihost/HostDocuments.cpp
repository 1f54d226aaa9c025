/*
 * Connects the strips of pixels the plug-in handles with the image files on the other side.
 * ImageOutput takes Begin, then Store for each strip, then Finish; ImageInput gives its shape in
 * Describe and its rows in Fetch. Both stream, so strips must come from the top down, full width
 * and without gaps, and mNextRow holds the row expected next. Strips laid out like the file's rows
 * pass straight through, others are rearranged a row at a time. Store and Fetch answer failures
 * with a code and keep the words for the caller to find in Problem.
 */
#include "HostDocuments.h"

#include "ImageFileNames.h"

#include <bit>
#include <cstring>
#include <new>

namespace eihost {

namespace {

using testhost::Strip;

// The host's codes for a document that could not be read or written.
constexpr short kReadErr = -19;
constexpr short kWritErr = -20;

// Where, within a pixel of the strip, each of the document's planes lies;
// false unless the strip holds every plane once.
bool PlaneOffsets(Strip const& strip, std::int32_t planes, std::int64_t (&offset)[4])
{
    // With the counts equal and repeats refused below, no plane can be missing. A planeMap of 3,
    // 0, 1, 2 with planeBytes 1 gives offsets 1, 2, 3, 0 for planes 0 to 3.
    if (strip.planes != planes)
        return false;
    bool seen[4] = {};
    for (std::int32_t j = 0; j < strip.planes; ++j) {
        std::int16_t const plane = strip.planeMap[j];
        if (seen[plane])
            return false;
        seen[plane] = true;
        offset[plane] = j * strip.planeBytes;
    }
    return true;
}

// Whether the strip holds alpha, red, green, blue and the document red,
// green, blue, alpha: the codec's 32-bit frames. A pixel's word then turns
// by a byte.
bool AlphaFirst(Strip const& strip, std::int32_t planes, std::int64_t const (&offset)[4])
{
    // Only on a little-endian machine does the right rotation in Gather move the first byte to the
    // end.
    return std::endian::native == std::endian::little && planes == 4 && strip.colBytes == 4 && offset[0] == 1
        && offset[1] == 2 && offset[2] == 3 && offset[3] == 0;
}

// One row of the strip as interleaved samples, and back.
void Gather(std::uint8_t* out, std::uint8_t const* in, Strip const& strip, std::int32_t planes,
            std::int64_t const (&offset)[4])
{
    std::int32_t const width = strip.Width();
    if (AlphaFirst(strip, planes, offset)) {
        for (std::int32_t x = 0; x < width; ++x) {
            std::uint32_t pixel;
            std::memcpy(&pixel, in + 4 * x, 4);
            // The bytes A, R, G, B load as the word BGRA, highest byte first. Turning it right by
            // 8 bits gives ABGR, which is stored as R, G, B, A. The copies through memcpy avoid
            // any demand on the rows' alignment.
            pixel = std::rotr(pixel, 8);
            std::memcpy(out + 4 * x, &pixel, 4);
        }
        return;
    }
    for (std::int32_t x = 0; x < width; ++x, out += planes)
        for (std::int32_t k = 0; k < planes; ++k)
            out[k] = in[x * strip.colBytes + offset[k]];
}

// Writes only the bytes that belong to a plane; where colBytes is larger than the number of
// planes, the bytes between pixels stay as they were.
void Scatter(std::uint8_t* out, std::uint8_t const* in, Strip const& strip, std::int32_t planes,
             std::int64_t const (&offset)[4])
{
    std::int32_t const width = strip.Width();
    for (std::int32_t x = 0; x < width; ++x, in += planes)
        for (std::int32_t k = 0; k < planes; ++k)
            out[x * strip.colBytes + offset[k]] = in[k];
}

// Whether the tables are the grey ramp: an indexed image that is really grey.
bool GreyRamp(FormatRecord const& record)
{
    for (int i = 0; i < 256; ++i)
        if (record.redLUT[i] != i || record.greenLUT[i] != i || record.blueLUT[i] != i)
            return false;
    return true;
}

} // namespace

short DocumentProblem::Fail(std::string problem, short code)
{
    // The first problem is kept, as later ones may only follow from it. The code is handed back so
    // that callers can record and return in one statement.
    if (mProblem.empty())
        mProblem = std::move(problem);
    return code;
}

ImageOutput::ImageOutput(ByteWriter& file, std::string path)
    : mFile(file)
    , mPath(std::move(path))
{
}

// Settles the output's format from what the plug-in put in the record, and must succeed before
// Store takes any rows. A mode and plane count that fit none of the cases are refused before a
// writer is made.
short ImageOutput::Begin(FormatRecord const& record)
{
    using Samples = ImageShape::Samples;
    mPlanes = record.planes;
    mShape.width = record.imageWidth;
    mShape.height = record.imageHeight;
    std::copy(std::begin(record.redLUT), std::end(record.redLUT), mShape.red.begin());
    std::copy(std::begin(record.greenLUT), std::end(record.greenLUT), mShape.green.begin());
    std::copy(std::begin(record.blueLUT), std::end(record.blueLUT), mShape.blue.begin());
    if (record.imageMode == kImageModeGrayScale && mPlanes == 1)
        mShape.samples = Samples::kGrey;
    else if (record.imageMode == kImageModeIndexedColor && mPlanes == 1)
        mShape.samples = GreyRamp(record) ? Samples::kGrey : Samples::kIndexed;
    else if (record.imageMode == kImageModeRGBColor && (mPlanes == 3 || mPlanes == 4))
        mShape.samples = mPlanes == 3 ? Samples::kRGB : Samples::kRGBA;
    else
        return Fail(mPath + ": no image of this kind can hold the plug-in's (mode " + std::to_string(record.imageMode)
                        + ", " + std::to_string(mPlanes) + " planes)",
                    kParamErr);
    try {
        mRow.resize(mShape.RowBytes());
        mWriter = CreateImage(mFile, mPath, mShape);
    } catch (Failure const& failure) {
        return Fail(failure.what(), kWritErr);
    } catch (std::bad_alloc const&) {
        return Fail(mPath + ": not enough memory", kMemFullErr);
    }
    return 0;
}

short ImageOutput::Store(Strip const& strip)
{
    std::int64_t offset[4] = {};
    // A null writer means Begin did not succeed. After a strip with top 0 and bottom 64 the next
    // must have top 64, because rows already written cannot be revisited.
    if (mWriter == nullptr || strip.top != mNextRow || strip.left != 0 || strip.right != mShape.width
        || !PlaneOffsets(strip, mPlanes, offset))
        return Fail(mPath + ": the plug-in handed over its rows out of order", kParamErr);
    try {
        if (strip.Interleaved(mShape.width, mPlanes)) {
            mWriter->WriteRows(strip.data, strip.Rows());
        } else {
            for (std::int32_t y = 0; y < strip.Rows(); ++y) {
                Gather(mRow.data(), strip.data + y * strip.rowBytes, strip, mPlanes, offset);
                mWriter->WriteRows(mRow.data(), 1);
            }
        }
    } catch (Failure const& failure) {
        return Fail(failure.what(), kWritErr);
    } catch (std::bad_alloc const&) {
        return Fail(mPath + ": not enough memory", kMemFullErr);
    }
    // Moves on only once the whole strip is written, so after a failure Finish still sees rows
    // missing.
    mNextRow = strip.bottom;
    return 0;
}

// Throws rather than returning a code, as the command calls it directly after the plug-in is done.
// A plug-in that stops early with a result of 0 is caught here by the row count.
void ImageOutput::Finish()
{
    if (mWriter == nullptr || mNextRow != mShape.height)
        throw Failure(mPath + ": the plug-in handed over " + std::to_string(mNextRow) + " of "
                      + std::to_string(mShape.height) + " rows");
    mWriter->Finish();
}

ImageInput::ImageInput(RowReader& reader, std::string path)
    : mReader(reader)
    , mPath(std::move(path))
    , mRow(reader.Shape().RowBytes())
{
}

void ImageInput::Describe(FormatRecord& record) const
{
    using Samples = ImageShape::Samples;
    ImageShape const& shape = mReader.Shape();
    // RGB with and without alpha share one mode; the plane count set below, 3 or 4, tells them
    // apart.
    record.imageMode = shape.samples == Samples::kGrey ? kImageModeGrayScale
        : shape.samples == Samples::kIndexed           ? kImageModeIndexedColor
                                                        : kImageModeRGBColor;
    record.imageWidth = std::int16_t(shape.width);
    record.imageHeight = std::int16_t(shape.height);
    record.planes = std::int16_t(shape.Channels());
    record.depth = 8;
    std::copy(shape.red.begin(), shape.red.end(), record.redLUT);
    std::copy(shape.green.begin(), shape.green.end(), record.greenLUT);
    std::copy(shape.blue.begin(), shape.blue.end(), record.blueLUT);
}

short ImageInput::Fetch(Strip const& strip)
{
    ImageShape const& shape = mReader.Shape();
    std::int32_t const planes = shape.Channels();
    std::int64_t offset[4] = {};
    // The reader gives its rows once, in order, so asking again for a strip already fetched is
    // refused, as is skipping ahead.
    if (strip.top != mNextRow || strip.left != 0 || strip.right != shape.width
        || !PlaneOffsets(strip, planes, offset))
        return Fail(mPath + ": the plug-in asked for rows out of order", kParamErr);
    try {
        if (strip.Interleaved(shape.width, planes)) {
            mReader.ReadRows(strip.data, strip.Rows());
        } else {
            for (std::int32_t y = 0; y < strip.Rows(); ++y) {
                // Each call takes the next row from the reader; y only places it within the strip.
                mReader.ReadRows(mRow.data(), 1);
                Scatter(strip.data + y * strip.rowBytes, mRow.data(), strip, planes, offset);
            }
        }
    } catch (Failure const& failure) {
        return Fail(failure.what(), kReadErr);
    } catch (std::bad_alloc const&) {
        return Fail(mPath + ": not enough memory", kMemFullErr);
    }
    mNextRow = strip.bottom;
    return 0;
}

} // namespace eihost
