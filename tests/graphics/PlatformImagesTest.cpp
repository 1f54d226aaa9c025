/*
 * Checks two conversions: wrapping an ARGB pixmap as a platform image, and duplicating a picture
 * handle. The image tests compare the image's format and data pointer with the pixmap, then write
 * to the pixmap and read the change back through the image. The handle test compares the copy's
 * size and bytes, then provokes two failures and compares the codes thrown.
 */
#include "graphics/PlatformImages.h"

#include <cstring>

#include <gtest/gtest.h>

#include "pixels/CMemoryPixmap.h"
#include "platform/gfx/GraphicsFixture.h"
#include "plat/memory/Memory.h"
#include "plat/testing/Graphics.h"
#include "plat/testing/Memory.h"
#include "support/ThrownCode.h"

namespace Dravon {
namespace {

namespace gfx = plat::gfx;
namespace pt = plat::testing;

using PlatformImagesTest = plat_gfx_test::GraphicsTest;

// The image reads the pixmap's own memory: what the pixmap holds when the
// image is drawn is what is drawn.
TEST_F(PlatformImagesTest, ImageSharesThePixmapsPixels)
{
    CMemoryPixmap pixmap(32, 5, 3, 1, 16, 0);
    // Pixel (1, 1) is never written below yet must read as 0, so every row is cleared first.
    std::memset(pixmap.Base(), 0, static_cast<std::size_t>(pixmap.GetRowBytes()) * 3);
    gfx::Ref<gfx::Image> const image = MakeCGImageFromARGBPixmap(pixmap);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->Width(), 5u);
    EXPECT_EQ(image->Height(), 3u);
    EXPECT_EQ(image->BitsPerComponent(), 8u);
    EXPECT_EQ(image->BitsPerPixel(), 32u);
    EXPECT_EQ(image->BytesPerRow(), static_cast<std::size_t>(pixmap.GetRowBytes()));
    EXPECT_EQ(image->GetAlphaInfo(), gfx::kImageAlphaFirst);
    ASSERT_NE(image->GetColorSpace(), nullptr);
    EXPECT_TRUE(image->GetColorSpace()->IsGeneric());
    EXPECT_EQ(image->GetColorSpace()->GetModel(), gfx::ColorSpace::Model::RGB);
    EXPECT_TRUE(image->ShouldInterpolate());
    EXPECT_EQ(image->GetDataProvider()->Data(), pixmap.Base());
    EXPECT_EQ(image->GetDataProvider()->Size(), static_cast<std::size_t>(pixmap.GetRowBytes()) * 3);

    // An opaque red pixel at (2, 1), written after the image was made.
    unsigned char* const pixel = pixmap.Base() + pixmap.GetRowBytes() + 2 * 4;
    // Bytes run alpha, red, green, blue. Green and blue keep the zeros from the memset, which
    // gives 0xFFFF0000.
    pixel[0] = 0xFF;
    pixel[1] = 0xFF;
    EXPECT_EQ(pt::PixelAt(*image, 2, 1), 0xFFFF0000u);
    EXPECT_EQ(pt::PixelAt(*image, 1, 1), 0u);
}

TEST_F(PlatformImagesTest, NoImageWithoutMemoryOrRoomForThePixels)
{
    CMemoryPixmap const empty(32, 0, 0, 1, 4, 0);
    EXPECT_FALSE(MakeCGImageFromARGBPixmap(empty));
    // Unlike the empty pixmap, this one has pixels, so the row length decides: 6 pixels at 4 bytes
    // need 24.
    CMemoryPixmap const grey(8, 6, 2, 1, 1, 0);
    EXPECT_FALSE(MakeCGImageFromARGBPixmap(grey)) << "rows of 6 bytes cannot hold 6 pixels of 32 bits";
}

// A new handle with the same bytes; the memory manager's failure is thrown.
TEST(DuplicateOSPicture, CopiesTheHandle)
{
    EXPECT_EQ(DuplicateOSPicture(nullptr), nullptr);
    char** const original = plat::mem::NewHandle(4);
    std::memcpy(*original, "PICT", 4);
    PicHandle const copy = DuplicateOSPicture(reinterpret_cast<PicHandle>(original));
    ASSERT_NE(copy, nullptr);
    char** const bytes = reinterpret_cast<char**>(copy);
    EXPECT_NE(bytes, original);
    EXPECT_EQ(plat::mem::GetHandleSize(bytes), 4u);
    EXPECT_EQ(std::memcmp(*bytes, "PICT", 4), 0);
    // Only the copy goes here; the original is still the source for the allocation failure below.
    plat::mem::DisposeHandle(bytes);

    pt::FailAllocation(1);
    EXPECT_EQ(test::ThrownCode([&] { DuplicateOSPicture(reinterpret_cast<PicHandle>(original)); }), -108);
    // Disarmed before the next call, so that -109 can only come from the handle itself.
    pt::FailAllocation(0);
    // A local master pointer that NewHandle never made, so it must not be disposed.
    char* unknown[1] = {nullptr};
    EXPECT_EQ(test::ThrownCode([&] { DuplicateOSPicture(reinterpret_cast<PicHandle>(unknown)); }), -109);
    plat::mem::DisposeHandle(original);
}

} // namespace
} // namespace Dravon
