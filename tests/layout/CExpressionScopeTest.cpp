/*
 * Checks how named variables are stored in, found in and read back from nested scopes, using small
 * hand-built scopes. A name is hashed to a bucket, looked up there and, when a scope lacks it,
 * sought in the parent scopes. Values go in through the SetVariable forms and come out either as
 * the raw record or through the typed GetVariable readers, which convert. Further tests cover
 * where string text is kept, how client functions are inherited, and how a scope becomes a
 * property list. A parent is passed as a raw pointer, so the tests declare outer scopes before
 * inner ones.
 */
#include "layout/CExpressionScope.h"

#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "layout/CClientFunctions.h"
#include "layout/CLyxaPropertyList.h"

namespace {

using Variable = CExpressionScope::Variable;

// The caller owns the result, but the parent is only borrowed and must outlive it. The null second
// argument lets a child take over its parent's client functions.
std::unique_ptr<CExpressionScope> NewScope(CExpressionScope const* parent = nullptr)
{
    return CExpressionScope::Make(parent, nullptr, nullptr, nullptr);
}

// Looks through the parents too. A missing name gives -999 instead of a crash, so a test must not
// store -999 and expect to tell the two apart. A string variable would give kUndefinedLong here.
long IntegerOf(CExpressionScope const& scope, char const* name)
{
    Variable const* v = scope.FindAnyVariable(name, std::strlen(name));
    return v ? v->value : -999;
}

// The hash is a base-63 number reduced modulo 127, so a bucket can be worked out by hand. For
// "x-y" the digits are 59, 0 and 60: 59 * 3969 + 60 = 234231, which leaves 43.
TEST(CExpressionScope, HashIdentifier)
{
    struct Row {
        char const* name;
        int bucket;
    };
    Row const rows[] = {
        {"", 0},                     // empty name
        {"0", 0},                    // digits count from 0
        {"A", 10},                   // capitals from 10
        {"Z", 35},
        {"a", 36},                   // small letters from 36
        {"_", 62},
        {"ab", 19},                  // 36 * 63 + 37, modulo 127
        {"width", 71},
        {"Width", 117},              // case matters
        {"a_1", 106},
        {"x-y", 43},                 // other characters count 0
        {"aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa", 35}, // the 64-bit hash wraps
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CExpressionScope::HashIdentifier(row.name, std::strlen(row.name)), row.bucket);
    }
}

TEST(CExpressionScope, NamesAreCaseSensitiveAndExact)
{
    auto scope = NewScope();
    scope->SetVariable("width", 10);
    scope->SetVariable("Width", 20);
    EXPECT_EQ(IntegerOf(*scope, "width"), 10);
    EXPECT_EQ(IntegerOf(*scope, "Width"), 20);
    EXPECT_EQ(scope->FindAnyVariable("wid", 3), nullptr);
    EXPECT_EQ(scope->FindAnyVariable("widths", 6), nullptr);
    // The length decides where the name ends, not a terminator: five characters of "width = 3" are
    // "width", so a name can be looked up in the middle of an expression.
    EXPECT_NE(scope->FindAnyVariable("width = 3", 5), nullptr);
}

// Three names share bucket 19: "ab" is 36 * 63 + 37 = 2305, "cc" is 38 * 63 + 38 = 2432 and "ed"
// is 40 * 63 + 39 = 2559, all leaving 19 modulo 127. Changing the hash means choosing new names,
// or the test no longer exercises a collision.
TEST(CExpressionScope, NamesInOneBucketAreAllFound)
{
    auto scope = NewScope();
    scope->SetVariable("ab", 1);
    scope->SetVariable("cc", 2);
    scope->SetVariable("ed", 3);
    int const bucket = CExpressionScope::HashIdentifier("ab", 2);
    ASSERT_EQ(CExpressionScope::HashIdentifier("cc", 2), bucket);
    EXPECT_EQ(scope->FindVariable("ab", 2, bucket)->value, 1);
    EXPECT_EQ(scope->FindVariable("cc", 2, bucket)->value, 2);
    EXPECT_EQ(scope->FindVariable("ed", 2, bucket)->value, 3);
    // FindVariable searches the bucket it is handed and does not hash the name again, so a wrong
    // bucket hides an existing variable.
    EXPECT_EQ(scope->FindVariable("ab", 2, bucket + 1), nullptr);
}

// Redefinition updates the record in place, so a pointer obtained earlier stays good and shows the
// new content. Going from integer to string must also reset the value to kUndefinedLong, or the
// record would still look like it held 1.
TEST(CExpressionScope, RedefiningKeepsOneRecord)
{
    auto scope = NewScope();
    scope->SetVariable("x", 1);
    Variable const* const record = scope->FindAnyVariable("x", 1);
    scope->SetVariable("x", "text");
    EXPECT_EQ(scope->FindAnyVariable("x", 1), record);
    EXPECT_EQ(record->value, kUndefinedLong);
    EXPECT_STREQ(record->string, "text");
    EXPECT_EQ(scope->MakeVariableList().GetCount(), 1);
}

// Setting a name in the inner scope adds a record there and leaves the outer one alone, even
// though a lookup from the inner scope would have found the outer "x".
TEST(CExpressionScope, InnerDefinitionHidesOuterUntilGone)
{
    auto outer = NewScope();
    outer->SetVariable("x", 1);
    {
        auto inner = NewScope(outer.get());
        inner->SetVariable("x", 2);
        EXPECT_EQ(IntegerOf(*inner, "x"), 2);
        EXPECT_EQ(IntegerOf(*outer, "x"), 1);
    }
    EXPECT_EQ(IntegerOf(*outer, "x"), 1);
}

TEST(CExpressionScope, LookupPassesLevelsWithoutVariables)
{
    auto global = NewScope();
    global->SetVariable("gap", 8);
    // This middle scope stays empty on purpose: the search must go on through it to reach "gap",
    // and must run from inner to outer only.
    auto empty = NewScope(global.get());
    auto inner = NewScope(empty.get());
    inner->SetVariable("own", 1);
    EXPECT_FALSE(empty->HasVariables());
    EXPECT_EQ(IntegerOf(*inner, "gap"), 8);
    EXPECT_TRUE(inner->DefinedVariable("gap"));
    EXPECT_FALSE(global->DefinedVariable("own"));
}

TEST(CExpressionScope, IntegersSignExtendAndCarryTheEmptyString)
{
    auto scope = NewScope();
    scope->SetVariable("minus", -1);
    scope->SetVariable("low", int(0x80000000u));
    // With an explicit length the value is passed as a long, so 2^40 survives; this needs a
    // platform whose long has 64 bits.
    scope->SetVariable("long", 4, 1L << 40);
    EXPECT_EQ(IntegerOf(*scope, "minus"), -1);
    // The 32-bit undefined value becomes -2^31, not kUndefinedLong...
    EXPECT_EQ(IntegerOf(*scope, "low"), -2147483648L);
    // ...yet reads back through the 32-bit reader as 0x80000000.
    int low = 0;
    ASSERT_TRUE(scope->GetVariable("low", &low));
    EXPECT_EQ(low, int(0x80000000u));
    EXPECT_EQ(IntegerOf(*scope, "long"), 1L << 40);
    EXPECT_STREQ(scope->FindAnyVariable("minus", 5)->string, "");
}

// One set of variables is read through the bool, int, packed code and string readers, to pin down
// what happens when the stored value does not fit the type asked for.
TEST(CExpressionScope, Readers)
{
    auto scope = NewScope();
    scope->SetVariable("zero", 0);
    scope->SetVariable("code", "abcdxxxx"); // eight characters: a packed code
    scope->SetVariable("short", "abcd");    // four: no code
    scope->SetVariable("big", 3, 0x123456789L);
    Variable undefined{nullptr, nullptr, kUndefinedLong, nullptr};
    scope->SetVariable("undef", 5, &undefined);

    bool flag = false;
    EXPECT_TRUE(scope->GetVariable("undef", &flag));
    EXPECT_TRUE(flag); // the undefined value reads as true
    EXPECT_TRUE(scope->GetVariable("zero", &flag));
    EXPECT_FALSE(flag);

    int number = 0;
    EXPECT_TRUE(scope->GetVariable("undef", &number));
    EXPECT_EQ(number, int(0x80000000u));
    // The int reader keeps the low 32 bits: 0x123456789 loses its leading 1, and the call still
    // reports success.
    EXPECT_TRUE(scope->GetVariable("big", &number));
    EXPECT_EQ(number, 0x23456789);

    unsigned int code = 0;
    EXPECT_TRUE(scope->GetVariable("code", &code));
    // The first four characters are packed with the first one highest: 'a' is 0x61, 'b' 0x62, and
    // so on. A string that is no code still returns true, but delivers 0x80000000.
    EXPECT_EQ(code, 0x61626364u);
    EXPECT_TRUE(scope->GetVariable("short", &code));
    EXPECT_EQ(code, 0x80000000u);

    char* text = nullptr;
    EXPECT_TRUE(scope->GetVariable("short", &text));
    EXPECT_STREQ(text, "abcd");

    // The preset 77 shows that a failed read leaves the output untouched, so a caller may load a
    // default beforehand.
    number = 77;
    EXPECT_FALSE(scope->GetVariable("missing", &number));
    EXPECT_EQ(number, 77);
}

// The output pointer is checked before the name is looked up, so even a missing variable throws
// instead of returning false. The message text is compared exactly and has to stay as it is.
TEST(CExpressionScope, NullOutArgumentIsALogicError)
{
    auto scope = NewScope();
    scope->SetVariable("x", 1);
    try {
        scope->GetVariable("x", static_cast<int*>(nullptr));
        FAIL() << "no exception";
    } catch (std::logic_error const& e) {
        EXPECT_STREQ(e.what(), "Warning! (value != NULL)");
    }
    EXPECT_THROW(scope->GetVariable("missing", static_cast<char**>(nullptr)), std::logic_error);
}

TEST(CExpressionScope, StringsGoToTheStoreInUse)
{
    // Declared outside the block so that it outlives the scope that writes into it.
    CStringScope store;
    {
        auto scope = CExpressionScope::Make(nullptr, nullptr, &store, nullptr);
        scope->SetVariable("name", "value");
        EXPECT_EQ(scope->GetStringScope(), &store);
    }
    // The scope is gone; its name and text stay in the store it used.
    EXPECT_EQ(store.BlockCount(), 1u);
    // Both strings take their length plus a terminator: "name" uses 5 bytes and "value" 6, out of
    // 3900 in the single block.
    EXPECT_EQ(store.Remaining(), 3900u - 5 - 6);
}

TEST(CExpressionScope, ClientFunctionsAreInheritedWhenNoneIsGiven)
{
    struct Functions : CClientFunctions {
        long CallFunction(char const*, CExpressionScope*) override { return 0; }
    } functions, others;
    auto parent = CExpressionScope::Make(nullptr, &functions, nullptr, nullptr);
    auto inheriting = NewScope(parent.get());
    // A scope given its own functions uses those, although its parent has others.
    auto own = CExpressionScope::Make(parent.get(), &others, nullptr, nullptr);
    EXPECT_EQ(inheriting->GetClientFunctions(), &functions);
    EXPECT_EQ(own->GetClientFunctions(), &others);
    EXPECT_EQ(NewScope()->GetClientFunctions(), nullptr);
}

// The type follows from the pair of value and string. A real string goes with an undefined value,
// while an integer may carry either no string or the empty one; a defined value beside non-empty
// text fits neither and gives kDataTypeNone.
TEST(CExpressionScope, VariableDataType)
{
    char text[] = "t";
    char empty[] = "";
    struct Row {
        char const* name;
        long value;
        char* string;
        Lyxa::DataType type;
    };
    Row const rows[] = {
        {"undefined with a string", kUndefinedLong, text, Lyxa::kDataTypeString},
        {"undefined with the empty string", kUndefinedLong, empty, Lyxa::kDataTypeString},
        {"integer with the empty string", 5, empty, Lyxa::kDataTypeInteger},
        {"integer without a string", 5, nullptr, Lyxa::kDataTypeInteger},
        {"undefined without a string", kUndefinedLong, nullptr, Lyxa::kDataTypeNone},
        {"integer with a string", 5, text, Lyxa::kDataTypeNone},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CExpressionScope::GetVariableDataType(Variable{nullptr, nullptr, row.value, row.string}), row.type);
    }
}

// Buckets are listed in ascending order, and within a bucket the latest addition comes first, so
// "cc" precedes "ab" in bucket 19 although it was set later.
TEST(CExpressionScope, MakeVariableListInBucketOrderNewestFirst)
{
    auto scope = NewScope();
    scope->SetVariable("ab", 1);      // bucket 19
    scope->SetVariable("a", "text"); // bucket 36
    scope->SetVariable("cc", 2);      // bucket 19, newer than "ab"
    Variable neither{nullptr, nullptr, 7, nullptr};
    // Value 7 together with the text "x" makes a record that is neither integer nor string. The
    // cast is needed because the field is a plain char pointer; the literal must not be written
    // to.
    neither.string = const_cast<char*>("x");
    scope->SetVariable("A", 1, &neither); // bucket 10
    CLyxaVariablePropertyList const list = scope->MakeVariableList();

    struct Row {
        char const* name;
        Lyxa::DataType type;
    };
    Row const expected[] = {
        {"A", Lyxa::kDataTypeNone},
        {"cc", Lyxa::kDataTypeInteger},
        {"ab", Lyxa::kDataTypeInteger},
        {"a", Lyxa::kDataTypeString},
    };
    ASSERT_EQ(list.GetCount(), 4);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(expected[i].name);
        CLyxaVariableProperty const& row = *list.GetItem(i);
        EXPECT_EQ(*row.GetName(), expected[i].name);
        EXPECT_EQ(*row.GetDataType(), expected[i].type);
        EXPECT_EQ(row.GetEnumName(), "");
    }
    EXPECT_EQ(*list.GetItem(1)->GetValueAsLong(), 2);
    EXPECT_EQ(*list.GetItem(3)->GetValueAsString(), "text");
    // Row 0 has type kDataTypeNone, so asking for its long throws even though the variable held 7.
    EXPECT_THROW(list.GetItem(0)->GetValueAsLong(), std::invalid_argument);
}

TEST(CExpressionScope, MakeVariableListLeavesOutTheParents)
{
    auto parent = NewScope();
    parent->SetVariable("x", 1);
    auto child = NewScope(parent.get());
    EXPECT_EQ(child->MakeVariableList().GetCount(), 0);
}

} // namespace
