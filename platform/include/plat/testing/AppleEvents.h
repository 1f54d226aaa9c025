#pragma once

#ifndef PLAT_TESTING
#error "plat/testing/ is the stand-in's test-control surface: only tests, the test host and tools include it"
#endif

#include <cstddef>
#include <string>
#include <vector>

#include "plat/ui/AppleEvent.h"
#include "plat/ui/ProcessManager.h"

namespace plat::testing {

// Apple events between this process and the others: events that arrive from
// outside, and the record of what was delivered and sent. Loop::reset forgets
// the queue, the record and every handler.
class AppleEvents {
public:
    struct Delivery {
        ui::AEEventClass eventClass;
        ui::AEEventID eventID;
        // Whether a handler took it.
        bool handled;
    };

    struct Sending {
        ui::AEEventClass eventClass;
        ui::AEEventID eventID;
        ui::ProcessSerialNumber target;
    };

    // Queues an event for this process, as another process sends one; the
    // application's loop delivers it. Its address is not looked at.
    static void post(ui::AEDesc event);

    // An open- or print-documents event ('aevt' with `eventID`) for this
    // process whose direct parameter lists one 'furl' item per URL text.
    static ui::AEDesc documentsEvent(ui::AEEventID eventID, std::vector<std::string> const& urlTexts);

    static std::size_t pending();
    // Events handed to this process's handlers, in order.
    static std::vector<Delivery> delivered();
    // Events this process sent (AppleEventManager::send), in order.
    static std::vector<Sending> sent();
};

} // namespace plat::testing
