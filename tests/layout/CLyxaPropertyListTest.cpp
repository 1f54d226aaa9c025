/*
 * Checks the property lists that describe variables, functions and view types. The lists share one
 * way of working: adding a record stores a copy whose id is its position, and GetFirst and GetNext
 * walk the list by means of those ids. The tests cover adding, joining, assigning and searching,
 * the limits on positions, and the checks that the variable and function forms of AddItem make
 * before they store anything.
 */
#include "layout/CLyxaPropertyList.h"

#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The names of a list, walked as its users walk it.
std::vector<std::string> Names(CLyxaVariablePropertyList const& list)
{
    std::vector<std::string> names;
    for (auto const* p = list.GetFirst(); p; p = list.GetNext(*p))
        names.push_back(p->GetName() ? *p->GetName() : "<none>");
    return names;
}

// Builds the list through three ways of adding: a ready record, a bare name, and a name with type
// and enum name. The id 41 is set on purpose, to show that adding replaces it with the position,
// here 0.
CLyxaVariablePropertyList ThreeItems()
{
    CLyxaVariablePropertyList list;
    CLyxaVariableProperty a("a");
    a.SetId(41);
    list.AddItem(a);
    list.AddItem("b");
    list.AddItem("c", Lyxa::kDataTypeInteger, "bool");
    return list;
}

TEST(CLyxaPropertyList, IdsAreThePositions)
{
    CLyxaVariablePropertyList const list = ThreeItems();
    ASSERT_EQ(list.GetCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(list.GetItem(i)->GetId(), i);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "b", "c"}));
    EXPECT_EQ(list.GetItem(2)->GetEnumName(), "bool");
}

// The next position is the id plus one. The last of three records has id 2, so position 3 is the
// end and gives null; a record not taken from a list has id -1 and leads to position 0. A null
// pointer also starts at the front.
TEST(CLyxaPropertyList, WalkEndsAfterTheLastAndStartsAtIdMinusOne)
{
    CLyxaVariablePropertyList const list = ThreeItems();
    EXPECT_EQ(list.GetNext(*list.GetItem(2)), nullptr);
    CLyxaVariableProperty const loose("loose");
    EXPECT_EQ(list.GetNext(loose), list.GetFirst());
    EXPECT_EQ(list.GetNext(static_cast<CLyxaVariableProperty const*>(nullptr)), list.GetFirst());
    EXPECT_EQ(CLyxaVariablePropertyList().GetFirst(), nullptr);
}

TEST(CLyxaPropertyList, RefusesPositionsOutOfRange)
{
    CLyxaVariablePropertyList const list = ThreeItems();
    EXPECT_THROW(list.GetItem(-1), std::invalid_argument);
    EXPECT_THROW(list.GetItem(3), std::invalid_argument);
    // The accepted ids run from -1 to the last position. For three records, 2 is still valid and
    // ends the walk, while -2 and 3 throw instead of returning null.
    CLyxaVariableProperty record("r");
    record.SetId(-2);
    EXPECT_THROW(list.GetNext(record), std::invalid_argument);
    record.SetId(3);
    EXPECT_THROW(list.GetNext(record), std::invalid_argument);
}

// An absent name and an empty name are different. Adding a null name stores an empty string, which
// "" finds at position 3; the default record has no name at all, and only a null search finds it,
// at position 4.
TEST(CLyxaPropertyList, FindsByNameOrByAbsentName)
{
    CLyxaVariablePropertyList list = ThreeItems();
    list.AddItem(nullptr); // an empty name, which is present
    CLyxaVariableProperty unnamed;
    list.AddItem(unnamed);
    EXPECT_EQ(list.FindItem("b"), list.GetItem(1));
    EXPECT_EQ(list.FindItem("B"), nullptr);
    EXPECT_EQ(list.FindItem(""), list.GetItem(3));
    EXPECT_EQ(list.FindItem(nullptr), list.GetItem(4));
}

TEST(CLyxaPropertyList, AddItemsCopiesInOrder)
{
    CLyxaVariableProperty const records[] = {CLyxaVariableProperty("x"), CLyxaVariableProperty("y")};
    CLyxaVariablePropertyList list = ThreeItems();
    list.AddItems(records, 2);
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "b", "c", "x", "y"}));
    list.AddItems(records, 0);
    // A count of zero or less adds nothing and raises no error.
    list.AddItems(records, -1);
    EXPECT_EQ(list.GetCount(), 5);
    // A null array with a positive count throws before the list changes, so the count is still 5
    // afterwards.
    EXPECT_THROW(list.AddItems(nullptr, 1), std::invalid_argument);
    EXPECT_EQ(list.GetCount(), 5);
}

// Joining builds a new list in which "z" moves from position 0 to 3. The source keeps its own
// record with id 0, because the ids are set on the copies.
TEST(CLyxaPropertyList, ConcatenateRenumbersTheSecondList)
{
    CLyxaVariablePropertyList second;
    second.AddItem("z");
    CLyxaVariablePropertyList const both = ThreeItems().Concatenate(second);
    EXPECT_EQ(Names(both), (std::vector<std::string>{"a", "b", "c", "z"}));
    EXPECT_EQ(both.GetItem(3)->GetId(), 3);
    EXPECT_EQ(second.GetItem(0)->GetId(), 0);
}

TEST(CLyxaPropertyList, AssignmentCopiesAndSelfAssignmentKeeps)
{
    CLyxaVariablePropertyList list;
    list.AddItem("old");
    list = ThreeItems();
    EXPECT_EQ(Names(list), (std::vector<std::string>{"a", "b", "c"}));
    // The reference makes both sides of the assignment the same object; clearing the target before
    // copying would leave the list empty here.
    CLyxaVariablePropertyList& same = list;
    list = same;
    EXPECT_EQ(list.GetCount(), 3);
    list.Clear();
    EXPECT_EQ(list.GetCount(), 0);
}

// The value passed must match the declared type: a long with kDataTypeInteger, text with
// kDataTypeString. A mismatch throws and stores no record, which is why the count stays at 2.
TEST(CLyxaVariablePropertyList, ValueFormsCheckTheDataType)
{
    CLyxaVariablePropertyList list;
    list.AddItem("w", Lyxa::kDataTypeInteger, "", 300, true, false);
    list.AddItem("t", Lyxa::kDataTypeString, "", "title", false);
    EXPECT_THROW(list.AddItem("bad", Lyxa::kDataTypeString, "", 1), std::invalid_argument);
    EXPECT_THROW(list.AddItem("bad", Lyxa::kDataTypeInteger, "", "text", true, true), std::invalid_argument);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(*list.GetItem(0)->GetValueAsLong(), 300);
    EXPECT_TRUE(*list.GetItem(0)->GetRequiredFlag());
    EXPECT_EQ(*list.GetItem(1)->GetValueAsString(), "title");
    // With a single flag given, the repeated flag is absent, which is a null pointer and not
    // false.
    EXPECT_EQ(list.GetItem(1)->GetRepeatedFlag(), nullptr);
}

// Leaving the parameter list out is allowed and reads back as null, but passing a null pointer for
// it throws and adds nothing. Positions therefore stay dense, and "g" keeps id 1.
TEST(CLyxaFunctionPropertyList, ParameterListMustBeGiven)
{
    CLyxaFunctionPropertyList list;
    CLyxaVariablePropertyList parameters;
    parameters.AddItem("x");
    list.AddItem("f", Lyxa::kDataTypeInteger, "", false, &parameters);
    list.AddItem("g", Lyxa::kDataTypeNone, "", true);
    EXPECT_THROW(list.AddItem("h", Lyxa::kDataTypeNone, "", true, nullptr), std::invalid_argument);
    ASSERT_EQ(list.GetCount(), 2);
    EXPECT_EQ(list.GetItem(0)->GetParameterList()->GetCount(), 1);
    EXPECT_EQ(list.GetItem(1)->GetParameterList(), nullptr);
    EXPECT_TRUE(*list.GetItem(1)->GetProcedureFlag());
    EXPECT_EQ(list.FindItem("g")->GetId(), 1);
}

// A view can be added with a parameter list or by name alone, and both kinds sit in the same walk:
// the record after the first is the one at position 1.
TEST(CLyxaViewTypePropertyList, AddsAViewWithItsParameters)
{
    CLyxaViewTypePropertyList list;
    CLyxaVariablePropertyList parameters;
    parameters.AddItem("width", Lyxa::kDataTypeInteger, "");
    list.AddItem("CPane", parameters);
    list.AddItem("CView");
    EXPECT_EQ(list.GetItem(0)->GetParameterList()->GetCount(), 1);
    EXPECT_EQ(list.GetNext(*list.GetFirst()), list.GetItem(1));
}

} // namespace
