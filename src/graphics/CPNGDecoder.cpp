/*
 * Decodes a PNG stream into a pixmap with 8-bit planes. The work runs in a fixed order: signature,
 * header, remaining chunks, inflation, unfiltering in place and rendering. The header settles the
 * layout records and the expected size on which the later steps depend, while the chunk handlers
 * collect palette, transparency and compressed data in the decoder's own fields. Those fields are
 * reset before a decode and again when it ends, by success or by exception, so one decoder can
 * take several streams in turn. Input that fails a check throws, but an undefined colour type
 * gives a null pixmap.
 */
#include "graphics/CPNGDecoder.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstring>

#include <zlib.h>

#include "core/CException.h"
#include "core/CMemoryContainer.h"
#include "graphics/PNGRowFilters.h"
#include "pixels/CMemoryPixmap.h"

namespace Dravon {

namespace {

constexpr char kInvalidSignature[] =
    "$$$/Dravon/PNGDecoder/Error/InvalidSig=This is not valid PNG data. It does not begin with a proper signature.";
constexpr char kInvalidHeader[] = "$$$/Dravon/PNGDecoder/Error/InvalidHeader=The PNG header data is not valid.";
constexpr char kMemoryError[] = "$$$/Dravon/CPNGDecoder/Error/MemoryError=PNG Decoder Memory Error.";
constexpr char kInvalidDepth[] = "$$$/Dravon/PNGDecoder/Error/InvalidDepth=The PNG pixel depth is not supported.";

[[noreturn]] void Fail(char const* message) { throw CError(message, false, true); }

constexpr unsigned char kSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};

// The most the image data may inflate to; a header that announces more is
// refused before anything is allocated.
constexpr std::uint64_t kMaxInflatedBytes = 64u << 20;
// The most compressed data kept. Deflate needs far less than twice the
// inflated size for anything it can encode, so more than this could never
// inflate to a size the decoder accepts.
constexpr std::uint64_t kMaxImageDataBytes = 2 * kMaxInflatedBytes;
// The joined image data grows by this much at a time.
constexpr unsigned long kImageDataGranule = 64u << 10;

// The largest 32-bit int, so that width and height can be cast to int for the pixmap without
// turning negative.
constexpr unsigned int kMaxDimension = 0x7FFFFFFF;

// The planes of the pixmap for a colour type; 0 for the types PNG does not
// define.
int PlaneCount(CPNGFormat const& format)
{
    // Types 4 and 6 carry alpha in their samples, so the flag matters to 0, 2 and 3 only. It is
    // set by the tRNS chunk, so the count is final only after the chunks have been read.
    bool const alpha = format.transparency != 0;
    switch (format.colourType) {
    case 0:
        return alpha ? 2 : 1;
    case 2:
    case 3:
        return alpha ? 4 : 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 0;
    }
}

// Samples per pixel in the file, not planes in the pixmap: a palette image has one index per pixel
// here but 3 or 4 planes in PlaneCount.
unsigned char ChannelCount(unsigned char colourType)
{
    switch (colourType) {
    case 0:
    case 3:
        return 1;
    case 2:
        return 3;
    case 4:
        return 2;
    case 6:
        return 4;
    default:
        return 0;
    }
}

// One row of a layout record into the planes. Pixel i goes to column
// i * step of each plane row; when the step is known to be 1 the loops run
// over contiguous bytes and vectorise.
template <bool kContiguous>
struct RowRenderer {
    CPNGFormat const& format;
    std::uint32_t const* palette;
    int step;

    // The contiguous form ignores `step`, so it may be used only when the step is 1. Otherwise,
    // with a step of 8, pixel 3 lands 24 columns after the pass's first.
    int At(int i) const { return kContiguous ? i : step * i; }

    void Grey(unsigned char const* s, int n, unsigned char* const* p, bool alpha) const
    {
        for (int i = 0; i < n; ++i)
            p[0][At(i)] = s[i];
        // With a key of 128, the samples 127 and 128 get the alphas 255 and 0.
        if (alpha) {
            // A key above 255 matches no 8-bit sample.
            unsigned int const key = format.keyRed;
            for (int i = 0; i < n; ++i)
                p[1][At(i)] = s[i] == key ? 0 : 255;
        }
    }

    void RGB(unsigned char const* s, int n, unsigned char* const* p, bool alpha) const
    {
        for (int i = 0; i < n; ++i) {
            p[0][At(i)] = s[3 * i];
            p[1][At(i)] = s[3 * i + 1];
            p[2][At(i)] = s[3 * i + 2];
        }
        if (alpha) {
            // All three samples must match for a pixel to become transparent: under the key (255,
            // 0, 255), the pixel (255, 0, 254) stays opaque.
            unsigned int const r = format.keyRed, g = format.keyGreen, b = format.keyBlue;
            for (int i = 0; i < n; ++i)
                p[3][At(i)] = s[3 * i] == r && s[3 * i + 1] == g && s[3 * i + 2] == b ? 0 : 255;
        }
    }

    // One load a pixel from the packed table: red, green, blue and alpha
    // from the low byte up.
    void Palette(unsigned char const* s, int n, unsigned char* const* p, bool alpha) const
    {
        if (alpha) {
            for (int i = 0; i < n; ++i) {
                std::uint32_t const entry = palette[s[i]];
                p[0][At(i)] = static_cast<unsigned char>(entry);
                p[1][At(i)] = static_cast<unsigned char>(entry >> 8);
                p[2][At(i)] = static_cast<unsigned char>(entry >> 16);
                p[3][At(i)] = static_cast<unsigned char>(entry >> 24);
            }
        } else {
            // The fourth plane pointer is null in this case, so the entry's alpha byte must not be
            // written.
            for (int i = 0; i < n; ++i) {
                std::uint32_t const entry = palette[s[i]];
                p[0][At(i)] = static_cast<unsigned char>(entry);
                p[1][At(i)] = static_cast<unsigned char>(entry >> 8);
                p[2][At(i)] = static_cast<unsigned char>(entry >> 16);
            }
        }
    }

    void GreyAlpha(unsigned char const* s, int n, unsigned char* const* p) const
    {
        for (int i = 0; i < n; ++i) {
            p[0][At(i)] = s[2 * i];
            p[1][At(i)] = s[2 * i + 1];
        }
    }

    void RGBA(unsigned char const* s, int n, unsigned char* const* p) const
    {
        for (int i = 0; i < n; ++i) {
            p[0][At(i)] = s[4 * i];
            p[1][At(i)] = s[4 * i + 1];
            p[2][At(i)] = s[4 * i + 2];
            p[3][At(i)] = s[4 * i + 3];
        }
    }

    void Row(unsigned char const* s, int n, unsigned char* const* p) const
    {
        // Must be the same test that PlaneCount makes, since it decides whether the alpha plane
        // written to exists.
        bool const alpha = format.transparency != 0;
        switch (format.colourType) {
        case 0:
            Grey(s, n, p, alpha);
            break;
        case 2:
            RGB(s, n, p, alpha);
            break;
        case 3:
            Palette(s, n, p, alpha);
            break;
        case 4:
            GreyAlpha(s, n, p);
            break;
        case 6:
            RGBA(s, n, p);
            break;
        default:
            break;
        }
    }
};

template <bool kContiguous>
void RenderRows(CPNGFormat const& format, CMemoryPixmap& pixmap, unsigned char const* source,
                CPNGFormat::LayoutInfo const& pass)
{
    // An index is one byte, so 256 entries cover any value without a range check. Red 16, green
    // 32, blue 48 and alpha 255 pack to 0xFF302010.
    std::uint32_t palette[256];
    for (int i = 0; i < 256; ++i) {
        palette[i] = format.paletteRed[i] | std::uint32_t(format.paletteGreen[i]) << 8
            | std::uint32_t(format.paletteBlue[i]) << 16 | std::uint32_t(format.paletteAlpha[i]) << 24;
    }
    RowRenderer<kContiguous> const renderer{format, palette, pass.xStep};
    long const rowBytes = pixmap.GetRowBytes();
    // The planes lie one after another, each taking row bytes times height; plane p starts p times
    // this far from the base.
    long const planeBytes = rowBytes * pixmap.GetHeight();
    int const planes = pixmap.GetPlanes();
    for (int j = 0; j < pass.height; ++j) {
        // Finds where row j of the pass begins within a plane. With yStart 4, yStep 8, xStart 0
        // and 16 row bytes, row 1 is pixmap row 12, at offset 192.
        long const offset = long(pass.yStart + j * pass.yStep) * rowBytes + pass.xStart;
        unsigned char* rows[4] = {};
        for (int p = 0; p < planes; ++p)
            rows[p] = pixmap.Base() + p * planeBytes + offset;
        // The source already points past the first filter-type byte, and the stride counts that
        // byte, so each row start skips its own.
        renderer.Row(source + long(pass.stride) * j, pass.width, rows);
    }
}

} // namespace

CPNGDecoder::CPNGDecoder() : mImageData(0ul, kImageDataGranule) {}

CPNGDecoder::~CPNGDecoder() = default;

void CPNGDecoder::Reset()
{
    CPNGFormat::Reset();
    // Without this the next decode would append its image data to that of the last.
    mImageData.BaseFree();
}

bool CPNGDecoder::ReadSignature(CStream& stream)
{
    unsigned char bytes[8];
    // The eight bytes are consumed whether or not they match, so a caller that wants to read them
    // again must reposition the stream.
    stream.Get(bytes, sizeof bytes);
    return std::memcmp(bytes, kSignature, sizeof bytes) == 0;
}

void CPNGDecoder::TestSignature(CStream& stream)
{
    if (!ReadSignature(stream))
        Fail(kInvalidSignature);
}

unsigned int CPNGDecoder::ReadChunk(CStream& stream, CMemoryContainer& data, unsigned int& type,
                                    unsigned int& length)
{
    length = stream.Get_unum32();
    type = stream.Get_sig32();
    stream.GetBuffer(data, length);
    // The checksum behind the data has to be read even if the caller ignores it, or the next call
    // would take it for a length.
    return stream.Get_unum32();
}

void CPNGDecoder::ReadHeader(CStream& stream)
{
    CMemoryContainer data(4096);
    unsigned int type = 0;
    unsigned int length = 0;
    ReadChunk(stream, data, type, length);
    // The fields read below take 13 bytes: two 4-byte sizes and five single bytes. A longer chunk
    // is accepted and its extra bytes are ignored.
    if (type != 'IHDR' || length < 13)
        Fail(kInvalidHeader);
    width = data.Get_unum32();
    height = data.Get_unum32();
    bitDepth = data.Get_unum8();
    colourType = data.Get_unum8();
    compressionMethod = data.Get_unum8();
    filterMethod = data.Get_unum8();
    interlaceMethod = data.Get_unum8();

    // Rows without filter-type bytes could not be unfiltered, and an empty
    // or enormous image has no pixmap.
    if (width == 0 || height == 0 || width > kMaxDimension || height > kMaxDimension || filterMethod != 0)
        Fail(kInvalidHeader);
    channels = ChannelCount(colourType);

    // Sizes in 64 bits, checked before they become the records' ints.
    std::uint64_t totals[8] = {};
    std::uint64_t expected = 0;
    // Record 0 describes the whole image and is filled even for an interlaced one. Records 1 to 7
    // are the interlace passes, and are zeroed when the image has none.
    for (int k = 0; k < 8; ++k) {
        LayoutInfo& record = layout[k];
        std::uint64_t w = 0;
        std::uint64_t h = 0;
        if (k == 0) {
            w = width;
            h = height;
        } else if (interlaceMethod == 1) {
            // Rounds up, counting the columns at xStart, xStart + xStep and so on that fall inside
            // the image. With start 4 and step 8, a width of 10 gives 13 / 8 = 1, and a width of 4
            // gives 7 / 8 = 0.
            w = (std::uint64_t(width) + record.xStep - 1 - record.xStart) / record.xStep;
            h = (std::uint64_t(height) + record.yStep - 1 - record.yStart) / record.yStep;
        }
        // A pass without pixels has no rows in the stream, not even filter-type bytes; its zero
        // total makes the later steps pass over it.
        if (w == 0 || h == 0) {
            record.width = record.height = record.stride = record.total = 0;
            continue;
        }
        // Rounded up to whole bytes, plus one for the filter type. Ten RGB pixels at 8 bits take
        // 30 bytes, so the stride is 31 and five rows total 155.
        std::uint64_t const pixelBytes = (w * channels * bitDepth + 7) / 8;
        std::uint64_t const stride = pixelBytes + (filterMethod == 0 ? 1 : 0);
        totals[k] = stride * h;
        // Checked before the casts below, so stride and total fit an int. Record 0 is checked for
        // interlaced images as well.
        if (totals[k] > kMaxInflatedBytes)
            Fail(kInvalidHeader);
        record.width = static_cast<int>(w);
        record.height = static_cast<int>(h);
        record.stride = static_cast<int>(stride);
        record.total = static_cast<int>(totals[k]);
        // Adds up only what the stream holds: the passes of an interlaced image, or else the
        // single whole image. Adding record 0 to the passes would count the pixels twice.
        if (interlaceMethod == 1 ? k > 0 : k == 0)
            expected += totals[k];
    }
    if (expected > kMaxInflatedBytes)
        Fail(kInvalidHeader);
    expectedSize = static_cast<unsigned int>(expected);
}

bool CPNGDecoder::Process_IDAT(CMemoryContainer& data, unsigned int length)
{
    if (mImageData.Size() + length > kMaxImageDataBytes)
        Fail(kMemoryError);
    // Several IDAT chunks are pieces of one zlib stream, so they are joined in order of arrival
    // and inflated together later.
    mImageData.Insert(mImageData.Size(), data.Block().Data(), 0, length);
    return true;
}

bool CPNGDecoder::Process_PLTE(CMemoryContainer& data, unsigned int length)
{
    // Only whole triples count, and at most 256 of them: a length of 10 gives 3 entries. Entries
    // beyond these keep the values they had.
    unsigned int const entries = std::min(length / 3, 256u);
    unsigned char rgb[3 * 256];
    data.Get(rgb, 3 * entries);
    for (unsigned int i = 0; i < entries; ++i) {
        paletteRed[i] = rgb[3 * i];
        paletteGreen[i] = rgb[3 * i + 1];
        paletteBlue[i] = rgb[3 * i + 2];
    }
    return true;
}

bool CPNGDecoder::Process_tRNS(CMemoryContainer& data, unsigned int length)
{
    // The chunk's meaning depends on the colour type, which ReadHeader has already set.
    switch (colourType) {
    case 3: {
        // The chunk may be shorter than the palette; the remaining entries keep their alpha. The
        // count stored as `transparency` serves as the flag, so an empty chunk leaves it off.
        unsigned int const entries = std::min(length, 256u);
        data.Get(paletteAlpha, entries);
        transparency = static_cast<int>(entries);
        break;
    }
    case 2:
        keyRed = data.Get_unum16();
        keyGreen = data.Get_unum16();
        keyBlue = data.Get_unum16();
        transparency = 1;
        break;
    case 0:
        // Grey compares samples with the red key alone; the other two are set to match.
        keyRed = keyGreen = keyBlue = data.Get_unum16();
        transparency = 1;
        break;
    // Types 4 and 6 have alpha in every pixel, so the chunk is passed over.
    default:
        break;
    }
    return true;
}

// Chunks that describe colour, text, time or layout mean nothing to an icon.
bool CPNGDecoder::Process_cHRM(CMemoryContainer&, unsigned int) { return true; }
bool CPNGDecoder::Process_gAMA(CMemoryContainer&, unsigned int) { return true; }
bool CPNGDecoder::Process_iCCP(CMemoryContainer&, unsigned int) { return true; }
bool CPNGDecoder::Process_sBIT(CMemoryContainer&, unsigned int) { return true; }
bool CPNGDecoder::Process_sRGB(CMemoryContainer&, unsigned int) { return true; }
bool CPNGDecoder::Process_bKGD(CMemoryContainer&, unsigned int) { return true; }
bool CPNGDecoder::Process_hIST(CMemoryContainer&, unsigned int) { return true; }
bool CPNGDecoder::Process_pHYs(CMemoryContainer&, unsigned int) { return true; }
bool CPNGDecoder::Process_sPLT(CMemoryContainer&, unsigned int) { return true; }
bool CPNGDecoder::Process_tIME(CMemoryContainer&, unsigned int) { return true; }
bool CPNGDecoder::Process_iTXt(CMemoryContainer&, unsigned int) { return true; }
bool CPNGDecoder::Process_tEXt(CMemoryContainer&, unsigned int) { return true; }
bool CPNGDecoder::Process_zTXt(CMemoryContainer&, unsigned int) { return true; }
bool CPNGDecoder::ProcessOther(CMemoryContainer&, unsigned int, unsigned int) { return true; }

// True lets ProcessChunks go on to the next chunk; false would stop it as IEND does. The handlers
// here all answer true, so an unknown type does not end the decode.
bool CPNGDecoder::ProcessChunk(CMemoryContainer& data, unsigned int type, unsigned int length)
{
    switch (type) {
    case 'IDAT':
        return Process_IDAT(data, length);
    case 'PLTE':
        return Process_PLTE(data, length);
    case 'bKGD':
        return Process_bKGD(data, length);
    case 'cHRM':
        return Process_cHRM(data, length);
    case 'gAMA':
        return Process_gAMA(data, length);
    case 'hIST':
        return Process_hIST(data, length);
    case 'iCCP':
        return Process_iCCP(data, length);
    case 'iTXt':
        return Process_iTXt(data, length);
    case 'pHYs':
        return Process_pHYs(data, length);
    case 'sBIT':
        return Process_sBIT(data, length);
    case 'sPLT':
        return Process_sPLT(data, length);
    case 'sRGB':
        return Process_sRGB(data, length);
    case 'tEXt':
        return Process_tEXt(data, length);
    case 'tIME':
        return Process_tIME(data, length);
    case 'tRNS':
        return Process_tRNS(data, length);
    case 'zTXt':
        return Process_zTXt(data, length);
    default:
        return ProcessOther(data, length, type);
    }
}

void CPNGDecoder::ProcessChunks(CStream& stream)
{
    // One buffer serves all the chunks, so a handler must copy what it wants to keep before it
    // returns.
    CMemoryContainer data(4096);
    for (;;) {
        unsigned int type = 0;
        unsigned int length = 0;
        ReadChunk(stream, data, type, length);
        if (type == 'IEND' || !ProcessChunk(data, type, length))
            return;
    }
}

std::unique_ptr<CMemoryPixmap> CPNGDecoder::StreamToPixmap(CStream& stream)
{
    Reset();
    // PNG stores its numbers with the high byte first, so a little-endian machine has to swap
    // them. This must be set before the header is read.
    stream.SetSwap(std::endian::native == std::endian::little);
    try {
        TestSignature(stream);
        ReadHeader(stream);
        // Unfiltering could handle other depths, but the renderer takes one byte per sample.
        // Failing here avoids reading the chunks for nothing.
        if (bitDepth != 8)
            Fail(kInvalidDepth);
        // Only zero matters at this point; the real count is not known until tRNS has been read.
        if (PlaneCount(*this) == 0) {
            Reset();
            return nullptr;
        }
        ProcessChunks(stream);

        // The bytes the image data does not reach stay zero: short data
        // decodes to rows of zeros, never to stale memory.
        CMemoryBlock inflated(expectedSize);
        // Holds the room in the buffer on the way in and the bytes written on the way out. Data
        // that would inflate past the expected size makes uncompress fail rather than overrun the
        // buffer.
        uLongf inflatedSize = expectedSize;
        if (uncompress(inflated.Data(), &inflatedSize, mImageData.Data(), mImageData.Size()) != Z_OK)
            Fail(kMemoryError);
        // If 155 bytes are expected and a complete stream yields 124, the last 31 are cleared.
        // Unfiltering then sees filter type 0 there instead of random types.
        std::memset(inflated.Data() + inflatedSize, 0, expectedSize - inflatedSize);
        mImageData.BaseFree();

        ReverseFilter(inflated.Data());
        // Asked again because tRNS may have added an alpha plane: an RGB image goes from 3 planes
        // to 4.
        auto pixmap = std::make_unique<CMemoryPixmap>(8, int(width), int(height), PlaneCount(*this), 4, 0u);
        RenderImage(*pixmap, inflated.Data());
        // Must wait until rendering is over, since that reads the palette, the keys and the layout
        // from these fields.
        Reset();
        return pixmap;
    } catch (...) {
        Reset();
        throw;
    }
}

std::unique_ptr<CMemoryPixmap> CPNGDecoder::ContainerToPixmap(CContainer& container)
{
    // Decoding starts at the container's first byte, wherever earlier reads left the position.
    container.SetReadPosition(0);
    return StreamToPixmap(container);
}

void CPNGDecoder::ReverseFilter(unsigned char* data) const
{
    // The distance back to the same sample in the pixel to the left, at least 1 for any defined
    // colour type: 3 for RGB at 8 bits.
    int const bpp = (bitDepth * channels + 7) / 8;
    if (interlaceMethod != 1) {
        ReverseFilterImage(data, bpp, layout[0].stride, layout[0].height);
        return;
    }
    // The passes lie back to back, and each is unfiltered as an image of its own, so its first row
    // never refers to the pass before.
    for (int k = 1; k < 8; ++k) {
        if (layout[k].total == 0)
            continue;
        ReverseFilterImage(data, bpp, layout[k].stride, layout[k].height);
        data += layout[k].total;
    }
}

void CPNGDecoder::ReverseFilterImage(unsigned char* data, int bpp, int stride, int rows)
{
    // Such rows hold at most a filter-type byte and no pixels to restore.
    if (stride <= 1)
        return;
    // The row above the first counts as zeros.
    unsigned char const* above = nullptr;
    for (int r = 0; r < rows; ++r) {
        unsigned char* row = data + long(r) * stride;
        UnfilterPNGRow(row[0], row + 1, above, static_cast<std::size_t>(stride - 1), static_cast<unsigned int>(bpp));
        // The next row's filter needs this row's restored bytes, not its filtered ones, so the
        // rows must be handled from top to bottom.
        above = row + 1;
    }
}

void CPNGDecoder::RenderImage(CMemoryPixmap& pixmap, unsigned char const* data) const
{
    if (bitDepth != 8)
        return;
    // Each record's first pixel follows its first row's filter-type byte.
    unsigned char const* source = data + (filterMethod == 0 ? 1 : 0);
    if (interlaceMethod != 1) {
        RenderPass(pixmap, source, layout[0]);
        return;
    }
    for (int k = 1; k < 8; ++k) {
        RenderPass(pixmap, source, layout[k]);
        // A total is a whole number of strides, so the pointer moves from just past one pass's
        // first filter-type byte to just past the next one's. An empty pass adds 0.
        source += layout[k].total;
    }
}

void CPNGDecoder::RenderPass(CMemoryPixmap& pixmap, unsigned char const* source, LayoutInfo const& pass) const
{
    if (pass.width <= 0 || pass.height <= 0)
        return;
    // The step is tested once per pass, which lets the pixel loops do without the multiplication
    // when columns are adjacent.
    if (pass.xStep == 1)
        RenderRows<true>(*this, pixmap, source, pass);
    else
        RenderRows<false>(*this, pixmap, source, pass);
}

} // namespace Dravon
