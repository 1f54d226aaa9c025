// The icon and icon-set makers of the drawing tools, from their tables
// (graphics/DrawToolsTables.h).
#include "core/Framework.h"
#include "graphics/CDrawTools.h"

namespace Dravon {
namespace {

// Artwork that only the Aqua interface has; none elsewhere.
char const* AquaOnly(char const* resource) { return UIMacAqua() ? resource : nullptr; }

} // namespace

#define DRAVON_DEFINE_ICON_MAKER(name, resource)                                                                     \
    CIcon* CDrawTools::Make_Icon_##name() { return new CIcon(resource); }
DRAVON_DRAW_TOOLS_ICONS(DRAVON_DEFINE_ICON_MAKER)
#undef DRAVON_DEFINE_ICON_MAKER

// Without a resource the set is empty, and nothing is loaded.
#define DRAVON_DEFINE_ICON_SET_MAKER(name, resource)                                                                 \
    CIconSet* CDrawTools::Make_IconSet_##name()                                                                       \
    {                                                                                                                 \
        char const* const file = resource;                                                                            \
        return file ? new CIconSet(file) : new CIconSet();                                                            \
    }
DRAVON_DRAW_TOOLS_ICON_SETS(DRAVON_DEFINE_ICON_SET_MAKER)
#undef DRAVON_DEFINE_ICON_SET_MAKER

} // namespace Dravon
