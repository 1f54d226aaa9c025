/*
 * Compares the catalogues that CExpressionScope publishes with tables written out here: the
 * built-in functions, the parameters common to layout statements and the named enumeration values.
 * Helpers walk a property list from GetFirst through GetNext and flatten it into text, so names,
 * types and order are checked in one comparison.
 */
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "layout/CExpressionScope.h"
#include "layout/CLyxaPropertyList.h"

namespace {

// A parameter row as "type", "type?" (repeated) of a function's list.
std::string Signature(CLyxaVariablePropertyList const& parameters)
{
    std::string text;
    for (auto const* p = parameters.GetFirst(); p; p = parameters.GetNext(*p)) {
        EXPECT_EQ(p->GetName(), nullptr);
        // A function's parameter is either required or repeated, and exactly one of the two flags
        // must be set. A repeated one gets a "*" in the text.
        EXPECT_NE(*p->GetRequiredFlag(), *p->GetRepeatedFlag());
        text += std::to_string(*p->GetDataType()) + (*p->GetRepeatedFlag() ? "* " : " ");
    }
    return text;
}

TEST(CExpressionScopeCatalogues, Functions)
{
    struct Row {
        char const* name;
        Lyxa::DataType result;
        bool procedure;
        char const* parameters; // data types; "*" marks a repeated one
    };
    // The rows stand in the order of the list, because row i is compared with item i. For min, "1
    // 1 1* " reads as two required parameters and a repeated third, so a call needs at least two
    // values.
    Row const rows[] = {
        {"align_centers", Lyxa::kDataTypeNone, true, "1 1 1* 2 2* "},
        {"dim", Lyxa::kDataTypeInteger, false, "1 1 "},
        {"in", Lyxa::kDataTypeInteger, false, "1 1 1* "},
        {"max", Lyxa::kDataTypeInteger, false, "1 1 1* "},
        {"min", Lyxa::kDataTypeInteger, false, "1 1 1* "},
        {"step", Lyxa::kDataTypeNone, true, "1 1 2 2* "},
    };
    CLyxaFunctionPropertyList const& list = CExpressionScope::GetFunctionPropertyList();
    // A fatal check, since the loop below fetches six items by index.
    ASSERT_EQ(list.GetCount(), 6);
    for (int i = 0; i < 6; ++i) {
        Row const& row = rows[i];
        SCOPED_TRACE(row.name);
        CLyxaFunctionProperty const& function = *list.GetItem(i);
        EXPECT_EQ(*function.GetName(), row.name);
        EXPECT_EQ(*function.GetDataType(), row.result);
        EXPECT_EQ(*function.GetProcedureFlag(), row.procedure);
        ASSERT_NE(function.GetParameterList(), nullptr);
        EXPECT_EQ(Signature(*function.GetParameterList()), row.parameters);
    }
    // Addresses are compared, not contents: the getter for a single function must hand out the
    // list's own item and not an equal copy.
    EXPECT_EQ(&CExpressionScope::GetFunctionPropertyForAlignCenters(), list.GetItem(0));
    EXPECT_EQ(&CExpressionScope::GetFunctionPropertyForDim(), list.GetItem(1));
    EXPECT_EQ(&CExpressionScope::GetFunctionPropertyForIn(), list.GetItem(2));
    EXPECT_EQ(&CExpressionScope::GetFunctionPropertyForMax(), list.GetItem(3));
    EXPECT_EQ(&CExpressionScope::GetFunctionPropertyForMin(), list.GetItem(4));
    EXPECT_EQ(&CExpressionScope::GetFunctionPropertyForStep(), list.GetItem(5));
    EXPECT_EQ(&CExpressionScope::GetFunctionPropertyList(), &list);
}

std::vector<std::string> NamesWithEnums(CLyxaVariablePropertyList const& list)
{
    std::vector<std::string> rows;
    for (auto const* p = list.GetFirst(); p; p = list.GetNext(*p)) {
        EXPECT_EQ(*p->GetDataType(), Lyxa::kDataTypeInteger);
        // The enumeration's name follows a colon where there is one, as in
        // "child_vertical:vertical"; a plain number such as "width" stands alone. The data type is
        // an integer in both cases.
        rows.push_back(*p->GetName() + (p->GetEnumName().empty() ? "" : ":" + p->GetEnumName()));
    }
    return rows;
}

TEST(CExpressionScopeCatalogues, CommonParameters)
{
    // With false the list has 11 names. With true it has 22, as placement, the child alignments,
    // the margins and spacing come in between; the shared names keep their order.
    EXPECT_EQ(NamesWithEnums(CExpressionScope::GetCommonParameterPropertyList(false)),
              (std::vector<std::string>{"horizontal:horizontal", "vertical:vertical", "outset", "top_outset",
                                        "left_outset", "bottom_outset", "right_outset", "height", "width", "inset",
                                        "top_inset"}));
    EXPECT_EQ(NamesWithEnums(CExpressionScope::GetCommonParameterPropertyList(true)),
              (std::vector<std::string>{"placement:placement", "horizontal:horizontal", "vertical:vertical",
                                        "child_horizontal:horizontal", "child_vertical:vertical", "margin",
                                        "margin_height", "margin_width", "margin_top", "margin_left",
                                        "margin_bottom", "margin_right", "outset", "top_outset", "left_outset",
                                        "bottom_outset", "right_outset", "height", "width", "spacing", "inset",
                                        "top_inset"}));
}

TEST(CExpressionScopeCatalogues, EnumerationValues)
{
    struct Row {
        char const* name;
        std::vector<std::pair<std::string, int>> values;
    };
    // List order need not be value order: bool has true, which is 1, before false. The two
    // alignment enumerations share 1 to 3 and differ in the names for 4 and 5.
    Row const rows[] = {
        {"bool", {{"true", 1}, {"false", 0}}},
        {"frame", {{"frame_none", 0}, {"frame_bevel", 1}, {"frame_rectangle", 2}}},
        {"horizontal",
         {{"align_fill", 1}, {"align_center", 2}, {"align_proportional", 3}, {"align_left", 4}, {"align_right", 5}}},
        {"placement", {{"place_column", 0}, {"place_row", 1}, {"place_offscreen", 2}}},
        {"vertical",
         {{"align_fill", 1}, {"align_center", 2}, {"align_proportional", 3}, {"align_top", 4}, {"align_bottom", 5}}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        CLyxaVariablePropertyList const& list = CExpressionScope::GetEnumValueList(row.name);
        std::vector<std::pair<std::string, int>> values;
        for (auto const* p = list.GetFirst(); p; p = list.GetNext(*p))
            values.emplace_back(*p->GetName(), *p->GetValueAsLong());
        EXPECT_EQ(values, row.values);
    }
    EXPECT_EQ(&CExpressionScope::GetEnumValueList("frame"), &CExpressionScope::GetEnumValueListForFrame());
    EXPECT_EQ(&CExpressionScope::GetEnumValueList("bool"), &CExpressionScope::GetEnumValueListForBool());
}

TEST(CExpressionScopeCatalogues, UnknownEnumerationIsRefused)
{
    // The lookup is case-sensitive and takes whole names, so "Bool" and "align" fail, and null is
    // refused like an unknown name. The cast is needed because a bare nullptr would not have the
    // same type as the strings in the list.
    for (char const* name : {"Bool", "", "align", static_cast<char const*>(nullptr)}) {
        try {
            CExpressionScope::GetEnumValueList(name);
            // Reached when nothing was thrown, so a name that is wrongly found fails the test.
            ADD_FAILURE() << (name ? name : "null") << " was found";
        } catch (std::invalid_argument const& e) {
            EXPECT_STREQ(e.what(), "Enum name not found.");
        }
    }
}

} // namespace
