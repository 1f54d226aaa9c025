// The test controls of the stand-in 2-D graphics.
#include <algorithm>
#include <ostream>

#include <cairo.h>

#include "gfx/ContextImpl.h"
#include "gfx/ImageSurfaces.h"
#include "gfx/LiveCounts.h"
#include "gfx/PixelConversion.h"
#include "plat/gfx/BitmapContext.h"
#include "plat/gfx/GraphicsContext.h"
#include "plat/testing/Graphics.h"

namespace plat::testing {

using gfx::ContextAccess;
using gfx::ObjectKind;

LiveGraphics LiveGraphicsObjects()
{
    // The values fill LiveGraphics by position, so their order has to follow its fields.
    return { gfx::LiveObjects(ObjectKind::Context),    gfx::LiveObjects(ObjectKind::GraphicsContext),
             gfx::LiveObjects(ObjectKind::Image),      gfx::LiveObjects(ObjectKind::ColorSpace),
             gfx::LiveObjects(ObjectKind::DataProvider), gfx::LiveObjects(ObjectKind::Color),
             gfx::LiveObjects(ObjectKind::IconRef) };
}

void PrintTo(LiveGraphics const& l, std::ostream* os)
{
    *os << "{contexts " << l.contexts << ", graphics contexts " << l.graphicsContexts << ", images " << l.images
        << ", colour spaces " << l.colorSpaces << ", data providers " << l.dataProviders << ", colours " << l.colors
        << ", icon refs " << l.iconRefs << "}";
}

void StartRecording(gfx::Context& context)
{
    // A fresh vector replaces a log already there, so starting twice discards the earlier entries.
    ContextAccess::Of(context).log = std::make_unique<std::vector<std::string>>();
}

void StopRecording(gfx::Context& context) { ContextAccess::Of(context).log.reset(); }

std::vector<std::string> RecordedLog(gfx::Context const& context)
{
    auto const& log = ContextAccess::Of(context).log;
    // The caller gets a copy, which later drawing does not change. Without a log the result is
    // empty, just as with a log that has no entries yet.
    return log ? *log : std::vector<std::string>();
}

void ClearRecordedLog(gfx::Context& context)
{
    // Empties the log but keeps it in place, so the context still has one afterwards, unlike after
    // StopRecording.
    if (auto& log = ContextAccess::Of(context).log)
        log->clear();
}

void SetRecordNewContexts(bool on) { gfx::SetRecordNewContexts(on); }

std::size_t UnbalancedRestores(gfx::Context const& context) { return ContextAccess::Of(context).unbalancedRestores; }

GraphicsState CurrentGraphicsState(gfx::Context const& context)
{
    auto const& impl = ContextAccess::Of(context);
    gfx::GState const& s = impl.state;
    gfx::PixelBox const& c = s.clipBox;
    // The clip box is kept as edges and reported as origin and size: left 2 and right 10 give x 2
    // and width 8. Of the mask only its presence is told.
    return { s.ctm,       s.fill,      s.stroke,       s.lineWidth,
             s.dashPhase, s.dash,      s.blendMode,    s.antialias,
             s.patternPhase, { c.left, c.top, c.right - c.left, c.bottom - c.top },
             s.mask != nullptr, impl.depth, s.font };
}

namespace {

// Row y of the context's store as premultiplied words.
void StoreRow(gfx::Context const& context, std::size_t y, std::uint32_t* words)
{
    std::size_t const width = context.RasterWidth();
    // A bitmap context is read from its own memory and converted from its pixel format; another
    // context has its pixels in the shadow surface, already as words. Either way `words` needs
    // room for RasterWidth() entries, and `y` must be below RasterHeight(), which is not checked
    // here.
    if (auto const* bitmap = dynamic_cast<gfx::BitmapContext const*>(&context)) {
        auto const* data = static_cast<std::uint8_t const*>(bitmap->GetData());
        gfx::pixels::ReadRow(bitmap->Format(), data + y * bitmap->GetBytesPerRow(), words, width);
        return;
    }
    RasterView const shadow = ShadowRaster(context);
    // Rows are stepped by wordsPerRow, which may exceed the width, but only the visible words are
    // copied.
    std::copy_n(shadow.words + y * shadow.wordsPerRow, width, words);
}

// A Cairo surface of the store, for the PNG writer.
cairo_surface_t* StoreSurface(gfx::Context const& context)
{
    int const w = static_cast<int>(context.RasterWidth()), h = static_cast<int>(context.RasterHeight());
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, w, h);
    // A failed surface is returned as it is: its data pointer can't be written to, WriteSurface
    // rejects it by its status, and the caller destroys it like a good one.
    if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS)
        return surface;
    // Cairo wants a flush before its pixels are touched directly, and a mark_dirty after they are
    // written, or it may go on using what it had cached.
    cairo_surface_flush(surface);
    unsigned char* data = cairo_image_surface_get_data(surface);
    int const stride = cairo_image_surface_get_stride(surface);
    // The stride counts bytes, so the row address is worked out on the byte pointer and cast to
    // words afterwards.
    for (int y = 0; y < h; ++y)
        StoreRow(context, static_cast<std::size_t>(y), reinterpret_cast<std::uint32_t*>(data + y * stride));
    cairo_surface_mark_dirty(surface);
    return surface;
}

bool WriteSurface(cairo_surface_t* surface, std::string const& path)
{
    // Null and error surfaces are turned away before the writer sees them. The surface stays the
    // caller's to destroy.
    return surface && cairo_surface_status(surface) == CAIRO_STATUS_SUCCESS
        && cairo_surface_write_to_png(surface, path.c_str()) == CAIRO_STATUS_SUCCESS;
}

} // namespace

std::uint32_t PixelAt(gfx::Context const& context, int x, int y)
{
    // A point outside the raster reads as 0, which can't be told from a fully transparent pixel.
    if (x < 0 || y < 0 || static_cast<std::size_t>(x) >= context.RasterWidth()
        || static_cast<std::size_t>(y) >= context.RasterHeight())
        return 0;
    // StoreRow works in whole rows, so a full row is fetched to read one pixel; loops over many
    // pixels pay for that each time.
    std::vector<std::uint32_t> row(context.RasterWidth());
    StoreRow(context, static_cast<std::size_t>(y), row.data());
    return row[static_cast<std::size_t>(x)];
}

std::uint32_t PixelAt(gfx::Image const& image, int x, int y)
{
    if (x < 0 || y < 0 || static_cast<std::size_t>(x) >= image.Width() || static_cast<std::size_t>(y) >= image.Height())
        return 0;
    std::uint32_t word = 0;
    // Only the one pixel is converted. With 4-byte pixels and 64-byte rows, the point (3, 2)
    // starts 2 * 64 + 3 * 4 = 140 bytes after the first row.
    gfx::pixels::ReadRow(image.Format(),
                         image.FirstRow() + static_cast<std::size_t>(y) * image.BytesPerRow()
                             + static_cast<std::size_t>(x) * gfx::pixels::BytesPerPixel(image.Format()),
                         &word, 1);
    return word;
}

// Returns a view straight into the shadow surface's memory, not a copy, so it is good only while
// that surface lives, and later drawing may change what it shows. Although the context is const,
// the call may bring the shadow up to date first.
RasterView ShadowRaster(gfx::Context const& context)
{
    auto& impl = ContextAccess::Of(context);
    cairo_surface_flush(impl.surface);
    // Pixels painted straight into the store come to the shadow now.
    auto const* bitmap = dynamic_cast<gfx::BitmapContext const*>(&context);
    // Just the stale box is read again from the bitmap's store. Its right and bottom edges are
    // exclusive: left 2 and right 5 refresh the three pixels 2, 3 and 4 of each row.
    if (bitmap && !impl.staleShadow.IsEmpty()) {
        gfx::PixelBox const& b = impl.staleShadow;
        auto* data = cairo_image_surface_get_data(impl.surface);
        auto const stride = static_cast<std::size_t>(cairo_image_surface_get_stride(impl.surface));
        auto const* store = static_cast<std::uint8_t const*>(bitmap->GetData());
        std::size_t const pixelBytes = gfx::pixels::BytesPerPixel(bitmap->Format());
        for (int y = b.top; y < b.bottom; ++y)
            gfx::pixels::ReadRow(bitmap->Format(),
                                 store + static_cast<std::size_t>(y) * bitmap->GetBytesPerRow()
                                     + static_cast<std::size_t>(b.left) * pixelBytes,
                                 reinterpret_cast<std::uint32_t*>(data + static_cast<std::size_t>(y) * stride) + b.left,
                                 static_cast<std::size_t>(b.right - b.left));
        // Cairo is told of exactly the area written; emptying the box then keeps the next call
        // from converting the same pixels again.
        cairo_surface_mark_dirty_rectangle(impl.surface, b.left, b.top, b.right - b.left, b.bottom - b.top);
        impl.staleShadow = gfx::PixelBox();
    }
    auto const* data = cairo_image_surface_get_data(impl.surface);
    auto const stride = static_cast<std::size_t>(cairo_image_surface_get_stride(impl.surface));
    // The view steps in 32-bit words while Cairo's stride is in bytes: a stride of 256 becomes 64
    // words per row.
    return { reinterpret_cast<std::uint32_t const*>(data), impl.width, impl.height, stride / 4 };
}

bool WritePNG(gfx::Context const& context, std::string const& path)
{
    // This surface is a copy made for the writer alone, so it is destroyed here whether or not the
    // writing succeeded.
    cairo_surface_t* const surface = StoreSurface(context);
    bool const ok = WriteSurface(surface, path);
    cairo_surface_destroy(surface);
    return ok;
}

// The image's own surface, which it keeps.
bool WritePNG(gfx::Image const& image, std::string const& path)
{
    return WriteSurface(gfx::ImageSurface(image, false), path);
}

void SetDirectPainting(bool on) { gfx::SetDirectPainting(on); }

std::size_t ImageConversions(gfx::Image const& image) { return gfx::ImageAccess::Conversions(image); }

} // namespace plat::testing
