/*
 * Reads and writes PNG images through libpng. The reader's constructor checks the header, sets up
 * the conversion to 8-bit samples and picks one of three sources of rows: the image inflated at
 * once by InflatedPng, an interlaced image read whole, or libpng row by row. ReadRows and NextRow
 * then serve rows in file order, with mNextRow as the shared position. libpng reports an error by
 * a long jump: the callbacks leave the text in mError, Guarded turns the jump into false, and its
 * caller throws Failure once libpng's frames are gone.
 */
#include "Png.h"

#include "ByteStreams.h"
#include "Failure.h"

#include <algorithm>
#include <cmath>
#include <csetjmp>
#include <cstring>
#include <ostream>

namespace imagefiles {

namespace {

constexpr std::int64_t kLargestDeflateRatio = 1032;
// Files up to this size are read into memory whole, and images whose
// filtered rows come to this much at most are inflated at once.
constexpr std::int64_t kLargestInMemory = std::int64_t(1) << 30;

// Must not return, as libpng does not expect to go on after an error. A text already there is
// kept: the read and write callbacks set theirs before calling png_error, and it says more than
// libpng's message.
[[noreturn]] void OnError(png_structp png, png_const_charp message)
{
    auto* error = static_cast<PngError*>(png_get_error_ptr(png));
    if (error->text.empty())
        error->text = message;
    png_longjmp(png, 1);
}

// Given so that libpng does not fall back on its own handler, which prints warnings to stderr.
void OnWarning(png_structp, png_const_charp) {}

// Runs `step`, a few libpng calls, where libpng's long jump lands; false
// when it jumped. Nothing in `step` may own memory of its own.
template<typename Step>
bool Guarded(png_structp png, Step const& step)
{
    // setjmp gives 0 at first and 1 when OnError jumps back. The jump is only valid while this
    // frame is live, so a libpng call that raises an error has to be running inside a Guarded
    // step; the landing place of an earlier step is gone once that step has returned.
    if (setjmp(png_jmpbuf(png)))
        return false;
    step();
    return true;
}

void ReadData(png_structp png, png_bytep data, png_size_t length)
{
    auto* file = static_cast<ByteReader*>(png_get_io_ptr(png));
    auto* error = static_cast<PngError*>(png_get_error_ptr(png));
    std::size_t got = 0;
    try {
        got = file->Read(data, length);
        if (got < length)
            error->text = "the file ends early";
    } catch (Failure const& failure) {
        error->text = failure.what();
        error->named = true;
    }
    // Called after the catch block has ended, since a jump out of the handler would leave the
    // caught exception unreleased. When Read throws, `got` is still 0, so this one test covers
    // both a failure and a short read.
    if (got < length)
        png_error(png, error->text.c_str());
}

// The samples of a pixel as the file stores them, before any change.
int StoredChannels(int colourType)
{
    switch (colourType) {
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        // Two here but four in mShape: InflatedPng works on the samples as stored, and ReadRows
        // widens its rows afterwards.
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        return 4;
    default:
        return 1;
    }
}

// libpng's reads from the whole file in memory.
void ReadMemory(png_structp png, png_bytep data, png_size_t length)
{
    auto* reader = static_cast<PngMemory*>(png_get_io_ptr(png));
    // `at` grows by no more than what is left, so it never passes `size` and the difference cannot
    // wrap.
    std::size_t const left = reader->size - reader->at;
    std::size_t const got = std::min<std::size_t>(length, left);
    if (got > 0)
        std::memcpy(data, reader->data + reader->at, got);
    reader->at += got;
    if (got < length) {
        auto* error = static_cast<PngError*>(png_get_error_ptr(png));
        error->text = "the file ends early";
        png_error(png, error->text.c_str());
    }
}

void WriteData(png_structp png, png_bytep data, png_size_t length)
{
    auto* file = static_cast<ByteWriter*>(png_get_io_ptr(png));
    // Carries the failure out of the handler, so that the jump starts only when the exception is
    // done with. OnError keeps the stream's text over "write failed".
    bool failed = false;
    try {
        file->Write(data, length);
    } catch (Failure const& failure) {
        auto* error = static_cast<PngError*>(png_get_error_ptr(png));
        error->text = failure.what();
        error->named = true;
        failed = true;
    }
    if (failed)
        png_error(png, "write failed");
}

// Does nothing, as Finish flushes the file, but has to be given: without one libpng uses its
// default, which takes the io pointer for a FILE.
void FlushData(png_structp) {}

} // namespace

PngReader::PngReader(ByteReader& file, std::ostream& warnings, char const* program, ReadBuffers* buffers)
    : mFile(file)
    , mBuffers(buffers)
{
    mPng = png_create_read_struct(PNG_LIBPNG_VER_STRING, &mError, OnError, OnWarning);
    mInfo = mPng != nullptr ? png_create_info_struct(mPng) : nullptr;
    // The destructor does not run when the constructor throws, so libpng's structs are freed here.
    // The destroy call copes with either pointer being null.
    try {
        if (mInfo == nullptr)
            throw std::bad_alloc();
        Begin(warnings, program);
    } catch (...) {
        png_destroy_read_struct(&mPng, &mInfo, nullptr);
        throw;
    }
}

void PngReader::Begin(std::ostream& warnings, char const* program)
{
    std::string const& path = mFile.Path();
    // An empty file, one of negative size or one over the limit is read through the stream as
    // libpng asks for it. mFileBytes then stays empty, which rules out InflatedPng further down.
    if (std::int64_t const size = mFile.Size(); size > 0 && size <= kLargestInMemory) {
        mFileBytes = mBuffers != nullptr ? LargeBuffer::Reuse(mBuffers->file, std::size_t(size))
                                         : LargeBuffer(std::size_t(size));
        mMemory = PngMemory {mFileBytes.Data(), mFile.Read(mFileBytes.Data(), std::size_t(size)), 0};
        png_set_read_fn(mPng, &mMemory, ReadMemory);
    } else {
        png_set_read_fn(mPng, &mFile, ReadData);
    }
    if (!Guarded(mPng, [&] { png_read_info(mPng, mInfo); }))
        throw Failure(mError.named ? mError.text : path + ": not a PNG image (" + mError.text + ")");
    png_uint_32 const width = png_get_image_width(mPng, mInfo), height = png_get_image_height(mPng, mInfo);
    // Before any memory is set aside for the pixels: the host's limit, and
    // what the file can hold at all, deflate packing at most 1032 bytes into
    // one.
    if (width > png_uint_32(kLargestSide) || height > png_uint_32(kLargestSide))
        throw Failure(path + ": larger than 32767 pixels a side");
    // Each row has one filter byte before its samples. The row size has to be asked for now, while
    // it is still the file's own and not that of the converted rows. A 1000 x 1000 RGB image comes
    // to 1000 * 3001 = 3001000 bytes, and 3001000 / 1032 = 2907, so a file of fewer than 2907
    // bytes is refused.
    std::int64_t const filtered = std::int64_t(height) * (1 + std::int64_t(png_get_rowbytes(mPng, mInfo)));
    if (std::int64_t const size = mFile.Size(); size >= 0 && filtered / kLargestDeflateRatio > size)
        throw Failure(path + ": the file is too short to hold its " + std::to_string(width) + " x "
                      + std::to_string(height) + " pixels");
    // Asked before png_read_update_info, after which libpng's answers describe the converted rows
    // instead of the file.
    int const type = png_get_color_type(mPng, mInfo);
    bool const transparency = png_get_valid(mPng, mInfo, PNG_INFO_tRNS) != 0;
    bool const deep = png_get_bit_depth(mPng, mInfo) == 16;
    int passes = 1;
    bool const set = Guarded(mPng, [&] {
        if (deep)
            png_set_strip_16(mPng);
        // Palette indices of 1, 2 or 4 bits are spread to a byte each with their values unchanged,
        // while grey of those depths is scaled to the full range: a 4-bit 15 becomes 255.
        if (type == PNG_COLOR_TYPE_PALETTE)
            png_set_packing(mPng);
        if (type == PNG_COLOR_TYPE_GRAY)
            png_set_expand_gray_1_2_4_to_8(mPng);
        if (type == PNG_COLOR_TYPE_GRAY_ALPHA)
            png_set_gray_to_rgb(mPng);
        passes = png_set_interlace_handling(mPng);
        // Has to follow the settings above: it fixes them and brings the row size up to date for
        // the check against RowBytes() below.
        png_read_update_info(mPng, mInfo);
    });
    if (!set)
        throw Failure(mError.For(path));
    if (deep)
        warnings << program << ": " << path << ": 16-bit samples cut to 8\n";
    if (transparency)
        warnings << program << ": " << path << ": "
                 << (type == PNG_COLOR_TYPE_PALETTE ? "palette transparency dropped" : "transparent colour dropped")
                 << "\n";

    mShape.width = std::int32_t(width);
    mShape.height = std::int32_t(height);
    // A resolution in metres only: the unit "unknown" gives the pixels'
    // shape alone.
    png_uint_32 perMetreX = 0, perMetreY = 0;
    int unit = PNG_RESOLUTION_UNKNOWN;
    if (png_get_pHYs(mPng, mInfo, &perMetreX, &perMetreY, &unit) != 0 && unit == PNG_RESOLUTION_METER
        && perMetreX == perMetreY && perMetreX > 0) {
        // Whole dots per metre cannot hold a whole number of dots per
        // inch: a scanner's 300 dpi is written 11811 and reads back 299.9994.
        // A whole dpi within one dot per metre of the count, however the
        // writer rounded, is what it meant, and the reader gets it exactly;
        // a count no whole dpi is that near is converted as it is.
        double const dotsPerInch = perMetreX * 0.0254;
        double const whole = std::round(dotsPerInch);
        // A count of 11800 gives 299.72; 300 dpi would be 11811.02 per metre, 11 away, so 299.72
        // stays. A count of 1 rounds to 0 dpi, exactly 1 away, and so is not turned into the 0
        // that means no resolution.
        mShape.dotsPerInch = std::fabs(whole / 0.0254 - double(perMetreX)) < 1.0 ? whole : dotsPerInch;
    }
    switch (type) {
    case PNG_COLOR_TYPE_PALETTE: {
        mShape.samples = ImageShape::Samples::kIndexed;
        png_colorp palette = nullptr;
        int count = 0;
        if (png_get_PLTE(mPng, mInfo, &palette, &count) != 0) {
            // Entries past the file's count keep the zeros ImageShape starts with, which is black.
            for (int i = 0; i < count && i < 256; ++i) {
                mShape.red[std::size_t(i)] = palette[i].red;
                mShape.green[std::size_t(i)] = palette[i].green;
                mShape.blue[std::size_t(i)] = palette[i].blue;
            }
        }
        break;
    }
    case PNG_COLOR_TYPE_RGB:
        mShape.samples = ImageShape::Samples::kRGB;
        break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        mShape.samples = ImageShape::Samples::kRGBA;
        break;
    default:
        mShape.samples = ImageShape::Samples::kGrey;
        break;
    }
    // Callers size their rows by RowBytes() while libpng writes rows of its own size, so the two
    // must agree before any row is read.
    if (png_get_rowbytes(mPng, mInfo) != mShape.RowBytes())
        throw Failure(path + ": not a PNG image this host reads");
    if (passes == 1 && !deep && png_get_bit_depth(mPng, mInfo) == 8 && mFileBytes.Data() != nullptr
        && filtered <= kLargestInMemory) {
        // Null is no error: the file's bytes are then as they were, and libpng reads on from
        // mMemory's position. mMemory points into mFileBytes, which must therefore stay in place
        // for as long as libpng may still read.
        mInflated = InflatedPng::Inflate(mFileBytes.Data(), mMemory.size, mShape.width, mShape.height,
                                         StoredChannels(type), mBuffers != nullptr ? &mBuffers->rows : nullptr);
        mGreyAlpha = type == PNG_COLOR_TYPE_GRAY_ALPHA;
        // libpng reads no more of the file: its memory goes back now.
        if (mInflated != nullptr && mBuffers != nullptr)
            mBuffers->file = std::move(mFileBytes);
        else if (mInflated != nullptr)
            mFileBytes = LargeBuffer();
    }
    if (passes > 1) {
        // The rows of an interlaced image come in passes over the whole
        // image: read it all now.
        mWhole.resize(mShape.RowBytes() * std::size_t(height));
        // Made outside the guarded step, because a jump would pass over its destructor.
        std::vector<png_bytep> rows(height);
        for (png_uint_32 y = 0; y < height; ++y)
            rows[y] = mWhole.data() + mShape.RowBytes() * y;
        if (!Guarded(mPng, [&] { png_read_image(mPng, rows.data()); }))
            throw Failure(mError.For(path));
    }
}

PngReader::~PngReader()
{
    png_destroy_read_struct(&mPng, &mInfo, nullptr);
    if (mBuffers != nullptr) {
        if (mInflated != nullptr)
            mBuffers->rows = mInflated->TakeRows();
        // Begin may have given the file's memory back already; moving an empty buffer over it
        // would throw that memory away.
        if (mFileBytes.Data() != nullptr)
            mBuffers->file = std::move(mFileBytes);
    }
}

void PngReader::CheckRowsLeft(std::int32_t count) const
{
    // The whole request is refused before any row is read, so asking for 3 rows with 2 left moves
    // nothing. The callers advance mNextRow themselves.
    if (mNextRow + count > mShape.height)
        throw Failure(mFile.Path() + ": asked for rows past the image");
}

std::uint8_t const* PngReader::NextRow()
{
    // Rows inflated whole are lent as they are unfiltered.
    if (mInflated == nullptr || mGreyAlpha)
        return RowReader::NextRow();
    CheckRowsLeft(1);
    ++mNextRow;
    return mInflated->NextRow();
}

void PngReader::ReadRows(std::uint8_t* rows, std::int32_t count)
{
    std::size_t const rowBytes = mShape.RowBytes();
    CheckRowsLeft(count);
    if (!mWhole.empty()) {
        std::copy_n(mWhole.data() + rowBytes * std::size_t(mNextRow), rowBytes * std::size_t(count), rows);
    } else if (mInflated != nullptr) {
        for (std::int32_t r = 0; r < count; ++r) {
            // Not null here: CheckRowsLeft has passed, and InflatedPng's own position moves in
            // step with mNextRow.
            std::uint8_t const* const from = mInflated->NextRow();
            std::uint8_t* const to = rows + rowBytes * std::size_t(r);
            if (!mGreyAlpha) {
                std::memcpy(to, from, rowBytes);
                continue;
            }
            // These rows bypass libpng and its grey to RGB change, so the same widening is done
            // here.
            for (std::int32_t x = 0; x < mShape.width; ++x) {
                to[4 * x] = to[4 * x + 1] = to[4 * x + 2] = from[2 * x];
                to[4 * x + 3] = from[2 * x + 1];
            }
        }
    } else {
        bool const read = Guarded(mPng, [&] {
            for (std::int32_t r = 0; r < count; ++r)
                png_read_row(mPng, rows + rowBytes * std::size_t(r), nullptr);
        });
        if (!read)
            throw Failure(mError.For(mFile.Path()));
    }
    mNextRow += count;
}

PngWriter::PngWriter(ByteWriter& file, std::string const& path, ImageShape const& shape)
    : mFile(file)
    , mPath(path)
    , mRowBytes(shape.RowBytes())
{
    mPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, &mError, OnError, OnWarning);
    mInfo = mPng != nullptr ? png_create_info_struct(mPng) : nullptr;
    try {
        if (mInfo == nullptr)
            throw std::bad_alloc();
        Begin(shape);
    } catch (...) {
        png_destroy_write_struct(&mPng, &mInfo);
        throw;
    }
}

void PngWriter::Begin(ImageShape const& shape)
{
    png_set_write_fn(mPng, &mFile, WriteData, FlushData);
    // In the order of ImageShape::Samples, whose value is the index; a change to that enumeration
    // has to be made here too.
    int const types[] = { PNG_COLOR_TYPE_GRAY, PNG_COLOR_TYPE_PALETTE, PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGB_ALPHA };
    int const type = types[int(shape.samples)];
    png_color palette[256];
    for (std::size_t i = 0; i < 256; ++i)
        palette[i] = { shape.red[i], shape.green[i], shape.blue[i] };
    bool const begun = Guarded(mPng, [&] {
        png_set_IHDR(mPng, mInfo, png_uint_32(shape.width), png_uint_32(shape.height), 8, type, PNG_INTERLACE_NONE,
                     PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
        // All 256 entries are written, since the shape does not tell how many are in use.
        if (type == PNG_COLOR_TYPE_PALETTE)
            png_set_PLTE(mPng, mInfo, palette, 256);
        png_write_info(mPng, mInfo);
    });
    if (!begun)
        throw Failure(mError.For(mPath));
}

PngWriter::~PngWriter()
{
    // Frees libpng's memory but writes nothing; without Finish the file has no end chunk.
    png_destroy_write_struct(&mPng, &mInfo);
}

void PngWriter::WriteRows(std::uint8_t const* rows, std::int32_t count)
{
    bool const written = Guarded(mPng, [&] {
        for (std::int32_t r = 0; r < count; ++r)
            png_write_row(mPng, rows + mRowBytes * std::size_t(r));
    });
    // libpng holds compressed output back, so a write failure may show up some rows late, or only
    // in Finish.
    if (!written)
        throw Failure(mError.For(mPath));
}

void PngWriter::Finish()
{
    // Writes out what is still held back and the end chunk, so it has to come before the flush.
    if (!Guarded(mPng, [&] { png_write_end(mPng, nullptr); }))
        throw Failure(mError.For(mPath));
    mFile.Flush();
}

} // namespace imagefiles
