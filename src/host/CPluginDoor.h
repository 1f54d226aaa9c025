#pragma once

#include <map>
#include <memory>
#include <utility>

#include "core/Framework.h"
#include "host/HostInterface.h"
#include "plat/loop/AutoreleasePool.h"

namespace Dravon {

// The life of one kind of plug-in object (format, filter or export) across
// the host's calls, the same for every kind:
//
//   Enter        the frame of one host call: an autorelease pool around it,
//                the result always written, and anything thrown answered 1
//                with the call's object deleted and the framework shut down
//   Make         a new live object from the kind's factory, the framework
//                started when no object of the kind was alive; the host's
//                interface properties read from the call's record
//   Live         the object kept from an earlier call, made current
//   Delete       the object made current and deleted, then the framework
//                shut down (Plugin::ShutDownFramework)
//   About        a temporary object that never disturbs a live one
//
// Formats keep one live object per plug-in index (the key); filters and
// exports one in all, under kOnlyObject. Every object the door hands a call
// is made current first: the kind's current object (Current), the current
// process and plug-in, and whatever its class keeps current besides
// (CImagrixPlugin::BecomeCurrent), so an About in the middle of a run, whose
// own object replaced them all, leaves each pointing at the live object
// again.
template <class Plugin> class CPluginDoor {
public:
    // The key of the kinds that keep a single live object.
    static constexpr int kOnlyObject = 0;

    // The kind's current object: the one made last or made current again,
    // until it goes; null when there is none.
    static Plugin* Current() { return sCurrent; }
    // For the kind's constructor and destructor: a new object is current,
    // one that goes is current no longer.
    static void Constructed(Plugin* object) { sCurrent = object; }
    static void Destroyed(Plugin* object)
    {
        if (sCurrent == object)
            sCurrent = nullptr;
    }

    // The object becomes the kind's current object, and with it the current
    // process and plug-in (and what else its class keeps current).
    static void MakeCurrent(Plugin* object)
    {
        sCurrent = object;
        object->BecomeCurrent();
    }

    // The live object under the key, made current; null when there is none.
    static Plugin* Live(int key)
    {
        auto const found = sLive.find(key);
        if (found == sLive.end() || !found->second)
            return nullptr;
        MakeCurrent(found->second.get());
        return found->second.get();
    }

    // A new live object under the key, made by the kind's factory for the
    // plug-in index and made current, then given the interface properties
    // of the call's record when there is one. Null when the factory gives
    // none; a framework started for it is shut down again.
    template <class Record> static Plugin* Make(int key, int index, Record const* record)
    {
        bool const starting = sLive.empty();
        if (starting)
            DravonInitialize();
        // Held here until the door takes it, so that a failure on the way
        // deletes it.
        std::unique_ptr<Plugin> made(Plugin::Create(index));
        if (!made) {
            if (starting)
                Plugin::ShutDownFramework();
            return nullptr;
        }
        MakeCurrent(made.get());
        if (record != nullptr) {
            made->InitializeHiDPIOnce(record->propertyProcs);
            made->InitializeUI(record->propertyProcs);
        }
        Plugin* const object = made.get();
        sLive[key] = std::move(made);
        return object;
    }

    // The live object under the key, or else a new one (Make).
    template <class Record> static Plugin* LiveOrMake(int key, int index, Record const* record)
    {
        Plugin* const live = Live(key);
        return live != nullptr ? live : Make(key, index, record);
    }

    // The key's object, if any, made current and deleted; then the framework
    // is shut down, object or none.
    static void Delete(int key)
    {
        auto const found = sLive.find(key);
        if (found != sLive.end()) {
            std::unique_ptr<Plugin> object = std::move(found->second);
            sLive.erase(found);
            if (object) {
                MakeCurrent(object.get());
                object.reset();
            }
        }
        Plugin::ShutDownFramework();
    }

    // The About call on an object of its own, made by the factory and
    // deleted again. While an object is alive the framework is the live
    // object's: About neither starts nor shuts it down, and the live object
    // is made current again afterwards. Answers the dispatch's result, or 1
    // when the factory gives no object or anything fails.
    static short About(int key, int index, AboutRecord* record, void** data)
    {
        auto const found = sLive.find(key);
        Plugin* const live = found != sLive.end() ? found->second.get() : nullptr;
        if (live == nullptr)
            DravonInitialize();
        std::unique_ptr<Plugin> object;
        short result = 1;
        try {
            object.reset(Plugin::Create(index));
            if (object) {
                MakeCurrent(object.get());
                result = object->DispatchAbout(record, data);
            }
        } catch (...) {
            result = 1;
        }
        object.reset();
        if (live != nullptr)
            MakeCurrent(live);
        else
            Plugin::ShutDownFramework();
        return result;
    }

    // A call for the live object only (Continue, Finish): 0 without one.
    template <class Record>
    static short DispatchToLive(int key, short (Plugin::*dispatch)(Record*, void**), Record* record, void** data)
    {
        Plugin* const object = Live(key);
        return object != nullptr ? (object->*dispatch)(record, data) : 0;
    }

    // One host call: `route` answers the result; what it throws ends the
    // key's object and the framework, and the call answers 1.
    template <class Route> static void Enter(int key, short* result, Route&& route)
    {
        plat::loop::AutoreleasePool pool;
        short answer = 0;
        try {
            answer = route();
        } catch (...) {
            answer = 1;
            try {
                Delete(key);
            } catch (...) {
            }
        }
        *result = answer;
    }

private:
    static inline std::map<int, std::unique_ptr<Plugin>> sLive;
    static inline Plugin* sCurrent = nullptr;
};

} // namespace Dravon
