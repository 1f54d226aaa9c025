#pragma once

#include <array>
#include <memory>

#include "layout/CLyxaPropertyList.h"
#include "layout/CParseObserver.h"
#include "layout/CStringScope.h"
#include "layout/LyxaTypes.h"

class CClientFunctions;

// The integer of a variable that has none: 2^31 as a 64-bit value. Its low 32
// bits read as 0x80000000, the undefined value of every 32-bit layout metric.
// A 32-bit 0x80000000 stored into a scope sign-extends to -2^31, which is a
// defined 64-bit value that the 32-bit readers nevertheless read as undefined.
inline constexpr long kUndefinedLong = 0x80000000L;

// One level of named variables of the layout language, and the evaluator of
// its expressions.
//
// Scopes chain through their parent: a lookup walks from this scope outwards
// (skipping levels that never had a variable), a definition always goes into
// this scope, hiding any outer variable of the same name. Each variable holds
// a 64-bit integer and a string at once; an integer variable has the string
// "", a string variable the integer kUndefinedLong. Names and strings live in
// a string store: the scope's own, or one given at construction that outlives
// the scope (a view proxy's scope writes into its generator's).
//
// Variables sit in 127 hash chains, newest first; the hash of a name is
// h = h * 63 + digit value of each character, over the alphabet 0-9 A-Z a-z _
// (anything else counts 0), taken modulo 127.
//
// The evaluator is a recursive-descent parser that evaluates while it parses:
// each rule is a recogniser Is<Rule> that takes the reading position, returns
// whether the rule matched and, only on a match, moves the position behind it
// (so a caller tries the next alternative from the same place). Assignments
// are carried out in this scope as soon as they have been read. Two mode
// flags shape the grammar: boolean mode allows "!" and boolean expressions
// inside parentheses, in-function mode allows in(...).
//
// Arithmetic wraps in 64 bits; an undefined operand makes +, -, *, / and %
// undefined, and so do a zero divisor and the most negative value divided by
// -1. Nesting of factors and parentheses is bounded (a rule nested deeper
// fails), so no text exhausts the stack. Consistency failures throw
// std::logic_error("Warning! (<condition>)").
class CExpressionScope {
public:
    // A defined name: its copy in the string store, its integer and its string.
    struct Variable {
        Variable* next;
        char* name;
        long value;
        char* string;
    };

    enum RelationOp { kRelationLess, kRelationLessEqual, kRelationEqual, kRelationGreaterEqual, kRelationGreater,
                      kRelationNotEqual };
    enum UnaryOp { kUnaryPlus, kUnaryMinus, kUnaryNot };

    static constexpr int kBucketCount = 127;
    // How deep factors, parentheses and view blocks may nest.
    static constexpr int kMaxNesting = 256;
    // The most sizes align_centers takes.
    static constexpr int kMaxAlignCenters = 100;

    // The scope that makes a client-function call, while the call runs; null
    // otherwise.
    static CExpressionScope* sCurrentNamedParameterFunctionScope;

    // Each argument may be null. Without client functions of its own the
    // scope uses its parent's; without a string store it uses its own.
    CExpressionScope(CExpressionScope const* parent, CClientFunctions* clientFunctions, CStringScope* stringScope,
                     CParseObserver* observer);
    CExpressionScope(CExpressionScope const&) = delete;
    CExpressionScope& operator=(CExpressionScope const&) = delete;
    virtual ~CExpressionScope();

    static std::unique_ptr<CExpressionScope> Make(CExpressionScope const* parent, CClientFunctions* clientFunctions,
                                                  CStringScope* stringScope, CParseObserver* observer);
    // Initialisation hook for derived scopes; does nothing here.
    void IExpressionScope();

    CExpressionScope const* GetParent() const { return mParent; }
    CStringScope* GetStringScope() const { return mStringScope; }
    CClientFunctions* GetClientFunctions() const { return mClientFunctions; }
    CParseObserver* GetObserver() const { return mObserver; }
    bool HasVariables() const { return mHasVariables; }
    bool GetBooleanMode() const { return mBooleanMode; }
    void SetBooleanMode(bool on) { mBooleanMode = on; }
    bool GetInFunctionMode() const { return mInFunctionMode; }
    void SetInFunctionMode(bool on) { mInFunctionMode = on; }

    // Lookup.
    static int HashIdentifier(char const* name, unsigned long length);
    // This scope and its parents, innermost first; null when not found.
    Variable const* FindAnyVariable(char const* name, unsigned long length) const;
    // Only this scope's given bucket.
    Variable const* FindVariable(char const* name, unsigned long length, int bucket) const;
    bool DefinedVariable(char const* name) const;

    // Definition, always in this scope. A name defined here already keeps
    // its record and takes the new value and string. Returns the record given.
    Variable* SetVariable(char const* name, unsigned long length, Variable* value);
    // An integer (sign-extended) with the string "".
    void SetVariable(char const* name, int value);
    // A copy of the text in the store, with the undefined integer; a null text
    // gives a variable without a string.
    void SetVariable(char const* name, char const* text);
    void SetVariable(char const* name, unsigned long length, long value);

    // Typed readers, through the parents. Each returns whether the name was
    // found and leaves the out-argument alone when not.
    // Whether the integer is not 0 (the undefined value reads as true).
    bool GetVariable(char const* name, bool* value) const;
    // The low 32 bits of the integer.
    bool GetVariable(char const* name, int* value) const;
    // The low 32 bits; but for the undefined integer with a string of eight
    // characters, its first four packed as a four-character code.
    bool GetVariable(char const* name, unsigned int* value) const;
    bool GetVariable(char const* name, char** value) const;

    // This scope's own variables (not its parents'), bucket by bucket and
    // newest first within a bucket, each with the data type below.
    CLyxaVariablePropertyList MakeVariableList() const;
    // 3 for a string (undefined integer, some string), 1 for an integer
    // (defined, no string or ""), 0 otherwise.
    static Lyxa::DataType GetVariableDataType(Variable const& variable);

    // Entry points of the evaluator; unread text, or a result that must be
    // defined and is not, throws std::logic_error.
    // A sequence of statements; the empty text is one.
    void EvaluateStatements(char const* text);
    // A simple expression; the empty text gives 0.
    long EvaluateExpression(char const* text);
    // Whether a boolean expression at the start of the text is neither 0 nor
    // undefined; false when none parses. Text after it is ignored.
    bool EvaluateBooleanExpression(char const* text);
    // Whether the whole text is a boolean expression, or empty.
    bool IsValidBooleanExpression(char const* text);
    // A name, a quoted string or nothing.
    void EvaluateStringExpression(char const* text, char** value);

    // Recognisers (see above). Values come back through the out-arguments.
    bool IsStatementSequence(char const** text);
    bool IsStatement(char const** text);
    bool IsProcedureCall(char const** text);
    bool IsAssignment(char const** text);
    bool IsStepAssign(char const** text);
    bool IsAlignCenters(char const** text);
    // A bare name when one of the terminator characters follows it, a quoted
    // string, or a simple expression.
    bool IsRhs(char const** text, Variable* value, char const* terminators);
    bool IsBooleanExpression(char const** text, long* value);
    bool IsConjunction(char const** text, long* value);
    bool IsRelation(char const** text, long* value);
    bool IsEquality(char const** text, long* value);
    bool IsSimpleExpression(char const** text, long* value);
    bool IsTerm(char const** text, long* value);
    bool IsFactor(char const** text, long* value);
    bool IsIntrinsic(char const** text, long* value);
    bool IsLimitFunction(char const** text, long* value);
    bool IsDimFunction(char const** text, long* value);
    bool IsInFunction(char const** text, long* value);
    bool IsNamedParameterFunction(char const** text, long* value);
    // One or more named parameters, separated by commas, defined in this
    // scope as they are read.
    bool IsNamedParameterList(char const** text);
    bool IsNamedParameter(char const** text);
    bool IsStringExpression(char const** text, char** value);
    bool IsQuotedString(char const** text, char const** start, unsigned long* length);
    bool IsIdent(char const** text, char const** start, unsigned long* length);
    bool IsOrdinal(char const** text, long* value);
    // '+' or '-'.
    bool IsAddOperator(char const** text, char* op);
    // '*', '/' or '%'.
    bool IsMulOperator(char const** text, char* op);
    bool IsUnaryOperator(char const** text, UnaryOp* op);
    bool IsRelationOperator(char const** text, RelationOp* op);
    bool IsEqualityOperator(char const** text, RelationOp* op);
    // Skips white space and matches the literal as a prefix.
    bool MatchString(char const** text, char const* literal);
    static bool EqualIdent(char const* name, char const* chars, unsigned long length);

    void CallObserverForUnit(LyxaExpressionUnitType unit, char const* start, char const* end);

    // The language's description of itself, built once on first use.
    static CLyxaFunctionPropertyList const& GetFunctionPropertyList();
    static CLyxaFunctionProperty const& GetFunctionPropertyForAlignCenters();
    static CLyxaFunctionProperty const& GetFunctionPropertyForDim();
    static CLyxaFunctionProperty const& GetFunctionPropertyForIn();
    static CLyxaFunctionProperty const& GetFunctionPropertyForMax();
    static CLyxaFunctionProperty const& GetFunctionPropertyForMin();
    static CLyxaFunctionProperty const& GetFunctionPropertyForStep();
    // The layout parameters every view takes: those of a view with children
    // when the argument is true, of a leaf otherwise.
    static CLyxaVariablePropertyList const& GetCommonParameterPropertyList(bool hasChildren);
    // The values of the enumeration of that name; an unknown name throws
    // std::invalid_argument.
    static CLyxaVariablePropertyList const& GetEnumValueList(char const* name);
    static CLyxaVariablePropertyList const& GetEnumValueListForBool();
    static CLyxaVariablePropertyList const& GetEnumValueListForFrame();
    static CLyxaVariablePropertyList const& GetEnumValueListForHorizontal();
    static CLyxaVariablePropertyList const& GetEnumValueListForPlacement();
    static CLyxaVariablePropertyList const& GetEnumValueListForVertical();

protected:
    // Counts one level of nesting while it lives; Entered() is false past
    // kMaxNesting levels, and the rule must then fail.
    class NestingGuard {
    public:
        NestingGuard();
        NestingGuard(NestingGuard const&) = delete;
        NestingGuard& operator=(NestingGuard const&) = delete;
        ~NestingGuard();
        bool Entered() const;
    };

    // The position after any white space.
    static char const* SkipWhite(char const* text);
    // The string of an integer variable: "", shared, never written.
    static char* EmptyString();
    // A rule matched from *text to end: the observer hears of the unit (from
    // its first token; an empty unit spans nothing) and the position moves
    // behind it. Returns true.
    bool Matched(char const** text, char const* end, LyxaExpressionUnitType unit);
    // Whether a built-in name stands at the position and "(" follows it;
    // moves past the name.
    bool MatchFunctionName(char const** text, char const* name);

private:
    template <class Op, class Operand, class Operator, class Combine>
    bool IsChain(char const** text, long* value, LyxaExpressionUnitType unit, bool repeated, Operand operand,
                 Operator matchOperator, Combine combine);
    bool IsComparisonOperator(char const** text, RelationOp* op, bool relation);
    Variable* FindOwnVariable(char const* name, unsigned long length, int bucket) const;

    CStringScope mOwnStringScope;
    CStringScope* mStringScope;
    CClientFunctions* mClientFunctions;
    CParseObserver* mObserver;
    bool mBooleanMode = true;
    bool mInFunctionMode = true;
    CExpressionScope const* mParent;
    bool mHasVariables = false;
    std::array<Variable*, kBucketCount> mBuckets{};
};
