/*
 * Evaluates an arithmetic text in one pass with two stacks, one of operators and one of values.
 * The text is normalised, cut into spans and turned into tokens; numbers go straight to the
 * values, while an operator waits until a later operator, a closing parenthesis or the end lets it
 * be applied. Whether a "+" or "-" is a sign or a binary operator is settled as its token is made,
 * from what came before it. Errors in the expression come back as a Result, and a position in one
 * counts in the normalised text.
 */
#include "controls/MathParser.h"
#include "controls/MathParserScan.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string_view>
#include <unordered_map>
#include <vector>

#include <locale.h>

namespace MathParser {

namespace {

using Type = Operator::Type;
using Associativity = Operator::Associativity;

// The operator table, in its stored order.
constexpr Operator kOperators[] = {
    {Type::left_parenthesis, Associativity::none, 0, 0, "("},
    {Type::right_parenthesis, Associativity::none, 0, 0, ")"},
    {Type::add, Associativity::left, 10, 2, "add"},
    {Type::sub, Associativity::left, 10, 2, "sub"},
    {Type::div, Associativity::left, 20, 2, "div"},
    {Type::mul, Associativity::left, 20, 2, "mul"},
    {Type::percent, Associativity::left, 30, 1, "%"},
    {Type::times, Associativity::left, 30, 1, "x"},
    {Type::csc, Associativity::right, 40, 1, "csc"},
    {Type::cos, Associativity::right, 40, 1, "cos"},
    {Type::cot, Associativity::right, 40, 1, "cot"},
    {Type::sec, Associativity::right, 40, 1, "sec"},
    {Type::sin, Associativity::right, 40, 1, "sin"},
    {Type::tan, Associativity::right, 40, 1, "tan"},
    {Type::exp, Associativity::right, 90, 2, "exp"},
    {Type::neg, Associativity::right, 100, 1, "neg"},
    {Type::pos, Associativity::right, 100, 1, "pos"},
    {Type::e, Associativity::left, 200, 0, "e"},
    {Type::pi, Associativity::left, 200, 0, "pi"},
    {Type::tau, Associativity::left, 200, 0, "tau"},
};
// The 20 rows above and Type::null, which has no row. Tables writes its array by type without a
// check, so a type whose value reaches this count would write past the end.
constexpr std::size_t kTypeCount = 21;

// The keyword table: the text the user types, its id, and the operator it
// stands for outside and in the sign position.
struct Keyword {
    char const* text;
    Token::Id id;
    Type type;
    // Differs from `type` only for "-" (neg instead of sub) and "+" (pos instead of add).
    Type signType;
};
// Lookup is by exact text, so the entries are lower case like the normalised input. A word that
// MatchToken accepts needs a row here: without one its token would get Id::none and be converted
// as a number.
constexpr Keyword kKeywords[] = {
    {"*", Token::Id::asterisk, Type::mul, Type::mul},
    {"^", Token::Id::caret, Type::exp, Type::exp},
    {"cos", Token::Id::cos, Type::cos, Type::cos},
    {"cot", Token::Id::cot, Type::cot, Type::cot},
    {"csc", Token::Id::csc, Type::csc, Type::csc},
    {"e", Token::Id::e, Type::e, Type::e},
    {"-", Token::Id::minus, Type::sub, Type::neg},
    {"(", Token::Id::left_parenthesis, Type::left_parenthesis, Type::left_parenthesis},
    {")", Token::Id::right_parenthesis, Type::right_parenthesis, Type::right_parenthesis},
    {"%", Token::Id::percent, Type::percent, Type::percent},
    {"pi", Token::Id::pi, Type::pi, Type::pi},
    {"+", Token::Id::plus, Type::add, Type::pos},
    {"sec", Token::Id::sec, Type::sec, Type::sec},
    {"sin", Token::Id::sin, Type::sin, Type::sin},
    {"/", Token::Id::slash, Type::div, Type::div},
    {"tan", Token::Id::tan, Type::tan, Type::tan},
    {"tau", Token::Id::tau, Type::tau, Type::tau},
    {"x", Token::Id::x, Type::times, Type::times},
};
// The 18 keywords and Id::none, which has no row; the same bound rule holds as for kTypeCount.
constexpr std::size_t kIdCount = 19;

// π/180 as the single-precision value it was once stored as.
constexpr double kDegreesToRadians = static_cast<double>(static_cast<float>(3.141592653589793 / 180.0));

double const kNaN = std::numeric_limits<double>::quiet_NaN();

using Function = double (*)(double);

// The tables, built once on first use (a function-local static is
// initialised once even when threads race to it) and only read afterwards.
struct Tables {
    // A slot stays null for a type without a row; from_type turns that into the null operator.
    std::array<Operator const*, kTypeCount> byType{};
    std::unordered_map<std::string, Token::Id> ids;
    std::array<Keyword const*, kIdCount> byId{};
    std::unordered_map<Type, Function> trigonometric;

    Tables()
    {
        for (Operator const& row : kOperators)
            byType[static_cast<std::size_t>(row.type)] = &row;
        for (Keyword const& keyword : kKeywords) {
            ids.emplace(keyword.text, keyword.id);
            byId[static_cast<std::size_t>(keyword.id)] = &keyword;
        }
        trigonometric = {
            {Type::cos, [](double v) { return std::cos(v); }},
            {Type::sin, [](double v) { return std::sin(v); }},
            {Type::tan, [](double v) { return std::tan(v); }},
            {Type::csc, &csc},
            {Type::sec, &sec},
            {Type::cot, &cot},
        };
    }

    static Tables const& Get()
    {
        static Tables const tables;
        return tables;
    }
};

// Numbers convert as atof does in the C locale, whatever the process's
// locale, so "2.5" never stops at the point under a comma-decimal locale.
double ToDouble(std::string const& text)
{
    static locale_t const cLocale = newlocale(LC_ALL_MASK, "C", locale_t(nullptr));
    // If the locale could not be created, atof steps in, and that one does follow the process's
    // locale.
    return cLocale ? strtod_l(text.c_str(), nullptr, cLocale) : std::atof(text.c_str());
}

// ---------------------------------------------------------------------------
// The tokeniser. The language's tokens are defined by two ECMAScript
// patterns, tried alternative by alternative at each position, the first
// alternative that matches winning (not the longest):
//
//   token: \d+[.]\d+E? | [.]\d+E? | \d+[.]E? | \d+E?      E = (?:e[+\-]?\d+)
//        | [()+\-*\/^%x] | cos | sin | tan | cot | csc | sec | e | pi | tau
//   scan:  token | \s+
//
// The matchers below give exactly those matches with plain loops. A
// backtracking engine recurses per repeated character and runs out of stack
// on a long run of digits or blanks.

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// \s in the C locale.
bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Answers 0 when `at` is at the end of the text, which MatchNumber relies on when it looks behind
// the point of "12.".
std::size_t Digits(std::string_view s, std::size_t at)
{
    std::size_t n = 0;
    while (at + n < s.size() && IsDigit(s[at + n]))
        ++n;
    return n;
}

// The optional exponent: e, an optional sign, at least one digit; 0 when
// those are not all there.
std::size_t Exponent(std::string_view s, std::size_t at)
{
    if (at >= s.size() || s[at] != 'e')
        return 0;
    // "2e+" has no exponent: the number ends after "2", and "e" and "+" become tokens of their
    // own, the constant and an operator.
    std::size_t n = 1;
    if (at + n < s.size() && (s[at + n] == '+' || s[at + n] == '-'))
        ++n;
    std::size_t const digits = Digits(s, at + n);
    return digits == 0 ? 0 : n + digits;
}

// Tries the four number forms in the pattern's order and answers the length, 0 for no number.
// "1.2.3" therefore matches "1.2" first and leaves ".3" as a second number, which the evaluation
// refuses as invalid syntax.
std::size_t MatchNumber(std::string_view s, std::size_t at)
{
    std::size_t const whole = Digits(s, at);
    bool const point = at + whole < s.size() && s[at + whole] == '.';
    std::size_t mantissa = 0;
    if (whole > 0 && point && Digits(s, at + whole + 1) > 0)
        mantissa = whole + 1 + Digits(s, at + whole + 1); // 12.5
    else if (whole == 0 && point && Digits(s, at + 1) > 0)
        mantissa = 1 + Digits(s, at + 1); // .5
    else if (whole > 0 && point)
        mantissa = whole + 1; // 12.
    else
        mantissa = whole; // 12
    // A lone "." ends up in the last branch with a mantissa of 0 and is no number, so no exponent
    // is looked for either.
    return mantissa == 0 ? 0 : mantissa + Exponent(s, at + mantissa);
}

// Needs `at` inside the text, as s[at] is read unchecked. Words need no separator: "sinpi" gives
// "sin" and "pi", while "exp" gives "e" and "x" and then fails at "p".
std::size_t MatchToken(std::string_view s, std::size_t at)
{
    switch (s[at]) {
    case '(': case ')': case '+': case '-': case '*': case '/': case '^': case '%': case 'x':
        return 1;
    case 'c': case 's': case 't': case 'e': case 'p': {
        static constexpr std::string_view kWords[] = {"cos", "sin", "tan", "cot", "csc", "sec", "e", "pi", "tau"};
        for (std::string_view word : kWords) {
            if (s.substr(at, word.size()) == word)
                return word.size();
        }
        return 0;
    }
    default:
        return MatchNumber(s, at);
    }
}

std::size_t MatchBlanks(std::string_view s, std::size_t at)
{
    std::size_t n = 0;
    while (at + n < s.size() && IsBlank(s[at + n]))
        ++n;
    return n;
}

// A constant, like a postfix operator, completes an operand, so a "-" after either subtracts.
bool IsConstant(Type type) { return type == Type::e || type == Type::pi || type == Type::tau; }

bool IsPostfix(Type type) { return type == Type::percent || type == Type::times; }

} // namespace

namespace detail {

// Each run of blanks shrinks to one space, so later positions can be smaller than in the caller's
// text: the "a" of "2  + a" moves from 5 to 4. Blanks are kept at all because they separate
// tokens, as in "1 2".
std::string Normalise(std::string const& text)
{
    std::string normal;
    normal.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        if (std::size_t const blanks = MatchBlanks(text, at)) {
            normal += ' ';
            at += blanks;
            continue;
        }
        // Only A to Z are folded; bytes of 128 and above pass through unchanged.
        auto const c = static_cast<unsigned char>(text[at++]);
        normal += static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return normal;
}

// Blanks leave no span. On failure `tokens` holds what came before the bad stretch; on success
// `unmatched` is not touched.
bool Scan(std::string_view text, std::vector<Span>& tokens, Span& unmatched)
{
    for (std::size_t at = 0; at < text.size();) {
        if (std::size_t const token = MatchToken(text, at)) {
            tokens.push_back({at, token});
            at += token;
        } else if (std::size_t const blanks = MatchBlanks(text, at)) {
            at += blanks;
        } else {
            // The stretch runs to where the next match begins.
            std::size_t end = at + 1;
            // In "2 + ab(3" the stretch starts at 4 and stops before "(", giving position 4 and
            // length 2.
            while (end < text.size() && MatchToken(text, end) == 0 && MatchBlanks(text, end) == 0)
                ++end;
            unmatched = {at, end - at};
            return false;
        }
    }
    return true;
}

} // namespace detail

// A sine of 0 gives infinity here, not an error: division_by_zero comes only from the "/"
// operator.
double csc(double value) { return 1.0 / std::sin(value); }

double sec(double value) { return 1.0 / std::cos(value); }

double cot(double value) { return 1.0 / std::tan(value); }

// ---------------------------------------------------------------------------
// Operator

Operator const& Operator::from_type(Type type)
{
    // Both a value outside the table and an empty slot give the null operator, so callers can use
    // the reference without a check.
    auto const index = static_cast<std::size_t>(type);
    if (index >= kTypeCount)
        return null_operator();
    Operator const* row = Tables::Get().byType[index];
    return row ? *row : null_operator();
}

Operator const& Operator::null_operator()
{
    static Operator const none{};
    return none;
}

// Takes the operands from the top of the stack and pushes the result. After an error the operands
// may already be gone, so the caller must abandon the whole evaluation, as evaluate_expression
// does.
EvaluationErrorType Operator::eval(std::stack<double>& values, Config config, double reference) const
{
    // This one check covers every pop below, so operand_count in the table must match what each
    // case takes.
    if (static_cast<std::size_t>(operand_count) > values.size())
        return missing_operand;
    // Also keeps these types from the default case, where the function lookup would throw for
    // them.
    if (type == Type::null || type == Type::left_parenthesis || type == Type::right_parenthesis)
        return invalid_operator;

    auto pop = [&values] {
        double const value = values.top();
        values.pop();
        return value;
    };

    switch (type) {
    case Type::add:
    case Type::sub:
    case Type::div:
    case Type::mul:
    case Type::exp: {
        // The right operand was pushed last: "7-2" pops 2 as b, then 7 as a.
        double const b = pop();
        double const a = pop();
        double result = 0.0;
        switch (type) {
        case Type::add:
            result = a + b;
            break;
        case Type::sub:
            result = a - b;
            break;
        case Type::div:
            if (b == 0.0)
                return division_by_zero;
            result = a / b;
            break;
        case Type::mul:
            result = a * b;
            break;
        default: {
            double whole;
            // A negative base has a real power only for a whole exponent. Since neg binds tighter
            // than exp, "-8^0.5" is (-8)^0.5 and ends here, while "-2^2" gives 4.
            if (a < 0.0 && std::modf(b, &whole) != 0.0)
                return complex_result;
            result = std::pow(a, b);
            break;
        }
        }
        values.push(result);
        return no_evaluation_error;
    }
    case Type::percent:
    case Type::times: {
        double const v = pop();
        // NaN as the reference means that there is none. With a reference of 200, "50%" gives 100
        // and "3x" gives 600.
        if (std::isnan(reference))
            return missing_reference;
        values.push(type == Type::percent ? v * reference / 100.0 : v * reference);
        return no_evaluation_error;
    }
    case Type::neg:
        values.push(-pop());
        return no_evaluation_error;
    case Type::pos:
        // The operand simply stays on the stack; the check at the top has made sure that there is
        // one.
        return no_evaluation_error;
    case Type::e:
        values.push(2.718281828459045);
        return no_evaluation_error;
    case Type::pi:
        values.push(3.141592653589793);
        return no_evaluation_error;
    case Type::tau:
        values.push(6.283185307179586);
        return no_evaluation_error;
    // Only the six trigonometric functions get this far. In degrees, "sin 30" becomes about 0.5236
    // radians and gives about 0.5.
    default: {
        double const v = pop();
        double const radians = (config & angles_in_degrees) != 0 ? v * kDegreesToRadians : v;
        values.push(Tables::Get().trigonometric.at(type)(radians));
        return no_evaluation_error;
    }
    }
}

// ---------------------------------------------------------------------------
// Token

Token::Token() : op(&Operator::null_operator()), value(kNaN) {}

// The initialisers build on each other: text gives id, id gives kind and op, kind gives value.
// Members are initialised in the order the class declares them, so that order must keep each one
// ahead of those that read it. A text that is no keyword counts as a number.
Token::Token(std::string text_, bool sign_position)
    : text(std::move(text_))
    , id(string_to_id(text))
    , kind(id != Id::none ? Kind::operator_ : Kind::number)
    , op(&id_to_operator(id, sign_position))
    , value(kind == Kind::number ? ToDouble(text) : kNaN)
{
}

Token const& Token::null_token()
{
    static Token const none;
    return none;
}

Token::Id Token::string_to_id(std::string const& text)
{
    auto const& ids = Tables::Get().ids;
    auto const found = ids.find(text);
    return found == ids.end() ? Id::none : found->second;
}

Operator const& Token::id_to_operator(Id id, bool sign_position)
{
    auto const index = static_cast<std::size_t>(id);
    // Id::none has an empty slot, so a number's token gets the null operator.
    Keyword const* keyword = index < kIdCount ? Tables::Get().byId[index] : nullptr;
    if (!keyword)
        return Operator::null_operator();
    return Operator::from_type(sign_position ? keyword->signType : keyword->type);
}

// ---------------------------------------------------------------------------
// Result

Result::Result(Status status_, ParsingErrorType parsing, EvaluationErrorType evaluation, std::string message_,
               std::uint64_t position_, std::uint64_t length_)
    : status(status_)
    , value(0.0)
    , message(std::move(message_))
    , parsing_error_type(parsing)
    , evaluation_error_type(evaluation)
    , position(position_)
    , length(length_)
{
}

Result::Result(ParsingErrorType type, std::string message_, std::uint64_t position_, std::uint64_t length_)
    : Result(parsing_error, type, no_evaluation_error, std::move(message_), position_, length_)
{
}

Result::Result(EvaluationErrorType type, std::string message_, std::uint64_t position_, std::uint64_t length_)
    : Result(evaluation_error, no_parsing_error, type, std::move(message_), position_, length_)
{
}

// The position with all bits set stands for no place, as 0 is a real position. The value is
// assigned in the body because a delegating constructor cannot also initialise members.
Result::Result(double value_) : Result(success, no_parsing_error, no_evaluation_error, std::string(), ~std::uint64_t(0), 0)
{
    value = value_;
}

// ---------------------------------------------------------------------------
// Evaluation

Result evaluate_expression(std::string const& text, double reference, Config config)
{
    std::string normal = detail::Normalise(text);

    std::vector<detail::Span> spans;
    detail::Span unmatched{};
    if (!detail::Scan(normal, spans, unmatched))
        return Result(invalid_syntax, std::move(normal), unmatched.position, unmatched.length);

    std::stack<Token> operators;
    std::stack<double> values;
    // True wherever an operand is expected: at the start, after "(" and after a binary or prefix
    // operator.
    bool signPosition = true;

    // Moves the normalised text into the result, so every use must return at once. The tokens hold
    // copies of their text, so the length is still good after the move.
    auto failed = [&](EvaluationErrorType error, Token const& at) {
        return Result(error, std::move(normal), at.position, at.text.size());
    };

    for (detail::Span const& span : spans) {
        Token token(normal.substr(span.position, span.length), signPosition);
        token.position = span.position;

        if (token.kind == Token::Kind::number) {
            values.push(token.value);
            signPosition = false;
            continue;
        }

        Type const type = token.op->type;
        if (type == Type::left_parenthesis) {
            operators.push(std::move(token));
            signPosition = true;
            continue;
        }

        if (type == Type::right_parenthesis) {
            // A closed group is a complete operand: the "-" in "(2)-1" subtracts.
            signPosition = false;
            if (operators.empty())
                return Result(unbalanced_parentheses, std::move(normal), token.position, 0);
            // Applies the group's operators down to its "(", which is then dropped: "(1+2)*3" has
            // 3 on the value stack before "*" arrives. An error found here is reported at the ")",
            // so "(1/0)" names position 4.
            for (;;) {
                if (operators.top().op->type == Type::left_parenthesis) {
                    operators.pop();
                    break;
                }
                if (EvaluationErrorType const error = operators.top().op->eval(values, config, reference))
                    return failed(error, token);
                operators.pop();
                // The stack ran out before a "(" was found, as in "1+2)".
                if (operators.empty())
                    return Result(unbalanced_parentheses, std::move(normal), token.position, 0);
            }
            continue;
        }

        // Apply what binds at least as tightly (a left-associative operator)
        // or more tightly (a right-associative one) than the newcomer. "("
        // has precedence 0, so nothing is applied across an open group.
        Operator const& incoming = *token.op;
        // In "2-3-4" the second "-" applies the first, giving -1 and then -5. In "2^3^2" the first
        // "^" waits, so 3^2 is 9 and the result 2^9, 512. "sin 2*3" is (sin 2)*3, but "sin 2^3" is
        // the sine of 8.
        while (!operators.empty()) {
            Operator const& top = *operators.top().op;
            bool const applies = (incoming.associativity == Associativity::left
                                  && incoming.precedence <= top.precedence)
                || (incoming.associativity == Associativity::right && incoming.precedence < top.precedence);
            if (!applies)
                break;
            // The error is placed at the newcomer, not at the operator that failed: "1/0+2" names
            // the "+" at position 3.
            if (EvaluationErrorType const error = top.eval(values, config, reference))
                return failed(error, token);
            operators.pop();
        }
        signPosition = !IsConstant(type) && !IsPostfix(type);
        // Constants wait here too; with the highest precedence, 200, they yield their value before
        // any operator that follows is pushed.
        operators.push(std::move(token));
    }

    // What is left is applied from the top down, and here an error names the operator itself:
    // "1/0" gives position 1. A "(" still on the stack was never closed.
    while (!operators.empty()) {
        Token const& top = operators.top();
        if (top.op->type == Type::left_parenthesis)
            return Result(unbalanced_parentheses, std::move(normal), 0, 0);
        if (EvaluationErrorType const error = top.op->eval(values, config, reference))
            return failed(error, top);
        operators.pop();
    }

    // More than one value means that an operator was lacking between operands, as in "1 2". No
    // value at all comes from a blank text or from "()".
    if (values.size() == 1)
        return Result(values.top());
    if (values.empty())
        return Result(empty_expression, std::string(), 0, 0);
    return Result(invalid_syntax, std::string(), 0, 0);
}

Result evaluate_expression(std::string const& text, Config config, double reference)
{
    // The double in second place selects the overload above, so this does not call itself.
    return evaluate_expression(text, reference, config);
}

} // namespace MathParser
