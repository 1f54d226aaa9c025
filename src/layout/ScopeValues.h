#pragma once

class CExpressionScope;

// Reading a variable of a scope chain with a default, and copying one from a
// scope chain into another scope. A null source scope has no variables.

// The value read as CExpressionScope::GetVariable reads it, else the default.
int ScopeInt(CExpressionScope const* scope, char const* name, int defaultValue);
bool ScopeBool(CExpressionScope const* scope, char const* name, bool defaultValue);
char* ScopeString(CExpressionScope const* scope, char const* name, char* defaultValue);

// Each defines the name in the destination when the source chain has it, and
// returns whether it had: as 0 or 1; as the integer's low 32 bits; as a copy
// of the string in the destination's store.
bool ScopeCopyBool(CExpressionScope* destination, CExpressionScope const* source, char const* name);
bool ScopeCopyInt(CExpressionScope* destination, CExpressionScope const* source, char const* name);
bool ScopeCopyString(CExpressionScope* destination, CExpressionScope const* source, char const* name);
