/*
 * Checks what a mask icon reports for each way of building it, and how it shares ownership of an
 * icon reference. Of the holders tried, only the one with an icon reference has a size. The second
 * test follows the retain count through copies and assignments, then compares the number of live
 * references with the one taken at the start.
 */
#include "graphics/CMaskIcon.h"

#include <gtest/gtest.h>

#include "core/CPointL.h"
#include "core/CRectL.h"
#include "graphics/CRegion.h"
#include "plat/testing/Graphics.h"
#include "plat/theme/IconRef.h"

namespace Dravon {
namespace {

namespace theme = plat::theme;

// The count may include references made elsewhere, so callers compare it with an earlier value and
// not with zero.
std::size_t LiveIconRefs() { return plat::testing::LiveGraphicsObjects().iconRefs; }

TEST(CMaskIcon, SizeOfEachKindOfHolder)
{
    // An arbitrary address will do, as the test only checks that the same pointer comes back.
    void* handle = reinterpret_cast<void*>(0x1234);
    theme::IconRef icon = nullptr;
    ASSERT_EQ(theme::GetIconRef(0, 'Drvn', 'APPL', &icon), theme::kNoErr);

    struct Row {
        char const* name;
        CMaskIcon mask;
        CPointL size;
    } rows[] = {
        {"default: no size, 0 x 0 once asked", CMaskIcon(), {0, 0}},
        {"three integers: the same defaults", CMaskIcon(16, 16, 32), {0, 0}},
        {"a platform handle: the same defaults", CMaskIcon(handle), {0, 0}},
        {"an icon reference: 128 x 128", CMaskIcon(icon), {128, 128}},
    };
    for (Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(row.mask.Width(), row.size.x);
        EXPECT_EQ(row.mask.Height(), row.size.y);
        EXPECT_EQ(row.mask.Dimensions(), row.size);
        // Starting from 5 shows that ExtractDimensions writes zeros, even for the icon whose Width
        // and Height are 128.
        int width = 5, height = 5;
        row.mask.ExtractDimensions(width, height);
        EXPECT_EQ(CPointL(width, height), CPointL(0, 0));
        // The region starts non-empty to show that GetMaskRegion leaves it as it was.
        CRegion region(CRectL(1, 2, 3, 4));
        row.mask.GetMaskRegion(region);
        EXPECT_TRUE(region.Equals(CRegion(CRectL(1, 2, 3, 4))));
    }
    EXPECT_EQ(rows[2].mask.GetHandle(), handle);
    EXPECT_EQ(rows[3].mask.GetIconRef(), icon);
    EXPECT_EQ(rows[0].mask.GetIconRef(), nullptr);
    theme::ReleaseIconRef(icon);
}

TEST(CMaskIcon, HoldsAReferenceToItsIconUntilItGoes)
{
    std::size_t const before = LiveIconRefs();
    theme::IconRef icon = nullptr;
    ASSERT_EQ(theme::GetIconRef(0, 'Drvn', 'APPL', &icon), theme::kNoErr);
    {
        CMaskIcon const mask(icon);
        EXPECT_EQ(icon->RetainCount(), 2);
        CMaskIcon copy(mask);
        EXPECT_EQ(icon->RetainCount(), 3);
        CMaskIcon const& same = copy;
        // Going through an alias makes this a self-assignment, which must not lose the icon.
        copy = same;
        // Assigning an empty mask gives up the copy's reference, so the count falls from 3 to 2.
        copy = CMaskIcon();
        EXPECT_EQ(icon->RetainCount(), 2);
        copy = mask;
        EXPECT_EQ(copy.GetIconRef(), icon);
        EXPECT_EQ(icon->RetainCount(), 3);
        // The caller's own reference can go first.
        theme::ReleaseIconRef(icon);
    }
    EXPECT_EQ(LiveIconRefs(), before);
}

} // namespace
} // namespace Dravon
