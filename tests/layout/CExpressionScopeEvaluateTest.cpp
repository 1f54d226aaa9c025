/*
 * Runs texts of the layout language through CExpressionScope and checks the variables, values and
 * errors that come out. Most tests loop over a table and give each row a new scope, so that no
 * variable carries over. They cover statements, boolean mode, the expression entry points, client
 * functions, the parse observer and the limits on nesting and argument counts. The last test
 * compares random arithmetic with a reference computed in 128 bits. A refused text shows as a
 * std::logic_error, whose message Thrown returns for comparison.
 */
#include <climits>
#include <cstring>
#include <optional>
#include <random>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "layout/CClientFunctions.h"
#include "layout/CExpressionScope.h"
#include "layout/LyxaKeywords.h"

namespace {

using Variable = CExpressionScope::Variable;

// The message that most refusals below share. It quotes the failed check word for word, so
// rewording that check means changing this string too.
char const* const kUnread = "Warning! (static_cast<long>(paramErr) == static_cast<long>(noErr))";

std::unique_ptr<CExpressionScope> NewScope(CClientFunctions* functions = nullptr,
                                           CParseObserver* observer = nullptr)
{
    return CExpressionScope::Make(nullptr, functions, nullptr, observer);
}

// The text of the exception a call throws, or "" when it throws none.
template <class F>
std::string Thrown(F&& f)
{
    // Other exception types pass through, so a std::runtime_error from a client function is not
    // mistaken for a refused text.
    try {
        f();
    } catch (std::logic_error const& e) {
        return e.what();
    }
    return "";
}

struct Expected {
    char const* name;
    long value;
    char const* string = "";
};

void ExpectVariables(CExpressionScope const& scope, std::vector<Expected> const& expected)
{
    for (Expected const& e : expected) {
        SCOPED_TRACE(e.name);
        // A variable is found even when its value is undefined, which is how rows can expect
        // kUndefinedLong. The fatal checks here end this helper alone; the calling test goes on.
        Variable const* v = scope.FindAnyVariable(e.name, std::strlen(e.name));
        ASSERT_NE(v, nullptr);
        EXPECT_EQ(v->value, e.value);
        ASSERT_NE(v->string, nullptr);
        EXPECT_STREQ(v->string, e.string);
    }
}

TEST(CExpressionScopeEvaluate, Statements)
{
    struct Row {
        char const* text;
        std::vector<Expected> expected;
    };
    // Undefined is itself a number, 2147483648, so writing that literal gives an undefined value.
    // Adding or multiplying with it stays undefined, but a minus sign just negates it: -y gives
    // -2147483648, which is an ordinary value again.
    long const undefined = kUndefinedLong;
    // 18446744073709551617 is 2^64 + 1 and wraps to 1. A string has a value just when it has four
    // characters: 'abcd' is 0x61626364. align_centers centres sizes within the largest: for 10, 20
    // and 15 the offsets are (20 - 10) / 2 = 5, 0 and 2. The min, max and dim row adds 3 + 2 + 0,
    // as dim(3, 7) does not go below 0. in gives 0 for 40 and -1 even when they are listed.
    Row const rows[] = {
        // Precedence, associativity, truncating division.
        {"x = 2 + 3 * 4;", {{"x", 14}}},
        {"x = (2 + 3) * 4;", {{"x", 20}}},
        {"x = 10 - 4 - 3;", {{"x", 3}}},
        {"x = 100 / 10 / 5;", {{"x", 2}}},
        {"x = 7 % 3;", {{"x", 1}}},
        {"x = -7 / 2;", {{"x", -3}}},
        {"x = -7 % 2;", {{"x", -1}}},
        {"x = 7 % -2;", {{"x", 1}}},
        {"x = - - 3;", {{"x", 3}}},
        {"x = +4;", {{"x", 4}}},
        // Undefined operands and the undefined literal.
        {"x = y + 1;", {{"x", undefined}}},
        {"x = 2147483648;", {{"x", undefined}}},
        {"x = 2147483648 * 0;", {{"x", undefined}}},
        {"x = -2147483648;", {{"x", -2147483648L}}},
        {"x = -y;", {{"x", -2147483648L}}},
        // Wrapping instead of overflowing, and the undefined quotients.
        {"x = 18446744073709551617;", {{"x", 1}}},
        {"x = 9223372036854775807 + 1;", {{"x", LONG_MIN}}},
        {"x = 1 / 0; y = 5 % 0;", {{"x", undefined}, {"y", undefined}}},
        {"m = -9223372036854775807 - 1; q = m / -1; r = m % -1;",
         {{"m", LONG_MIN}, {"q", undefined}, {"r", undefined}}},
        // Strings and four-character codes.
        {"x = 'abcd';", {{"x", 0x61626364, "abcd"}}},
        {"x = 'abc';", {{"x", undefined, "abc"}}},
        {"x = '';", {{"x", undefined, ""}}},
        {"s = 'texts'; t = s; u = 'text'; v = u;", {{"t", undefined, "texts"}, {"v", 0x74657874, "text"}}},
        {"y = 4; x = y;", {{"x", 4}}},
        // Built-in procedures and functions.
        {"step(10, 5, &a, &b, &c);", {{"a", 10}, {"b", 15}, {"c", 20}}},
        {"step(9223372036854775807, 1, &a, &b);", {{"a", LONG_MAX}, {"b", LONG_MIN}}},
        {"align_centers(0, 10, 20, 15, &a, &b, &c);", {{"a", 5}, {"b", 0}, {"c", 2}}},
        {"align_centers(3, -4, &a);", {{"a", 5}}},
        {"x = min(5, 3, 9) + max(1, 2) + dim(3, 7);", {{"x", 5}}},
        {"x = dim(7, 3);", {{"x", 4}}},
        {"x = max(1, 2147483648);", {{"x", undefined}}},
        {"x = in(3, 1, 3, 40);", {{"x", 1}}},
        {"x = in(40, 40);", {{"x", 0}}},
        {"x = in(3);", {{"x", 0}}},
        {"x = in(-1, -1);", {{"x", 0}}},
        {"x = in(y, 1);", {{"x", 0}}},
        // Names that only start like a built-in are ordinary names.
        {"minimum = 3; x = minimum + 1;", {{"x", 4}}},
        {"min_x = 2; x = min_x;", {{"x", 2}}},
        {"x = min (1, 2);", {{"x", 1}}},
        // White space anywhere between tokens, or none.
        {"x=1;y=x*2;", {{"x", 1}, {"y", 2}}},
        {"\t x \n = \r 3 \f ; \v", {{"x", 3}}},
        {"x = 3; x = x + 1;", {{"x", 4}}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.text);
        auto scope = NewScope();
        ASSERT_NO_THROW(scope->EvaluateStatements(row.text));
        ExpectVariables(*scope, row.expected);
    }
}

TEST(CExpressionScopeEvaluate, StatementErrors)
{
    struct Row {
        char const* text;
        char const* error;
    };
    // The first row has a message of its own: a bare unknown name as the whole right-hand side is
    // an error, while the same name inside y + 1 gives an undefined value and no error.
    Row const rows[] = {
        {"x = y;", "Warning! (variable != NULL)"},    // a bare name of no variable
        {"  ", kUnread},                              // white space alone is no statement
        {"x = 1", kUnread},                           // no ";"
        {"x = a > b;", kUnread},                      // a right-hand side is a simple expression
        {"x = !0;", kUnread},                         // "!" only in boolean mode
        {"x = (1 < 2);", kUnread},                    // so are comparisons in parentheses
        {"step(1, 2);", kUnread},                     // step needs a name
        {"step(1, 2, a);", kUnread},                  // names are written with "&"
        {"align_centers(0, 10, &a, &b);", kUnread},   // as many names as sizes
        {"align_centers(0, 10, 20, &a);", kUnread},
        {"x = 'open;", kUnread},                      // unterminated string
        {"x = 1 2;", kUnread},
        {"x == 1;", kUnread},
        {"1 = x;", kUnread},
        {"x = min(1);", kUnread},                     // min takes two or more
        {"x = dim(1, 2, 3);", kUnread},
        {"x = f(a: 1);", kUnread},                    // no client functions here
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.text);
        auto scope = NewScope();
        EXPECT_EQ(Thrown([&] { scope->EvaluateStatements(row.text); }), row.error);
    }
}

TEST(CExpressionScopeEvaluate, AssignmentsBeforeAnErrorStay)
{
    auto scope = NewScope();
    // Statements take effect one by one and are not undone, so after an exception a caller must
    // expect part of the text to have run.
    EXPECT_THROW(scope->EvaluateStatements("x = 1; y = ;"), std::logic_error);
    ExpectVariables(*scope, {{"x", 1}});
    EXPECT_FALSE(scope->DefinedVariable("y"));
}

TEST(CExpressionScopeEvaluate, EmptyTextIsAStatementSequence)
{
    auto scope = NewScope();
    // An empty text is accepted although white space alone is refused in the table of errors
    // above.
    EXPECT_NO_THROW(scope->EvaluateStatements(""));
    EXPECT_FALSE(scope->HasVariables());
}

// Statements as they run in a layout, where boolean mode is on.
TEST(CExpressionScopeEvaluate, BooleanMode)
{
    struct Row {
        char const* text;
        std::optional<long> x; // none: the text is refused
    };
    // In (1 == 1 < 2) the equality gives 1 first, and then 1 < 2 gives 1. An undefined operand
    // makes a comparison, a "!" or a "||" give 0, even in (y || 1). Comparisons yield plain
    // numbers, so the last row adds 1 + 1 + 0 + 1 = 3.
    Row const rows[] = {
        {"x = ((1 < 2) && (3 == 3));", 1},
        {"x = (1 < 2) && (3 == 3);", std::nullopt}, // a right-hand side is a simple expression
        {"x = !0;", 1},
        {"x = !!7;", 1},
        {"x = !y;", 0},                   // "!" of the undefined value
        {"x = (1 == 1 < 2);", 1},          // equality binds tighter than a relation
        {"x = (3 < 2 < 1);", std::nullopt}, // a relation takes one operator
        {"x = (y == y);", 0},              // comparisons with undefined give 0
        {"x = (0 || 2);", 1},
        {"x = (y || 1);", 0},
        {"x = (1 && 0 || 1);", 1},
        {"x = (1 != 2) + (2 >= 2) + (1 <= 0) + (3 > 2);", 3},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.text);
        auto scope = NewScope();
        scope->SetBooleanMode(true);
        char const* p = row.text;
        // The rule moves p past what it has read. Success alone is not enough, since the rule may
        // stop early, so the text must also be used up.
        bool const parsed = scope->IsStatementSequence(&p) && *p == '\0';
        EXPECT_EQ(parsed, row.x.has_value());
        if (row.x && parsed)
            ExpectVariables(*scope, {{"x", *row.x}});
    }
}

TEST(CExpressionScopeEvaluate, EvaluateExpression)
{
    struct Row {
        char const* text;
        std::optional<long> value; // none: throws
    };
    // An empty text gives 0, but white space alone throws. An undefined result throws as well,
    // because the caller would have no way to tell it from a real value.
    Row const rows[] = {
        {"", 0},
        {"1 + 1", 2},
        {" 7 ", 7},
        {"gap * 2", 16},
        {"  ", std::nullopt},
        {"1 +", std::nullopt},
        {"y", std::nullopt},          // undefined
        {"2147483648", std::nullopt}, // the undefined value
        {"1 < 2", std::nullopt},
        {"!0", std::nullopt},         // EvaluateExpression clears boolean mode
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.text);
        auto scope = NewScope();
        scope->SetVariable("gap", 8);
        if (row.value) {
            EXPECT_EQ(scope->EvaluateExpression(row.text), *row.value);
        } else {
            EXPECT_EQ(Thrown([&] { scope->EvaluateExpression(row.text); }), kUnread);
        }
    }
}

TEST(CExpressionScopeEvaluate, BooleanEntryPoints)
{
    struct Row {
        char const* text;
        bool value; // EvaluateBooleanExpression
        bool valid; // IsValidBooleanExpression
    };
    // The two columns can disagree. "1 < 2 garbage" evaluates to true from its beginning but is
    // not valid as a whole, and an empty text is valid yet false.
    Row const rows[] = {
        {"1 < 2", true, true},
        {" (1 < 2) && !0 ", true, true},
        {"0", false, true},
        {"y", false, true},              // undefined reads false
        {"1 < 2 garbage", true, false},  // trailing text is ignored, but not valid
        {"(", false, false},
        {"", false, true},
        {"in(3, 3)", true, true},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.text);
        auto scope = NewScope();
        // The mode is switched off first, so the check after the call shows that
        // EvaluateBooleanExpression turns it on and leaves it on.
        scope->SetBooleanMode(false);
        EXPECT_EQ(scope->EvaluateBooleanExpression(row.text), row.value);
        EXPECT_TRUE(scope->GetBooleanMode());
        EXPECT_EQ(scope->IsValidBooleanExpression(row.text), row.valid);
    }
}

TEST(CExpressionScopeEvaluate, StringExpressions)
{
    struct Row {
        char const* text;
        char const* value; // null: throws
    };
    // A word is looked up as a variable first and stands for itself when there is none: s gives
    // "text", word gives "word". An integer variable such as n has an empty string, not the text
    // of its number.
    Row const rows[] = {
        {"", ""},
        {"   ", ""},
        {"word", "word"},        // a bare word is a string of its own
        {"s", "text"},           // a variable's string
        {"n", ""},               // an integer variable's
        {"'quoted text' ", "quoted text"},
        {"a b", nullptr},
        {"'open", nullptr},
        {"1", nullptr},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.text);
        auto scope = NewScope();
        scope->SetVariable("s", "text");
        scope->SetVariable("n", 3);
        char* value = nullptr;
        if (row.value) {
            scope->EvaluateStringExpression(row.text, &value);
            ASSERT_NE(value, nullptr);
            EXPECT_STREQ(value, row.value);
        } else {
            EXPECT_EQ(Thrown([&] { scope->EvaluateStringExpression(row.text, &value); }), kUnread);
            EXPECT_EQ(value, nullptr);
        }
    }
}

// area(w: ..., h: ...) multiplies; answer() is 42; boom() throws.
struct TestFunctions : CClientFunctions {
    long CallFunction(char const* name, CExpressionScope* parameters) override
    {
        calls.push_back(name);
        // This has to be recorded during the call, because the static pointer is null again once
        // the function has returned.
        callingScope = CExpressionScope::sCurrentNamedParameterFunctionScope;
        parentOfParameters = parameters->GetParent();
        if (std::strcmp(name, "boom") == 0)
            throw std::runtime_error("boom");
        if (std::strcmp(name, "answer") == 0)
            return 42;
        int w = 0;
        int h = 0;
        parameters->GetVariable("w", &w);
        parameters->GetVariable("h", &h);
        return long(w) * h;
    }
    std::vector<std::string> calls;
    CExpressionScope const* callingScope = nullptr;
    CExpressionScope const* parentOfParameters = nullptr;
};

TEST(CExpressionScopeEvaluate, ClientFunctions)
{
    TestFunctions functions;
    auto scope = NewScope(&functions);
    // Parameters are evaluated in order and see the earlier ones: h is w + 1 = 4, so a is 3 * 4 =
    // 12. Names that are not parameters come from the calling scope, so b is 8 * 2 = 16.
    scope->EvaluateStatements("gap = 8; a = area(w: 3, h: w + 1); b = area(w: gap, h: 2); c = answer( );");
    ExpectVariables(*scope, {{"a", 12}, {"b", 16}, {"c", 42}});
    EXPECT_EQ(functions.calls, (std::vector<std::string>{"area", "area", "answer"}));
    EXPECT_EQ(functions.callingScope, scope.get());
    EXPECT_EQ(functions.parentOfParameters, scope.get());
    EXPECT_EQ(CExpressionScope::sCurrentNamedParameterFunctionScope, nullptr);
    // The parameters lived in the call's own scope.
    EXPECT_FALSE(scope->DefinedVariable("w"));
}

TEST(CExpressionScopeEvaluate, ClientFunctionExceptionPassesThrough)
{
    TestFunctions functions;
    auto scope = NewScope(&functions);
    EXPECT_THROW(scope->EvaluateStatements("x = boom(w: 'text');"), std::runtime_error);
    // The current scope must be reset on the way out of an exception too, or it would keep
    // pointing at this scope after the test.
    EXPECT_EQ(CExpressionScope::sCurrentNamedParameterFunctionScope, nullptr);
    EXPECT_FALSE(scope->DefinedVariable("x"));
}

struct RecordingObserver : CParseObserver {
    void HandleUnit(LyxaExpressionUnitType unit, char const* start, char const* end) override
    {
        units.emplace_back(int(unit), std::string(start, end));
    }
    bool ResolveVariables() override { return resolve; }
    std::vector<std::pair<int, std::string>> units;
    bool resolve = true;
};

TEST(CExpressionScopeEvaluate, ObserverHearsEachUnitInnermostFirst)
{
    RecordingObserver observer;
    auto scope = NewScope(nullptr, &observer);
    scope->EvaluateStatements(" x = 1;");
    // The single 1 is reported again for each rule that accepts it, from number up to right-hand
    // side. The leading blank of the text belongs to no unit, so even the whole sequence starts at
    // x.
    std::vector<std::pair<int, std::string>> const expected = {
        {kUnit_Identifier, "x"},      {kUnit_Token, "="},          {kUnit_Number, "1"},
        {kUnit_Factor, "1"},          {kUnit_Term, "1"},           {kUnit_SimpleExpression, "1"},
        {kUnit_RhsExpression, "1"},   {kUnit_Token, ";"},          {kUnit_Assignment, "x = 1;"},
        {kUnit_Statement, "x = 1;"},  {kUnit_StatementSequence, "x = 1;"},
    };
    EXPECT_EQ(observer.units, expected);

    observer.units.clear();
    EXPECT_TRUE(scope->IsValidBooleanExpression("x"));
    ASSERT_FALSE(observer.units.empty());
    EXPECT_EQ(observer.units.back(), std::make_pair(int(kUnit_ValidBooleanExpression), std::string("x")));
}

TEST(CExpressionScopeEvaluate, ObserverMayKeepBareNamesUnresolved)
{
    RecordingObserver observer;
    // With true, the bare unknown name would raise the error shown in StatementErrors; with false
    // it is stored as undefined.
    observer.resolve = false;
    auto scope = NewScope(nullptr, &observer);
    scope->EvaluateStatements("x = nowhere;");
    ExpectVariables(*scope, {{"x", kUndefinedLong}});
}

// Deep nesting fails the rule instead of exhausting the stack.
TEST(CExpressionScopeEvaluate, NestingIsBounded)
{
    auto nested = [](int depth) {
        return "x = " + std::string(depth, '(') + "1" + std::string(depth, ')') + ";";
    };
    auto scope = NewScope();
    // The deepest accepted nesting is one pair below kMaxNesting, and kMaxNesting pairs are
    // refused. The 100000 minus signs further down show that the bound also covers rules that
    // recurse without parentheses.
    EXPECT_NO_THROW(scope->EvaluateStatements(nested(CExpressionScope::kMaxNesting - 1).c_str()));
    EXPECT_EQ(Thrown([&] { scope->EvaluateStatements(nested(CExpressionScope::kMaxNesting).c_str()); }), kUnread);
    EXPECT_EQ(Thrown([&] { scope->EvaluateStatements(nested(100000).c_str()); }), kUnread);
    std::string const minuses = "x = " + std::string(100000, '-') + "1;";
    EXPECT_EQ(Thrown([&] { scope->EvaluateStatements(minuses.c_str()); }), kUnread);
}

TEST(CExpressionScopeEvaluate, AlignCentersTakesAtMostAHundredSizes)
{
    auto call = [](int n) {
        std::string text = "align_centers(0";
        for (int i = 0; i < n; ++i)
            text += ", " + std::to_string(2 * i);
        for (int i = 0; i < n; ++i)
            text += ", &a" + std::to_string(i);
        return text + ");";
    };
    auto scope = NewScope();
    ASSERT_NO_THROW(scope->EvaluateStatements(call(CExpressionScope::kMaxAlignCenters).c_str()));
    // The sizes are 0, 2, up to 198, so the first offset is (198 - 0) / 2 = 99 and the last, for
    // the largest size, is 0.
    ExpectVariables(*scope, {{"a0", 99}, {"a99", 0}});
    EXPECT_EQ(Thrown([&] { scope->EvaluateStatements(call(CExpressionScope::kMaxAlignCenters + 1).c_str()); }),
              kUnread);
}

TEST(CExpressionScopeEvaluate, BuiltInNamesComeFromTheKeywordVariables)
{
    struct Renamed {
        // The keyword is a global pointer. It is saved before the constructor body replaces it,
        // and the destructor restores it even if the test ends early.
        char const* saved = kFunctionMinString;
        Renamed() { kFunctionMinString = "smallest"; }
        ~Renamed() { kFunctionMinString = saved; }
    } const renamed;
    auto scope = NewScope();
    // With the keyword renamed, min is an ordinary variable name and smallest(4, 2) gives 2.
    scope->EvaluateStatements("a = smallest(4, 2); min = 7; b = min;");
    ExpectVariables(*scope, {{"a", 2}, {"b", 7}});
}

// Random expressions over + - * / % with operands near +-2^63, against a
// reference in 128 bits wrapped to 64.
TEST(CExpressionScopeEvaluate, WrapsLikeTheReference)
{
    struct Value {
        std::string text;
        std::optional<long> value; // none: undefined
    };
    // The fixed seed makes a failure repeatable; the trace in the loop shows the expression.
    std::mt19937_64 random(20240611);
    // The literals sit where 64 bits run out: 9223372036854775808 is 2^63 and wraps to LONG_MIN,
    // twice 4611686018427387904 is 2^63 again, and 3037000500 squared is just above it.
    std::vector<char const*> const literals = {"9223372036854775807", "9223372036854775806", "9223372036854775808",
                                               "4611686018427387904", "3037000500", "2", "1", "0", "7"};
    auto wrap = [](__int128 v) { return static_cast<long>(static_cast<unsigned long>(v)); };
    auto defined = [](std::optional<long> v) { return v && *v != kUndefinedLong; };

    auto generate = [&](auto&& self, int depth) -> Value {
        if (depth == 0 || random() % 4 == 0) {
            char const* literal = literals[random() % literals.size()];
            return {literal, wrap(static_cast<__int128>(std::stoull(literal)))};
        }
        if (random() % 5 == 0) {
            Value operand = self(self, depth - 1);
            // An undefined operand is negated as the number it is, to match the scope, where -y
            // gives -2147483648.
            long const v = operand.value ? *operand.value : kUndefinedLong;
            return {"-" + operand.text, wrap(-static_cast<__int128>(v))};
        }
        Value a = self(self, depth - 1);
        Value b = self(self, depth - 1);
        char const op = "+-*/%"[random() % 5];
        // The parentheses fix the order of evaluation in the text, so the reference does not have
        // to model precedence.
        Value result{"(" + a.text + " " + op + " " + b.text + ")", std::nullopt};
        if (defined(a.value) && defined(b.value)) {
            __int128 const x = *a.value;
            __int128 const y = *b.value;
            // LONG_MIN / -1 fits in 128 bits, so the reference would give an answer where the
            // scope has none; it must be excluded by hand, like a zero divisor.
            bool const divides = y != 0 && !(x == LONG_MIN && y == -1);
            switch (op) {
            case '+': result.value = wrap(x + y); break;
            case '-': result.value = wrap(x - y); break;
            case '*': result.value = wrap(x * y); break;
            case '/': if (divides) result.value = wrap(x / y); break;
            case '%': if (divides) result.value = wrap(x % y); break;
            }
        }
        // From here on undefined is the number kUndefinedLong, the same as a calculation that
        // happens to reach 2147483648. defined() treats both alike, as the scope does.
        if (!result.value)
            result.value = kUndefinedLong;
        return result;
    };

    auto scope = NewScope();
    for (int i = 0; i < 3000; ++i) {
        Value const expression = generate(generate, 4);
        SCOPED_TRACE(expression.text);
        // An undefined final result has no value to compare, so the scope must throw instead.
        if (defined(expression.value)) {
            EXPECT_EQ(scope->EvaluateExpression(expression.text.c_str()), *expression.value);
        } else {
            EXPECT_THROW(scope->EvaluateExpression(expression.text.c_str()), std::logic_error);
        }
    }
}

} // namespace
