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

// Whether each kind's counter started at its first value in this run, which
// names made by static initialisers (the command identifiers) may already
// have used: after one more name of each kind, the first value of each kind
// is named and the value below it is not; and the counters count up by one.
// Prints the values it looked at.
bool FirstValuesOfTheRun()
{
    CObjID const object("first/object");
    CObjID const nextObject("second/object");
    CItemID const item("first/item");
    CItemID const nextItem("second/item");
    CMenuID const menu("first/menu");
    bool ok = nextObject.Value() == object.Value() + 1 && nextItem.Value() == item.Value() + 1;
    struct Kind {
        unsigned int first;
        unsigned int made;
    } const kinds[] = { { 0x10000, object.Value() }, { 32768, item.Value() }, { 16000, menu.Value() } };
    for (Kind const& kind : kinds) {
        unsigned int length = 0;
        std::fprintf(stderr, "%u ", kind.made);
        ok = ok && kind.made >= kind.first && CObjID(kind.first).GetName(length) != nullptr
            && CObjID(kind.first - 1).GetName(length) == nullptr;
    }
    return ok;
}

// Checked in a fresh process (the test binary re-runs itself for this test
// alone), where only static initialisers have made names.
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
