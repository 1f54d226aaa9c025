/*
 * Follows the pixels of a CDisplayPixmap through their owner, the port they are attached to and
 * the platform image made from them. Pixmap and port refer to each other while attached; moving to
 * another port, assigning to the pixmap or destroying it must clear the old port's side as well.
 * Detaching with SetPort(nullptr) also releases the pixels, so no image can be made afterwards. An
 * image depends on the pixmap's own memory, so the pixmap has to outlive it.
 */
#include "pixels/CDisplayPixmap.h"

#include <cstdint>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/CImagePort.h"
#include "platform/gfx/GraphicsFixture.h"
#include "plat/gfx/ColorSpace.h"
#include "plat/gfx/DataProvider.h"
#include "plat/gfx/Image.h"
#include "plat/testing/Graphics.h"

namespace Dravon {
namespace {

namespace gfx = plat::gfx;
using Bytes = std::vector<unsigned char>;

// Takes whole rows, padding included: 24 bits at 5 x 3 gives 48 bytes, of which 45 are pixels. A
// width of 0 gives an empty range.
Bytes PixelBytes(CDisplayPixmap const& pixmap)
{
    return Bytes(pixmap.Base(), pixmap.Base() + pixmap.GetRowBytes() * pixmap.GetHeight());
}

TEST(CDisplayPixmap, OnePlaneWithRowsAlignedToFour)
{
    struct Case {
        char const* name;
        int bits, width, height;
        int rowBytes;
    } const cases[] = {
        {"24 bits, width 5: 15 bytes round up to 16", 24, 5, 3, 16},
        {"32 bits are aligned already", 32, 3, 2, 12},
        {"8 bits, width 5", 8, 5, 1, 8},
        {"16 bits, width 3", 16, 3, 4, 8},
        {"no width", 32, 0, 7, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CDisplayPixmap const pixmap(c.bits, c.width, c.height);
        EXPECT_EQ(pixmap.GetPlanes(), 1);
        EXPECT_EQ(pixmap.GetRowBytes(), c.rowBytes);
        EXPECT_EQ(pixmap.Bounds(), CRectL(0, 0, c.width, c.height));
        EXPECT_EQ(pixmap.GetPort(), nullptr);
        // New pixels read as zeros: transparent black.
        EXPECT_EQ(PixelBytes(pixmap), Bytes(static_cast<std::size_t>(c.rowBytes) * c.height, 0));
    }
}

TEST(CDisplayPixmap, SetDimensionsFitsTheBlock)
{
    CDisplayPixmap pixmap(32, 4, 4);
    pixmap.SetOrigin(CPointL(-2, 3));
    // The pixels grow from 4 x 4 x 4 = 64 to 7 x 4 x 3 = 84 bytes. The origin stays, so the right
    // edge moves to -2 + 7 = 5.
    pixmap.SetDimensions(7, 3);
    EXPECT_EQ(pixmap.GetRowBytes(), 28);
    EXPECT_EQ(pixmap.Bounds(), CRectL(-2, 3, 5, 6));
    pixmap.Base()[28 * 3 - 1] = 1; // the last byte is there (ASan would tell)
    pixmap.SetBounds(CRectL(0, 0, 1, 1));
    EXPECT_EQ(pixmap.GetRowBytes(), 4);
}

class CDisplayPixmapPort : public plat_gfx_test::GraphicsTest {};

TEST_F(CDisplayPixmapPort, MadeForAPortTakesItsDepthAndAttaches)
{
    // Declared outside the inner block so that the port outlives the pixmap and can show what the
    // destructor did to it.
    CImagePort port(kImageFormatGray, 8, 0, 0);
    {
        CDisplayPixmap pixmap(port, 10, 5);
        EXPECT_EQ(pixmap.GetPixBits(), 8);
        EXPECT_EQ(pixmap.GetPort(), &port);
        EXPECT_EQ(port.GetPixmap(), &pixmap);
        EXPECT_NE(port.GetOSPort(), nullptr);
    }
    // Destroyed while attached, the pixmap detached itself.
    EXPECT_EQ(port.GetPixmap(), nullptr);
    EXPECT_EQ(port.GetOSPort(), nullptr);
}

TEST_F(CDisplayPixmapPort, SetPortAttachesDetachesAndMoves)
{
    CImagePort first(kImageFormatRGB, 32, 0, 0);
    CImagePort second(kImageFormatRGB, 32, 0, 0);
    CDisplayPixmap pixmap(32, 8, 8);
    unsigned char* const base = pixmap.Base();

    pixmap.SetPort(&first);
    EXPECT_EQ(first.GetPixmap(), &pixmap);
    EXPECT_EQ(pixmap.Base(), base) << "attaching reallocated pixels of the same size";

    // The same port again changes nothing: no detach, no new pixels.
    gfx::GraphicsContext* const context = first.GetOSPort();
    pixmap.SetPort(&first);
    EXPECT_EQ(pixmap.Base(), base);
    // An unchanged context shows that the port was not detached and attached again in between.
    EXPECT_EQ(first.GetOSPort(), context);

    pixmap.SetPort(&second);
    EXPECT_EQ(first.GetPixmap(), nullptr);
    EXPECT_EQ(first.GetOSPort(), nullptr);
    EXPECT_EQ(second.GetPixmap(), &pixmap);
    // Only the presence of pixels is checked: unlike the first attachment, a move is not required
    // to keep the same block.
    EXPECT_NE(pixmap.Base(), nullptr);

    // Detached, the pixmap gives its pixels back.
    pixmap.SetPort(nullptr);
    EXPECT_EQ(second.GetPixmap(), nullptr);
    EXPECT_EQ(pixmap.GetPort(), nullptr);
    EXPECT_EQ(pixmap.Base(), nullptr);
}

// A copy that kept the original's port would, at its first SetPort, detach
// the original's pixels from that port.
TEST_F(CDisplayPixmapPort, CopiesAndAssignmentsAreAttachedToNoPort)
{
    CImagePort port(kImageFormatRGB, 32, 0, 0);
    CDisplayPixmap original(port, 3, 2);
    // A mark unlike the zeros of new pixels, so that equal bytes below prove the contents were
    // copied.
    original.Base()[5] = 42;

    CDisplayPixmap copy(original);
    EXPECT_EQ(copy.GetPort(), nullptr);
    EXPECT_EQ(PixelBytes(copy), PixelBytes(original));
    EXPECT_NE(copy.Base(), original.Base());
    CImagePort other(kImageFormatRGB, 32, 0, 0);
    copy.SetPort(&other);
    EXPECT_EQ(port.GetPixmap(), &original);
    EXPECT_NE(port.GetOSPort(), nullptr);

    // An attached target is detached before it takes the source's pixels.
    CDisplayPixmap assigned(32, 9, 9);
    // The port still holds copy at this point; attaching assigned takes its place.
    assigned.SetPort(&other);
    EXPECT_EQ(other.GetPixmap(), &assigned);
    assigned = original;
    EXPECT_EQ(assigned.GetPort(), nullptr);
    EXPECT_EQ(other.GetPixmap(), nullptr);
    // The 9 x 9 target takes on the source's 3 x 2 geometry along with its pixels.
    EXPECT_EQ(assigned.Bounds(), original.Bounds());
    EXPECT_EQ(PixelBytes(assigned), PixelBytes(original));
    EXPECT_EQ(port.GetPixmap(), &original);
    original.SetPort(nullptr);
}

// The platform image: its colour space and alpha by depth, or none.
TEST_F(CDisplayPixmapPort, PlatformImageByDepth)
{
    // None means no image at all; Given means the very object passed in, compared by pointer.
    enum class Space { None, Grey, DeviceRGB, Given };
    struct Case {
        char const* name;
        int bits;
        bool alpha;
        bool giveSpace;
        Space space;
        std::uint32_t alphaInfo;
    } const cases[] = {
        {"32 bits with alpha: alpha first", 32, true, false, Space::DeviceRGB, gfx::kImageAlphaFirst},
        {"32 bits without: first byte skipped", 32, false, false, Space::DeviceRGB, gfx::kImageAlphaNoneSkipFirst},
        {"32 bits in a given space", 32, true, true, Space::Given, gfx::kImageAlphaFirst},
        {"24 bits in a given space", 24, false, true, Space::Given, gfx::kImageAlphaNone},
        {"24 bits, device RGB", 24, true, false, Space::DeviceRGB, gfx::kImageAlphaNone},
        {"8 bits are device grey whatever the space", 8, true, true, Space::Grey, gfx::kImageAlphaNone},
        {"16 bits: none", 16, false, false, Space::None, 0},
        {"4 bits: none", 4, false, false, Space::None, 0},
        {"2 bits: none", 2, false, false, Space::None, 0},
        {"1 bit: none", 1, false, false, Space::None, 0},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CDisplayPixmap const pixmap(c.bits, 5, 3);
        // A generic space, so that it cannot be mistaken for device RGB, for which IsGeneric must
        // be false.
        gfx::Ref<gfx::ColorSpace> const given = gfx::ColorSpace::CreateGenericRGB();
        gfx::Ref<gfx::Image> const image = pixmap.MakePlatformImage(c.alpha, c.giveSpace ? given.Get() : nullptr);
        if (c.space == Space::None) {
            EXPECT_FALSE(image);
            continue;
        }
        ASSERT_TRUE(image);
        EXPECT_EQ(image->Width(), 5u);
        EXPECT_EQ(image->Height(), 3u);
        EXPECT_EQ(image->BitsPerPixel(), static_cast<std::size_t>(c.bits));
        // The image must step by the padded row: 24 bits at width 5 takes 16 bytes, not 15.
        EXPECT_EQ(image->BytesPerRow(), static_cast<std::size_t>(pixmap.GetRowBytes()));
        EXPECT_EQ(image->GetAlphaInfo(), c.alphaInfo);
        // Cases without an image have already gone on to the next one, so the default branch
        // stands for Given alone.
        switch (c.space) {
        case Space::Grey:
            EXPECT_EQ(image->GetColorSpace()->GetModel(), gfx::ColorSpace::Model::Gray);
            break;
        case Space::DeviceRGB:
            EXPECT_EQ(image->GetColorSpace()->GetModel(), gfx::ColorSpace::Model::RGB);
            EXPECT_FALSE(image->GetColorSpace()->IsGeneric());
            break;
        default:
            EXPECT_EQ(image->GetColorSpace(), given.Get());
        }
    }
}

// The image reads the pixmap's memory whenever it is drawn: no copy.
TEST_F(CDisplayPixmapPort, PlatformImageSharesThePixels)
{
    CDisplayPixmap pixmap(32, 4, 2);
    gfx::Ref<gfx::Image> const image = pixmap.MakePlatformImage(true, nullptr);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetDataProvider()->Data(), pixmap.Base());
    // One row of 16 bytes plus one pixel of 4 bytes.
    unsigned char* const pixel = pixmap.Base() + pixmap.GetRowBytes() + 4; // (1, 1)
    // Written after the image was made, in the order alpha, red, green, blue. Finding 10, 20, 30
    // as 0A, 14, 1E in the image shows that it sees later changes.
    pixel[0] = 255, pixel[1] = 10, pixel[2] = 20, pixel[3] = 30;
    EXPECT_EQ(plat::testing::PixelAt(*image, 1, 1), 0xFF0A141Eu);
}

TEST_F(CDisplayPixmapPort, NoPixelsNoImage)
{
    CImagePort port(kImageFormatRGB, 32, 0, 0);
    CDisplayPixmap detached(port, 4, 4);
    // There are two ways to have no pixels: they are released by detaching, as here, or the width
    // is 0, as in the last check.
    detached.SetPort(nullptr);
    EXPECT_FALSE(detached.MakePlatformImage(true, nullptr));
    EXPECT_FALSE(CDisplayPixmap(32, 0, 4).MakePlatformImage(true, nullptr));
}

} // namespace
} // namespace Dravon
