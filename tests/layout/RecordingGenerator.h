#pragma once

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "layout/CGenerator.h"

// A generator that makes no views but writes down every call, so that tests
// compare whole logs:
//
//   Calculate CPushButton width=20
//   Create CDialog in - at 0,0 size 300x58 label 0
//   Create CPushButton in CDialog at 0,0 size 20x20 label 0
//
// Calculate records the parameters named with RecordParameters (those the
// statement has), copies the statement's own parameters into the proxy's
// scope as the layout generator does, and defines a class's natural metrics
// (SetNatural) unless its parameters already give them. Create records the settled geometry and
// returns a token of its own, which becomes the parent of the children.
class RecordingGenerator : public CGenerator {
public:
    struct View {
        std::string name;
        View const* parent;
    };

    void RecordParameters(std::vector<std::string> keys) { mRecorded = std::move(keys); }
    void SetNatural(std::string const& className, std::vector<std::pair<std::string, int>> metrics)
    {
        mNatural[className] = std::move(metrics);
    }
    // Create throws std::runtime_error for this class.
    void FailCreating(std::string className) { mFailing = std::move(className); }

    void Calculate(char const* className, CExpressionScope const* parameters, CExpressionScope* proxyScope) override;
    private_token* Create(char const* className, CExpressionScope const* proxyScope, private_token* parent) override;

    std::vector<std::string> const& Log() const { return mLog; }
    // The log without its Calculate lines.
    std::vector<std::string> Creates() const;
    View const* ViewOf(private_token* token) const;

private:
    std::vector<std::string> mRecorded;
    std::map<std::string, std::vector<std::pair<std::string, int>>> mNatural;
    std::string mFailing;
    std::vector<std::string> mLog;
    std::deque<View> mViews;
};
