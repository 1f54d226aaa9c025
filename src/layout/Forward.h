#pragma once

#include <memory>
#include <vector>

// Forward declarations of the layout language's types, for headers that only
// name them.

class CClientFunctions;
class CExpressViewScope;
class CExpressionScope;
class CGenerator;
class CLyxaFunctionProperty;
class CLyxaFunctionPropertyList;
class CLyxaProperty;
class CLyxaVariableProperty;
class CLyxaVariablePropertyList;
class CLyxaViewTypeProperty;
class CLyxaViewTypePropertyList;
class CParseObserver;
class CStringScope;
class DravonCViewProxy;

// A view as the layout parsers pass it around: the generator makes the views
// and hands them back under this opaque type, which is never defined.
struct private_token;

// The owner of one view proxy (with its scope, name and children), and the
// proxies of one level in text order.
using AViewProxy = std::unique_ptr<DravonCViewProxy>;
using AViewProxyList = std::vector<AViewProxy>;
