#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/CImage.h"
#include "graphics/CTemporaryClipContext.h"
#include "pixels/CBlendTable.h"
#include "pixels/CDisplayPixmap.h"
#include "pixels/CMemoryPixmap.h"
#include "pixels/DisplayPreparation.h"
#include "platform/gfx/GraphicsFixture.h"
#include "plat/gfx/Context.h"
#include "plat/testing/Graphics.h"

namespace Dravon {
namespace {

namespace gfx = plat::gfx;
namespace pt = plat::testing;

using DrawPixmapEndToEndTest = plat_gfx_test::GraphicsTest;

using Byte = unsigned char;

// A picture in four planes: red across, green down, a little blue, and an
// alpha that is a soft disc, opaque in the middle and clear in the corners.
CMemoryPixmap Picture(int width, int height)
{
    CMemoryPixmap pixmap(8, width, height, 4, 4, 0);
    auto sample = [&](int p, int x, int y) -> Byte& {
        return pixmap.Base()[p * pixmap.GetPlaneBytes() + y * pixmap.GetRowBytes() + x];
    };
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            double const dx = (x + 0.5) / width - 0.5;
            double const dy = (y + 0.5) / height - 0.5;
            double const distance = std::sqrt(dx * dx + dy * dy) * 2;
            sample(0, x, y) = static_cast<Byte>(255 * x / (width - 1));
            sample(1, x, y) = static_cast<Byte>(255 * y / (height - 1));
            sample(2, x, y) = 90;
            sample(3, x, y) = static_cast<Byte>(std::lround(255 * std::clamp(1.4 - distance, 0.0, 1.0)));
        }
    return pixmap;
}

// The system port's way of drawing a pixmap, step by step: a 4-plane pixmap
// prepared into a 32-bit display pixmap of the source's size, wrapped as a
// platform image with alpha, drawn into an offscreen image's port at a
// destination rectangle. The port's pixels are the source premultiplied
// through the blend table; the picture is written as
// draw-pixmap-end-to-end.png in the test's build folder for a person to see.
TEST_F(DrawPixmapEndToEndTest, FourPlanesToAnImagePort)
{
    int const width = 128;
    int const height = 96;
    CMemoryPixmap const source = Picture(width, height);
    CRectL const sourceRect(0, 0, width, height);
    CRectL const destRect(16, 12, 16 + width, 12 + height);

    CDisplayPixmap staging(32, sourceRect.Width(), sourceRect.Height());
    PrepareDisplayRGBAlphaNoBlend(source, staging, sourceRect, CRectL(0, 0, width, height));
    gfx::Ref<gfx::Image> const image = staging.MakePlatformImage(true, nullptr);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->GetAlphaInfo(), gfx::kImageAlphaFirst);

    CImage target(kImageFormatRGB, 32, 160, 120);
    {
        CTemporaryClipContext scope(target);
        gfx::Context& context = *scope.GetContext();
        // Upright within the destination: the image's first row at its top.
        context.TranslateCTM(destRect.left, destRect.top);
        context.ConcatCTM({1, 0, 0, -1, 0, static_cast<double>(destRect.Height())});
        context.DrawImage({{0, 0}, static_cast<double>(destRect.Width()), static_cast<double>(destRect.Height())},
                          image.Get());
    }

    Byte const* const table = CBlendTable::Get(true)->Data();
    CDisplayPixmap const& drawn = *target.GetPixmap();
    int wrong = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) {
            Byte expected[4] = {0, 0, 0, 0};
            if (x >= destRect.left && x < destRect.right && y >= destRect.top && y < destRect.bottom) {
                int const sx = x - destRect.left;
                int const sy = y - destRect.top;
                auto sample = [&](int p) {
                    return source.Base()[p * source.GetPlaneBytes() + sy * source.GetRowBytes() + sx];
                };
                Byte const a = sample(3);
                expected[0] = a;
                for (int p = 0; p < 3; ++p)
                    expected[p + 1] = table[a << 8 | sample(p)];
            }
            Byte const* const pixel = drawn.Base() + y * drawn.GetRowBytes() + 4 * x;
            if (!std::equal(pixel, pixel + 4, expected) && ++wrong <= 5)
                ADD_FAILURE() << "(" << x << ", " << y << "): " << int {pixel[0]} << " " << int {pixel[1]} << " "
                              << int {pixel[2]} << " " << int {pixel[3]} << ", expected " << int {expected[0]} << " "
                              << int {expected[1]} << " " << int {expected[2]} << " " << int {expected[3]};
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(pt::WritePNG(*target.GetOSPort()->GraphicsPort(), plat_gfx_test::OutputPath("draw-pixmap-end-to-end.png")));
}

} // namespace
} // namespace Dravon
