/*
 * Checks that icon references are counted, with the last release destroying the object, and that
 * null arguments are refused with an error code.
 */
#include <gtest/gtest.h>

#include "platform/gfx/GraphicsFixture.h"
#include "plat/theme/IconRef.h"

namespace theme = plat::theme;
namespace pt = plat::testing;
using plat_gfx_test::GraphicsTest;

namespace {

using IconRefTest = GraphicsTest;

TEST_F(IconRefTest, ReferencesAreCountedHandles)
{
    theme::IconRef icon = nullptr;
    ASSERT_EQ(theme::GetIconRef(0, 'macs', 'fold', &icon), theme::kNoErr);
    ASSERT_NE(icon, nullptr);
    EXPECT_EQ(icon->Creator(), static_cast<std::uint32_t>('macs'));
    EXPECT_EQ(icon->Type(), static_cast<std::uint32_t>('fold'));
    // The live count is of objects, not references. References go 1, 2, 1, 0 through get, acquire
    // and the two releases, while the live count stays at 1 until the last.
    EXPECT_EQ(pt::LiveGraphicsObjects().iconRefs, 1u);
    EXPECT_EQ(theme::AcquireIconRef(icon), theme::kNoErr);
    EXPECT_EQ(theme::ReleaseIconRef(icon), theme::kNoErr);
    EXPECT_EQ(pt::LiveGraphicsObjects().iconRefs, 1u) << "one reference is still held";
    EXPECT_EQ(theme::ReleaseIconRef(icon), theme::kNoErr);
    EXPECT_EQ(pt::LiveGraphicsObjects().iconRefs, 0u);
}

TEST_F(IconRefTest, NullIsAParameterError)
{
    EXPECT_EQ(theme::GetIconRef(0, 'macs', 'fold', nullptr), theme::kParamErr);
    EXPECT_EQ(theme::AcquireIconRef(nullptr), theme::kParamErr);
    EXPECT_EQ(theme::ReleaseIconRef(nullptr), theme::kParamErr);
}

} // namespace
