#pragma once

// What the expression and view parsers recognise, reported to a parse
// observer with the text it spans.
enum LyxaExpressionUnitType : int {
    kUnit_ValidBooleanExpression = 0,
    kUnit_StatementSequence = 1,
    kUnit_Statement = 2,
    kUnit_ProcedureCall = 3,
    kUnit_StepCall = 4,
    kUnit_AlignCentersCall = 5,
    kUnit_StringUndefinedName = 6,
    kUnit_StringVariable = 7,
    kUnit_StringQuoted = 8,
    kUnit_SimpleExpression = 9,
    kUnit_BooleanExpression = 10,
    kUnit_QuotedString = 11,
    kUnit_Assignment = 12,
    kUnit_RhsVariable = 13,
    kUnit_RhsString = 14,
    kUnit_RhsExpression = 15,
    kUnit_Plus = 16,
    kUnit_Minus = 17,
    kUnit_Conjunction = 18,
    kUnit_Relation = 19,
    kUnit_Greater = 20,
    kUnit_GreaterEqual = 21,
    kUnit_Less = 22,
    kUnit_LessEqual = 23,
    kUnit_Equality = 24,
    kUnit_Equal = 25,
    kUnit_NotEqual = 26,
    kUnit_Term = 27,
    kUnit_Times = 28,
    kUnit_Divide = 29,
    kUnit_Remainder = 30,
    kUnit_UnaryFactor = 31,
    kUnit_Factor = 32,
    kUnit_VariableFactor = 33,
    kUnit_ParenthesisedFactor = 34,
    kUnit_UnaryPlus = 35,
    kUnit_UnaryMinus = 36,
    kUnit_UnaryNot = 37,
    kUnit_FunctionCall = 38,
    kUnit_ClientFunctionCall = 39,
    kUnit_NamedParameter = 40,
    kUnit_NamedParameterList = 41,
    kUnit_Dim = 42,
    kUnit_MinMax = 43,
    kUnit_In = 44,
    kUnit_Identifier = 45,
    kUnit_Number = 46,
    kUnit_Token = 47,
    kUnit_LayoutText = 48,
    kUnit_ViewStatementSequence = 49,
    kUnit_ViewStatement = 50,
    kUnit_ViewDefinition = 51,
    kUnit_ViewClassDecl = 52,
    kUnit_Block = 53,
};

// An optional listener to the parsers, for tools that colour or check a
// layout text. HandleUnit hears of every unit when it has been recognised
// (inner units before the units that hold them; a unit read while trying an
// alternative that then fails is reported too). ResolveVariables decides
// whether a bare name on the right of an assignment is looked up.
class CParseObserver {
public:
    virtual ~CParseObserver() = default;

    virtual void HandleUnit(LyxaExpressionUnitType unit, char const* start, char const* end) = 0;
    virtual bool ResolveVariables() = 0;
};
