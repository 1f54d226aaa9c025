#pragma once

// A window root that keeps what its panes report: the ids of the value
// messages and commands that reach it, and the values of the former.

#include <vector>

#include "core/CMessage.h"
#include "support/WindowRoot.h"

namespace Dravon::test {

class ReportingRoot : public WindowRoot {
public:
    ReportingRoot(int width, int height, CFlags<unsigned int> options = 0)
        : WindowRoot(width, height, 100, 100, options)
    {
    }

    bool HandleValue(CValueMessage const& message) override
    {
        values.push_back(message.ID());
        valueNumbers.push_back(message.Value());
        return true;
    }
    bool HandleCommand(CCommandMessage const& message) override
    {
        commands.push_back(message.ID());
        return true;
    }

    std::vector<CObjID> values;
    std::vector<int> valueNumbers;
    std::vector<CObjID> commands;
};

} // namespace Dravon::test
