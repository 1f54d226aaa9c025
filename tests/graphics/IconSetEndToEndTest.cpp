#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

#include "core/CRectL.h"
#include "graphics/CIconSet.h"
#include "graphics/CImage.h"
#include "graphics/CTemporaryClipContext.h"
#include "graphics/IconFixture.h"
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

using Byte = unsigned char;

class IconSetEndToEndTest : public plat_gfx_test::GraphicsTest, public test::IconBundle {};

// A set whose resources hold normal, pressed and rollover pictures only, as a
// control would draw it: each of the six states prepared for display and
// drawn side by side into an offscreen image, left to right normal, pressed,
// rollover, inactive, disabled, disabled-inactive. Every pixel is the state's
// picture premultiplied through the blend table, the last three with the
// normal picture's alpha at 40 %. The picture is written as
// icon-set-states.png in the test's build folder for a person to see.
TEST_F(IconSetEndToEndTest, SixStatesDrawnSideBySide)
{
    CIconSet const set(160);
    std::vector<CIcon> const states = {set.Normal(),   set.Pressed(),  set.Rollover(),
                                       set.Inactive(), set.Disabled(), set.Disactive()};
    std::vector<test::Planes> const expected = {
        Expected("PICn 160"),
        Expected("PICp 160"),
        Expected("PICr 160"),
        test::DimmedAlpha(Expected("PICn 160")),
        test::DimmedAlpha(Expected("PICn 160")),
        test::DimmedAlpha(Expected("PICn 160")),
    };
    int const size = 24;
    int const gap = 8;
    int const width = 6 * size + 7 * gap;
    int const height = size + 2 * gap;
    CImage target(kImageFormatRGB, 32, width, height);
    for (std::size_t state = 0; state < states.size(); ++state) {
        CMemoryPixmap const& source = *states[state].Pixmap(0);
        ASSERT_EQ(source.Size(), CPointL(size, size));
        CDisplayPixmap staging(32, size, size);
        PrepareDisplayRGBAlphaNoBlend(source, staging, source.Bounds(), CRectL(0, 0, size, size));
        gfx::Ref<gfx::Image> const image = staging.MakePlatformImage(true, nullptr);
        ASSERT_TRUE(image);
        CTemporaryClipContext scope(target);
        gfx::Context& context = *scope.GetContext();
        // Upright in its cell: the image's first row at the cell's top.
        int const left = gap + int(state) * (size + gap);
        context.TranslateCTM(left, gap);
        context.ConcatCTM({1, 0, 0, -1, 0, static_cast<double>(size)});
        context.DrawImage({{0, 0}, static_cast<double>(size), static_cast<double>(size)}, image.Get());
    }

    Byte const* const table = CBlendTable::Get(true)->Data();
    CDisplayPixmap const& drawn = *target.GetPixmap();
    int wrong = 0;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            Byte want[4] = {0, 0, 0, 0};
            int const cell = (x - gap) / (size + gap);
            int const cx = x - gap - cell * (size + gap);
            int const cy = y - gap;
            if (x >= gap && cx < size && cy >= 0 && cy < size) {
                test::Planes const& planes = expected[cell];
                std::size_t const at = std::size_t(cy) * size + cx;
                Byte const alpha = planes[3][at];
                want[0] = alpha;
                for (int p = 0; p < 3; ++p)
                    want[p + 1] = table[alpha << 8 | planes[p][at]];
            }
            Byte const* const pixel = drawn.Base() + y * drawn.GetRowBytes() + 4 * x;
            if (!std::equal(pixel, pixel + 4, want) && ++wrong <= 5)
                ADD_FAILURE() << "(" << x << ", " << y << "): " << int {pixel[0]} << " " << int {pixel[1]} << " "
                              << int {pixel[2]} << " " << int {pixel[3]} << ", expected " << int {want[0]} << " "
                              << int {want[1]} << " " << int {want[2]} << " " << int {want[3]};
        }
    EXPECT_EQ(wrong, 0);
    EXPECT_TRUE(plat::testing::WritePNG(*target.GetOSPort()->GraphicsPort(),
                                        plat_gfx_test::OutputPath("icon-set-states.png")));
}

} // namespace
} // namespace Dravon
