// The expression evaluator of CExpressionScope.
//
// Grammar (alternatives in the order tried; { } zero or more, [ ] optional):
//
//   StatementSequence = Statement { Statement }
//   Statement         = StepCall | AlignCentersCall | Assignment
//   Assignment        = Ident "=" Rhs(";") ";"
//   Rhs(terminators)  = Ident followed by a terminator | QuotedString | SimpleExpression
//   StepCall          = "step" "(" SE "," SE "," "&" Ident { "," "&" Ident } ")" ";"
//   AlignCentersCall  = "align_centers" "(" SE "," SE { "," SE } { "," "&" Ident } ")" ";"
//   BooleanExpression = Conjunction { "||" Conjunction }
//   Conjunction       = Relation { "&&" Relation }
//   Relation          = Equality [ ("<" | "<=" | ">" | ">=") Equality ]
//   Equality          = SE [ ("==" | "!=") SE ]
//   SE                = Term { ("+" | "-") Term }
//   Term              = Factor { ("*" | "/" | "%") Factor }
//   Factor            = ("+" | "-" | "!") Factor | Number | MinMax | Dim | In | ClientCall
//                       | Ident | "(" (BooleanExpression in boolean mode, else SE) ")"
//   ClientCall        = Ident "(" [ NamedParameter { "," NamedParameter } ] ")"
//   NamedParameter    = Ident ":" Rhs(",)")
//   StringExpression  = end of text | Ident | QuotedString
//
// Every token may follow white space. A built-in name is a call only when "("
// follows it, so "minimum" and "min_x" are ordinary names.

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "layout/CClientFunctions.h"
#include "layout/CExpressionScope.h"
#include "layout/LyxaKeywords.h"

namespace {

// These tests compare characters directly, so they don't depend on the locale and accept negative
// char values, which std::isspace does not. The terminating zero is in none of the classes, so
// each scanning loop stops at the end of the text.
bool IsWhite(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsIdentStart(char c) { return IsLetter(c) || c == '_'; }
bool IsIdentChar(char c) { return IsIdentStart(c) || IsDigit(c); }

// Undefined is an ordinary long value set aside as a marker, so a result that happens to equal it
// is read as undefined too.
bool Undefined(long a, long b) { return a == kUndefinedLong || b == kUndefinedLong; }

// Wrapping 64-bit arithmetic: computed unsigned, where overflow is defined.
long Wrap(std::uint64_t v) { return static_cast<long>(v); }
// With a 64-bit long, LONG_MAX plus 1 gives LONG_MIN instead of undefined behaviour. The Wrap
// functions don't look for the undefined marker; Sum, Difference and Product add that test.
long WrapAdd(long a, long b) { return Wrap(std::uint64_t(a) + std::uint64_t(b)); }
long WrapSub(long a, long b) { return Wrap(std::uint64_t(a) - std::uint64_t(b)); }
long WrapMul(long a, long b) { return Wrap(std::uint64_t(a) * std::uint64_t(b)); }

// An undefined operand makes the result undefined, so one unknown name carries through the sums
// and products it takes part in.
long Sum(long a, long b) { return Undefined(a, b) ? kUndefinedLong : WrapAdd(a, b); }
long Difference(long a, long b) { return Undefined(a, b) ? kUndefinedLong : WrapSub(a, b); }
long Product(long a, long b) { return Undefined(a, b) ? kUndefinedLong : WrapMul(a, b); }

// Division has no result for a zero divisor or for the one quotient that
// overflows; both give the undefined value.
bool Divisible(long a, long b) { return !Undefined(a, b) && b != 0 && !(a == LONG_MIN && b == -1); }
// Division truncates toward zero and the remainder takes the sign of the dividend: -7 / 2 is -3
// and -7 % 2 is -1. 5 / 0 and 5 % 0 are undefined.
long Quotient(long a, long b) { return Divisible(a, b) ? a / b : kUndefinedLong; }
long Remainder(long a, long b) { return Divisible(a, b) ? a % b : kUndefinedLong; }

// A comparison with an undefined operand is false whatever the operator, so for an unknown x both
// "x == 1" and "x != 1" give 0.
long Compare(CExpressionScope::RelationOp op, long a, long b)
{
    if (Undefined(a, b))
        return 0;
    switch (op) {
    case CExpressionScope::kRelationLess:
        return a < b;
    case CExpressionScope::kRelationLessEqual:
        return a <= b;
    case CExpressionScope::kRelationEqual:
        return a == b;
    case CExpressionScope::kRelationGreaterEqual:
        return a >= b;
    case CExpressionScope::kRelationGreater:
        return a > b;
    case CExpressionScope::kRelationNotEqual:
        return a != b;
    }
    // Reached only for a value of op outside the six enumerators.
    return 0;
}

// Four characters packed as a four-character code, the first in the high byte.
long FourCharCode(char const* s)
{
    // Reading the bytes as unsigned keeps those above 127 from being sign-extended over the higher
    // ones. The text "abcd" gives 0x61626364. Four bytes are read without a check, so the caller
    // tests the length first.
    auto const* u = reinterpret_cast<unsigned char const*>(s);
    return long(std::uint32_t(u[0]) << 24 | std::uint32_t(u[1]) << 16 | std::uint32_t(u[2]) << 8 | u[3]);
}

// The common failure of the entry points, raised when the text doesn't parse or something is left
// over after the parsed part.
[[noreturn]] void ThrowUnread()
{
    throw std::logic_error("Warning! (static_cast<long>(paramErr) == static_cast<long>(noErr))");
}

void RequireText(char const* text)
{
    if (!text)
        throw std::logic_error("Warning! (text != NULL)");
}

// One level of nesting per thread: rules nest across scopes (a client call
// evaluates its parameters in a scope of its own), so the count cannot live
// in a scope.
thread_local int sNesting = 0;

// A stretch of the source text, not zero-terminated. It is usable only while that text lives and
// must always travel with its length.
struct Name {
    char const* start;
    unsigned long length;
};

} // namespace

// Helpers

CExpressionScope::NestingGuard::NestingGuard() { ++sNesting; }
// The constructor counts before Entered is asked, so a refused level is counted as well and has to
// be taken off here like the others.
CExpressionScope::NestingGuard::~NestingGuard() { --sNesting; }
// The count already includes this guard, so exactly kMaxNesting levels are let in and the next one
// is refused.
bool CExpressionScope::NestingGuard::Entered() const { return sNesting <= kMaxNesting; }

char const* CExpressionScope::SkipWhite(char const* text)
{
    while (IsWhite(*text))
        ++text;
    return text;
}

// Returns one shared buffer, the same on each call. The pointer is not const, but nobody may write
// through it or free it.
char* CExpressionScope::EmptyString()
{
    static char empty[] = "";
    return empty;
}

bool CExpressionScope::Matched(char const** text, char const* end, LyxaExpressionUnitType unit)
{
    // A successful rule ends here: the span without its leading white space is reported, and only
    // then does the caller's position move. The minimum keeps the start from passing the end when
    // nothing but white space lies ahead. Inner rules report as they match, so the observer may
    // hear of parts of an alternative that is given up later.
    CallObserverForUnit(unit, std::min(SkipWhite(*text), end), end);
    *text = end;
    return true;
}

bool CExpressionScope::EqualIdent(char const* name, char const* chars, unsigned long length)
{
    // When the first length characters agree, name is at least that long, so name[length] can be
    // read. It must be the terminator: with "width" against the three characters "wid" it is "t",
    // and the names differ.
    return std::strncmp(name, chars, length) == 0 && name[length] == '\0';
}

// Entry points

void CExpressionScope::EvaluateStatements(char const* text)
{
    RequireText(text);
    // With boolean mode off, "!" is not an operator and parentheses hold a simple expression.
    mBooleanMode = false;
    char const* p = text;
    // Empty text is accepted and does nothing. Statements take effect as they are read, so those
    // before a faulty one have already set their variables when the exception is thrown.
    if (IsStatementSequence(&p))
        p = SkipWhite(p);
    if (*p != '\0')
        ThrowUnread();
}

long CExpressionScope::EvaluateExpression(char const* text)
{
    RequireText(text);
    mBooleanMode = false;
    // Empty text has the value 0, although the grammar itself has no empty expression.
    if (*text == '\0')
        return 0;
    char const* p = text;
    long value = kUndefinedLong;
    bool const parsed = IsSimpleExpression(&p, &value);
    if (parsed)
        p = SkipWhite(p);
    // An undefined result counts as a failure, so "4 / 0" or a lone unknown name throws here and
    // the caller never receives the undefined marker.
    if (!parsed || *p != '\0' || value == kUndefinedLong)
        ThrowUnread();
    return value;
}

bool CExpressionScope::EvaluateBooleanExpression(char const* text)
{
    RequireText(text);
    // Boolean mode admits "!" and full boolean expressions inside parentheses; function mode lets
    // IsIntrinsic try the "in" function.
    mBooleanMode = mInFunctionMode = true;
    char const* p = text;
    long value = 0;
    // Text that doesn't parse, empty text and an undefined result all give false rather than an
    // exception. What follows the parsed part is not looked at; IsValidBooleanExpression is the
    // method that insists on the whole text.
    return IsBooleanExpression(&p, &value) && value != 0 && value != kUndefinedLong;
}

bool CExpressionScope::IsValidBooleanExpression(char const* text)
{
    RequireText(text);
    mBooleanMode = mInFunctionMode = true;
    char const* p = text;
    long value = 0;
    // Empty text is valid, although EvaluateBooleanExpression gives false for it. Checking runs
    // the same rules as evaluating, so client functions in the text are really called. The value
    // is dropped, and an unknown name in a condition doesn't make it invalid.
    if (*p != '\0') {
        if (!IsBooleanExpression(&p, &value))
            return false;
        p = SkipWhite(p);
        if (*p != '\0')
            return false;
    }
    CallObserverForUnit(kUnit_ValidBooleanExpression, text, p);
    return true;
}

void CExpressionScope::EvaluateStringExpression(char const* text, char** value)
{
    RequireText(text);
    if (!value)
        throw std::logic_error("Warning! (value != NULL)");
    char const* p = text;
    char* result = nullptr;
    // The result goes through a local, so the caller's pointer is written only once the whole text
    // has been read. It may end up as the shared empty string or a variable's own string, so the
    // caller must not free it.
    bool const parsed = IsStringExpression(&p, &result);
    if (parsed)
        p = SkipWhite(p);
    if (!parsed || *p != '\0')
        ThrowUnread();
    *value = result;
}

// Statements

bool CExpressionScope::IsStatementSequence(char const** text)
{
    char const* p = *text;
    if (!IsStatement(&p))
        return false;
    // Stops at the first statement that doesn't parse and leaves p in front of it, for the entry
    // point to find as unread text. The loop ends because each statement takes at least its ";".
    while (IsStatement(&p)) {
    }
    return Matched(text, p, kUnit_StatementSequence);
}

bool CExpressionScope::IsStatement(char const** text)
{
    char const* p = *text;
    // Trying the calls first doesn't reserve their names: without a "(" after it, "step = 3;"
    // fails as a call and is read as an assignment.
    if (!IsProcedureCall(&p) && !IsAssignment(&p))
        return false;
    return Matched(text, p, kUnit_Statement);
}

bool CExpressionScope::IsProcedureCall(char const** text)
{
    char const* p = *text;
    if (!IsStepAssign(&p) && !IsAlignCenters(&p))
        return false;
    return Matched(text, p, kUnit_ProcedureCall);
}

bool CExpressionScope::IsAssignment(char const** text)
{
    char const* p = *text;
    Name name;
    Variable value{nullptr, nullptr, kUndefinedLong, EmptyString()};
    // The variable is set only after the ";" has been read, so an incomplete assignment defines
    // nothing. The right side is evaluated before that, so "x = x + 1;" uses the old x.
    if (!IsIdent(&p, &name.start, &name.length) || !MatchString(&p, "=") || !IsRhs(&p, &value, ";")
        || !MatchString(&p, ";"))
        return false;
    SetVariable(name.start, name.length, &value);
    return Matched(text, p, kUnit_Assignment);
}

bool CExpressionScope::IsStepAssign(char const** text)
{
    char const* p = *text;
    long start = 0;
    long increment = 0;
    if (!MatchFunctionName(&p, kFunctionStepString) || !MatchString(&p, "(") || !IsSimpleExpression(&p, &start)
        || !MatchString(&p, ",") || !IsSimpleExpression(&p, &increment))
        return false;
    // The names are collected first and assigned after the closing ";", so a malformed call sets
    // none of its variables. At least one name is required.
    std::vector<Name> names;
    do {
        Name name;
        if (!MatchString(&p, ",") || !MatchString(&p, "&") || !IsIdent(&p, &name.start, &name.length))
            return false;
        names.push_back(name);
    } while (SkipWhite(p)[0] == ',');
    if (!MatchString(&p, ")") || !MatchString(&p, ";"))
        return false;
    // Each name gets the start plus its position times the increment: step(10, 5, &a, &b, &c);
    // sets a to 10, b to 15 and c to 20.
    long value = start;
    for (Name const& name : names) {
        SetVariable(name.start, name.length, value);
        value = WrapAdd(value, increment);
    }
    return Matched(text, p, kUnit_StepCall);
}

bool CExpressionScope::IsAlignCenters(char const** text)
{
    char const* p = *text;
    long origin = 0;
    long size = 0;
    if (!MatchFunctionName(&p, kFunctionAlignCentersString) || !MatchString(&p, "(")
        || !IsSimpleExpression(&p, &origin) || !MatchString(&p, ",") || !IsSimpleExpression(&p, &size))
        return false;
    // Sizes are read until a comma is not followed by an expression. "&" starts no expression, so
    // at the first name the trial position q is dropped and p still stands before the comma.
    std::vector<long> sizes{size};
    for (;;) {
        char const* q = p;
        if (!MatchString(&q, ",") || !IsSimpleExpression(&q, &size))
            break;
        // One size beyond kMaxAlignCenters makes the whole call fail; the list is not cut short.
        if (sizes.size() == kMaxAlignCenters)
            return false;
        sizes.push_back(size);
        p = q;
    }
    // Exactly one name is read for each size. A missing name fails here, and a surplus one fails
    // at the ")" below.
    std::vector<Name> names(sizes.size());
    for (Name& name : names) {
        if (!MatchString(&p, ",") || !MatchString(&p, "&") || !IsIdent(&p, &name.start, &name.length))
            return false;
    }
    if (!MatchString(&p, ")") || !MatchString(&p, ";"))
        return false;
    // Starting from 0 means the largest size is never taken as negative.
    long largest = 0;
    for (long s : sizes)
        largest = std::max(largest, s);
    // Each item is moved by half of what it lacks to the largest size. align_centers(10, 20, 30,
    // &a, &b); sets a to 10 + (30 - 20) / 2 = 15 and b to 10. An odd difference loses its half:
    // sizes 25 and 30 give offsets 2 and 0.
    for (std::size_t i = 0; i < sizes.size(); ++i)
        SetVariable(names[i].start, names[i].length, WrapAdd(origin, WrapSub(largest, sizes[i]) / 2));
    return Matched(text, p, kUnit_AlignCentersCall);
}

bool CExpressionScope::IsRhs(char const** text, Variable* value, char const* terminators)
{
    char const* p = *text;
    Name name;
    // A name standing alone up to a terminator passes on both its number and its string. In "a = b
    // + 1;" the next character is "+", so the name is read again below as part of an expression
    // and only a number results.
    if (IsIdent(&p, &name.start, &name.length)) {
        char const next = *SkipWhite(p);
        // strchr also finds the terminating zero of its string, so the end of the text has to be
        // ruled out first.
        if (next != '\0' && std::strchr(terminators, next)) {
            // An observer can turn the lookup off; then the name need not exist, and the value is
            // undefined with an empty string.
            if (!mObserver || mObserver->ResolveVariables()) {
                Variable const* found = FindAnyVariable(name.start, name.length);
                // An unknown name throws here, whereas inside a longer expression IsFactor gives
                // it the undefined value.
                if (!found)
                    throw std::logic_error("Warning! (variable != NULL)");
                value->value = found->value;
                value->string = found->string;
            } else {
                value->value = kUndefinedLong;
                value->string = EmptyString();
            }
            return Matched(text, p, kUnit_RhsVariable);
        }
    }
    // IsIdent may have moved p past a name, so the next alternative starts again from the
    // beginning.
    p = *text;
    char const* quoted = nullptr;
    unsigned long length = 0;
    if (IsQuotedString(&p, &quoted, &length)) {
        value->string = mStringScope->AddString(quoted, static_cast<unsigned int>(length));
        // A string of exactly four characters also has a number, its four-character code: 'abcd'
        // gives 1633837924. Strings of other lengths are undefined as numbers.
        value->value = length == 4 ? FourCharCode(value->string) : kUndefinedLong;
        return Matched(text, p, kUnit_RhsString);
    }
    p = *text;
    long result = 0;
    if (IsSimpleExpression(&p, &result)) {
        value->value = result;
        value->string = EmptyString();
        return Matched(text, p, kUnit_RhsExpression);
    }
    return false;
}

// Expressions

// Each binary rule is an operand, then operator and operand pairs folded from
// the left (at most one pair for a relation or an equality). The operator
// recogniser gives the operation; a pair that does not parse is not read.
template <class Op, class Operand, class Operator, class Combine>
bool CExpressionScope::IsChain(char const** text, long* value, LyxaExpressionUnitType unit, bool repeated,
                               Operand operand, Operator matchOperator, Combine combine)
{
    // The rule works on a copy of the position, so when the first operand fails, neither the
    // caller's position nor its value has changed.
    char const* p = *text;
    long result = 0;
    if (!(this->*operand)(&p, &result))
        return false;
    // Folding from the left makes "10 - 4 - 3" equal (10 - 4) - 3 = 3. The position moves only
    // after a complete pair, so "2 +" gives 2 and leaves "+" for the caller. With repeated false,
    // "a < b < c" reads "a < b" and leaves the rest.
    do {
        char const* q = p;
        Op op{};
        long other = 0;
        if (!matchOperator(&q, &op) || !(this->*operand)(&q, &other))
            break;
        result = combine(op, result, other);
        p = q;
    } while (repeated);
    *value = result;
    return Matched(text, p, unit);
}

bool CExpressionScope::IsBooleanExpression(char const** text, long* value)
{
    // There is no short cut: the right side is parsed and evaluated even when the left is true,
    // client calls included. An undefined operand makes the pair 0, so an unknown name in "x || 1"
    // gives 0. Without any "||" the operand passes through unchanged and may still be undefined.
    return IsChain<bool>(
        text, value, kUnit_BooleanExpression, true, &CExpressionScope::IsConjunction,
        [this](char const** q, bool*) { return MatchString(q, "||"); },
        [](bool, long a, long b) -> long { return Undefined(a, b) ? 0 : (a != 0 || b != 0); });
}

bool CExpressionScope::IsConjunction(char const** text, long* value)
{
    // As with "||", both sides are evaluated and an undefined one gives 0. Conjunctions are the
    // operands of "||", so "1 || 0 && 0" is 1 || (0 && 0) = 1.
    return IsChain<bool>(
        text, value, kUnit_Conjunction, true, &CExpressionScope::IsRelation,
        [this](char const** q, bool*) { return MatchString(q, "&&"); },
        [](bool, long a, long b) -> long { return Undefined(a, b) ? 0 : (a != 0 && b != 0); });
}

bool CExpressionScope::IsRelation(char const** text, long* value)
{
    // The operands are equalities, so equality binds tighter than a relation, the reverse of C: "1
    // < 2 == 1" is 1 < (2 == 1), that is 1 < 0, which gives 0.
    return IsChain<RelationOp>(
        text, value, kUnit_Relation, false, &CExpressionScope::IsEquality,
        [this](char const** q, RelationOp* op) { return IsRelationOperator(q, op); }, &Compare);
}

bool CExpressionScope::IsEquality(char const** text, long* value)
{
    return IsChain<RelationOp>(
        text, value, kUnit_Equality, false, &CExpressionScope::IsSimpleExpression,
        [this](char const** q, RelationOp* op) { return IsEqualityOperator(q, op); }, &Compare);
}

bool CExpressionScope::IsSimpleExpression(char const** text, long* value)
{
    // Terms are the operands, so "2 + 3 * 4" is 14. A sign in front of a number is left to
    // IsFactor.
    return IsChain<char>(
        text, value, kUnit_SimpleExpression, true, &CExpressionScope::IsTerm,
        [this](char const** q, char* op) { return IsAddOperator(q, op); },
        [](char op, long a, long b) { return op == '+' ? Sum(a, b) : Difference(a, b); });
}

bool CExpressionScope::IsTerm(char const** text, long* value)
{
    return IsChain<char>(
        text, value, kUnit_Term, true, &CExpressionScope::IsFactor,
        [this](char const** q, char* op) { return IsMulOperator(q, op); },
        [](char op, long a, long b) {
            // The three operators share one level and fold from the left: "7 / 2 * 2" is 3 * 2 =
            // 6.
            return op == '*' ? Product(a, b) : op == '/' ? Quotient(a, b) : Remainder(a, b);
        });
}

bool CExpressionScope::IsFactor(char const** text, long* value)
{
    // Signs, parentheses and function arguments all nest through this method, so counting here
    // bounds the recursion. Past the limit the rule fails like any other mismatch, instead of
    // using up the stack.
    NestingGuard const guard;
    if (!guard.Entered())
        return false;
    long result = 0;

    // A failed rule leaves the position alone, so only an alternative of
    // several rules needs a fresh start.
    char const* p = *text;
    UnaryOp op;
    // The sign applies to a factor, which may carry a sign itself, so "- -3" is 3 and "-2 * 3" is
    // (-2) * 3.
    if (IsUnaryOperator(&p, &op) && IsFactor(&p, &result)) {
        // Subtracting from 0 with wrapping keeps the negation of LONG_MIN defined; it yields
        // LONG_MIN again.
        if (op == kUnaryMinus)
            result = WrapSub(0, result);
        else if (op == kUnaryNot)
            result = result == 0;
        *value = result;
        return Matched(text, p, kUnit_UnaryFactor);
    }

    p = *text;
    // Calls have to come before plain names. Otherwise "max(1, 2)" would be read as a variable
    // named max, with "(" left unread.
    if (IsOrdinal(&p, &result) || IsIntrinsic(&p, &result) || IsNamedParameterFunction(&p, &result)) {
        *value = result;
        return Matched(text, p, kUnit_Factor);
    }

    Name name;
    if (IsIdent(&p, &name.start, &name.length)) {
        // An unknown name still parses, with the undefined value. The entry point or the operator
        // around it decides what that means.
        Variable const* found = FindAnyVariable(name.start, name.length);
        *value = found ? found->value : kUndefinedLong;
        return Matched(text, p, kUnit_VariableFactor);
    }

    p = *text;
    if (MatchString(&p, "(")
        && (mBooleanMode ? IsBooleanExpression(&p, &result) : IsSimpleExpression(&p, &result))
        && MatchString(&p, ")")) {
        *value = result;
        return Matched(text, p, kUnit_ParenthesisedFactor);
    }
    return false;
}

// Functions

bool CExpressionScope::IsIntrinsic(char const** text, long* value)
{
    char const* p = *text;
    // Outside function mode the "in" function is not tried, and its name followed by "(" goes on
    // to the client call rule in IsFactor.
    if (!IsLimitFunction(&p, value) && !IsDimFunction(&p, value) && !(mInFunctionMode && IsInFunction(&p, value)))
        return false;
    return Matched(text, p, kUnit_FunctionCall);
}

bool CExpressionScope::IsLimitFunction(char const** text, long* value)
{
    char const* p = *text;
    bool largest = false;
    if (MatchFunctionName(&p, kFunctionMaxString))
        largest = true;
    else if (!MatchFunctionName(&p, kFunctionMinString))
        return false;
    long result = 0;
    long other = 0;
    if (!MatchString(&p, "(") || !IsSimpleExpression(&p, &result) || !MatchString(&p, ",")
        || !IsSimpleExpression(&p, &other))
        return false;
    // The second argument is folded on the first pass and each further one after it has been read,
    // so two arguments are the minimum. max(3, 9, 4) goes from 9 to 9 and returns 9.
    for (;;) {
        result = largest ? std::max(result, other) : std::min(result, other);
        char const* q = p;
        if (!MatchString(&q, ",") || !IsSimpleExpression(&q, &other))
            break;
        p = q;
    }
    if (!MatchString(&p, ")"))
        return false;
    *value = result;
    return Matched(text, p, kUnit_MinMax);
}

// The positive difference, never below zero while a - b fits a long: dim(7, 3) is 4 and dim(3, 7)
// is 0.
bool CExpressionScope::IsDimFunction(char const** text, long* value)
{
    char const* p = *text;
    long a = 0;
    long b = 0;
    if (!MatchFunctionName(&p, kFunctionDimString) || !MatchString(&p, "(") || !IsSimpleExpression(&p, &a)
        || !MatchString(&p, ",") || !IsSimpleExpression(&p, &b) || !MatchString(&p, ")"))
        return false;
    *value = a > b ? WrapSub(a, b) : 0;
    return Matched(text, p, kUnit_Dim);
}

bool CExpressionScope::IsInFunction(char const** text, long* value)
{
    char const* p = *text;
    long x = 0;
    if (!MatchFunctionName(&p, kFunctionInString) || !MatchString(&p, "(") || !IsSimpleExpression(&p, &x))
        return false;
    // The members form a bit set for 0 to 31. in(3, 1, 3, 5) sets bits 1, 3 and 5, giving 42; bit
    // 3 is set, so the result is 1.
    std::uint32_t set = 0;
    for (;;) {
        char const* q = p;
        long member = 0;
        if (!MatchString(&q, ",") || !IsSimpleExpression(&q, &member))
            break;
        // A shift by a negative count or by 32 or more is undefined for this type, so members
        // outside the range are ignored. The test on x below has the same purpose and gives 0 for
        // a value out of range.
        if (member >= 0 && member <= 31)
            set |= std::uint32_t(1) << member;
        p = q;
    }
    if (!MatchString(&p, ")"))
        return false;
    *value = x >= 0 && x <= 31 && (set >> x & 1) != 0;
    return Matched(text, p, kUnit_In);
}

bool CExpressionScope::IsNamedParameterFunction(char const** text, long* value)
{
    // Without client functions the rule declines, and the name can still be read as a variable.
    if (!mClientFunctions)
        return false;
    char const* p = *text;
    Name name;
    if (!IsIdent(&p, &name.start, &name.length) || !MatchString(&p, "("))
        return false;
    // The parameters are defined in a scope of the call's own, where each can
    // use the caller's variables and the parameters before it.
    std::unique_ptr<CExpressionScope> parameters = Make(this, nullptr, nullptr, mObserver);
    // The list is optional: for "f()" it fails, q is dropped and p still stands just after "(".
    char const* q = p;
    if (parameters->IsNamedParameterList(&q))
        p = q;
    if (!MatchString(&p, ")"))
        return false;
    // The name in the text has no terminator of its own, so a copy supplies one for CallFunction.
    std::string const function(name.start, name.length);

    // Marks this scope as the calling one for the length of the call. The member initialiser saves
    // the old value before the constructor body replaces it, and the destructor restores it even
    // when the client function throws, so nested calls unwind correctly.
    struct CallingScope {
        CExpressionScope* previous = sCurrentNamedParameterFunctionScope;
        explicit CallingScope(CExpressionScope* scope) { sCurrentNamedParameterFunctionScope = scope; }
        ~CallingScope() { sCurrentNamedParameterFunctionScope = previous; }
    } const calling(this);
    // The parameter scope is still owned here and is destroyed on return, so the client function
    // must not keep the pointer.
    long const result = mClientFunctions->CallFunction(function.c_str(), parameters.get());

    *value = result;
    return Matched(text, p, kUnit_ClientFunctionCall);
}

bool CExpressionScope::IsNamedParameterList(char const** text)
{
    char const* p = *text;
    if (!IsNamedParameter(&p))
        return false;
    for (;;) {
        char const* q = p;
        // A comma without a complete parameter after it is not taken, so the caller finds it in
        // place of ")" and the call fails.
        if (!MatchString(&q, ",") || !IsNamedParameter(&q))
            break;
        p = q;
    }
    return Matched(text, p, kUnit_NamedParameterList);
}

bool CExpressionScope::IsNamedParameter(char const** text)
{
    char const* p = *text;
    Name name;
    Variable value{nullptr, nullptr, kUndefinedLong, EmptyString()};
    // The terminators are those of a parameter list, so in "f(a: b)" the plain name b passes on
    // its string as well as its number.
    if (!IsIdent(&p, &name.start, &name.length) || !MatchString(&p, ":") || !IsRhs(&p, &value, ",)"))
        return false;
    SetVariable(name.start, name.length, &value);
    return Matched(text, p, kUnit_NamedParameter);
}

// Strings

bool CExpressionScope::IsStringExpression(char const** text, char** value)
{
    // White space goes first, so blank text counts as the end of the text and gives the empty
    // string. That case returns without reporting a unit to the observer.
    char const* p = SkipWhite(*text);
    if (*p == '\0') {
        *value = EmptyString();
        *text = p;
        return true;
    }
    Name name;
    if (IsIdent(&p, &name.start, &name.length)) {
        if (Variable const* found = FindAnyVariable(name.start, name.length)) {
            *value = found->string ? found->string : EmptyString();
            return Matched(text, p, kUnit_StringVariable);
        }
        // A bare word is a string of its own.
        *value = mStringScope->AddString(name.start, static_cast<unsigned int>(name.length));
        return Matched(text, p, kUnit_StringUndefinedName);
    }
    char const* quoted = nullptr;
    unsigned long length = 0;
    if (IsQuotedString(&p, &quoted, &length)) {
        *value = mStringScope->AddString(quoted, static_cast<unsigned int>(length));
        return Matched(text, p, kUnit_StringQuoted);
    }
    return false;
}

// Tokens

bool CExpressionScope::IsQuotedString(char const** text, char const** start, unsigned long* length)
{
    // There is no escape character, so a string can't contain a single quote. An unclosed one
    // fails with nothing changed, and '' gives length 0. The start points into the source text,
    // where the closing quote, not a zero, follows the string.
    char const* p = SkipWhite(*text);
    if (*p != '\'')
        return false;
    char const* end = p + 1;
    while (*end != '\0' && *end != '\'')
        ++end;
    if (*end != '\'')
        return false;
    *start = p + 1;
    *length = static_cast<unsigned long>(end - (p + 1));
    return Matched(text, end + 1, kUnit_QuotedString);
}

bool CExpressionScope::IsIdent(char const** text, char const** start, unsigned long* length)
{
    // Built-in names are not excluded here; telling a call from a variable is left to the order in
    // which the rules are tried.
    char const* p = SkipWhite(*text);
    if (!IsIdentStart(*p))
        return false;
    char const* end = p + 1;
    while (IsIdentChar(*end))
        ++end;
    *start = p;
    *length = static_cast<unsigned long>(end - p);
    return Matched(text, end, kUnit_Identifier);
}

bool CExpressionScope::IsOrdinal(char const** text, long* value)
{
    char const* p = SkipWhite(*text);
    if (!IsDigit(*p))
        return false;
    char const* end = p;
    // Decimal digits only, and a number too large wraps modulo 2 to the 64th rather than failing.
    // Reading stops at the first other character, so "12ab" gives 12 and leaves "ab".
    std::uint64_t number = 0;
    while (IsDigit(*end))
        number = number * 10 + std::uint64_t(*end++ - '0');
    *value = Wrap(number);
    return Matched(text, end, kUnit_Number);
}

bool CExpressionScope::IsAddOperator(char const** text, char* op)
{
    char const* p = SkipWhite(*text);
    if (*p != '+' && *p != '-')
        return false;
    *op = *p;
    return Matched(text, p + 1, *p == '+' ? kUnit_Plus : kUnit_Minus);
}

bool CExpressionScope::IsMulOperator(char const** text, char* op)
{
    char const* p = SkipWhite(*text);
    // Set in each case that goes on; any other character returns before it is used.
    LyxaExpressionUnitType unit;
    switch (*p) {
    case '*':
        unit = kUnit_Times;
        break;
    case '/':
        unit = kUnit_Divide;
        break;
    case '%':
        unit = kUnit_Remainder;
        break;
    default:
        return false;
    }
    *op = *p;
    return Matched(text, p + 1, unit);
}

bool CExpressionScope::IsUnaryOperator(char const** text, UnaryOp* op)
{
    // "!" is refused outside boolean mode, so a plain expression that starts with it doesn't
    // parse. On failure op is left unset and must not be read.
    char const* p = SkipWhite(*text);
    if (*p == '+')
        *op = kUnaryPlus;
    else if (*p == '-')
        *op = kUnaryMinus;
    else if (*p == '!' && mBooleanMode)
        *op = kUnaryNot;
    else
        return false;
    return Matched(text, p + 1,
                   *op == kUnaryPlus ? kUnit_UnaryPlus : *op == kUnaryMinus ? kUnit_UnaryMinus : kUnit_UnaryNot);
}

namespace {

// One comparison operator: its spelling, its operation and the unit reported for it.
struct OperatorToken {
    char const* text;
    CExpressionScope::RelationOp op;
    LyxaExpressionUnitType unit;
    bool relation; // a relation rather than an equality operator
};

// Two-character operators first, so "<=" is not read as "<".
OperatorToken const kComparisonTokens[] = {
    {"<=", CExpressionScope::kRelationLessEqual, kUnit_LessEqual, true},
    {">=", CExpressionScope::kRelationGreaterEqual, kUnit_GreaterEqual, true},
    {"<", CExpressionScope::kRelationLess, kUnit_Less, true},
    {">", CExpressionScope::kRelationGreater, kUnit_Greater, true},
    {"==", CExpressionScope::kRelationEqual, kUnit_Equal, false},
    {"!=", CExpressionScope::kRelationNotEqual, kUnit_NotEqual, false},
};

} // namespace

bool CExpressionScope::IsComparisonOperator(char const** text, RelationOp* op, bool relation)
{
    char const* p = SkipWhite(*text);
    for (OperatorToken const& token : kComparisonTokens) {
        std::size_t const length = std::strlen(token.text);
        // Operators of the other kind are passed over, so a search for a relation at "==" fails
        // and leaves the text in place. strncmp stops at the terminator, so a text shorter than
        // the operator is not read past its end.
        if (token.relation == relation && std::strncmp(p, token.text, length) == 0) {
            *op = token.op;
            return Matched(text, p + length, token.unit);
        }
    }
    return false;
}

bool CExpressionScope::IsRelationOperator(char const** text, RelationOp* op)
{
    return IsComparisonOperator(text, op, true);
}

bool CExpressionScope::IsEqualityOperator(char const** text, RelationOp* op)
{
    return IsComparisonOperator(text, op, false);
}

bool CExpressionScope::MatchString(char const** text, char const* literal)
{
    char const* p = SkipWhite(*text);
    std::size_t const length = std::strlen(literal);
    // Only the beginning is compared, so "=" also matches the first half of "==". "a == b;" still
    // fails as an assignment, because no right side can start with "=".
    if (std::strncmp(p, literal, length) != 0)
        return false;
    return Matched(text, p + length, kUnit_Token);
}

bool CExpressionScope::MatchFunctionName(char const** text, char const* name)
{
    char const* p = SkipWhite(*text);
    std::size_t const length = name ? std::strlen(name) : 0;
    // Only the name is taken; the "(" is checked but left for the caller to match. White space may
    // stand between them, as in "max (1, 2)". A null or empty name matches nothing.
    if (length == 0 || std::strncmp(p, name, length) != 0 || *SkipWhite(p + length) != '(')
        return false;
    return Matched(text, p + length, kUnit_Token);
}
