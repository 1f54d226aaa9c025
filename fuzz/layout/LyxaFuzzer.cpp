// Arbitrary text as a layout text and as the expression language's inputs.
// Only the language's own refusals (std::logic_error, std::invalid_argument)
// may escape; every unit the parsers report must lie within the text.
//
// Input: one byte choosing the entry point, then the text:
//   'v' EvaluateViewDefinition (recording generator)   's' EvaluateStatements
//   'e' EvaluateExpression    'b' EvaluateBooleanExpression
//   'B' IsValidBooleanExpression    't' EvaluateStringExpression
// Any other byte chooses by its value. Scopes have client functions, so
// calls with named parameters are exercised too.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <stdexcept>
#include <string>

#include "FuzzCheck.h"
#include "layout/CClientFunctions.h"
#include "layout/CExpressViewScope.h"
#include "layout/RecordingGenerator.h"

namespace {

// Answers the number of its parameters; "fail" refuses like the language.
struct Functions : CClientFunctions {
    long CallFunction(char const* name, CExpressionScope* parameters) override
    {
        Check(CExpressionScope::sCurrentNamedParameterFunctionScope != nullptr);
        if (std::strcmp(name, "fail") == 0)
            throw std::invalid_argument("fail");
        return parameters->MakeVariableList().GetCount();
    }
};

struct Observer : CParseObserver {
    char const* begin = nullptr;
    char const* end = nullptr;
    void HandleUnit(LyxaExpressionUnitType unit, char const* start, char const* stop) override
    {
        Check(unit >= kUnit_ValidBooleanExpression && unit <= kUnit_Block);
        Check(begin <= start && start <= stop && stop <= end);
    }
    bool ResolveVariables() override { return true; }
};

void Run(char entry, char const* text, Observer& observer)
{
    Functions functions;
    RecordingGenerator generator;
    generator.SetNatural("CButton", {{"width", 60}, {"height", 20}, {"top_inset", 14}});
    auto scope = CExpressViewScope::Make(nullptr, &generator, &functions, &observer, 1);
    char* string = nullptr;
    switch (entry) {
    case 'v':
        scope->EvaluateViewDefinition(text);
        // Views are made only after every statement has been read.
        Check(generator.Creates().size() * 2 == generator.Log().size());
        break;
    case 's':
        scope->EvaluateStatements(text);
        break;
    case 'e':
        Check(scope->EvaluateExpression(text) != kUndefinedLong);
        break;
    case 'b':
        scope->EvaluateBooleanExpression(text);
        break;
    case 'B':
        scope->IsValidBooleanExpression(text);
        break;
    default:
        scope->EvaluateStringExpression(text, &string);
        Check(string != nullptr);
        break;
    }
    Check(CExpressionScope::sCurrentNamedParameterFunctionScope == nullptr);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    if (size == 0)
        return 0;
    char const entries[] = "vsebBt";
    char entry = static_cast<char>(data[0]);
    if (!std::strchr(entries, entry) || entry == '\0')
        entry = entries[data[0] % 6];
    // The text ends at the first NUL, as a C string does.
    std::string const text(reinterpret_cast<char const*>(data + 1), size - 1);
    Observer observer;
    observer.begin = text.c_str();
    observer.end = text.c_str() + std::strlen(text.c_str());
    try {
        Run(entry, text.c_str(), observer);
    } catch (std::logic_error const&) {
    } catch (std::invalid_argument const&) {
    }
    return 0;
}
