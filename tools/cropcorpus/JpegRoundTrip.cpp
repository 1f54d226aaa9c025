/*
 * Compresses samples to a JPEG in memory and decodes it back over them, so they keep their size
 * and layout but take on its losses. The compressor finishes the whole stream before the
 * decompressor writes a row, which lets both use the same vector. A libjpeg error in either half
 * becomes an exception; one while decoding can leave some rows already replaced.
 */
#include "JpegRoundTrip.h"

// jpeglib.h needs FILE and size_t declared before it.
#include <cstddef>
#include <cstdio>
#include <jpeglib.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

namespace cropcorpus {

namespace {

// libjpeg reports errors by calling back; they become exceptions here
// instead of its default exit().
[[noreturn]] void Fail(j_common_ptr info)
{
    char message[JMSG_LENGTH_MAX];
    (*info->err->format_message)(info, message);
    throw std::runtime_error(std::string("JPEG: ") + message);
}

} // namespace

void JpegRoundTrip(std::vector<std::uint8_t>& samples, int width, int height, int channels, int quality)
{
    jpeg_error_mgr errors {};
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    {
        jpeg_compress_struct out {};
        out.err = jpeg_std_error(&errors);
        // jpeg_std_error fills in the default handlers, so this one must be set after it, here and
        // again for the decompressor.
        errors.error_exit = Fail;
        jpeg_create_compress(&out);
        try {
            jpeg_mem_dest(&out, &buffer, &size);
            out.image_width = JDIMENSION(width);
            out.image_height = JDIMENSION(height);
            out.input_components = channels;
            out.in_color_space = channels == 3 ? JCS_RGB : JCS_GRAYSCALE;
            // The defaults depend on in_color_space, so it is set first; they also reset the
            // transform and quantisation tables, so those are chosen after.
            jpeg_set_defaults(&out);
            out.dct_method = JDCT_ISLOW;
            jpeg_set_quality(&out, quality, TRUE);
            jpeg_start_compress(&out, TRUE);
            while (out.next_scanline < out.image_height) {
                JSAMPROW row = samples.data() + std::size_t(out.next_scanline) * std::size_t(width * channels);
                jpeg_write_scanlines(&out, &row, 1);
            }
            jpeg_finish_compress(&out);
        } catch (...) {
            jpeg_destroy_compress(&out);
            std::free(buffer);
            throw;
        }
        jpeg_destroy_compress(&out);
    }
    jpeg_decompress_struct in {};
    in.err = jpeg_std_error(&errors);
    errors.error_exit = Fail;
    jpeg_create_decompress(&in);
    try {
        // Decoding reads straight from `buffer`, which must stay allocated until the last row is
        // out.
        jpeg_mem_src(&in, buffer, size);
        jpeg_read_header(&in, TRUE);
        // Reading the header resets the decoding settings, so these follow it.
        in.dct_method = JDCT_ISLOW;
        in.do_fancy_upsampling = TRUE;
        jpeg_start_decompress(&in);
        while (in.output_scanline < in.output_height) {
            JSAMPROW row = samples.data() + std::size_t(in.output_scanline) * std::size_t(width * channels);
            jpeg_read_scanlines(&in, &row, 1);
        }
        jpeg_finish_decompress(&in);
    } catch (...) {
        jpeg_destroy_decompress(&in);
        std::free(buffer);
        throw;
    }
    jpeg_destroy_decompress(&in);
    std::free(buffer);
}

} // namespace cropcorpus
