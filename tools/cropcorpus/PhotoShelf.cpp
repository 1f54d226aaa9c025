#include "PhotoShelf.h"

#include <png.h>

#include <stdexcept>
#include <utility>

namespace cropcorpus {

PhotoShelf::PhotoShelf(std::string folder) : mFolder(std::move(folder)) { }

Photograph const& PhotoShelf::Get(std::string const& name)
{
    auto const found = mPhotos.find(name);
    if (found != mPhotos.end())
        return found->second;
    std::string const path = mFolder + "/" + name + ".png";
    png_image image {};
    image.version = PNG_IMAGE_VERSION;
    if (png_image_begin_read_from_file(&image, path.c_str()) == 0)
        throw std::runtime_error(path + ": " + image.message);
    image.format = PNG_FORMAT_GRAY;
    Photograph photo;
    photo.width = int(image.width);
    photo.height = int(image.height);
    photo.grey.resize(std::size_t(photo.width) * std::size_t(photo.height));
    if (png_image_finish_read(&image, nullptr, photo.grey.data(), 0, nullptr) == 0)
        throw std::runtime_error(path + ": " + image.message);
    return mPhotos.emplace(name, std::move(photo)).first->second;
}

} // namespace cropcorpus
