/*
 * Checks the expression evaluator in layers: whole expressions and their failures through
 * evaluate_expression, then the operator and token tables and the Result constructors, and last
 * the scanner. Most tests walk a table of rows, with SCOPED_TRACE naming the row a failed check
 * belongs to. The scanner is compared with std::regex running patterns that define the language,
 * on fixed and on pseudo-random texts, both readers getting the same normalised string. The locale
 * test changes process-wide state and puts it back before its checks run.
 */
#include "controls/MathParser.h"

#include <clocale>
#include <cmath>
#include <limits>
#include <locale>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/MathParserScan.h"

namespace MathParser {
namespace {

// Passed as the reference it means "none given", so "%" and "x" fail with missing_reference. NaN
// is unequal to itself, which is why results are tested with std::isnan and not with EXPECT_EQ.
double const kNaN = std::numeric_limits<double>::quiet_NaN();
// All bits set, because 0 is a real place: "*" fails at position 0.
constexpr std::uint64_t kNoPosition = ~std::uint64_t(0);

// ---------------------------------------------------------------------------
// Values

TEST(MathParser, EvaluatesTheLanguage)
{
    // The last two members have defaults, so a row gives only what it needs. A row with a
    // reference must still write the config before it, as in {"50%", 100, 0, 200}.
    struct Case {
        char const* text;
        double expected;
        Config config = 0;
        double reference = kNaN;
    } const cases[] = {
        {" 2 +  3 ", 5},
        {"2 * (3 + 4)", 14},
        {"10/4", 2.5},
        {"7 - 2 - 1", 4},            // left-associative
        {"2 + 3 * 4", 14},           // * before +
        {"-2^2", 4},                 // the sign binds tighter than the power
        {"2^-1", 0.5},
        {"2^3^2", 512},              // powers are right-associative
        {"--2", 2},
        {"+2", 2},
        {"2 * -3", -6},
        {"pi-1", 2.141592653589793}, // after a constant "-" subtracts
        {"2 * pi+1", 7.283185307179586},
        {"tau", 6.283185307179586},
        {"e", 2.718281828459045},
        {"PI", 3.141592653589793},   // lower-cased first
        {"TAU", 6.283185307179586},
        {"Sin 90", 1, angles_in_degrees},
        {"(-8)^3", -512},
        {"-(sin 30)", -0.4999999964874112, angles_in_degrees},
        {"sin -30", -0.4999999964874112, angles_in_degrees},
        {"sin 30 * 2", 0.9999999929748224, angles_in_degrees}, // (sin 30) * 2
        {"sin 2^2", std::sin(4.0)},                            // sin 4
        {"cos 0", 1},
        {"sec 0", 1},
        {"cot 45", 1.0 / std::tan(45 * 0.01745329238474369), angles_in_degrees},
        {"csc 90", 1.0 / std::sin(90 * 0.01745329238474369), angles_in_degrees},
        {"tan 1", std::tan(1.0)},
        {"50%", 100, 0, 200},
        {"3x", 600, 0, 200},
        {"50%+1", 101, 0, 200},
        {"sin 30%", 0.4999999964874112 * 2, angles_in_degrees, 200}, // (sin 30)%
        {"1e3", 1000},
        {".5", 0.5},
        {"5.", 5},
        {"1.e2", 100},
        {"2.5e-1", 0.25},
        {"(((1)))", 1},
        {"1e999", std::numeric_limits<double>::infinity()}, // too large: carried as infinity
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        Result const r = evaluate_expression(c.text, c.reference, c.config);
        EXPECT_EQ(r.status, success);
        // Allows a few units in the last place, since some expected values are decimal literals or
        // computed by another route. Two equal infinities pass as well, which the "1e999" row
        // needs.
        EXPECT_DOUBLE_EQ(r.value, c.expected);
        EXPECT_EQ(r.message, "");
        EXPECT_EQ(r.parsing_error_type, no_parsing_error);
        EXPECT_EQ(r.evaluation_error_type, no_evaluation_error);
        EXPECT_EQ(r.position, kNoPosition);
        EXPECT_EQ(r.length, 0u);
    }
}

TEST(MathParser, DegreesUseTheSinglePrecisionFactor)
{
    // π/180 as a float, widened: 0.01745329238474369.
    EXPECT_EQ(evaluate_expression("sin 30", kNaN, angles_in_degrees).value, std::sin(30 * 0.01745329238474369));
    // The float factor is slightly smaller than π/180, so the sine falls about 3.5e-9 short of
    // 0.5. That is far outside the tolerance of EXPECT_DOUBLE_EQ, so a switch to a
    // double-precision factor would fail here.
    EXPECT_DOUBLE_EQ(evaluate_expression("sin 30", kNaN, angles_in_degrees).value, 0.4999999964874112);
    EXPECT_EQ(evaluate_expression("sin 30", kNaN, Config(0)).value, std::sin(30.0));
    // Only bit 0 is read.
    EXPECT_EQ(evaluate_expression("sin 30", kNaN, Config(0xFE)).value, std::sin(30.0));
}

// evaluate_expression takes the reference and the config in either order, told apart by their
// types.
TEST(MathParser, BothArgumentOrdersAgree)
{
    // "50%" and "3x" depend on the reference (100 and 600 with 200), "sin 30" on the config, and
    // "1/0" takes the failure path, so an overload that dropped or mixed up an argument would
    // show.
    for (char const* text : {"50%", "3x", "sin 30", "1/0"}) {
        SCOPED_TRACE(text);
        Result const a = evaluate_expression(text, 200.0, angles_in_degrees);
        Result const b = evaluate_expression(text, angles_in_degrees, 200.0);
        EXPECT_EQ(a.status, b.status);
        EXPECT_EQ(a.value, b.value);
        EXPECT_EQ(a.evaluation_error_type, b.evaluation_error_type);
    }
}

// ---------------------------------------------------------------------------
// Failures

TEST(MathParser, FailuresCarryTheirPlace)
{
    // One int holds either kind of error because the two enums are separate types; the status says
    // which one a row means. No row sets a reference, so all of them run with NaN.
    struct Case {
        char const* text;
        Status status;
        int error; // parsing or evaluation error type, by status
        char const* message;
        std::uint64_t position, length;
        double reference = kNaN;
    } const cases[] = {
        {"", parsing_error, empty_expression, "", 0, 0},
        {"   ", parsing_error, empty_expression, "", 0, 0},
        {"()", parsing_error, empty_expression, "", 0, 0},
        {"2 3", parsing_error, invalid_syntax, "", 0, 0}, // no implied multiplication
        {"2e", parsing_error, invalid_syntax, "", 0, 0},  // 2 and the constant e
        {"2pi", parsing_error, invalid_syntax, "", 0, 0},
        {"2(3)", parsing_error, invalid_syntax, "", 0, 0},
        {"2 # 3", parsing_error, invalid_syntax, "2 # 3", 2, 1},
        {"exp", parsing_error, invalid_syntax, "exp", 2, 1}, // e and x are tokens, p is not
        {"1 + abcos 0", parsing_error, invalid_syntax, "1 + abcos 0", 4, 2}, // the stretch ends where "cos" begins
        {"1.2.3", parsing_error, invalid_syntax, "", 0, 0},          // 1.2 and .3
        {"  A  #", parsing_error, invalid_syntax, " a #", 1, 1},     // positions in the normalised text
        {"1/0 #", parsing_error, invalid_syntax, "1/0 #", 4, 1},     // the check comes before evaluating
        {"(2", parsing_error, unbalanced_parentheses, "(2", 0, 0},
        {"((2)", parsing_error, unbalanced_parentheses, "((2)", 0, 0},
        {"2)", parsing_error, unbalanced_parentheses, "2)", 1, 0},
        {"1+2)", parsing_error, unbalanced_parentheses, "1+2)", 3, 0}, // the stack empties without "("
        {"1/0", evaluation_error, division_by_zero, "1/0", 1, 1},
        {"1/-0", evaluation_error, division_by_zero, "1/-0", 1, 1},
        {"(1/0)", evaluation_error, division_by_zero, "(1/0)", 4, 1}, // applied by ")"
        {"1/0+1", evaluation_error, division_by_zero, "1/0+1", 3, 1}, // applied by "+"
        {"(-8)^(1/3)", evaluation_error, complex_result, "(-8)^(1/3)", 4, 1},
        {"(-8)^(-0.5)", evaluation_error, complex_result, "(-8)^(-0.5)", 4, 1},
        {"50%", evaluation_error, missing_reference, "50%", 2, 1},
        {"3x", evaluation_error, missing_reference, "3x", 1, 1},
        {"2+", evaluation_error, missing_operand, "2+", 1, 1},
        {"*", evaluation_error, missing_operand, "*", 0, 1},
        {"-sin 30", evaluation_error, missing_operand, "-sin 30", 1, 3}, // the sign is applied before sin
        {"sin", evaluation_error, missing_operand, "sin", 0, 3},
    };
    // A failed operator is reported at the token that forced it to be applied, if there was one.
    // In "1/0+1" the division waits until "+" at offset 3 arrives, so the place is 3; in "1/0"
    // nothing follows and the place is the "/" itself, at 1.
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        Result const r = evaluate_expression(c.text, c.reference, angles_in_degrees);
        EXPECT_EQ(r.status, c.status);
        // The value is 0.0 on failure, the same as for a true zero, so a caller has to look at the
        // status first.
        EXPECT_EQ(r.value, 0.0);
        // Where a message is given it is the normalised text, the one that position and length
        // index. "  A  #" becomes " a #", where the "a" is at 1, although it was typed at 2.
        EXPECT_EQ(r.message, c.message);
        // The error type that goes with the status must match the row, and the other one must stay
        // at its "no error" value.
        EXPECT_EQ(r.parsing_error_type, c.status == parsing_error ? c.error : no_parsing_error);
        EXPECT_EQ(r.evaluation_error_type, c.status == evaluation_error ? c.error : no_evaluation_error);
        EXPECT_EQ(r.position, c.position);
        EXPECT_EQ(r.length, c.length);
    }
}

// What the number field relies on: it evaluates in degrees with no reference
// and takes a division by zero for the largest float.
TEST(MathParser, NumberFieldContract)
{
    Result const divided = evaluate_expression("5/0", kNaN, angles_in_degrees);
    // The field has to recognise this case by its error type, since the value of a failed result
    // is 0.0 and not infinity.
    EXPECT_EQ(divided.status, evaluation_error);
    EXPECT_EQ(divided.evaluation_error_type, division_by_zero);
    EXPECT_EQ(evaluate_expression("50%", kNaN, angles_in_degrees).evaluation_error_type, missing_reference);
    EXPECT_EQ(evaluate_expression("2x", kNaN, angles_in_degrees).evaluation_error_type, missing_reference);
    // "*" multiplies two operands and needs no reference, unlike the "x" suffix above, which
    // scales the reference.
    EXPECT_EQ(evaluate_expression("2 * 3", kNaN, angles_in_degrees).value, 6.0);
}

TEST(MathParser, ProcessLocaleChangesNothing)
{
    // setlocale returns a pointer into storage that a later call may overwrite, so the name is
    // copied before the locale changes.
    std::string const saved = std::setlocale(LC_ALL, nullptr);
    // A failed setlocale returns null and changes nothing, so skipping here leaves no locale to
    // restore.
    if (!std::setlocale(LC_ALL, "de_DE.UTF-8"))
        GTEST_SKIP() << "de_DE.UTF-8 is not installed (scripts/setup.sh generates it)";
    std::locale const savedGlobal = std::locale::global(std::locale("de_DE.UTF-8"));
    // The German decimal separator is a comma. A conversion that followed the locale would stop at
    // the point and read "2.5" as 2, giving 4 where 5 is expected.
    Result const point = evaluate_expression("2.5 * 2", kNaN, Config(0));
    Result const comma = evaluate_expression("2,5", kNaN, Config(0));
    Result const upper = evaluate_expression("\xC4 1", kNaN, Config(0)); // Ä in Latin-1 stays as it is
    // The C++ locale goes back first, because setting a named global locale also sets the C one;
    // the setlocale call after it then has the last word on the C locale.
    std::locale::global(savedGlobal);
    std::setlocale(LC_ALL, saved.c_str());

    EXPECT_EQ(point.status, success);
    EXPECT_EQ(point.value, 5.0);
    EXPECT_EQ(comma.parsing_error_type, invalid_syntax);
    EXPECT_EQ(comma.position, 1u);
    EXPECT_EQ(upper.message, "\xC4 1");
}

// A backtracking pattern engine recurses per repeated character; a long run
// typed into a field must not exhaust the stack.
TEST(MathParser, LongRunsReturnNormally)
{
    // 1 << 20 is 1,048,576 characters. The run folds to a single blank, and a text with nothing
    // but blanks counts as empty.
    std::string const blanks(1 << 20, ' ');
    EXPECT_EQ(evaluate_expression(blanks, kNaN, Config(0)).parsing_error_type, empty_expression);
    std::string const tabs(1 << 20, '\t');
    EXPECT_EQ(evaluate_expression("1" + tabs + "+" + tabs + "2", kNaN, Config(0)).value, 3.0);

    std::string const digits(1 << 20, '9');
    // Over a million nines is far beyond the largest double, about 1.8e308, so the number is
    // carried as infinity and still succeeds, as "1e999" does.
    Result const huge = evaluate_expression(digits, kNaN, Config(0));
    EXPECT_EQ(huge.status, success);
    EXPECT_TRUE(std::isinf(huge.value));
    // The number is far too small for a double. Only the status is checked, so the value it turns
    // into is left open.
    EXPECT_EQ(evaluate_expression("0." + std::string(1 << 20, '0') + "1e5", kNaN, Config(0)).status, success);

    // "#" belongs to no token and is not a blank, so the whole run must come back as one unmatched
    // stretch from offset 0.
    std::string const unmatched(1 << 20, '#');
    Result const hashes = evaluate_expression(unmatched, kNaN, Config(0));
    EXPECT_EQ(hashes.position, 0u);
    EXPECT_EQ(hashes.length, unmatched.size());
}

// ---------------------------------------------------------------------------
// Tables and pieces

TEST(MathParserOperator, RowsByType)
{
    struct Row {
        Operator::Type type;
        char const* name;
        Operator::Associativity associativity;
        int precedence, operands;
    };
    using T = Operator::Type;
    using A = Operator::Associativity;
    // The rows must stay in enum order, as the index is checked against the type below. The
    // precedences explain the results above: neg (100) over exp (90) makes "-2^2" 4, exp over sin
    // (40) makes "sin 2^2" the sine of 4, and sin over percent (30) makes "sin 30%" mean (sin
    // 30)%.
    Row const rows[] = {
        {T::add, "add", A::left, 10, 2},     {T::cos, "cos", A::right, 40, 1},
        {T::csc, "csc", A::right, 40, 1},    {T::cot, "cot", A::right, 40, 1},
        {T::div, "div", A::left, 20, 2},     {T::e, "e", A::left, 200, 0},
        {T::exp, "exp", A::right, 90, 2},    {T::mul, "mul", A::left, 20, 2},
        {T::left_parenthesis, "(", A::none, 0, 0}, {T::right_parenthesis, ")", A::none, 0, 0},
        {T::percent, "%", A::left, 30, 1},   {T::pi, "pi", A::left, 200, 0},
        {T::sec, "sec", A::right, 40, 1},    {T::sin, "sin", A::right, 40, 1},
        {T::sub, "sub", A::left, 10, 2},     {T::tan, "tan", A::right, 40, 1},
        {T::tau, "tau", A::left, 200, 0},    {T::times, "x", A::left, 30, 1},
        {T::neg, "neg", A::right, 100, 1},   {T::pos, "pos", A::right, 100, 1},
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.name);
        Operator const& op = Operator::from_type(row.type);
        EXPECT_EQ(op.type, row.type);
        EXPECT_STREQ(op.name, row.name);
        EXPECT_EQ(op.associativity, row.associativity);
        EXPECT_EQ(op.precedence, row.precedence);
        EXPECT_EQ(op.operand_count, row.operands);
        // Ties the enum's values to the table: add is 1 and pos, the twentieth row, is 20.
        // Inserting a type in the middle shifts the rest and fails here.
        EXPECT_EQ(static_cast<unsigned>(op.type), static_cast<unsigned>(&row - rows) + 1);
    }
    // 0 and 21 lie just outside the twenty rows. Such types must yield the one shared null
    // operator itself, so its address is compared.
    for (unsigned type : {0u, 21u, 1000u}) {
        Operator const& op = Operator::from_type(Operator::Type(type));
        EXPECT_EQ(&op, &Operator::null_operator()) << type;
    }
    Operator const& none = Operator::null_operator();
    EXPECT_EQ(none.type, T::null);
    EXPECT_EQ(none.precedence, 0);
    EXPECT_EQ(none.operand_count, 0);
    EXPECT_EQ(none.name, nullptr);
}

TEST(MathParserOperator, EvalLeavesTheStackAsItsFailureSays)
{
    using T = Operator::Type;
    // The 7 at the bottom of many rows is an operand the operator has no business with; it must
    // still be there afterwards, whether the operation succeeds or fails.
    struct Case {
        char const* name;
        T type;
        std::vector<double> before; // bottom first
        EvaluationErrorType error;
        std::vector<double> after;
        double reference = kNaN;
    } const cases[] = {
        {"too few operands: unchanged", T::add, {1}, missing_operand, {1}},
        {"parenthesis", T::left_parenthesis, {1}, invalid_operator, {1}},
        {"null operator", T::null, {}, invalid_operator, {}},
        {"division by zero pops both", T::div, {7, 1, 0}, division_by_zero, {7}},
        {"complex power pops both", T::exp, {7, -8, 0.5}, complex_result, {7}},
        {"missing reference pops the operand", T::percent, {7, 50}, missing_reference, {7}},
        {"subtraction takes a then b", T::sub, {7, 5, 2}, no_evaluation_error, {7, 3}},
        {"power takes a then b", T::exp, {2, 10}, no_evaluation_error, {1024}},
        {"negative base, whole exponent", T::exp, {-2, 3}, no_evaluation_error, {-8}},
        {"percent of the reference", T::percent, {50}, no_evaluation_error, {100}, 200},
        {"constant pushes", T::pi, {1}, no_evaluation_error, {1, 3.141592653589793}},
        {"neg", T::neg, {4}, no_evaluation_error, {-4}},
        {"pos", T::pos, {4}, no_evaluation_error, {4}},
        {"reciprocal of zero follows the floating point", T::csc, {0}, no_evaluation_error,
         {std::numeric_limits<double>::infinity()}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        std::stack<double> values;
        for (double v : c.before)
            values.push(v);
        EXPECT_EQ(Operator::from_type(c.type).eval(values, Config(0), c.reference), c.error);
        // std::stack cannot be iterated, so it is emptied from the top, each value going in at the
        // front. That restores the bottom-first order of the table.
        std::vector<double> after;
        for (; !values.empty(); values.pop())
            after.insert(after.begin(), values.top());
        EXPECT_EQ(after, c.after);
    }
    // With an operand on the stack and a real reference, the error can come only from the operator
    // itself.
    std::stack<double> values;
    values.push(1);
    EXPECT_EQ(Operator::null_operator().eval(values, Config(0), 0), invalid_operator);
}

TEST(MathParserToken, KeywordsAndTheirOperators)
{
    using I = Token::Id;
    using T = Operator::Type;
    // op applies where an operand has just ended, signOp where a sign may stand. Only "-" and "+"
    // differ: sub or neg, add or pos.
    struct Row {
        char const* text;
        I id;
        T op, signOp;
    } const rows[] = {
        {"*", I::asterisk, T::mul, T::mul},
        {"^", I::caret, T::exp, T::exp},
        {"cos", I::cos, T::cos, T::cos},
        {"cot", I::cot, T::cot, T::cot},
        {"csc", I::csc, T::csc, T::csc},
        {"e", I::e, T::e, T::e},
        {"-", I::minus, T::sub, T::neg},
        {"(", I::left_parenthesis, T::left_parenthesis, T::left_parenthesis},
        {")", I::right_parenthesis, T::right_parenthesis, T::right_parenthesis},
        {"%", I::percent, T::percent, T::percent},
        {"pi", I::pi, T::pi, T::pi},
        {"+", I::plus, T::add, T::pos},
        {"sec", I::sec, T::sec, T::sec},
        {"sin", I::sin, T::sin, T::sin},
        {"/", I::slash, T::div, T::div},
        {"tan", I::tan, T::tan, T::tan},
        {"tau", I::tau, T::tau, T::tau},
        {"x", I::x, T::times, T::times},
    };
    for (auto const& row : rows) {
        SCOPED_TRACE(row.text);
        // Row order matters here too: the ids count up from 1, from asterisk to x at 18.
        EXPECT_EQ(static_cast<unsigned>(row.id), static_cast<unsigned>(&row - rows) + 1);
        EXPECT_EQ(Token::string_to_id(row.text), row.id);
        EXPECT_EQ(Token::id_to_operator(row.id, false).type, row.op);
        EXPECT_EQ(Token::id_to_operator(row.id, true).type, row.signOp);
        Token const token(row.text, true);
        EXPECT_EQ(token.kind, Token::Kind::operator_);
        // The token points into the shared operator table and holds no copy. The flag passed as
        // true selects the sign reading, hence signOp.
        EXPECT_EQ(token.op, &Operator::from_type(row.signOp));
        EXPECT_TRUE(std::isnan(token.value));
    }
    // The lookup wants the whole keyword in lower case; folding "PI" or "Sin" is the normaliser's
    // work. "exp" is only the name of the "^" operator, not something that can be typed.
    for (char const* other : {"", "PI", "Sin", "exp", "2", "ta"})
        EXPECT_EQ(Token::string_to_id(other), I::none) << other;
    EXPECT_EQ(&Token::id_to_operator(I::none, true), &Operator::null_operator());
}

TEST(MathParserToken, NumbersAndTheNullToken)
{
    // The sign flag has no effect on a number, which gets the null operator either way.
    Token const number("1.5e2", true);
    EXPECT_EQ(number.kind, Token::Kind::number);
    EXPECT_EQ(number.id, Token::Id::none);
    EXPECT_EQ(number.op, &Operator::null_operator());
    EXPECT_EQ(number.value, 150.0);
    EXPECT_EQ(number.position, 0u);

    Token const& none = Token::null_token();
    EXPECT_EQ(&none, &Token::null_token());
    EXPECT_EQ(none.text, "");
    EXPECT_EQ(none.kind, Token::Kind::none);
    EXPECT_EQ(none.id, Token::Id::none);
    EXPECT_EQ(none.op, &Operator::null_operator());
    EXPECT_TRUE(std::isnan(none.value));
}

TEST(MathParserResult, Constructors)
{
    // The enum type of the first argument picks the constructor and thereby the status; a lone
    // double, as further down, means success.
    Result const parse(unbalanced_parentheses, "(2", 3, 4);
    EXPECT_EQ(parse.status, parsing_error);
    EXPECT_EQ(parse.parsing_error_type, unbalanced_parentheses);
    EXPECT_EQ(parse.evaluation_error_type, no_evaluation_error);
    EXPECT_EQ(parse.message, "(2");
    EXPECT_EQ(parse.value, 0.0);
    EXPECT_EQ(parse.position, 3u);
    EXPECT_EQ(parse.length, 4u);

    Result const evaluation(complex_result, "x", 1, 2);
    EXPECT_EQ(evaluation.status, evaluation_error);
    EXPECT_EQ(evaluation.parsing_error_type, no_parsing_error);
    EXPECT_EQ(evaluation.evaluation_error_type, complex_result);

    Result const value(2.5);
    EXPECT_EQ(value.status, success);
    EXPECT_EQ(value.value, 2.5);
    EXPECT_EQ(value.position, kNoPosition);
    EXPECT_EQ(value.length, 0u);
}

// ---------------------------------------------------------------------------
// The reading of the text, held against the standard library's engine running
// the patterns that define the language (short texts only: that engine
// recurses per character).

char const kTokenPattern[] =
    R"((?:\d+[.]\d+)(?:e[+\-]?\d+)?|(?:[.]\d+)(?:e[+\-]?\d+)?|(?:\d+[.])(?:e[+\-]?\d+)?|(?:\d+)(?:e[+\-]?\d+)?|(?:[()+\-*\/^%x])|(?:(?:cos)|(?:sin)|(?:tan))|(?:cot)|(?:csc)|(?:sec)|e|(?:pi)|(?:tau))";

// One reading of a text, by either reader. On failure, tokens holds those found before the
// unmatched stretch, so the comparison covers them as well.
struct Reading {
    bool ok;
    std::vector<detail::Span> tokens;
    detail::Span unmatched;

    bool operator==(Reading const&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it when a comparison fails. "2 # 3"
// prints as "unmatched 2+1 tokens 0+1", each pair being offset+length.
void PrintTo(Reading const& r, std::ostream* os)
{
    *os << (r.ok ? "ok" : "unmatched ") << (r.ok ? "" : std::to_string(r.unmatched.position) + "+"
                                                         + std::to_string(r.unmatched.length))
        << " tokens";
    for (auto const& t : r.tokens)
        *os << ' ' << t.position << '+' << t.length;
}

Reading OracleReading(std::string const& normal)
{
    // Static, so each pattern is compiled once for thousands of texts. ECMAScript takes the first
    // alternative that matches, not the longest, so the order matters: "1.2" is tried before "1."
    // and "1".
    static std::regex const token(kTokenPattern, std::regex::ECMAScript);
    static std::regex const scan(std::string(kTokenPattern) + R"(|(?:\s+))", std::regex::ECMAScript);
    Reading reading{true, {}, {}};
    // The offset just past the last match. The iterator silently skips what it cannot match, so a
    // next match beginning later than this reveals a gap. In "2 # 3" the blank ends at 2 and the
    // next match is at 3, giving the unmatched span {2, 1}.
    std::size_t end = 0;
    for (auto it = std::sregex_iterator(normal.begin(), normal.end(), scan); it != std::sregex_iterator(); ++it) {
        auto const position = static_cast<std::size_t>(it->position());
        if (position > end) {
            reading = {false, reading.tokens, {end, position - end}};
            return reading;
        }
        // Normalised text has no blank other than ' ', so the first character tells a blank run
        // from a token.
        if (normal[position] != ' ')
            reading.tokens.push_back({position, static_cast<std::size_t>(it->length())});
        end = position + it->length();
    }
    // Unmatched text at the very end has no later match to reveal it, so it is caught here.
    if (end < normal.size())
        return {false, reading.tokens, {end, normal.size() - end}};
    // The token pattern alone finds the same tokens, blanks falling between.
    std::vector<detail::Span> tokens;
    for (auto it = std::sregex_iterator(normal.begin(), normal.end(), token); it != std::sregex_iterator(); ++it)
        tokens.push_back({static_cast<std::size_t>(it->position()), static_cast<std::size_t>(it->length())});
    EXPECT_EQ(tokens, reading.tokens) << normal;
    return reading;
}

Reading OurReading(std::string const& normal)
{
    Reading reading{true, {}, {}};
    reading.ok = detail::Scan(normal, reading.tokens, reading.unmatched);
    // The comparison is member by member and the oracle leaves an empty span on success, so
    // whatever Scan left in unmatched must be cleared.
    if (reading.ok)
        reading.unmatched = {};
    return reading;
}

TEST(MathParserScan, MatchesThePatterns)
{
    char const* const fixed[] = {
        "2e5", "2e", "2e+", "2e+5", "2e-x", "1.", ".5", "1.e2", "1..2", ".e1", "1.2.3", "tau", "tan", "tatau",
        "csc", "cscot", "cosin", "pi", "p", "exp", "2 # 3", "  ", "x1e1x", "e1", "(2)^-3", "sec%x", "0.5e-",
    };
    for (char const* text : fixed) {
        SCOPED_TRACE(text);
        // Both readers get the same normalised string, so a difference can come only from the
        // scanning.
        std::string const normal = detail::Normalise(text);
        EXPECT_EQ(OurReading(normal), OracleReading(normal));
    }

    // A fixed seed with plain "%" gives the same texts on every platform; the standard fixes
    // mt19937's output but not that of its distributions.
    std::mt19937 random(26);
    // Points, "e" and signs appear twice to make fractions and exponents more frequent. "#" forces
    // unmatched stretches, while the capitals and the tab give the normaliser something to fold.
    std::string const alphabet = "0123456789..ee++--*/^%x()cosintapc #E\tP";
    for (int n = 0; n < 3000; ++n) {
        // Zero to nine characters, so the empty text occurs and the recursing engine stays
        // shallow.
        std::string text(random() % 10, ' ');
        for (char& c : text)
            c = alphabet[random() % alphabet.size()];
        std::string const normal = detail::Normalise(text);
        Reading const ours = OurReading(normal);
        Reading const oracle = OracleReading(normal);
        // ASSERT stops at the first mismatch, so a broken scanner does not produce thousands of
        // reports.
        ASSERT_EQ(ours, oracle) << "text: \"" << text << "\"";
    }
}

TEST(MathParserScan, NormaliseFoldsBlankRunsAndCase)
{
    struct Case {
        char const* text;
        char const* normal;
    } const cases[] = {
        {" 2 +  3 ", " 2 + 3 "},
        {"\t\n\v\f\r", " "},
        {"Sin\t\t90", "sin 90"},
        {"PI TAU", "pi tau"},
        {"\xC4\xE4", "\xC4\xE4"}, // bytes outside ASCII stay
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(detail::Normalise(c.text), c.normal);
        // A second, independent way to the same result: blank runs folded by the regex, then only
        // A to Z lowered by hand. tolower is avoided because it depends on the locale.
        std::string regexNormal = std::regex_replace(std::string(c.text), std::regex(R"(\s+)"), " ");
        for (char& ch : regexNormal)
            ch = static_cast<char>(ch >= 'A' && ch <= 'Z' ? ch - 'A' + 'a' : ch);
        EXPECT_EQ(detail::Normalise(c.text), regexNormal);
    }
}

} // namespace
} // namespace MathParser
