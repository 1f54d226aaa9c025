/*
 * Converts an image's pixels into blocks that Cairo and pixman can draw from, and caches them with
 * the image. Requests go through Converted, which has Current discard conversions of bytes that
 * have since changed, and then converts only if no block is left. Surface and Pixels put a library
 * handle over the block when first asked; the cache owns these handles. A caller that keeps one
 * must take its own reference, and even so the pixels beneath go when the cache is dropped.
 */
#include "gfx/ImageSurfaces.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "gfx/PixelConversion.h"

namespace plat::gfx {

// Pixels converted for drawing, in a block of their own that both libraries
// read: premultiplied ARGB32 words, or A8 bytes of grey.
struct ConvertedPixels {
    ConvertedPixels() = default;
    ConvertedPixels(ConvertedPixels const&) = delete;
    ConvertedPixels& operator=(ConvertedPixels const&) = delete;
    ~ConvertedPixels() { Drop(); }

    // The handles point into `pixels`, so they are released before the block is freed. Clearing
    // them lets Drop run again and lets the block be filled anew.
    void Drop()
    {
        if (pixman)
            pixman_image_unref(pixman);
        if (cairo)
            cairo_surface_destroy(cairo);
        pixman = nullptr;
        cairo = nullptr;
        pixels.reset();
    }

    std::unique_ptr<std::uint8_t[]> pixels;
    int stride = 0;
    cairo_surface_t* cairo = nullptr; // over `pixels`, made when first asked
    pixman_image_t* pixman = nullptr; // over `pixels`, ARGB32 only, likewise
};

namespace {

// Cairo's image surfaces hold at most this many pixels a side.
constexpr std::size_t kMaxSurfaceSide = 32767;

// Fills `into` with the image's pixels as they are now; false when they are
// too many for Cairo.
bool Convert(Image const& image, bool greyAsAlpha, ConvertedPixels& into)
{
    // The limit also keeps the casts to int below in range.
    if (image.Width() > kMaxSurfaceSide || image.Height() > kMaxSurfaceSide)
        return false;
    int const width = static_cast<int>(image.Width()), height = static_cast<int>(image.Height());
    into.stride = cairo_format_stride_for_width(greyAsAlpha ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_ARGB32, width);
    // Every byte a surface reads is written below, so the block is not
    // cleared first.
    std::size_t const size = static_cast<std::size_t>(into.stride) * static_cast<std::size_t>(height);
    // Running out of memory is reported like an image that is too large, by returning false, and
    // leaves `pixels` null, so a later request tries again.
    into.pixels.reset(new (std::nothrow) std::uint8_t[size]);
    if (!into.pixels)
        return false;
    // ReadRow writes 32-bit words, so grey needs a row to read into before it is narrowed to
    // bytes; ARGB32 rows are converted straight into the block.
    std::vector<std::uint32_t> row(greyAsAlpha ? image.Width() : 0);
    for (int y = 0; y < height; ++y) {
        std::uint8_t const* source = image.FirstRow() + static_cast<std::size_t>(y) * image.BytesPerRow();
        std::uint8_t* target = into.pixels.get() + static_cast<std::size_t>(y) * static_cast<std::size_t>(into.stride);
        if (!greyAsAlpha) {
            pixels::ReadRow(image.Format(), source, reinterpret_cast<std::uint32_t*>(target), image.Width());
            continue;
        }
        pixels::ReadRow(image.Format(), source, row.data(), image.Width());
        // Takes the low byte of the word, the blue of ARGB32, which in a grey pixel equals the
        // other colours: 0xFF808080 gives 0x80.
        for (int x = 0; x < width; ++x)
            target[x] = static_cast<std::uint8_t>(row[static_cast<std::size_t>(x)] & 0xFF);
        // Cairo rounds the stride of A8 rows up to 4 bytes: a width of 5 has a stride of 8, and
        // the 3 spare bytes are zeroed here.
        std::memset(target + width, 0, static_cast<std::size_t>(into.stride - width));
    }
    return true;
}

} // namespace

struct Image::Surfaces {
    void Drop()
    {
        argb.Drop();
        alpha.Drop();
    }

    // The pixel bytes the surfaces were made of, row after row, for images
    // over bytes that may change; `seenTaken` once they are there.
    std::unique_ptr<std::uint8_t[]> seen;
    bool seenTaken = false;
    ConvertedPixels argb;
    ConvertedPixels alpha;
    // Drop leaves this count and `drawn` alone, so both span the whole life of the cache rather
    // than one set of conversions.
    std::size_t conversions = 0;
    bool drawn = false;
};

// The deleter is defined here because deleting needs the complete type.
void Image::DropSurfaces::operator()(Surfaces* surfaces) const { delete surfaces; }

Image::Surfaces& ImageAccess::Current(Image const& image)
{
    if (!image.m_surfaces)
        image.m_surfaces.reset(new Image::Surfaces);
    Image::Surfaces& s = *image.m_surfaces;
    // Bytes that can't change need neither a saved copy nor a comparison, so their conversions are
    // kept as long as the image.
    if (DataProviderAccess::Immutable(*image.GetDataProvider()))
        return s;
    // Only pixel bytes are saved and compared, packed without padding, so a change in the padding
    // between rows drops nothing.
    std::size_t const rowBytes = image.Width() * pixels::BytesPerPixel(image.Format());
    std::size_t const height = image.Height();
    std::size_t y = 0;
    if (s.seenTaken) {
        while (y < height
               && std::memcmp(s.seen.get() + y * rowBytes, image.FirstRow() + y * image.BytesPerRow(), rowBytes) == 0)
            ++y;
        if (y == height)
            return s;
        // `y` stays at the first row that differs, and the copy below resumes there: if row 6 of
        // 10 changed, rows 0 to 5 are kept and 6 to 9 are copied again.
        s.Drop();
    } else {
        s.seen.reset(new std::uint8_t[rowBytes * height]);
        s.seenTaken = true;
    }
    for (; y < height; ++y)
        std::memcpy(s.seen.get() + y * rowBytes, image.FirstRow() + y * image.BytesPerRow(), rowBytes);
    return s;
}

ConvertedPixels* ImageAccess::Converted(Image const& image, bool greyAsAlpha)
{
    Image::Surfaces& s = Current(image);
    // Set even if the conversion then fails, so FirstDraw answers false from here on.
    s.drawn = true;
    ConvertedPixels& c = greyAsAlpha ? s.alpha : s.argb;
    if (!c.pixels) {
        if (!Convert(image, greyAsAlpha, c))
            return nullptr;
        ++s.conversions;
    }
    return &c;
}

cairo_surface_t* ImageAccess::Surface(Image const& image, bool greyAsAlpha)
{
    ConvertedPixels* const c = Converted(image, greyAsAlpha);
    if (!c)
        return nullptr;
    if (!c->cairo) {
        // Cairo does not copy the block, so the surface is usable only as long as `pixels` lives.
        c->cairo = cairo_image_surface_create_for_data(c->pixels.get(),
                                                       greyAsAlpha ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_ARGB32,
                                                       static_cast<int>(image.Width()),
                                                       static_cast<int>(image.Height()), c->stride);
        if (cairo_surface_status(c->cairo) != CAIRO_STATUS_SUCCESS) {
            // An inert surface would stop a context drawing if used.
            cairo_surface_destroy(c->cairo);
            // Null makes the next call try again over the same converted pixels.
            c->cairo = nullptr;
        }
    }
    return c->cairo;
}

pixman_image_t* ImageAccess::Pixels(Image const& image)
{
    ConvertedPixels* const c = Converted(image, false);
    if (!c)
        return nullptr;
    if (!c->pixman)
        c->pixman = pixman_image_create_bits(PIXMAN_a8r8g8b8, static_cast<int>(image.Width()),
                                             static_cast<int>(image.Height()),
                                             reinterpret_cast<std::uint32_t*>(c->pixels.get()), c->stride);
    return c->pixman;
}

// For an image whose bytes may change, answers true once, if nothing has asked for its conversion
// before, and marks it drawn in the same step. It converts nothing itself.
bool ImageAccess::FirstDraw(Image const& image)
{
    if (DataProviderAccess::Immutable(*image.GetDataProvider()))
        return false;
    if (!image.m_surfaces)
        image.m_surfaces.reset(new Image::Surfaces);
    return !std::exchange(image.m_surfaces->drawn, true);
}

std::size_t ImageAccess::Conversions(Image const& image)
{
    return image.m_surfaces ? image.m_surfaces->conversions : 0;
}

// Takes over `copy`, which must come from malloc because the release callback hands it to free.
// Marking the provider immutable turns off the comparison in Current, so the bytes must not be
// written afterwards. A null `copy` gives a null result.
Ref<DataProvider> DataProviderAccess::AdoptCopy(void* copy, std::size_t size)
{
    Ref<DataProvider> provider = DataProvider::CreateWithData(
        nullptr, copy, size, [](void*, void const* data, std::size_t) { std::free(const_cast<void*>(data)); });
    if (provider)
        provider->m_immutable = true;
    return provider;
}

} // namespace plat::gfx
