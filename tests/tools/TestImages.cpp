/*
 * Moves test images between HostImage's separate sample planes and files or plain colour lists, so
 * that a test can compare pixels whatever form they were stored in. The writers first interleave
 * the planes, then hand the samples to libpng or append them to a PAM header. The readers go the
 * other way and expand grey, palette and RGB pixels to four values each, row by row, which is the
 * order Colours uses too, so the lists compare directly. A failed PNG write is a gtest assertion
 * that ends the writer but not the calling test, while an unreadable image gives an empty list.
 */
#include "TestImages.h"

#include "host/HostInterface.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <cstdio>
#include <filesystem>
#include <sstream>

namespace eihost_test {

using testhost::HostImage;

std::vector<Colour> Colours(HostImage const& image)
{
    // Plane 0 holds the grey value, the palette index or the red, depending on the mode. An
    // indexed pixel of 7 becomes red[7], green[7], blue[7]; alpha is 255 unless there is a fourth
    // plane.
    std::vector<Colour> colours;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x) {
            int const v = image.At(0, y, x);
            auto const entry = std::size_t(v);
            if (image.mode == kImageModeGrayScale)
                colours.push_back({ v, v, v, 255 });
            else if (image.mode == kImageModeIndexedColor)
                colours.push_back({ image.red[entry], image.green[entry], image.blue[entry], 255 });
            else
                colours.push_back(
                    { v, image.At(1, y, x), image.At(2, y, x), image.planes == 4 ? image.At(3, y, x) : 255 });
        }
    }
    return colours;
}

namespace {

// The image's samples interleaved, pixel after pixel.
std::vector<std::uint8_t> Interleaved(HostImage const& image)
{
    // The plane loop is the innermost, so two RGB pixels come out as r0 g0 b0 r1 g1 b1.
    std::vector<std::uint8_t> samples;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            for (int p = 0; p < image.planes; ++p)
                samples.push_back(image.At(p, y, x));
    return samples;
}

} // namespace

void WritePng(std::string const& path, HostImage const& image)
{
    // Zeroed first because libpng expects the unused fields, its opaque pointer among them, to be
    // null before it is called.
    png_image png {};
    png.version = PNG_IMAGE_VERSION;
    png.width = png_uint_32(image.width);
    png.height = png_uint_32(image.height);
    std::vector<std::uint8_t> colormap;
    if (image.mode == kImageModeIndexedColor) {
        // With the colormap flag the samples are one-byte indexes and RGB describes the palette's
        // entries, here 256 × 3 = 768 bytes.
        png.format = PNG_FORMAT_RGB | PNG_FORMAT_FLAG_COLORMAP;
        png.colormap_entries = 256;
        for (std::size_t i = 0; i < 256; ++i)
            colormap.insert(colormap.end(), { image.red[i], image.green[i], image.blue[i] });
    } else {
        png.format = image.planes == 1 ? PNG_FORMAT_GRAY : image.planes == 3 ? PNG_FORMAT_RGB : PNG_FORMAT_RGBA;
    }
    std::vector<std::uint8_t> const samples = Interleaved(image);
    // A row stride of 0 tells libpng that the rows are packed without padding, as Interleaved
    // leaves them.
    ASSERT_TRUE(png_image_write_to_file(&png, path.c_str(), 0, samples.data(), 0,
                                        colormap.empty() ? nullptr : colormap.data()))
        << png.message;
}

// The image must have three planes: the header says RGB and the row pointers step by width × 3.
void WriteInterlacedPng(std::string const& path, HostImage const& image)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    ASSERT_NE(file, nullptr);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, PNG_COLOR_TYPE_RGB,
                 PNG_INTERLACE_ADAM7, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    std::vector<std::uint8_t> samples = Interleaved(image);
    // The rows point into samples, which must stay alive and unchanged in size until the image is
    // written. Row 2 of an image 5 wide starts at byte 2 × 5 × 3 = 30.
    std::vector<png_bytep> rows;
    for (int y = 0; y < image.height; ++y)
        rows.push_back(samples.data() + std::size_t(y) * std::size_t(image.width) * 3);
    // Takes all the rows at once, since interlacing passes over the whole image several times.
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
}

void WritePam(std::string const& path, HostImage const& image)
{
    // Indexed by the number of planes, which must therefore be 1, 3 or 4 to give a tuple type.
    char const* const types[] = { "", "GRAYSCALE", "", "RGB", "RGB_ALPHA" };
    std::ostringstream header;
    header << "P7\nWIDTH " << image.width << "\nHEIGHT " << image.height << "\nDEPTH " << image.planes
           << "\nMAXVAL 255\nTUPLTYPE " << types[image.planes] << "\nENDHDR\n";
    std::vector<std::uint8_t> const samples = Interleaved(image);
    dravon_test::WriteFile(path, header.str() + std::string(samples.begin(), samples.end()));
}

PngPixels ReadPng(std::string const& path)
{
    PngPixels pixels;
    png_image png {};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str()))
        return pixels;
    pixels.width = int(png.width);
    pixels.height = int(png.height);
    // What the file itself holds must be read here, before the format is overwritten to ask for
    // RGBA.
    pixels.grey = (png.format & PNG_FORMAT_FLAG_COLOR) == 0;
    pixels.palette = (png.format & PNG_FORMAT_FLAG_COLORMAP) != 0;
    pixels.paletteEntries = int(png.colormap_entries);
    png.format = PNG_FORMAT_RGBA;
    // The size depends on the format, so it is taken after RGBA is set: four bytes for each pixel.
    std::vector<std::uint8_t> samples(PNG_IMAGE_SIZE(png));
    // A failure this late returns a fresh value, so the size already noted is dropped too.
    if (!png_image_finish_read(&png, nullptr, samples.data(), 0, nullptr))
        return PngPixels {};
    for (std::size_t i = 0; i + 3 < samples.size(); i += 4)
        pixels.colours.push_back({ samples[i], samples[i + 1], samples[i + 2], samples[i + 3] });
    return pixels;
}

std::vector<Colour> ReadPam(std::string const& path, int* width, int* height)
{
    std::string const bytes = dravon_test::ReadFile(path);
    std::size_t const end = bytes.find("ENDHDR\n");
    if (bytes.rfind("P7\n", 0) != 0 || end == std::string::npos)
        return {};
    std::istringstream header(bytes.substr(3, end - 3));
    int w = 0, h = 0, depth = 0, maxval = 0;
    std::string key, type;
    while (header >> key) {
        if (key == "WIDTH")
            header >> w;
        else if (key == "HEIGHT")
            header >> h;
        else if (key == "DEPTH")
            header >> depth;
        else if (key == "MAXVAL")
            header >> maxval;
        else if (key == "TUPLTYPE")
            header >> type;
    }
    // The samples start right after "ENDHDR\n", which is 7 bytes long.
    std::size_t const start = end + 7;
    // The samples must fill the rest exactly, 2 × 3 × 4 = 24 bytes for a 2 × 3 RGBA image, so the
    // loop below ends on a whole pixel. Width and height are handed out after this check and stay
    // untouched on failure.
    if (maxval != 255 || (depth != 1 && depth != 3 && depth != 4)
        || bytes.size() - start != std::size_t(w) * std::size_t(h) * std::size_t(depth))
        return {};
    if (width != nullptr)
        *width = w;
    if (height != nullptr)
        *height = h;
    std::vector<Colour> colours;
    for (std::size_t i = start; i < bytes.size(); i += std::size_t(depth)) {
        // Through unsigned char, or a sample of 200 would read as -56 where char is signed.
        auto const s = [&](std::size_t k) { return int(static_cast<unsigned char>(bytes[i + k])); };
        if (depth == 1)
            colours.push_back({ s(0), s(0), s(0), 255 });
        else
            colours.push_back({ s(0), s(1), s(2), depth == 4 ? s(3) : 255 });
    }
    return colours;
}

// Names without their path, subfolders included but not entered; the set makes the result
// independent of the folder's own order. A folder that cannot be opened throws.
std::set<std::string> Listing(std::string const& folder)
{
    std::set<std::string> names;
    for (auto const& entry : std::filesystem::directory_iterator(folder))
        names.insert(entry.path().filename().string());
    return names;
}

std::string PngHeaderOnly(std::uint32_t width, std::uint32_t height, int colourType, int bitDepth)
{
    auto big32 = [](std::uint32_t v) {
        return std::string { char(v >> 24), char(v >> 16), char(v >> 8), char(v) };
    };
    // The length counts the data alone, while the checksum covers the type and the data.
    auto chunk = [&](std::string const& type, std::string const& data) {
        std::string const body = type + data;
        auto const crc = std::uint32_t(crc32(0, reinterpret_cast<Bytef const*>(body.data()), uInt(body.size())));
        return big32(std::uint32_t(data.size())) + body + big32(crc);
    };
    std::string const header
        = big32(width) + big32(height) + std::string { char(bitDepth), char(colourType), 0, 0, 0 };
    // Signature 8, header chunk 25 and empty data chunk 12: 45 bytes, with no end chunk.
    return std::string("\x89PNG\r\n\x1a\n", 8) + chunk("IHDR", header) + chunk("IDAT", "");
}

} // namespace eihost_test
