#pragma once

#include <cstddef>

#include <cairo.h>
#include <pixman.h>

#include "plat/gfx/DataProvider.h"
#include "plat/gfx/Image.h"

// What drawing makes of an image's pixels, and the providers whose bytes
// never change.
namespace plat::gfx {

struct DataProviderAccess {
    // A provider over a copy the stand-in made of bytes (a snapshot of a
    // context) and nobody changes; freed with std::free when it goes.
    static Ref<DataProvider> AdoptCopy(void* copy, std::size_t size);
    static bool Immutable(DataProvider const& provider) { return provider.m_immutable; }
};

struct ConvertedPixels;

struct ImageAccess {
    // The image's pixels as a premultiplied ARGB32 surface (for a mask, A8 of
    // its grey), converted on first use and kept: for good when the provider
    // never changes, else as long as the provider's bytes are those that were
    // converted; asking compares them. Null when Cairo cannot hold the image.
    // The image owns the surface.
    static cairo_surface_t* Surface(Image const& image, bool greyAsAlpha);
    // The ARGB32 surface's pixels for pixman, the same way.
    static pixman_image_t* Pixels(Image const& image);
    // Whether a paint may read the image's own bytes this time, converting
    // nothing: the first time an image over bytes that may change is drawn
    // (most such images are drawn once). It is converted when drawn again.
    // Asking counts as drawing.
    static bool FirstDraw(Image const& image);
    // How often the image's pixels were converted into a surface.
    static std::size_t Conversions(Image const& image);

private:
    // The image's surfaces, dropped first when its bytes are no longer the
    // ones they were made of.
    static Image::Surfaces& Current(Image const& image);
    // The pixels of one kind, converted when they are not there yet; null
    // when they cannot be.
    static ConvertedPixels* Converted(Image const& image, bool greyAsAlpha);
};

inline cairo_surface_t* ImageSurface(Image const& image, bool greyAsAlpha)
{
    return ImageAccess::Surface(image, greyAsAlpha);
}

} // namespace plat::gfx
