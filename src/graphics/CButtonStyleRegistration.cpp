// The button style registry: CButtonGraphic's registry operations, the
// service that holds the map, and the registrations that fill it.
#include "graphics/CButtonStyleRegistration.h"

#include <map>
#include <memory>
#include <string>

#include "core/CService.h"
#include "graphics/CBevelButtonGraphic.h"
#include "graphics/CDisclosureButtonGraphic.h"
#include "graphics/CEmptyButtonGraphic.h"
#include "graphics/CToolButtonGraphic.h"

namespace Dravon {
namespace {

using StyleMap = std::map<std::string, CButtonGraphicFactory>;

// The registry's service. Its map is made when first needed, by
// RegisterStyle or by a look-up while registrations are alive, and again
// after each shutdown; it starts with every live registration, in the order
// they were made. Nothing is made at load, so a loaded program that never
// starts the framework holds no service.
class StyleRegistry final : public CServiceT<StyleMap> {
public:
    StyleMap* CreateInstance() override
    {
        auto map = std::make_unique<StyleMap>();
        for (CButtonStyleRegistration const* r = CButtonStyleRegistration::First(); r; r = r->Next())
            map->emplace(r->Name(), r->Factory());
        return map.release();
    }
};

StyleRegistry& Registry()
{
    static StyleRegistry registry;
    return registry;
}

// The map, made again when registrations are alive; null when there is none.
StyleMap* LiveMap() { return Registry().Get(CButtonStyleRegistration::AnyAlive()); }

// A factory's graphic; a plain one when the factory gives none.
CButtonGraphic* MadeBy(CButtonGraphicFactory factory)
{
    CButtonGraphic* const graphic = factory ? factory() : nullptr;
    return graphic ? graphic : new CButtonGraphic();
}

} // namespace

void CButtonGraphic::RegisterStyle(char const* name, CButtonGraphicFactory factory)
{
    Registry().Get(true)->emplace(name, factory);
}

void CButtonGraphic::UnregisterStyle(char const* name)
{
    if (StyleMap* const map = LiveMap())
        map->erase(name);
}

CButtonGraphic* CButtonGraphic::MakeStyle(char const* name, CButtonGraphicFactory defaultFactory)
{
    StyleMap const* const map = LiveMap();
    if (!map)
        return MadeBy(defaultFactory);
    auto const found = map->find(name);
    return MadeBy(found == map->end() ? nullptr : found->second);
}

// Made in this order at load, which is the order a new map takes them in.
CButtonStyleRegistration gToolButtonGraphic("CToolButtonGraphic", &CToolButtonGraphic::Make);
CButtonStyleRegistration gDisclosureButtonGraphic("CDisclosureButtonGraphic", &CDisclosureButtonGraphic::Make);
CButtonStyleRegistration gBevelButtonGraphic("CBevelButtonGraphic", &CBevelButtonGraphic::Make);
CButtonStyleRegistration gEmptyButtonGraphic("CEmptyButtonGraphic", &CEmptyButtonGraphic::Make);
CButtonStyleRegistration gButtonGraphic("CButtonGraphic", &CButtonGraphic::Make);

CButtonStyleRegistration::CButtonStyleRegistration(char const* name, CButtonGraphicFactory factory)
    : mName(name), mFactory(factory), mPrevious(sLast)
{
    (sLast ? sLast->mNext : sFirst) = this;
    sLast = this;
    // A map made later takes the registration with the others alive.
    if (StyleMap* const map = Registry().Get(false))
        map->emplace(mName, mFactory);
}

CButtonStyleRegistration::~CButtonStyleRegistration()
{
    (mPrevious ? mPrevious->mNext : sFirst) = mNext;
    (mNext ? mNext->mPrevious : sLast) = mPrevious;
    // Erased only from a map that exists: making one while the program ends
    // would serve no one.
    if (StyleMap* const map = Registry().Get(false))
        map->erase(mName);
}

} // namespace Dravon
