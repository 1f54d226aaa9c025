/*
 * Pins down the helpers that read and copy single scope variables. Readers look through to the
 * parent scope and use the default when the name or the scope itself is missing; copies report
 * whether the source had the name and define it in the destination, converting the value to the
 * requested kind.
 */
#include "layout/ScopeValues.h"

#include <gtest/gtest.h>

#include "layout/CExpressionScope.h"
#include "layout/CLyxaPropertyList.h"

namespace {

TEST(ScopeValues, ReadersFallBackToTheDefault)
{
    auto parent = CExpressionScope::Make(nullptr, nullptr, nullptr, nullptr);
    parent->SetVariable("n", 5);
    parent->SetVariable("s", "text");
    auto scope = CExpressionScope::Make(parent.get(), nullptr, nullptr, nullptr);
    char fallback[] = "fallback";

    EXPECT_EQ(ScopeInt(scope.get(), "n", -1), 5);
    EXPECT_EQ(ScopeInt(scope.get(), "missing", -1), -1);
    EXPECT_EQ(ScopeInt(nullptr, "n", -1), -1);
    EXPECT_TRUE(ScopeBool(scope.get(), "n", false));
    EXPECT_TRUE(ScopeBool(scope.get(), "missing", true));
    EXPECT_STREQ(ScopeString(scope.get(), "s", fallback), "text");
    // The name exists but holds a number, so the answer is an empty string and not the fallback.
    EXPECT_STREQ(ScopeString(scope.get(), "n", fallback), "");
    // Compares pointers: the caller's own fallback buffer comes back.
    EXPECT_EQ(ScopeString(scope.get(), "missing", fallback), fallback);
}

TEST(ScopeValues, CopiesDefineInTheDestinationOnly)
{
    auto source = CExpressionScope::Make(nullptr, nullptr, nullptr, nullptr);
    source->SetVariable("flag", 7);
    source->SetVariable("wide", 4, 0x100000005L);
    source->SetVariable("title", "OK");
    auto destination = CExpressionScope::Make(nullptr, nullptr, nullptr, nullptr);

    EXPECT_TRUE(ScopeCopyBool(destination.get(), source.get(), "flag"));
    EXPECT_TRUE(ScopeCopyInt(destination.get(), source.get(), "wide"));
    EXPECT_TRUE(ScopeCopyString(destination.get(), source.get(), "title"));
    EXPECT_FALSE(ScopeCopyInt(destination.get(), source.get(), "missing"));
    EXPECT_FALSE(ScopeCopyInt(destination.get(), nullptr, "flag"));

    // The boolean copy normalises 7 to 1.
    EXPECT_EQ(destination->FindAnyVariable("flag", 4)->value, 1);
    // The integer copy keeps the low 32 bits: 0x100000005 becomes 5.
    EXPECT_EQ(destination->FindAnyVariable("wide", 4)->value, 5);
    auto const* title = destination->FindAnyVariable("title", 5);
    EXPECT_EQ(title->value, kUndefinedLong);
    EXPECT_STREQ(title->string, "OK");
    // The addresses differ, so the destination holds its own copy of the text.
    EXPECT_NE(title->string, source->FindAnyVariable("title", 5)->string);
    EXPECT_FALSE(destination->DefinedVariable("missing"));
    EXPECT_EQ(destination->MakeVariableList().GetCount(), 3);
}

} // namespace
