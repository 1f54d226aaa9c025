/*
 * Pins the record semantics of the property classes: how an absent field differs from an empty or
 * false one, which value operations each data type permits, and what a copy takes over. Absence
 * shows as a null pointer, except that a missing id reads as -1 and a missing enum name as an
 * empty string. Records are built through constructors or setters, changed, and then read back
 * through the getters, so the checks cover both routes. The later tests change or destroy a source
 * after copying from it, which exposes any state still shared between the two.
 */
#include "layout/CLyxaProperty.h"

#include <stdexcept>

#include <gtest/gtest.h>

#include "layout/CLyxaPropertyList.h"

namespace {

using Lyxa::DataType;

TEST(CLyxaProperty, RecordFromANameHasNothingElse)
{
    CLyxaVariableProperty const record("width");
    EXPECT_EQ(record.GetId(), -1);
    ASSERT_NE(record.GetName(), nullptr);
    EXPECT_EQ(*record.GetName(), "width");
    EXPECT_EQ(record.GetDataType(), nullptr);
    EXPECT_EQ(record.GetEnumName(), "");
    EXPECT_EQ(record.GetRequiredFlag(), nullptr);
    EXPECT_EQ(record.GetRepeatedFlag(), nullptr);
}

TEST(CLyxaProperty, NullNameIsAnEmptyPresentName)
{
    // A null pointer passed as the name still counts as a name, namely the empty one. Just
    // DestroyName turns it into an absent name, which GetName reports as null.
    CLyxaVariableProperty record(nullptr);
    ASSERT_NE(record.GetName(), nullptr);
    EXPECT_EQ(*record.GetName(), "");
    record.DestroyName();
    EXPECT_EQ(record.GetName(), nullptr);
}

TEST(CLyxaProperty, EachFieldIsMadeAbsentOnItsOwn)
{
    // Fields are removed one after another from a fully populated record, so a Destroy method that
    // also cleared a neighbour would fail one of the later checks.
    CLyxaVariableProperty record("vertical", Lyxa::kDataTypeInteger, "vertical", 4, true, false);
    record.SetId(7);
    record.DestroyId();
    EXPECT_EQ(record.GetId(), -1);
    record.DestroyDataType();
    EXPECT_EQ(record.GetDataType(), nullptr);
    record.DestroyEnumName();
    EXPECT_EQ(record.GetEnumName(), "");
    record.DestroyRequiredFlag();
    EXPECT_EQ(record.GetRequiredFlag(), nullptr);
    // The flag was given as false, so the pointer must be non-null and point at false. Null would
    // mean that the flag was never given.
    ASSERT_NE(record.GetRepeatedFlag(), nullptr);
    EXPECT_FALSE(*record.GetRepeatedFlag());
    ASSERT_NE(record.GetName(), nullptr);
    EXPECT_EQ(*record.GetName(), "vertical");
}

// Which data types allow which value operations.
TEST(CLyxaVariableProperty, ValuesMustMatchTheDataType)
{
    // The set columns tell whether SetValue accepts a text or a number, the read columns whether
    // the matching getter may be called. A forbidden operation throws std::invalid_argument.
    struct Row {
        char const* name;
        bool hasType;
        DataType type;
        bool setText;
        bool setInt;
        bool readText;
        bool readInt;
    };
    Row const rows[] = {
        {"no data type takes only a text", false, Lyxa::kDataTypeNone, true, false, false, false},
        {"none", true, Lyxa::kDataTypeNone, false, false, false, false},
        {"integer", true, Lyxa::kDataTypeInteger, false, true, false, true},
        {"variable reference reads like an integer", true, Lyxa::kDataTypeVariable, false, true, false, true},
        {"string", true, Lyxa::kDataTypeString, true, false, true, false},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // A new record for each row keeps a value or type from an earlier row from deciding the
        // outcome.
        CLyxaVariableProperty record("p");
        if (row.hasType)
            record.SetDataType(row.type);
        if (row.setText) {
            record.SetValue("text");
        } else {
            EXPECT_THROW(record.SetValue("text"), std::invalid_argument);
        }
        // In the string row this call throws after "text" was stored, and the text check below
        // then still finds "text", so a rejected SetValue leaves the old value in place.
        if (row.setInt) {
            record.SetValue(42);
        } else {
            EXPECT_THROW(record.SetValue(42), std::invalid_argument);
        }
        // Without a data type a text can be stored but not read: GetValueAsString throws until a
        // type that allows texts is set.
        if (row.readText) {
            ASSERT_NE(record.GetValueAsString(), nullptr);
            EXPECT_EQ(*record.GetValueAsString(), "text");
        } else {
            EXPECT_THROW(record.GetValueAsString(), std::invalid_argument);
        }
        if (row.readInt) {
            ASSERT_NE(record.GetValueAsLong(), nullptr);
            EXPECT_EQ(*record.GetValueAsLong(), 42);
        } else {
            EXPECT_THROW(record.GetValueAsLong(), std::invalid_argument);
        }
    }
}

TEST(CLyxaVariableProperty, SettingAValueDiscardsTheOther)
{
    CLyxaVariableProperty record("p");
    record.SetValue("first");
    // Changing the type is allowed while a text is held. The text goes away at the latest when the
    // number 3 is stored.
    record.SetDataType(Lyxa::kDataTypeInteger);
    record.SetValue(3);
    record.SetDataType(Lyxa::kDataTypeString);
    // Reading is permitted again because the type is string, so the result is null for "no value"
    // and not an exception.
    EXPECT_EQ(record.GetValueAsString(), nullptr);
    // nullptr converts to a character pointer but not to an integer, so this stores a text. As
    // with names, a null text becomes an empty value that is present.
    record.SetValue(nullptr);
    ASSERT_NE(record.GetValueAsString(), nullptr);
    EXPECT_EQ(*record.GetValueAsString(), "");
    record.DestroyValue();
    EXPECT_EQ(record.GetValueAsString(), nullptr);
}

TEST(CLyxaVariableProperty, ConstructorsCheckTheValueAgainstTheType)
{
    // The constructors apply the same rule as SetValue, so a mismatched pair never yields a
    // record.
    EXPECT_THROW(CLyxaVariableProperty("p", Lyxa::kDataTypeInteger, "", "text"), std::invalid_argument);
    EXPECT_THROW(CLyxaVariableProperty("p", Lyxa::kDataTypeString, "", 1, true), std::invalid_argument);
    CLyxaVariableProperty const record("p", Lyxa::kDataTypeString, "frame", "x", false, true);
    EXPECT_EQ(record.GetEnumName(), "frame");
    EXPECT_EQ(*record.GetValueAsString(), "x");
    EXPECT_FALSE(*record.GetRequiredFlag());
    EXPECT_TRUE(*record.GetRepeatedFlag());
}

// A copy takes the value the source's data type allows, and no other.
TEST(CLyxaVariableProperty, CopyTakesTheValueOfTheSourcesType)
{
    CLyxaVariableProperty withInt("n", Lyxa::kDataTypeVariable, "", -5, true);
    withInt.SetId(3);
    // The target starts with a different type, an enum name and a text, so anything the assignment
    // fails to overwrite shows up below.
    CLyxaVariableProperty copy("old", Lyxa::kDataTypeString, "bool", "stale");
    copy = withInt;
    EXPECT_EQ(copy.GetId(), 3);
    EXPECT_EQ(*copy.GetName(), "n");
    EXPECT_EQ(*copy.GetDataType(), Lyxa::kDataTypeVariable);
    EXPECT_EQ(copy.GetEnumName(), "");
    EXPECT_EQ(*copy.GetValueAsLong(), -5);
    EXPECT_TRUE(*copy.GetRequiredFlag());
    // The source was constructed without a repeated flag, and the copy keeps it absent instead of
    // turning it into false.
    EXPECT_EQ(copy.GetRepeatedFlag(), nullptr);

    CLyxaVariableProperty untyped("t");
    untyped.SetValue("text");
    CLyxaVariableProperty const untypedCopy(untyped);
    CLyxaVariableProperty readable(untypedCopy);
    // Reading an untyped record throws, so the type is set first. The null below then proves that
    // the text was not copied, since an untyped source allows no value to be read.
    readable.SetDataType(Lyxa::kDataTypeString);
    EXPECT_EQ(readable.GetValueAsString(), nullptr);
}

TEST(CLyxaVariableProperty, BaseAssignmentCopiesOnlyTheBaseFields)
{
    CLyxaFunctionProperty const function("min", Lyxa::kDataTypeInteger, "", false);
    CLyxaVariableProperty record("p", Lyxa::kDataTypeInteger, "", 9);
    // The cast selects the base class assignment. Name and type come from the function, while the
    // value 9 belongs to the derived part and stays; both types are integer, so it remains
    // readable.
    static_cast<CLyxaProperty&>(record) = function;
    EXPECT_EQ(*record.GetName(), "min");
    EXPECT_EQ(*record.GetValueAsLong(), 9);
}

TEST(CLyxaFunctionProperty, KeepsItsOwnCopyOfTheParameters)
{
    CLyxaVariablePropertyList parameters;
    parameters.AddItem("a", Lyxa::kDataTypeInteger, "", 1);
    CLyxaFunctionProperty function("f", Lyxa::kDataTypeInteger, "", false, parameters);
    // Added after the function was constructed, so a count of 1 below shows that the function does
    // not look at the caller's list.
    parameters.AddItem("b");
    ASSERT_NE(function.GetParameterList(), nullptr);
    EXPECT_EQ(function.GetParameterList()->GetCount(), 1);

    CLyxaFunctionProperty copy;
    copy = function;
    // Destroying the source's list must leave the assigned record's list alive, which the read of
    // "a" checks.
    function.DestroyParameterList();
    EXPECT_EQ(function.GetParameterList(), nullptr);
    ASSERT_NE(copy.GetParameterList(), nullptr);
    EXPECT_EQ(*copy.GetParameterList()->GetItem(0)->GetName(), "a");
    EXPECT_FALSE(*copy.GetProcedureFlag());

    // Assigning from a record without a list also removes the list the target had.
    copy = function;
    EXPECT_EQ(copy.GetParameterList(), nullptr);
}

TEST(CLyxaViewTypeProperty, KeepsItsOwnCopyOfTheParameters)
{
    CLyxaVariablePropertyList parameters;
    parameters.AddItem("title", Lyxa::kDataTypeString, "", "OK");
    CLyxaViewTypeProperty const view("CPushButton", parameters);
    // The caller's list is emptied before the view is copied, so "OK" can come just from the list
    // the view holds itself.
    parameters.Clear();
    CLyxaViewTypeProperty copy(view);
    ASSERT_NE(copy.GetParameterList(), nullptr);
    EXPECT_EQ(*copy.GetParameterList()->GetItem(0)->GetValueAsString(), "OK");
    // An empty list is still a present list: the count is 0 and the pointer is not null. The
    // original view keeps its one parameter.
    copy.SetParameterList(parameters);
    EXPECT_EQ(copy.GetParameterList()->GetCount(), 0);
    EXPECT_EQ(view.GetParameterList()->GetCount(), 1);
}

} // namespace
