/*
 * Implements the two generator steps as log writers. Calculate fills the proxy scope with the
 * statement's parameters and then the natural metrics; Create later reads the settled geometry
 * back from that scope, so all five geometry values must be defined by then. Each created view is
 * kept in mViews, and its address serves as the token that children pass back as their parent.
 */
#include "RecordingGenerator.h"

#include <stdexcept>

#include "layout/CExpressionScope.h"

void RecordingGenerator::Calculate(char const* className, CExpressionScope const* parameters,
                                   CExpressionScope* proxyScope)
{
    std::string line = std::string("Calculate ") + className;
    for (std::string const& key : mRecorded) {
        char* text = nullptr;
        int value = 0;
        if (!parameters->GetVariable(key.c_str(), &value))
            continue;
        parameters->GetVariable(key.c_str(), &text);
        line += " " + key + "=";
        // Text is logged in quotes; a null or empty string falls back to the integer read above.
        line += text && *text ? "'" + std::string(text) + "'" : std::to_string(value);
    }
    mLog.push_back(line);
    CLyxaVariablePropertyList const own = parameters->MakeVariableList();
    for (auto const* p = own.GetFirst(); p; p = own.GetNext(*p)) {
        if (*p->GetDataType() == Lyxa::kDataTypeInteger)
            proxyScope->SetVariable(p->GetName()->c_str(), *p->GetValueAsLong());
        else if (*p->GetDataType() == Lyxa::kDataTypeString)
            proxyScope->SetVariable(p->GetName()->c_str(), p->GetValueAsString()->c_str());
    }
    auto natural = mNatural.find(className);
    if (natural == mNatural.end())
        return;
    for (auto const& [key, value] : natural->second) {
        // A parameter copied above wins: with width=20 in the statement, a natural width of 50 is
        // skipped.
        if (!proxyScope->DefinedVariable(key.c_str()))
            proxyScope->SetVariable(key.c_str(), value);
    }
}

private_token* RecordingGenerator::Create(char const* className, CExpressionScope const* proxyScope,
                                          private_token* parent)
{
    // Throws before anything is logged or stored, so a failed creation leaves no trace.
    if (mFailing == className)
        throw std::runtime_error("cannot create " + mFailing);
    auto read = [proxyScope](char const* key) {
        int value = 0;
        if (!proxyScope->GetVariable(key, &value))
            throw std::logic_error(std::string("no ") + key + " in the proxy scope");
        return std::to_string(value);
    };
    View const* parentView = ViewOf(parent);
    mLog.push_back(std::string("Create ") + className + " in " + (parentView ? parentView->name : "-") + " at " +
                   read("left") + "," + read("top") + " size " + read("width") + "x" + read("height") + " label " +
                   read("label_width"));
    mViews.push_back(View{className, parentView});
    // A deque keeps its elements in place on push_back, so earlier tokens and parent pointers stay
    // valid.
    return reinterpret_cast<private_token*>(&mViews.back());
}

std::vector<std::string> RecordingGenerator::Creates() const
{
    std::vector<std::string> creates;
    for (std::string const& line : mLog) {
        if (line.rfind("Create ", 0) == 0)
            creates.push_back(line);
    }
    return creates;
}

RecordingGenerator::View const* RecordingGenerator::ViewOf(private_token* token) const
{
    return reinterpret_cast<View const*>(token);
}
