#pragma once

#include "core/CTaskStack.h"

namespace Project {

// A filter plug-in's undo stack: it keeps up to 100 tasks, where the
// framework's keeps one.
class PTaskStack : public Dravon::CTaskStack {
public:
    PTaskStack() = default;

    bool GetMaxTasks(unsigned int& maximum) override
    {
        maximum = 100;
        return true;
    }
};

} // namespace Project
