// The yardsticks of the whole-process benchmark (bench/tools/eihost/
// eihost_bench.py): minimal converters between PAM and PNG with libpng's
// default settings, a row at a time, and the maker of its test images.
//
//   eihost_reference image CONTENT WIDTH HEIGHT CHANNELS OUT.pam
//   eihost_reference pam-to-png IN.pam OUT.png
//   eihost_reference png-to-pam IN.png OUT.pam
//
// CONTENT is one of bench/support/BenchImages.h's (flat, photo, noise,
// dense); CHANNELS 1, 3 or 4. Only 8-bit PAM images whose header is the
// plain form written here are read.

#include "BenchImages.h"

#include <png.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

// Frees each stream on normal return from the function that opened it; unique_ptr skips the call
// for a null pointer, so a failed fopen can be held and tested. The result of fclose is dropped
// here, so a writer that must notice a late write error has to flush first.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Exits with status 1 without unwinding: local destructors don't run, and std::exit itself flushes
// and closes the open streams. An output begun before the failure stays on disk.
[[noreturn]] void Fail(std::string const& why)
{
    std::fprintf(stderr, "eihost_reference: %s\n", why.c_str());
    std::exit(1);
}

// Any count other than 1 or 3 gives RGB_ALPHA, so callers must already have limited channels to 1,
// 3 or 4.
char const* TupleType(int channels)
{
    return channels == 1 ? "GRAYSCALE" : channels == 3 ? "RGB" : "RGB_ALPHA";
}

// The field order must match the scan in ReadPamHeader. Samples start right after the newline that
// follows ENDHDR.
void WritePamHeader(std::FILE* file, int width, int height, int channels)
{
    std::fprintf(file, "P7\nWIDTH %d\nHEIGHT %d\nDEPTH %d\nMAXVAL 255\nTUPLTYPE %s\nENDHDR\n", width, height, channels,
                 TupleType(channels));
}

// Blanks in the format match any run of whitespace, newlines included, but the fields must come in
// this order. DEPTH alone sets the channels; the tuple type is only read past.
void ReadPamHeader(std::FILE* file, int& width, int& height, int& channels)
{
    char type[32] = "";
    int maxval = 0;
    if (std::fscanf(file, "P7 WIDTH %d HEIGHT %d DEPTH %d MAXVAL %d TUPLTYPE %31s", &width, &height, &channels,
                    &maxval, type)
            != 5
        || maxval != 255 || width < 1 || height < 1 || (channels != 1 && channels != 3 && channels != 4))
        Fail("not a PAM image of the plain form");
    // The final newline is taken with fgetc because whitespace in a scan format would also swallow
    // leading samples of value 10 or 32.
    char end[8] = "";
    if (std::fscanf(file, " %7s", end) != 1 || std::strcmp(end, "ENDHDR") != 0 || std::fgetc(file) != '\n')
        Fail("no ENDHDR");
}

// libpng requires that an error handler not return; since Fail exits, the converters need no
// setjmp.
void OnError(png_structp, png_const_charp message)
{
    Fail(message);
}

void Image(char** argv)
{
    bench_images::Content content;
    if (!bench_images::Parse(argv[2], content))
        Fail(std::string("unknown content ") + argv[2]);
    // atoi gives 0 for text that is no number, which the next check refuses.
    int const width = std::atoi(argv[3]), height = std::atoi(argv[4]), channels = std::atoi(argv[5]);
    if (width < 1 || height < 1 || (channels != 1 && channels != 3 && channels != 4))
        Fail("bad size or channels");
    std::vector<std::uint8_t> const pixels = bench_images::Pixels(content, width, height, channels);
    File out(std::fopen(argv[6], "wb"));
    if (!out)
        Fail(std::string("cannot create ") + argv[6]);
    WritePamHeader(out.get(), width, height, channels);
    // Flushing here brings out a full disk while it can still be reported.
    if (std::fwrite(pixels.data(), 1, pixels.size(), out.get()) != pixels.size() || std::fflush(out.get()) != 0)
        Fail(std::string("cannot write ") + argv[6]);
}

void PamToPng(char const* from, char const* to)
{
    File in(std::fopen(from, "rb"));
    // Opening for writing empties the target at once, before the input's header is checked, so the
    // two paths must name different files.
    File out(std::fopen(to, "wb"));
    if (!in || !out)
        Fail("cannot open the files");
    int width = 0, height = 0, channels = 0;
    ReadPamHeader(in.get(), width, height, channels);
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, out.get());
    // Indexed by channel count; ReadPamHeader has refused 0 and 2, so those fillers are not
    // reached.
    int const types[] = { 0, PNG_COLOR_TYPE_GRAY, 0, PNG_COLOR_TYPE_RGB, PNG_COLOR_TYPE_RGB_ALPHA };
    png_set_IHDR(png, info, png_uint_32(width), png_uint_32(height), 8, types[channels], PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    // One byte per sample without padding: 200 RGB pixels make 600 bytes.
    std::vector<png_byte> row(std::size_t(width) * std::size_t(channels));
    for (int y = 0; y < height; ++y) {
        if (std::fread(row.data(), 1, row.size(), in.get()) != row.size())
            Fail("the samples are cut short");
        png_write_row(png, row.data());
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
}

void PngToPam(char const* from, char const* to)
{
    File in(std::fopen(from, "rb"));
    File out(std::fopen(to, "wb"));
    if (!in || !out)
        Fail("cannot open the files");
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, OnError, nullptr);
    png_infop info = png_create_info_struct(png);
    png_init_io(png, in.get());
    png_read_info(png, info);
    int const type = png_get_color_type(png, info);
    // No libpng transformations are set, so rows arrive as stored: palette indexes or 16-bit
    // samples would not fit the header's MAXVAL 255, and interlaced images would need several
    // passes.
    if (png_get_bit_depth(png, info) != 8 || png_get_interlace_type(png, info) != PNG_INTERLACE_NONE
        || (type != PNG_COLOR_TYPE_GRAY && type != PNG_COLOR_TYPE_RGB && type != PNG_COLOR_TYPE_RGB_ALPHA))
        Fail("only 8-bit grey, RGB and RGBA images without interlacing are read");
    int const width = int(png_get_image_width(png, info)), height = int(png_get_image_height(png, info));
    int const channels = png_get_channels(png, info);
    WritePamHeader(out.get(), width, height, channels);
    std::vector<png_byte> row(png_get_rowbytes(png, info));
    for (int y = 0; y < height; ++y) {
        png_read_row(png, row.data(), nullptr);
        if (std::fwrite(row.data(), 1, row.size(), out.get()) != row.size())
            Fail("cannot write the samples");
    }
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    if (std::fflush(out.get()) != 0)
        Fail("cannot write the samples");
}

} // namespace

int main(int argc, char** argv)
{
    // The counts below include the program name, so image with its five operands needs 7.
    std::string const command = argc > 1 ? argv[1] : "";
    if (command == "image" && argc == 7)
        Image(argv);
    else if (command == "pam-to-png" && argc == 4)
        PamToPng(argv[2], argv[3]);
    else if (command == "png-to-pam" && argc == 4)
        PngToPam(argv[2], argv[3]);
    else
        Fail("usage: eihost_reference image CONTENT WIDTH HEIGHT CHANNELS OUT.pam | pam-to-png IN OUT | "
             "png-to-pam IN OUT");
    return 0;
}
