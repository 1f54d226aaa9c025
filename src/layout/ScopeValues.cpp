/*
 * Typed front ends over two templates, one reading a scope variable with a fallback, the other
 * copying it between scopes. The type argument selects the GetVariable and SetVariable overloads,
 * so each public function only fixes a type.
 */
#include "layout/ScopeValues.h"

#include "layout/CExpressionScope.h"

namespace {

// The value of the name through the source chain, or the default.
template <class T>
T Read(CExpressionScope const* scope, char const* name, T value)
{
    // The result is ignored: value already holds the default, which stands when the lookup leaves
    // it untouched.
    if (scope)
        scope->GetVariable(name, &value);
    return value;
}

template <class T>
bool Copy(CExpressionScope* destination, CExpressionScope const* source, char const* name)
{
    // A failed lookup returns before SetVariable, so the destination keeps any earlier definition
    // of the name.
    T value{};
    if (!source || !source->GetVariable(name, &value))
        return false;
    // A bool is defined as the integer 0 or 1, a string as a copy.
    destination->SetVariable(name, value);
    return true;
}

} // namespace

int ScopeInt(CExpressionScope const* scope, char const* name, int defaultValue)
{
    return Read(scope, name, defaultValue);
}

bool ScopeBool(CExpressionScope const* scope, char const* name, bool defaultValue)
{
    return Read(scope, name, defaultValue);
}

char* ScopeString(CExpressionScope const* scope, char const* name, char* defaultValue)
{
    return Read(scope, name, defaultValue);
}

bool ScopeCopyBool(CExpressionScope* destination, CExpressionScope const* source, char const* name)
{
    // T appears in no parameter, so it must be spelled out here, unlike in the Read calls.
    return Copy<bool>(destination, source, name);
}

bool ScopeCopyInt(CExpressionScope* destination, CExpressionScope const* source, char const* name)
{
    return Copy<int>(destination, source, name);
}

bool ScopeCopyString(CExpressionScope* destination, CExpressionScope const* source, char const* name)
{
    return Copy<char*>(destination, source, name);
}
