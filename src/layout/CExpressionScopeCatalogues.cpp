// The layout language's description of itself: its built-in functions with
// their parameters, the layout parameters every view takes and the named
// values of its enumerations. Each catalogue is built once, on first use,
// under the thread-safe initialisation of a function-local static, and only
// read afterwards.

#include <cstring>
#include <stdexcept>
#include <vector>

#include "layout/CExpressionScope.h"
#include "layout/CLyxaPropertyList.h"
#include "layout/LyxaKeywords.h"

namespace {

// An unnamed parameter of a built-in function: required, or repeated (given
// any number of times, including none).
enum class Arity { Required, Repeated };

// Parameters are told apart by position alone: the row holds no name, and MakeParameterList sets
// none on its record.
struct ParameterRow {
    Lyxa::DataType type;
    Arity arity;
};

// The two rows with procedure set, align-centers and step, have the result type None. They store
// through their variable parameters, while the other four return an integer.
struct FunctionRow {
    char const* name;
    Lyxa::DataType result;
    bool procedure;
    std::vector<ParameterRow> parameters;
};

// A list filled from records built apart, as the catalogues are.
template <class List, class Record>
List ListOf(std::vector<Record> const& records)
{
    // For an empty vector, data() may be a null pointer and the count is 0. None of the tables
    // below is empty.
    List list;
    list.AddItems(records.data(), static_cast<int>(records.size()));
    return list;
}

CLyxaVariablePropertyList MakeParameterList(std::vector<ParameterRow> const& rows)
{
    std::vector<CLyxaVariableProperty> records;
    for (ParameterRow const& row : rows) {
        // emplace_back may move the earlier records when the vector grows, so this reference is
        // good only until the next pass of the loop.
        CLyxaVariableProperty& record = records.emplace_back();
        record.SetDataType(row.type);
        // Exactly one of the two flags is set on a record: Required gives true and false, Repeated
        // gives false and true.
        record.SetRequiredFlag(row.arity == Arity::Required);
        record.SetRepeatedFlag(row.arity == Arity::Repeated);
    }
    return ListOf<CLyxaVariablePropertyList>(records);
}

CLyxaFunctionPropertyList MakeFunctionList()
{
    // Ref marks a parameter written as "&" and a name in the statement, which the function assigns
    // rather than reads.
    constexpr auto Int = Lyxa::kDataTypeInteger;
    constexpr auto Ref = Lyxa::kDataTypeVariable;
    constexpr auto None = Lyxa::kDataTypeNone;
    constexpr auto Req = Arity::Required;
    constexpr auto Rep = Arity::Repeated;
    // The order of the rows must match FunctionIndex, because Function uses that value as the
    // position in the list. The rows can't state that align-centers takes exactly as many
    // variables as sizes; the evaluator's IsAlignCenters enforces that.
    FunctionRow const rows[] = {
        {kFunctionAlignCentersString, None, true, {{Int, Req}, {Int, Req}, {Int, Rep}, {Ref, Req}, {Ref, Rep}}},
        {kFunctionDimString, Int, false, {{Int, Req}, {Int, Req}}},
        {kFunctionInString, Int, false, {{Int, Req}, {Int, Req}, {Int, Rep}}},
        {kFunctionMaxString, Int, false, {{Int, Req}, {Int, Req}, {Int, Rep}}},
        {kFunctionMinString, Int, false, {{Int, Req}, {Int, Req}, {Int, Rep}}},
        {kFunctionStepString, None, true, {{Int, Req}, {Int, Req}, {Ref, Req}, {Ref, Rep}}},
    };
    std::vector<CLyxaFunctionProperty> records;
    for (FunctionRow const& row : rows)
        records.emplace_back(row.name, row.result, "", row.procedure, MakeParameterList(row.parameters));
    // The list is filled in one step, after the last record is complete, and keeps the order of
    // the rows.
    return ListOf<CLyxaFunctionPropertyList>(records);
}

// Positions in the table of MakeFunctionList, from 0 for align-centers to 5 for step. A row added
// or moved there needs the same change here.
enum FunctionIndex { kAlignCenters, kDim, kIn, kMax, kMin, kStep };

CLyxaFunctionProperty const& Function(FunctionIndex index)
{
    // The item is dereferenced without a test, so each index needs its row in the table. The first
    // call builds the whole list.
    return *CExpressionScope::GetFunctionPropertyList().GetItem(index);
}

struct CommonParameter {
    char const* name;
    char const* enumName;
    bool containersOnly; // a parameter of a view with children only
};

// A view with children gets all 22 rows; a view without gets the 11 that are not marked
// containersOnly. The order of the table is kept in both lists.
CLyxaVariablePropertyList MakeCommonParameterList(bool hasChildren)
{
    char const* const none = "";
    CommonParameter const rows[] = {
        {kPlacementString, Lyxa::kEnumNamePlacement, true},
        {kHorizontalString, Lyxa::kEnumNameHorizontal, false},
        {kVerticalString, Lyxa::kEnumNameVertical, false},
        {kChildHorizontalString, Lyxa::kEnumNameHorizontal, true},
        {kChildVerticalString, Lyxa::kEnumNameVertical, true},
        {kMarginString, none, true},
        {kMarginHeightString, none, true},
        {kMarginWidthString, none, true},
        {kMarginTopString, none, true},
        {kMarginLeftString, none, true},
        {kMarginBottomString, none, true},
        {kMarginRightString, none, true},
        {kOutsetString, none, false},
        {kTopOutsetString, none, false},
        {kLeftOutsetString, none, false},
        {kBottomOutsetString, none, false},
        {kRightOutsetString, none, false},
        {kHeightString, none, false},
        {kWidthString, none, false},
        {kSpacingString, none, true},
        {kInsetString, none, false},
        {kTopInsetString, none, false},
    };
    std::vector<CLyxaVariableProperty> records;
    // Each parameter is recorded as an integer, including those whose values come from an
    // enumeration; the enumeration's name goes along as the third argument.
    for (CommonParameter const& row : rows) {
        if (hasChildren || !row.containersOnly)
            records.emplace_back(row.name, Lyxa::kDataTypeInteger, row.enumName);
    }
    return ListOf<CLyxaVariablePropertyList>(records);
}

// One named value of an enumeration, with the number it stands for in an expression.
struct EnumValue {
    char const* name;
    int value;
};

// Turns each name and number into an integer property that carries the number as its value, in the
// order given.
CLyxaVariablePropertyList MakeEnumList(std::vector<EnumValue> const& values)
{
    std::vector<CLyxaVariableProperty> records;
    for (EnumValue const& row : values)
        records.emplace_back(row.name, Lyxa::kDataTypeInteger, "", row.value);
    return ListOf<CLyxaVariablePropertyList>(records);
}

// Positions in the array inside EnumValues, so the two orders must agree: kPlacement is 3 and
// picks the fourth list.
enum EnumIndex { kBool, kFrame, kHorizontal, kPlacement, kVertical };

CLyxaVariablePropertyList const& EnumValues(EnumIndex index)
{
    // The first call builds all five lists, whichever one is asked for. Horizontal and vertical
    // share fill, center and proportional as 1 to 3 and differ only in the names for 4 and 5.
    static CLyxaVariablePropertyList const lists[] = {
        MakeEnumList({{kTrueString, 1}, {kFalseString, 0}}),
        MakeEnumList({{kFrameNoneString, 0}, {kFrameBevelString, 1}, {kFrameRectangleString, 2}}),
        MakeEnumList({{kAlignFillString, 1}, {kAlignCenterString, 2}, {kAlignProportionalString, 3},
                      {kAlignLeftString, 4}, {kAlignRightString, 5}}),
        MakeEnumList({{kPlaceColumnString, 0}, {kPlaceRowString, 1}, {kPlaceOffscreenString, 2}}),
        MakeEnumList({{kAlignFillString, 1}, {kAlignCenterString, 2}, {kAlignProportionalString, 3},
                      {kAlignTopString, 4}, {kAlignBottomString, 5}}),
    };
    return lists[index];
}

} // namespace

CLyxaFunctionPropertyList const& CExpressionScope::GetFunctionPropertyList()
{
    // If building the list throws, the static stays uninitialised and the next call tries again.
    // Once built, the reference stays valid until the statics are destroyed at program exit.
    static CLyxaFunctionPropertyList const list = MakeFunctionList();
    return list;
}

// This accessor and the five after it look up entries of the one shared list by fixed position,
// with no search by name.
CLyxaFunctionProperty const& CExpressionScope::GetFunctionPropertyForAlignCenters() { return Function(kAlignCenters); }
CLyxaFunctionProperty const& CExpressionScope::GetFunctionPropertyForDim() { return Function(kDim); }
CLyxaFunctionProperty const& CExpressionScope::GetFunctionPropertyForIn() { return Function(kIn); }
CLyxaFunctionProperty const& CExpressionScope::GetFunctionPropertyForMax() { return Function(kMax); }
CLyxaFunctionProperty const& CExpressionScope::GetFunctionPropertyForMin() { return Function(kMin); }
CLyxaFunctionProperty const& CExpressionScope::GetFunctionPropertyForStep() { return Function(kStep); }

CLyxaVariablePropertyList const& CExpressionScope::GetCommonParameterPropertyList(bool hasChildren)
{
    // The first call builds both lists, whatever hasChildren is; later calls only choose between
    // them.
    static CLyxaVariablePropertyList const leaf = MakeCommonParameterList(false);
    static CLyxaVariablePropertyList const container = MakeCommonParameterList(true);
    return hasChildren ? container : leaf;
}

// Finds the list by an exact, case-sensitive match of the enumeration's name. An unknown or null
// name throws std::invalid_argument, so a caller always gets a real list back.
CLyxaVariablePropertyList const& CExpressionScope::GetEnumValueList(char const* name)
{
    struct Entry {
        char const* name;
        EnumIndex index;
    };
    // Each entry names its own index, so the order here is free, unlike that of the lists in
    // EnumValues.
    static Entry const entries[] = {
        {Lyxa::kEnumNameBool, kBool},           {Lyxa::kEnumNameFrame, kFrame},
        {Lyxa::kEnumNameHorizontal, kHorizontal}, {Lyxa::kEnumNamePlacement, kPlacement},
        {Lyxa::kEnumNameVertical, kVertical},
    };
    for (Entry const& entry : entries) {
        // strcmp must not be given a null pointer. With the test here a null name matches no entry
        // and ends in the throw below.
        if (name && std::strcmp(name, entry.name) == 0)
            return EnumValues(entry.index);
    }
    throw std::invalid_argument("Enum name not found.");
}

// The accessors for a known enumeration go straight to the index and skip the search by name.
CLyxaVariablePropertyList const& CExpressionScope::GetEnumValueListForBool() { return EnumValues(kBool); }
CLyxaVariablePropertyList const& CExpressionScope::GetEnumValueListForFrame() { return EnumValues(kFrame); }
CLyxaVariablePropertyList const& CExpressionScope::GetEnumValueListForHorizontal()
{
    return EnumValues(kHorizontal);
}
CLyxaVariablePropertyList const& CExpressionScope::GetEnumValueListForPlacement() { return EnumValues(kPlacement); }
CLyxaVariablePropertyList const& CExpressionScope::GetEnumValueListForVertical() { return EnumValues(kVertical); }
