#pragma once

class CExpressionScope;

// Functions that an embedding application adds to the layout language. A
// call such as area(w: 3, h: 4) reaches CallFunction with the function's name
// and a temporary scope holding the named parameters; its result is the
// value of the call. While it runs, CExpressionScope's
// sCurrentNamedParameterFunctionScope is the scope that made the call.
class CClientFunctions {
public:
    virtual ~CClientFunctions() = default;

    virtual long CallFunction(char const* name, CExpressionScope* parameters) = 0;
};
