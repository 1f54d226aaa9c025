#pragma once

#include "layout/CStringScope.h"
#include "layout/Forward.h"

// What turns the class names of a layout text into views. The view-definition
// parser calls Calculate for each view statement as soon as it has been read
// (parents before children): the generator may write the view's natural size
// and metrics into the proxy's scope. Once the whole text is laid out it calls
// Create for each view, parents first, with the settled geometry in the
// proxy's scope ("left", "top", "width", "height", ...) and the view created
// for the enclosing statement.
//
// The generator's string store holds the names and strings of every proxy
// scope of the evaluation and lives as long as the generator.
class CGenerator {
public:
    CGenerator() = default;
    CGenerator(CGenerator const&) = delete;
    CGenerator& operator=(CGenerator const&) = delete;
    virtual ~CGenerator();

    virtual void Calculate(char const* className, CExpressionScope const* parameters,
                           CExpressionScope* proxyScope) = 0;
    virtual private_token* Create(char const* className, CExpressionScope const* proxyScope,
                                  private_token* parent) = 0;

    // When set, the evaluation answers this instead of the root view.
    private_token* GetResult() const { return mResult; }
    void SetResult(private_token* result) { mResult = result; }

    CStringScope* GetStringScope() { return &mStringScope; }

private:
    private_token* mResult = nullptr;
    CStringScope mStringScope;
};
