#pragma once

#include <string>

#include "graphics/CButtonGraphic.h"

namespace Dravon {

// A button style registered for as long as the object lives: made at load
// (a static object), it registers its name and factory with the style
// registry, and when the program ends it unregisters the name.
//
// The registry remembers every registration alive, and its map, a service,
// starts with them, in the order they were made. The map is made when first
// needed, not at load; the framework's shutdown disposes of it with the
// other services, and the next use makes it again, so that a name keeps
// resolving after the framework starts again (the bundle shuts the
// framework down whenever its plug-in object is unloaded, while the objects
// made at load live on):
//
//   load           R1, R2, ... alive             no map
//   first use      map made from R1, R2, ...     map {R1, R2, ...}
//   DravonDispose                                 no map
//   next use       map made from R1, R2, ...     map {R1, R2, ...}
//
// A registration made while a map exists enters it at once (unless its name
// is taken). Names registered by RegisterStyle alone do not come back.
class CButtonStyleRegistration {
public:
    CButtonStyleRegistration(char const* name, CButtonGraphicFactory factory);
    // Forgets the registration, and erases the name from the map when there
    // is one (making none).
    ~CButtonStyleRegistration();
    CButtonStyleRegistration(CButtonStyleRegistration const&) = delete;
    CButtonStyleRegistration& operator=(CButtonStyleRegistration const&) = delete;

    std::string const& Name() const { return mName; }
    CButtonGraphicFactory Factory() const { return mFactory; }

    // Whether any registration is alive; the first of them, in the order
    // they were made, and the one after this one.
    static bool AnyAlive() { return sFirst != nullptr; }
    static CButtonStyleRegistration const* First() { return sFirst; }
    CButtonStyleRegistration const* Next() const { return mNext; }

private:
    std::string mName;
    CButtonGraphicFactory mFactory;
    CButtonStyleRegistration* mPrevious = nullptr;
    CButtonStyleRegistration* mNext = nullptr;

    static inline constinit CButtonStyleRegistration* sFirst = nullptr;
    static inline constinit CButtonStyleRegistration* sLast = nullptr;
};

// The registrations of the five button graphics, made at load.
extern CButtonStyleRegistration gButtonGraphic;
extern CButtonStyleRegistration gToolButtonGraphic;
extern CButtonStyleRegistration gDisclosureButtonGraphic;
extern CButtonStyleRegistration gBevelButtonGraphic;
extern CButtonStyleRegistration gEmptyButtonGraphic;

} // namespace Dravon
