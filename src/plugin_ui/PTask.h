#pragma once

#include "core/CTask.h"

namespace Project {

// The base of a plug-in's undoable tasks: a framework task with one flag of
// its own, which a task sets once it has swapped settings.
class PTask : public Dravon::CTask {
public:
    PTask(bool done, bool flag)
        : CTask(done),
          mFlag(flag)
    {
    }

    bool GetFlag() const { return mFlag; }
    void SetFlag(bool flag) { mFlag = flag; }

private:
    bool mFlag;
};

} // namespace Project
