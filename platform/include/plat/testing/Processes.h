#pragma once

#ifndef PLAT_TESTING
#error "plat/testing/ is the stand-in's test-control surface: only tests, the test host and tools include it"
#endif

#include "plat/ui/ProcessManager.h"

namespace plat::testing {

// Other processes, for tests that need this one behind another.
class Processes {
public:
    // A new process, not in front.
    static ui::ProcessSerialNumber launch();

    // Ends a launched process; when it was in front, this process comes to
    // the front. Unknown processes are ignored.
    static void quit(ui::ProcessSerialNumber const& process);

    // The options of the last process brought to the front (kAllWindows
    // after a reset): with no other process's windows to go behind, this is
    // how a test sees which windows came along.
    static ui::ProcessManager::FrontOptions lastFrontOptions();
};

} // namespace plat::testing
