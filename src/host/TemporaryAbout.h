#pragma once

#include <memory>

#include "core/Framework.h"
#include "host/HostInterface.h"

namespace Dravon {

// The About call of a plug-in kind that keeps one live object between calls
// (filters, exports): About always works on an object of its own, made by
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

} // namespace Dravon
