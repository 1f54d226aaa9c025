#include "Png.h"

#include "host/HostInterface.h"

#include <png.h>

#include <cstdio>
#include <cstring>
#include <memory>
#include <vector>

namespace eihost {

namespace {

using testhost::HostImage;

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// libpng reports errors by a long jump back into the function that set it
// up; the message goes to the buffer behind the error pointer first.
struct ErrorText {
    char text[200] = "";
};

[[noreturn]] void OnError(png_structp png, png_const_charp message)
{
    auto* error = static_cast<ErrorText*>(png_get_error_ptr(png));
    std::snprintf(error->text, sizeof error->text, "%s", message);
    png_longjmp(png, 1);
}

void OnWarning(png_structp, png_const_charp) {}

// What decoding gives, kept behind a pointer so that nothing the long jump
// skips over needs cleaning up.
struct Decoded {
    png_uint_32 width = 0;
    png_uint_32 height = 0;
    int colorType = 0;
    std::vector<png_byte> pixels;
    std::vector<png_bytep> rows;
    std::vector<png_color> palette;
};

bool Decode(std::FILE* file, Decoded* out, ErrorText* error)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, error, OnError, OnWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return false;
    }
    png_init_io(png, file);
    png_read_info(png, info);
    int const colorType = png_get_color_type(png, info);
    if (png_get_bit_depth(png, info) == 16)
        png_set_strip_16(png);
    if (colorType == PNG_COLOR_TYPE_PALETTE) {
        png_set_packing(png);
        png_colorp palette = nullptr;
        int count = 0;
        if (png_get_PLTE(png, info, &palette, &count) != 0)
            out->palette.assign(palette, palette + count);
    }
    if (colorType == PNG_COLOR_TYPE_GRAY)
        png_set_expand_gray_1_2_4_to_8(png);
    if (colorType == PNG_COLOR_TYPE_GRAY_ALPHA)
        png_set_gray_to_rgb(png);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    out->width = png_get_image_width(png, info);
    out->height = png_get_image_height(png, info);
    out->colorType = png_get_color_type(png, info);
    std::size_t const rowBytes = png_get_rowbytes(png, info);
    out->pixels.resize(rowBytes * out->height);
    for (png_uint_32 y = 0; y < out->height; ++y)
        out->rows.push_back(out->pixels.data() + y * rowBytes);
    png_read_image(png, out->rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

bool Encode(std::FILE* file, HostImage const& image, int colorType, std::vector<png_bytep>& rows,
            std::vector<png_color> const& palette, ErrorText* error)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, error, OnError, OnWarning);
    if (png == nullptr)
        return false;
    png_infop info = png_create_info_struct(png);
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_init_io(png, file);
    png_set_IHDR(png, info, png_uint_32(image.width), png_uint_32(image.height), 8, colorType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (colorType == PNG_COLOR_TYPE_PALETTE)
        png_set_PLTE(png, info, palette.data(), int(palette.size()));
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

// The PNG colour type a host image is written as, or -1.
int ColorTypeOf(HostImage const& image)
{
    if (image.mode == kImageModeGrayScale && image.planes == 1)
        return PNG_COLOR_TYPE_GRAY;
    if (image.mode == kImageModeIndexedColor && image.planes == 1)
        return PNG_COLOR_TYPE_PALETTE;
    if (image.mode == kImageModeRGBColor && image.planes == 3)
        return PNG_COLOR_TYPE_RGB;
    if (image.mode == kImageModeRGBColor && image.planes == 4)
        return PNG_COLOR_TYPE_RGB_ALPHA;
    return -1;
}

} // namespace

std::string ReadPng(std::string const& path, HostImage& image)
{
    File file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return "cannot open " + path;
    Decoded decoded;
    ErrorText error;
    if (!Decode(file.get(), &decoded, &error))
        return path + ": not a PNG image (" + error.text + ")";
    if (decoded.width > 32767 || decoded.height > 32767)
        return path + ": larger than 32767 pixels a side";
    int planes = 1;
    short mode = kImageModeGrayScale;
    switch (decoded.colorType) {
    case PNG_COLOR_TYPE_PALETTE:
        mode = kImageModeIndexedColor;
        break;
    case PNG_COLOR_TYPE_RGB:
        mode = kImageModeRGBColor;
        planes = 3;
        break;
    case PNG_COLOR_TYPE_RGB_ALPHA:
        mode = kImageModeRGBColor;
        planes = 4;
        break;
    default:
        break;
    }
    image = HostImage {};
    image.Resize(mode, std::int32_t(decoded.width), std::int32_t(decoded.height), planes);
    for (std::size_t i = 0; i < decoded.palette.size() && i < 256; ++i) {
        image.red[i] = decoded.palette[i].red;
        image.green[i] = decoded.palette[i].green;
        image.blue[i] = decoded.palette[i].blue;
    }
    for (std::int32_t y = 0; y < image.height; ++y)
        for (std::int32_t x = 0; x < image.width; ++x)
            for (std::int32_t p = 0; p < planes; ++p)
                image.At(p, y, x) = decoded.rows[std::size_t(y)][std::size_t(x * planes + p)];
    return "";
}

std::string WritePng(std::string const& path, HostImage const& image)
{
    int const colorType = ColorTypeOf(image);
    if (colorType < 0)
        return "no PNG form for this image";
    std::vector<png_byte> pixels(std::size_t(image.width) * std::size_t(image.height) * std::size_t(image.planes));
    std::vector<png_bytep> rows;
    for (std::int32_t y = 0; y < image.height; ++y) {
        png_bytep row = pixels.data() + std::size_t(y) * std::size_t(image.width) * std::size_t(image.planes);
        rows.push_back(row);
        for (std::int32_t x = 0; x < image.width; ++x)
            for (std::int32_t p = 0; p < image.planes; ++p)
                row[x * image.planes + p] = image.At(p, y, x);
    }
    std::vector<png_color> palette(256);
    for (std::size_t i = 0; i < 256; ++i)
        palette[i] = { image.red[i], image.green[i], image.blue[i] };
    File file(std::fopen(path.c_str(), "wb"));
    if (!file)
        return "cannot create " + path;
    ErrorText error;
    if (!Encode(file.get(), image, colorType, rows, palette, &error))
        return path + ": " + error.text;
    if (std::fflush(file.get()) != 0)
        return "cannot write " + path;
    return "";
}

} // namespace eihost
