/*
 * Moves a statement's variables and metrics between the parser's scopes and one layout context,
 * then has that context calculate or create the view. Calculate flattens the visible scopes into
 * the write scope, loads the metrics, runs the builder and stores the metrics back. Create loads
 * the metrics again and either builds the view or, when measuring, records one measurement. The
 * read and write scope pointers are borrowed and set only while a step runs.
 */
#include "layout/CLyxaGenerator.h"

#include <cstring>
#include <vector>

#include "layout/CExpressView.h"
#include "layout/CExpressViewScope.h"
#include "layout/CLyxaPropertyList.h"
#include "views/CView.h"

namespace Dravon {
namespace {

// Clears the generator's scopes when a step ends, also by an exception.
template <class Clear>
struct AtExit {
    Clear clear;
    ~AtExit() { clear(); }
};
// The guide lets the braces deduce the lambda's type, which cannot be spelled out as a template
// argument.
template <class Clear>
AtExit(Clear) -> AtExit<Clear>;

// A variable with a defined integer and a text at once (a quoted string of
// four characters also reads as a four-character code): both go along, so
// a four-letter label is not lost on the way to the view.
void CopyBoth(CExpressionScope const& scope, char const* name, CExpressionScope* writeScope)
{
    std::size_t const length = std::strlen(name);
    CExpressionScope::Variable const* const found = scope.FindAnyVariable(name, length);
    // Skips a variable unless it has both a non-empty text and a defined integer.
    if (!found || !found->string || !*found->string || found->value == kUndefinedLong)
        return;
    CExpressionScope::Variable copy{nullptr, nullptr, found->value,
                                    writeScope->GetStringScope()->AddString(
                                        found->string, static_cast<unsigned int>(std::strlen(found->string)))};
    writeScope->SetVariable(name, length, &copy);
}

} // namespace

CLyxaGenerator::CLyxaGenerator(CExpressView& view, bool measuring) : mView(view), mMeasuring(measuring) {}

CLyxaGenerator::~CLyxaGenerator() = default;

void CLyxaGenerator::CopyVariables(CExpressionScope const* readScope, CExpressionScope* writeScope) const
{
    std::vector<CExpressionScope const*> chain;
    // Stops short of the global scope; when none is set, the walk runs until a scope has no
    // parent.
    for (CExpressionScope const* scope = readScope; scope && scope != mGlobalScope; scope = scope->GetParent())
        chain.push_back(scope);
    // The chain was gathered innermost first, so it is walked backwards: with width 10 outside and
    // 20 inside, 20 is written last and stays.
    for (auto scope = chain.rbegin(); scope != chain.rend(); ++scope) {
        CLyxaVariablePropertyList const variables = (*scope)->MakeVariableList();
        for (auto const* variable = variables.GetFirst(); variable; variable = variables.GetNext(*variable)) {
            char const* const name = variable->GetName()->c_str();
            switch (*variable->GetDataType()) {
            case Lyxa::kDataTypeInteger:
            case Lyxa::kDataTypeVariable:
                writeScope->SetVariable(name, *variable->GetValueAsLong());
                break;
            case Lyxa::kDataTypeString:
                writeScope->SetVariable(name, variable->GetValueAsString()->c_str());
                break;
            default:
                // The list entry carries neither plain kind here, so the raw variable is looked up
                // again in the scope it came from.
                CopyBoth(**scope, name, writeScope);
                break;
            }
        }
    }
}

void CLyxaGenerator::Calculate(char const* className, CExpressionScope const* readScope, CExpressionScope* writeScope)
{
    mReadScope = readScope;
    mWriteScope = writeScope;
    AtExit const clear{[this] {
        mReadScope = nullptr;
        mWriteScope = nullptr;
    }};
    if (readScope && writeScope)
        CopyVariables(readScope, writeScope);
    mView.ReadMetrics(readScope);
    // From here the builder reads the flattened copy, whereas the metrics above were read from the
    // statement's own scope.
    if (writeScope)
        mReadScope = writeScope;
    mView.DoCalculate(className);
    mView.WriteMetrics(writeScope);
}

private_token* CLyxaGenerator::Create(char const* className, CExpressionScope const* scope, private_token* parent)
{
    if (mMeasuring) {
        // Parents are created first, so the first call is the root's and later ones must not
        // overwrite its measurement.
        if (!mMeasured) {
            mView.ReadMetrics(scope);
            mView.DoRecordMeasure();
            mMeasured = true;
        }
        return nullptr;
    }
    mView.ReadMetrics(scope);
    // The view's constructor reads its parameters from the statement's scope.
    mReadScope = scope;
    AtExit const clear{[this] { mReadScope = nullptr; }};
    // The token is a CView pointer under an opaque type; the casts adjust nothing, so both
    // directions must use exactly CView.
    return reinterpret_cast<private_token*>(mView.DoCreate(className, reinterpret_cast<CView*>(parent)));
}

} // namespace Dravon
