/*
 * Maps draw and text modes to platform blend modes, keeping no state.
 */
#include "graphics/DrawModes.h"

#include "plat/gfx/Context.h"

namespace Dravon {

int OSDrawMode(EDrawMode mode)
{
    // Switching on the integer lets modes without an enumerator, such as 1, be matched.
    switch (static_cast<int>(mode)) {
    case 0:
        return plat::gfx::kBlendModeCopy;
    case 1:
    case 3:
    case 4:
    case 5:
    case 6:
    case 7:
        return plat::gfx::kBlendModeNormal;
    case 2:
        return plat::gfx::kBlendModeXOR;
    default:
        return plat::gfx::kBlendModeCopy;
    }
}

int OSTextMode(ETextMode mode)
{
    return mode == kTextMode_Opaque ? plat::gfx::kBlendModeCopy : plat::gfx::kBlendModeNormal;
}

} // namespace Dravon
