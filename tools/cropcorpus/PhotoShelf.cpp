/*
 * Decodes PNG photographs into grey or RGB samples and keeps them in memory by name. Get answers
 * from its map when it can; otherwise it reads the file, has DecodePhotograph unpack it and stores
 * the result. A failure throws before anything is stored, so a later call for that name tries the
 * file again.
 */
#include "PhotoShelf.h"

#include "ScanPage.h"

#include <png.h>

#include <fstream>
#include <iterator>
#include <stdexcept>
#include <utility>

namespace cropcorpus {

bool DecodePhotograph(std::vector<std::uint8_t> const& png, Photograph& photo)
{
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_memory(&image, png.data(), png.size()) == 0)
        return false;
    bool const colour = (image.format & PNG_FORMAT_FLAG_COLOR) != 0;
    // Setting the format between the two libpng calls makes the second one convert, so palette or
    // 16-bit input still arrives as 8-bit samples, one or three a pixel.
    image.format = colour ? PNG_FORMAT_RGB : PNG_FORMAT_GRAY;
    photo = Photograph {};
    photo.width = int(image.width);
    photo.height = int(image.height);
    std::size_t const count = std::size_t(photo.width) * std::size_t(photo.height);
    std::vector<std::uint8_t>& samples = colour ? photo.rgb : photo.grey;
    samples.resize(colour ? 3 * count : count);
    if (png_image_finish_read(&image, nullptr, samples.data(), 0, nullptr) == 0) {
        png_image_free(&image);
        return false;
    }
    // Its luminance as a scan read as grey takes it, not libpng's.
    if (colour) {
        photo.grey.resize(count);
        for (std::size_t i = 0; i < count; ++i)
            photo.grey[i] = std::uint8_t(Tone(photo.rgb[3 * i], photo.rgb[3 * i + 1], photo.rgb[3 * i + 2]));
    }
    return true;
}

PhotoShelf::PhotoShelf(std::string folder) : mFolder(std::move(folder)) { }

Photograph const& PhotoShelf::Get(std::string const& name)
{
    auto const found = mPhotos.find(name);
    if (found != mPhotos.end())
        return found->second;
    std::string const path = mFolder + "/" + name + ".png";
    std::ifstream file(path, std::ios::binary);
    std::vector<std::uint8_t> const png {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    Photograph photo;
    // Streambuf iterators set no end-of-file flag on the stream, so `!file` here means the file
    // did not open.
    if (!file || !DecodePhotograph(png, photo))
        throw std::runtime_error(path + ": not a PNG file that can be read");
    // Map nodes stay put when others are inserted, so references handed out earlier remain valid
    // while the shelf lives.
    return mPhotos.emplace(name, std::move(photo)).first->second;
}

} // namespace cropcorpus
