#include <cstdio>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "core/CObjID.h"
#include "core/CString.h"
#include "support/Text.h"

namespace Dravon {
namespace {

// The counters and the name table live for the whole run, so each test uses
// names of its own and checks values relative to the ones it made.

// The first identifiers of a run, printed; answers whether they are the
// kinds' first values.
bool FirstValuesOfTheRun()
{
    unsigned int const values[] = {
        CObjID("first/object").Value(), CObjID("second/object").Value(), CItemID("first/item").Value(),
        CMenuID("first/menu").Value(),  CItemID("second/item").Value(),
    };
    unsigned int const expected[] = {0x10000, 0x10001, 32768, 16000, 32769};
    bool ok = true;
    for (int i = 0; i < 5; ++i) {
        std::fprintf(stderr, "%u ", values[i]);
        ok = ok && values[i] == expected[i];
    }
    return ok;
}

// Checked in a fresh process (the test binary re-runs itself for this test
// alone), where nothing has been allocated yet.
TEST(CObjIDDeathTest, EachKindStartsAtItsFirstValue)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(std::exit(FirstValuesOfTheRun() ? 0 : 1), testing::ExitedWithCode(0), "");
}

TEST(CObjID, ANameGivesTheSameValueEverywhere)
{
    CObjID const a("objid/same/a");
    CObjID const b("objid/same/b");
    EXPECT_EQ(CObjID("objid/same/a"), a);
    EXPECT_EQ(b.Value(), a.Value() + 1);
    EXPECT_TRUE(CObjID::IsObjID(a.Value()));
    EXPECT_TRUE(a.EqualsName("objid/same/a"));
    EXPECT_FALSE(a.EqualsName("objid/same/b"));
    EXPECT_FALSE(a.EqualsName("objid/same/never"));
}

TEST(CObjID, ABlockReservesItsCount)
{
    CObjID const tabs("objid/block/tabs", 100, 0);
    CObjID const other("objid/block/other");
    EXPECT_EQ(other.Value(), tabs.Value() + 100);

    CObjID const third("objid/block/tabs", 100, 3);
    EXPECT_EQ(third.Value(), tabs.Value() + 3);
    EXPECT_EQ(third.GetOffset(tabs), 3u);
    EXPECT_TRUE(third.InRange(tabs, CObjID("objid/block/tabs", 1, 99)));
    EXPECT_FALSE(other.InRange(tabs, CObjID("objid/block/tabs", 1, 99)));

    // Only the first member of a block has a name.
    EXPECT_EQ(test::Text(tabs.GetNameString()), "objid/block/tabs");
    EXPECT_TRUE(third.GetNameString().IsEmpty());
    unsigned int length = 99;
    EXPECT_EQ(third.GetName(length), nullptr);
    EXPECT_EQ(length, 0u);
    EXPECT_STREQ(tabs.GetName(length), "objid/block/tabs");
    EXPECT_EQ(length, 16u);
}

TEST(CObjID, ACountOfZeroReservesNothing)
{
    CObjID const zero("objid/zero/none", 0, 0);
    CObjID const next("objid/zero/next");
    EXPECT_EQ(next, zero);
}

TEST(CObjID, NullAndEmptyNamesAreTheNullIdentifier)
{
    CObjID const before("objid/null/before");
    EXPECT_EQ(CObjID(nullptr).Value(), 0u);
    EXPECT_EQ(CObjID("").Value(), 0u);
    EXPECT_EQ(CItemID(nullptr, 5, 2).Value(), 0u);
    EXPECT_EQ(CObjID().Value(), 0u);
    EXPECT_EQ(CObjID("objid/null/after").Value(), before.Value() + 1); // no counter moved

    EXPECT_TRUE(CObjID().EqualsName(nullptr));
    EXPECT_TRUE(CObjID().EqualsName(""));
    EXPECT_FALSE(before.EqualsName(nullptr));
    EXPECT_TRUE(CObjID().GetNameString().IsEmpty());
}

TEST(CObjID, ANameKeepsTheKindThatRecordedItFirst)
{
    CItemID const item("objid/kind/shared");
    CObjID const object("objid/kind/shared");
    CMenuID const menu("objid/kind/shared", 10, 1);
    EXPECT_TRUE(CObjID::IsItemID(item.Value()));
    EXPECT_EQ(object, item);
    EXPECT_EQ(menu.Value(), item.Value() + 1);

    EXPECT_TRUE(CObjID::ItemIDExists("objid/kind/shared"));
    EXPECT_FALSE(CObjID::ObjIDExists("objid/kind/shared"));
    EXPECT_FALSE(CObjID::MenuIDExists("objid/kind/shared"));

    CMenuID const menuOnly("objid/kind/menu");
    CObjID const objectOnly("objid/kind/object");
    EXPECT_TRUE(CObjID::MenuIDExists("objid/kind/menu"));
    EXPECT_TRUE(CObjID::ObjIDExists("objid/kind/object"));
    EXPECT_FALSE(CObjID::ObjIDExists("objid/kind/menu"));
}

TEST(CObjID, AskingForANameRecordsNothing)
{
    EXPECT_EQ(CObjID::NameToIDValue("objid/ask/never"), 0u);
    EXPECT_FALSE(CObjID::NameExists("objid/ask/never"));
    EXPECT_FALSE(CObjID::NameExists(nullptr));
    CObjID const made("objid/ask/made");
    EXPECT_EQ(CObjID::NameToIDValue("objid/ask/made"), made.Value());
    EXPECT_TRUE(CObjID::NameExists("objid/ask/made"));
    EXPECT_FALSE(CObjID::NameExists("objid/ask/never"));
}

TEST(CObjID, RangesOfTheKinds)
{
    struct Row {
        unsigned int value;
        bool object, item, menu;
    };
    Row const rows[] = {
        {0, false, false, false},
        {15999, false, false, false},
        {16000, false, false, true},
        {32766, false, false, true},
        {32767, false, false, false},
        {32768, false, true, false},
        {65534, false, true, false},
        {65535, false, false, false},
        {0x10000, true, false, false},
        {0xFFFFFF, true, false, false},
        {0x1000000, false, false, false},
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.value);
        EXPECT_EQ(CObjID::IsObjID(row.value), row.object);
        EXPECT_EQ(CObjID::IsItemID(row.value), row.item);
        EXPECT_EQ(CObjID::IsMenuID(row.value), row.menu);
    }
}

} // namespace
} // namespace Dravon
