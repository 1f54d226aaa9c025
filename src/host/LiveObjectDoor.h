#pragma once

#include <memory>

#include "core/Framework.h"
#include "host/HostInterface.h"

namespace Dravon {

// The doors of the plug-in kinds that keep one live object between host
// calls (filters, exports).

// The About call: it always works on an object of its own, made by
// the kind's factory and deleted again. While a live object exists the
// framework is the live object's: About neither starts nor shuts it down,
// and the live object is made current again afterwards. Answers the
// dispatch's result, or 1 when the factory gives no object or anything
// fails.
template <class Plugin>
short AboutOnTemporaryObject(Plugin* live, int index, AboutRecord* record, void** data,
                             void (*makeCurrent)(Plugin*), void (*shutDown)())
{
    if (live == nullptr)
        DravonInitialize();
    std::unique_ptr<Plugin> object;
    short result = 1;
    try {
        object.reset(Plugin::Create(index));
        if (object) {
            makeCurrent(object.get());
            result = object->DispatchAbout(record, data);
        }
    } catch (...) {
        result = 1;
    }
    object.reset();
    if (live != nullptr)
        makeCurrent(live);
    else
        shutDown();
    return result;
}

// A call for the live object only (Continue, Finish): 0 without one; else
// the object is made current and dispatched to.
template <class Plugin, class Record>
short DispatchToLiveObject(Plugin* live, void (*makeCurrent)(Plugin*), short (Plugin::*dispatch)(Record*, void**),
                           Record* record, void** data)
{
    if (live == nullptr)
        return 0;
    makeCurrent(live);
    return (live->*dispatch)(record, data);
}

// What a door answers when something of its own fails (starting the
// framework, making the object, reading the host's properties, the
// reporter): 1, with the live object, if any, and the framework gone.
inline short FailedDoorCall(void (*deleteLive)())
{
    try {
        deleteLive();
    } catch (...) {
    }
    return 1;
}

} // namespace Dravon
