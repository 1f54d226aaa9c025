#pragma once

// PNG files written and read by libpng, the oracle of the PNG decoder's tests
// and benchmark, and a chunk-level view of a file to edit it. Tests and
// benchmarks only.

#include <csetjmp>
#include <cstdint>
#include <cstring>
#include <optional>
#include <random>
#include <string>
#include <vector>

#include <png.h>
#include <zlib.h>

namespace Dravon::test {

using PngBytes = std::vector<unsigned char>;

// What to write: the header's fields, the samples (rows of width * channels
// * depth / 8 bytes, big-endian at depth 16), the tables and how to encode.
struct PngSpec {
    int width = 8;
    int height = 8;
    int colourType = PNG_COLOR_TYPE_RGB;
    int bitDepth = 8;
    bool interlaced = false;
    // The filters libpng may choose from (PNG_FILTER_NONE ... PNG_ALL_FILTERS);
    // one bit forces that filter on every row.
    int filters = PNG_ALL_FILTERS;
    int compression = 6;
    PngBytes samples;
    std::vector<png_color> palette;
    // The palette's alpha entries (tRNS of a palette image).
    PngBytes paletteAlpha;
    // A colour key (tRNS of a grey or RGB image): grey in .gray, else RGB.
    std::optional<png_color_16> key;
    // The largest image data chunk; 0 leaves libpng's default.
    std::size_t dataChunkSize = 0;
    // Text, time, gamma, background, resolution and a private chunk.
    bool ancillary = false;
    // A resolution of its own (pHYs): pixels per unit across and down, and
    // the unit (PNG_RESOLUTION_METER or _UNKNOWN).
    struct Resolution {
        png_uint_32 x;
        png_uint_32 y;
        int unit;
    };
    std::optional<Resolution> resolution;
};

inline int PngChannels(int colourType)
{
    switch (colourType) {
    case PNG_COLOR_TYPE_GRAY:
    case PNG_COLOR_TYPE_PALETTE:
        return 1;
    case PNG_COLOR_TYPE_GRAY_ALPHA:
        return 2;
    case PNG_COLOR_TYPE_RGB:
        return 3;
    default:
        return 4;
    }
}

inline std::size_t PngRowBytes(PngSpec const& spec)
{
    return (std::size_t(spec.width) * PngChannels(spec.colourType) * spec.bitDepth + 7) / 8;
}

// Random samples for the image's size (palette indices below the palette's
// size). `smooth` makes shaded content with a little grain, as in
// photographs and icons, instead of noise.
inline void FillSamples(PngSpec& spec, std::uint32_t seed, bool smooth = false)
{
    std::mt19937 random(seed);
    std::size_t const rowBytes = PngRowBytes(spec);
    spec.samples.assign(rowBytes * spec.height, 0);
    int const channels = PngChannels(spec.colourType);
    for (int y = 0; y < spec.height; ++y) {
        for (std::size_t i = 0; i < rowBytes; ++i) {
            unsigned int value = random();
            if (smooth) {
                int const x = int(i) / channels;
                value = (x * 3 + y * 2 + int(i % channels) * 40) / 4 + (random() % 8 == 0 ? 1 : 0);
            }
            if (spec.colourType == PNG_COLOR_TYPE_PALETTE && !spec.palette.empty())
                value %= spec.palette.size();
            spec.samples[y * rowBytes + i] = static_cast<unsigned char>(value);
        }
    }
}

inline std::vector<png_color> RandomPalette(std::size_t entries, std::uint32_t seed)
{
    std::mt19937 random(seed);
    std::vector<png_color> palette(entries);
    for (auto& c : palette)
        c = {png_byte(random()), png_byte(random()), png_byte(random())};
    return palette;
}

namespace detail {

inline void AppendBytes(png_structp png, png_bytep data, png_size_t length)
{
    auto* out = static_cast<PngBytes*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

inline void NoFlush(png_structp) {}

// Kept apart from anything with a destructor: libpng reports errors by
// longjmp.
inline bool WriteWithLibpng(PngSpec const& spec, PngBytes* out, png_bytep* rows)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, AppendBytes, NoFlush);
    png_set_IHDR(png, info, spec.width, spec.height, spec.bitDepth, spec.colourType,
                 spec.interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, spec.filters);
    png_set_compression_level(png, spec.compression);
    if (spec.dataChunkSize != 0)
        png_set_compression_buffer_size(png, spec.dataChunkSize);
    if (!spec.palette.empty())
        png_set_PLTE(png, info, spec.palette.data(), int(spec.palette.size()));
    if (!spec.paletteAlpha.empty())
        png_set_tRNS(png, info, spec.paletteAlpha.data(), int(spec.paletteAlpha.size()), nullptr);
    png_color_16 key{};
    if (spec.key) {
        key = *spec.key;
        png_set_tRNS(png, info, nullptr, 0, &key);
    }
    png_text texts[2] = {};
    png_time time{2024, 5, 6, 7, 8, 9};
    png_color_16 background{};
    png_unknown_chunk custom{};
    if (spec.ancillary) {
        texts[0].compression = PNG_TEXT_COMPRESSION_NONE;
        texts[0].key = const_cast<char*>("Title");
        texts[0].text = const_cast<char*>("An icon");
        texts[1].compression = PNG_TEXT_COMPRESSION_zTXt;
        texts[1].key = const_cast<char*>("Comment");
        texts[1].text = const_cast<char*>("Written for the decoder's tests, compressed.");
        png_set_text(png, info, texts, 2);
        png_set_tIME(png, info, &time);
        png_set_gAMA_fixed(png, info, 45455);
        png_set_bKGD(png, info, &background);
        png_set_pHYs(png, info, 2835, 2835, PNG_RESOLUTION_METER);
        std::memcpy(custom.name, "prVt", 5);
        custom.data = reinterpret_cast<png_bytep>(const_cast<char*>("private"));
        custom.size = 7;
        custom.location = PNG_HAVE_IHDR;
        png_set_keep_unknown_chunks(png, PNG_HANDLE_CHUNK_ALWAYS, nullptr, 0);
        png_set_unknown_chunks(png, info, &custom, 1);
    }
    if (spec.resolution)
        png_set_pHYs(png, info, spec.resolution->x, spec.resolution->y, spec.resolution->unit);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    png_destroy_write_struct(&png, &info);
    return true;
}

} // namespace detail

// The spec written by libpng; empty when libpng refuses it.
inline PngBytes WritePng(PngSpec const& spec)
{
    std::size_t const rowBytes = PngRowBytes(spec);
    std::vector<png_bytep> rows(std::size_t(spec.height));
    PngBytes samples = spec.samples;
    samples.resize(rowBytes * spec.height);
    for (int y = 0; y < spec.height; ++y)
        rows[y] = samples.data() + y * rowBytes;
    PngBytes out;
    if (!detail::WriteWithLibpng(spec, &out, rows.data()))
        return {};
    return out;
}

// A file decoded by libpng's simplified API to 8-bit RGBA (alpha 255 where
// the file has none); empty when libpng fails.
struct PngRgba {
    int width = 0;
    int height = 0;
    PngBytes pixels;
};

inline PngRgba ReadRgbaWithLibpng(PngBytes const& file)
{
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, file.data(), file.size()))
        return {};
    image.format = PNG_FORMAT_RGBA;
    PngRgba rgba{int(image.width), int(image.height), PngBytes(PNG_IMAGE_SIZE(image))};
    if (!png_image_finish_read(&image, nullptr, rgba.pixels.data(), 0, nullptr)) {
        png_image_free(&image);
        return {};
    }
    return rgba;
}

// A file as its chunks, to edit and join again.
struct PngChunk {
    std::string type;
    PngBytes data;
    std::uint32_t crc;
};

inline std::uint32_t ChunkCrc(std::string const& type, PngBytes const& data)
{
    uLong crc = crc32(0, reinterpret_cast<Bytef const*>(type.data()), 4);
    return std::uint32_t(crc32(crc, data.data(), uInt(data.size())));
}

inline PngChunk MakeChunk(std::string const& type, PngBytes data)
{
    std::uint32_t const crc = ChunkCrc(type, data);
    return {type, std::move(data), crc};
}

inline std::uint32_t BigEndian32(unsigned char const* p)
{
    return std::uint32_t(p[0]) << 24 | std::uint32_t(p[1]) << 16 | std::uint32_t(p[2]) << 8 | p[3];
}

inline void PutBigEndian32(PngBytes& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(value >> shift));
}

// The chunks after the signature of a well-formed file.
inline std::vector<PngChunk> SplitChunks(PngBytes const& file)
{
    std::vector<PngChunk> chunks;
    for (std::size_t at = 8; at + 12 <= file.size();) {
        std::uint32_t const length = BigEndian32(&file[at]);
        PngChunk chunk{std::string(reinterpret_cast<char const*>(&file[at + 4]), 4),
                       PngBytes(file.begin() + at + 8, file.begin() + at + 8 + length), 0};
        chunk.crc = BigEndian32(&file[at + 8 + length]);
        chunks.push_back(std::move(chunk));
        at += 12 + length;
    }
    return chunks;
}

inline PngBytes PngSignature() { return {137, 80, 78, 71, 13, 10, 26, 10}; }

// The signature and the chunks, each with the CRC it carries.
inline PngBytes JoinChunks(std::vector<PngChunk> const& chunks)
{
    PngBytes out = PngSignature();
    for (PngChunk const& chunk : chunks) {
        PutBigEndian32(out, std::uint32_t(chunk.data.size()));
        out.insert(out.end(), chunk.type.begin(), chunk.type.end());
        out.insert(out.end(), chunk.data.begin(), chunk.data.end());
        PutBigEndian32(out, chunk.crc);
    }
    return out;
}

// A header chunk's 13 bytes.
inline PngBytes HeaderData(std::uint32_t width, std::uint32_t height, int bitDepth, int colourType,
                           int interlace = 0, int filterMethod = 0)
{
    PngBytes data;
    PutBigEndian32(data, width);
    PutBigEndian32(data, height);
    data.insert(data.end(), {static_cast<unsigned char>(bitDepth), static_cast<unsigned char>(colourType), 0,
                             static_cast<unsigned char>(filterMethod), static_cast<unsigned char>(interlace)});
    return data;
}

inline PngBytes Deflate(PngBytes const& raw)
{
    uLongf size = compressBound(uLong(raw.size()));
    PngBytes out(size);
    compress(out.data(), &size, raw.data(), uLong(raw.size()));
    out.resize(size);
    return out;
}

} // namespace Dravon::test
