// Frame inserts: a target pane on a side of its parent's frame.
#include <gtest/gtest.h>

#include "layout/CExpressView.h"
#include "views/CFrameInsert.h"
#include "views/ViewFixtures.h"

namespace Dravon {
namespace {

// The side comes from the layout item's alignment: vertical first, then
// horizontal, else the top. Every insert is a target view.
TEST(CFrameInsert, TheSideFollowsTheItemsAlignment)
{
    struct Case {
        char const* layout;
        ESide side;
    };
    Case const cases[] = {
        {"CFrameInsert(width: 20, height: 12);", kSideTop},
        {"CFrameInsert(width: 20, height: 12, vertical: align_top, horizontal: align_right);", kSideTop},
        {"CFrameInsert(width: 20, height: 12, vertical: align_bottom);", kSideBottom},
        {"CFrameInsert(width: 20, height: 12, horizontal: align_left);", kSideLeft},
        {"CFrameInsert(width: 20, height: 12, horizontal: align_right, vertical: align_center);", kSideRight},
        {"CFrameInsert(width: 20, height: 12, horizontal: align_fill);", kSideTop},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.layout);
        test::Root root(CRectL(0, 0, 100, 100));
        auto* const insert = dynamic_cast<CFrameInsert*>(MakeLyxaPane(c.layout, root, nullptr));
        ASSERT_NE(insert, nullptr);
        EXPECT_EQ(insert->GetSide(), c.side);
        EXPECT_TRUE(insert->IsTargetView());
    }
    test::Root root;
    auto* const coded = new CFrameInsert(root, CRectL(0, 0, 20, 12), 0, 0, CObjID(), kSideRight);
    EXPECT_EQ(coded->GetSide(), kSideRight);
    EXPECT_TRUE(coded->IsTargetView());
}

} // namespace
} // namespace Dravon
