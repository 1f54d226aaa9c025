#pragma once

#include <cstdint>
#include <stack>
#include <string>

// The arithmetic a user may type where a number is expected ("2 * (3 + 4)",
// "sin 30", "50%"): numbers, + - * / and ^, signs, parentheses, six
// trigonometric functions, the constants e, pi and tau, and two postfix
// operators that scale by a reference value the caller gives ("%" and "x").
//
// The text is cut into tokens and evaluated in one pass by the shunting-yard
// method: pending operators wait on one stack, values on another, and an
// operator is applied as soon as one of lower precedence arrives. No syntax
// tree is built. Every failure comes back in the Result, with the offending
// piece's place in the normalised text; nothing throws and nothing is kept
// between calls.
//
// It depends on nothing else in the system.
namespace MathParser {

// Options of an evaluation. Bit 0: the trigonometric functions take degrees
// instead of radians.
using Config = std::uint8_t;
inline constexpr Config angles_in_degrees = 1;

enum Status : std::uint32_t { success, parsing_error, evaluation_error };

enum ParsingErrorType : std::uint32_t {
    no_parsing_error,
    empty_expression,
    unbalanced_parentheses,
    invalid_syntax,
};

enum EvaluationErrorType : std::uint32_t {
    no_evaluation_error,
    division_by_zero,
    missing_reference,
    missing_operand,
    complex_result,
    invalid_operator,
};

// The reciprocal functions, with no guard against a zero denominator.
double csc(double value);
double sec(double value);
double cot(double value);

// One row of the operator table.
struct Operator {
    enum class Type : std::uint32_t {
        null = 0,
        add = 1,
        cos = 2,
        csc = 3,
        cot = 4,
        div = 5,
        e = 6,
        exp = 7,
        mul = 8,
        left_parenthesis = 9,
        right_parenthesis = 10,
        percent = 11,
        pi = 12,
        sec = 13,
        sin = 14,
        sub = 15,
        tan = 16,
        tau = 17,
        times = 18,
        neg = 19,
        pos = 20,
    };
    enum class Associativity : std::uint32_t { none, left, right };

    Type type;
    Associativity associativity;
    // Higher binds tighter.
    std::int32_t precedence;
    // How many values the operator takes from the value stack.
    std::int32_t operand_count;
    char const* name;

    // The row of a type; the null operator for 0 and anything above 20.
    static Operator const& from_type(Type type);
    // The operator whose fields are all zero: no operator.
    static Operator const& null_operator();

    // Applies the operator to the top of the value stack. When the stack
    // holds too few values it is left as it is; on any other failure the
    // operands are gone and nothing is pushed.
    EvaluationErrorType eval(std::stack<double>& values, Config config, double reference) const;
};

// One piece of the input.
struct Token {
    enum class Id : std::uint32_t {
        none = 0,
        asterisk = 1,
        caret = 2,
        cos = 3,
        cot = 4,
        csc = 5,
        e = 6,
        minus = 7,
        left_parenthesis = 8,
        right_parenthesis = 9,
        percent = 10,
        pi = 11,
        plus = 12,
        sec = 13,
        sin = 14,
        slash = 15,
        tan = 16,
        tau = 17,
        x = 18,
    };
    enum class Kind : std::uint32_t { none, number, operator_ };

    // Empty, no operator, value NaN.
    Token();
    // Any text that is not a keyword is a number, converted as the C
    // library's atof does in the C locale. In the sign position "+" and "-"
    // are signs, elsewhere the two-operand operators.
    Token(std::string text, bool sign_position);

    static Token const& null_token();
    // The id of a keyword (exact match on lower-case text), else none.
    static Id string_to_id(std::string const& text);
    static Operator const& id_to_operator(Id id, bool sign_position);

    std::string text;
    // Byte offset in the normalised input.
    std::uint64_t position = 0;
    Id id = Id::none;
    Kind kind = Kind::none;
    Operator const* op;
    double value;
};

// The outcome of one evaluation.
struct Result {
    // A parsing or evaluation failure; the value is 0.
    Result(ParsingErrorType type, std::string message, std::uint64_t position, std::uint64_t length);
    Result(EvaluationErrorType type, std::string message, std::uint64_t position, std::uint64_t length);
    // Success: no message, position all ones, length 0.
    Result(double value);

    Status status;
    double value;
    // Empty on success; on a failure the normalised input, or empty where the
    // failure belongs to no place in it.
    std::string message;
    ParsingErrorType parsing_error_type;
    EvaluationErrorType evaluation_error_type;
    // The offending piece: byte offset in the normalised input, and length.
    std::uint64_t position;
    std::uint64_t length;

private:
    Result(Status status, ParsingErrorType parsing, EvaluationErrorType evaluation, std::string message,
           std::uint64_t position, std::uint64_t length);
};

// Evaluates a text. The reference is what "%" and "x" scale by; a caller
// that has none passes NaN, and then both fail with missing_reference.
//
// The text is first normalised: each run of blanks becomes one space and
// ASCII letters become lower case. Positions and messages refer to that form.
Result evaluate_expression(std::string const& text, double reference, Config config);
Result evaluate_expression(std::string const& text, Config config, double reference);

} // namespace MathParser
