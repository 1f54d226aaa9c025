#pragma once

#include <memory>

#include "layout/CGenerator.h"

namespace Dravon {

class CExpressView;

// The generator of the framework's layout evaluations: it serves one layout
// context (CExpressView), moves a statement's parameters between the
// parser's scopes and the context's metrics, and builds each view through
// the builder registered under the statement's class name.
//
// Calculate copies every variable visible to the statement (from the
// outermost scope below the global one inwards, inner definitions replacing
// outer ones) into the proxy's scope, reads the metrics, lets the builder
// calculate (or measure, or build the window), and writes the metrics back.
// Create builds the view. In measuring mode nothing is built: the first
// Create records the root's width and height.
class CLyxaGenerator : public CGenerator {
public:
    CLyxaGenerator(CExpressView& view, bool measuring);
    ~CLyxaGenerator() override;

    void Calculate(char const* className, CExpressionScope const* readScope, CExpressionScope* writeScope) override;
    private_token* Create(char const* className, CExpressionScope const* scope, private_token* parent) override;

    CExpressView& GetView() const { return mView; }
    CExpressViewScope* GetGlobalScope() const { return mGlobalScope; }
    void SetGlobalScope(CExpressViewScope* scope) { mGlobalScope = scope; }
    CExpressionScope const* GetReadScope() const { return mReadScope; }
    CExpressionScope* GetWriteScope() const { return mWriteScope; }
    bool IsMeasuring() const { return mMeasuring; }
    bool IsMeasured() const { return mMeasured; }

private:
    // Copies the variables of the scopes between the global scope and the
    // read scope into the write scope, outermost first.
    void CopyVariables(CExpressionScope const* readScope, CExpressionScope* writeScope) const;

    CExpressView& mView;
    CExpressViewScope* mGlobalScope = nullptr;
    CExpressionScope const* mReadScope = nullptr;
    CExpressionScope* mWriteScope = nullptr;
    bool const mMeasuring;
    bool mMeasured = false;
};

} // namespace Dravon
