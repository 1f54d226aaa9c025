/*
 * Checks how an image port, its pixmap and the bitmap context over the pixmap's memory stay in
 * step. A format and depth decide which context is built, and later changes of bounds, origin or
 * pixmap have to show up in the port's answers. Tests of drawing and geometry start from a CImage,
 * which comes with a pixmap; the tests of linking attach a CDisplayPixmap to a bare CImagePort, to
 * control which of the two goes first. Context data pointers are compared with the pixmap's base,
 * so the checks show shared memory and not merely equal pixels.
 */
#include "graphics/CImagePort.h"

#include <memory>
#include <optional>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/CImage.h"
#include "graphics/CTemporaryClipContext.h"
#include "pixels/CDisplayPixmap.h"
#include "platform/gfx/GraphicsFixture.h"
#include "plat/gfx/Context.h"
#include "plat/gfx/DataProvider.h"
#include "plat/testing/Graphics.h"

namespace Dravon {
namespace {

namespace gfx = plat::gfx;
namespace pt = plat::testing;

using CImagePortTest = plat_gfx_test::GraphicsTest;

// The downcast is unchecked: it relies on the OS port of an image port wrapping a bitmap context.
// A port without an OS port gives null, so callers have to rule that out before they dereference
// the result.
gfx::BitmapContext* Bitmap(CImagePort const& port)
{
    return port.GetOSPort() ? static_cast<gfx::BitmapContext*>(port.GetOSPort()->GraphicsPort()) : nullptr;
}

// The bitmap context each format and depth gets, over the pixmap's memory.
TEST_F(CImagePortTest, ContextByFormatAndDepth)
{
    struct Case {
        char const* name;
        EImageFormat format;
        int depth;
        std::optional<gfx::PixelFormat> layout; // none: no context
    } const cases[] = {
        {"RGB 32: premultiplied A, R, G, B", kImageFormatRGB, 32, gfx::PixelFormat::ARGB32Pre},
        {"RGB 24", kImageFormatRGB, 24, gfx::PixelFormat::RGB24},
        {"RGB 16: 5-5-5", kImageFormatRGB, 16, gfx::PixelFormat::RGB555},
        {"grey 8", kImageFormatGray, 8, gfx::PixelFormat::Gray8},
        {"grey 16", kImageFormatGray, 16, gfx::PixelFormat::Gray16},
        {"RGB at 8 bits: none", kImageFormatRGB, 8, std::nullopt},
        {"grey at 32 bits: none", kImageFormatGray, 32, std::nullopt},
        {"format 1: none", static_cast<EImageFormat>(1), 32, std::nullopt},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CImage const image(c.format, c.depth, 100, 50);
        CRectL bounds;
        image.GetPortBounds(bounds);
        EXPECT_EQ(bounds, CRectL(0, 0, 100, 50));
        image.GetDrawBounds(bounds);
        EXPECT_EQ(bounds, CRectL(0, 0, 100, 50));
        CRegion clip;
        image.GetClipRegion(clip);
        EXPECT_EQ(clip.GetBounds(), CRectL(0, 0, 100, 50));
        // This has to be an ASSERT, because the lines below dereference the OS port and the
        // optional layout.
        ASSERT_EQ(image.GetOSPort() != nullptr, c.layout.has_value());
        if (!c.layout) {
            // Without a context even the copying form has nothing to make an image from and gives
            // a null reference.
            EXPECT_FALSE(image.GetOffscreenImage(false, nullptr));
            continue;
        }
        EXPECT_TRUE(image.GetOSPort()->IsFlipped());
        gfx::BitmapContext const& bitmap = *Bitmap(image);
        EXPECT_EQ(bitmap.Format(), *c.layout);
        EXPECT_EQ(bitmap.GetData(), image.GetPixmap()->Base());
        // The stride is compared with the pixmap's own and not with width times pixel size, so the
        // check holds whatever padding the rows have.
        EXPECT_EQ(bitmap.GetBytesPerRow(), static_cast<std::size_t>(image.GetPixmap()->GetRowBytes()));
        EXPECT_EQ(bitmap.GetWidth(), 100u);
        EXPECT_EQ(bitmap.GetHeight(), 50u);
    }
}

// Drawing runs down from the top row of the pixmap.
TEST_F(CImagePortTest, YRunsDownFromTheTopRow)
{
    CImage image(kImageFormatRGB, 32, 12, 4);
    {
        // The context is used within the scope, and the pixels are read only after the scope has
        // closed.
        CTemporaryClipContext scope(image);
        scope.GetContext()->SetRGBFillColor(1, 0, 0, 1);
        // The fill covers 10 of 12 columns and 1 of 4 rows, so a mirrored axis shows: with y
        // running upwards, row 3 would turn red instead of row 0.
        scope.GetContext()->FillRect({{0, 0}, 10, 1});
    }
    CDisplayPixmap const& pixmap = *image.GetPixmap();
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 12; ++x) {
            unsigned char const* const pixel = pixmap.Base() + y * pixmap.GetRowBytes() + 4 * x;
            // The bytes of a pixel run A, R, G, B, so opaque red is 255, 255, 0, 0. Untouched
            // pixels are expected to be all zero, which also checks that a new image starts out
            // clear.
            std::vector<unsigned char> const red = {255, 255, 0, 0};
            std::vector<unsigned char> const clear(4, 0);
            EXPECT_EQ(std::vector<unsigned char>(pixel, pixel + 4), y == 0 && x < 10 ? red : clear)
                << "(" << x << ", " << y << ")";
        }
}

// The 100 x 100 passed to the constructor and the later SetBounds leave no trace: with no pixmap
// to hold them, both kinds of bounds read back empty.
TEST_F(CImagePortTest, WithoutAPixmap)
{
    CImagePort port(kImageFormatRGB, 32, 100, 100);
    port.SetBounds(CRectL(0, 0, 10, 10));
    // The rectangle starts out non-empty, so the comparison passes only if GetBounds really
    // overwrites it.
    CRectL bounds(1, 1, 2, 2);
    port.GetBounds(bounds);
    EXPECT_EQ(bounds, CRectL());
    port.GetPortBounds(bounds);
    EXPECT_EQ(bounds, CRectL());
    EXPECT_EQ(port.GetOSPort(), nullptr);
    EXPECT_FALSE(port.GetOffscreenImage(true, nullptr));
}

// A change of bounds resizes the pixmap and rebuilds the context over its
// new memory; the clip becomes the new bounds.
TEST_F(CImagePortTest, SetBoundsRebuildsTheContext)
{
    CImage image(kImageFormatRGB, 32, 10, 10);
    // The width grows while the height shrinks, so swapped or stale dimensions cannot pass by
    // chance.
    image.SetBounds(CRectL(0, 0, 30, 5));
    CRectL bounds;
    image.GetBounds(bounds);
    EXPECT_EQ(bounds, CRectL(0, 0, 30, 5));
    ASSERT_NE(Bitmap(image), nullptr);
    EXPECT_EQ(Bitmap(image)->GetWidth(), 30u);
    EXPECT_EQ(Bitmap(image)->GetHeight(), 5u);
    // Bitmap fetches the context anew for each check; a context pointer kept from before SetBounds
    // could be stale, since the context is rebuilt.
    EXPECT_EQ(Bitmap(image)->GetData(), image.GetPixmap()->Base());
    CRegion clip;
    image.GetClipRegion(clip);
    EXPECT_EQ(clip.GetBounds(), CRectL(0, 0, 30, 5));
}

// The pixmap's origin follows the port's, so the drawing bounds move and the
// port bounds stay.
TEST_F(CImagePortTest, OriginMovesThePixmap)
{
    CImage image(kImageFormatGray, 8, 10, 6);
    // The 10 x 6 image placed at (3, -2) reaches to 3 + 10 = 13 and -2 + 6 = 4.
    image.SetOrigin(CPointL(3, -2));
    EXPECT_EQ(image.GetPixmap()->Origin(), CPointL(3, -2));
    CRectL bounds;
    image.GetDrawBounds(bounds);
    EXPECT_EQ(bounds, CRectL(3, -2, 13, 4));
    image.GetPortBounds(bounds);
    EXPECT_EQ(bounds, CRectL(0, 0, 10, 6));
    CRegion clip;
    image.GetClipRegion(clip);
    EXPECT_EQ(clip.GetBounds(), CRectL(3, -2, 13, 4));

    // The clip passed in wins over the one SetOrigin would give: the full drawing bounds at this
    // origin would be (0, 1, 10, 7).
    image.SetOriginAndClip(CPointL(0, 1), CRegion(CRectL(0, 1, 5, 5)));
    EXPECT_EQ(image.GetPixmap()->Origin(), CPointL(0, 1));
    image.GetClipRegion(clip);
    EXPECT_EQ(clip.GetBounds(), CRectL(0, 1, 5, 5));
}

// With alpha the offscreen image is the pixmap's own, over its memory; without,
// a copy of the pixels as they are when it is made.
TEST_F(CImagePortTest, OffscreenImages)
{
    CImage image(kImageFormatRGB, 32, 4, 4);
    unsigned char* const pixel = image.GetPixmap()->Base();
    // Alpha is 255, so premultiplied and plain colours are the same and the pixel reads as
    // 0xFF010203 either way.
    pixel[0] = 255, pixel[1] = 1, pixel[2] = 2, pixel[3] = 3;

    gfx::Ref<gfx::Image> const shared = image.GetOffscreenImage(true, nullptr);
    ASSERT_TRUE(shared);
    EXPECT_EQ(shared->GetDataProvider()->Data(), image.GetPixmap()->Base());
    EXPECT_EQ(shared->GetAlphaInfo(), gfx::kImageAlphaFirst);

    gfx::Ref<gfx::Image> const copy = image.GetOffscreenImage(false, nullptr);
    ASSERT_TRUE(copy);
    EXPECT_NE(copy->GetDataProvider()->Data(), image.GetPixmap()->Base());
    // Writing after both images exist tells them apart: the copy keeps red at 1, while the shared
    // image shows 9.
    pixel[1] = 9;
    EXPECT_EQ(pt::PixelAt(*copy, 0, 0), 0xFF010203u);
    EXPECT_EQ(pt::PixelAt(*shared, 0, 0), 0xFF090203u);
}

// Port and pixmap point at each other; whichever goes first, the other
// forgets it.
TEST_F(CImagePortTest, CrossLinksAreClearedWhenEitherGoes)
{
    // First half: the pixmap outlives the port. It loses its memory as well as its link, so Base
    // is null afterwards.
    CDisplayPixmap pixmap(32, 5, 5);
    {
        CImagePort port(kImageFormatRGB, 32, 0, 0);
        pixmap.SetPort(&port);
        EXPECT_EQ(port.GetPixmap(), &pixmap);
    }
    EXPECT_EQ(pixmap.GetPort(), nullptr);
    EXPECT_EQ(pixmap.Base(), nullptr);

    CImagePort port(kImageFormatRGB, 32, 0, 0);
    {
        // Second half: the port outlives the pixmap, and its context has to go too, as it would
        // otherwise point into freed memory.
        CDisplayPixmap attached(port, 5, 5);
        EXPECT_EQ(port.GetPixmap(), &attached);
    }
    EXPECT_EQ(port.GetPixmap(), nullptr);
    EXPECT_EQ(port.GetOSPort(), nullptr);
}

// A port holds one pixmap: the one it gives up is detached, so it can no
// longer take the port from its successor.
TEST_F(CImagePortTest, ANewPixmapDetachesTheOldOne)
{
    CImagePort port(kImageFormatRGB, 32, 0, 0);
    CDisplayPixmap first(port, 5, 5);
    // Attaching the second pixmap has to clear the first one's link to the port, not just
    // overwrite the port's own link.
    CDisplayPixmap second(port, 7, 7);
    EXPECT_EQ(port.GetPixmap(), &second);
    EXPECT_EQ(first.GetPort(), nullptr);
    CImagePort other(kImageFormatRGB, 32, 0, 0);
    // Had the first pixmap kept its old link, moving it to another port would clear the link that
    // now belongs to the second.
    first.SetPort(&other);
    EXPECT_EQ(port.GetPixmap(), &second);
    EXPECT_NE(port.GetOSPort(), nullptr);
    // Both pixmaps are detached by hand, because the locals go in reverse order: the other port
    // first, then the second and first pixmaps, and the original port last.
    first.SetPort(nullptr);
    second.SetPort(nullptr);
}

TEST_F(CImagePortTest, DisposeReleasesTheContexts)
{
    auto image = std::make_unique<CImage>(kImageFormatRGB, 32, 8, 8);
    // Checks that the image does hold live objects; without this, the comparison after Dispose
    // could pass for an image that never made any.
    EXPECT_NE(pt::LiveGraphicsObjects(), pt::LiveGraphics {});
    image->Dispose();
    EXPECT_EQ(image->GetOSPort(), nullptr);
    EXPECT_EQ(pt::LiveGraphicsObjects(), pt::LiveGraphics {});
    // Deleted through its base, the image detaches its pixmap.
    std::unique_ptr<CImagePort> port = std::move(image);
    port.reset();
}

} // namespace
} // namespace Dravon
