#pragma once

#include "core/CObjID.h"

namespace Dravon {

// The framework's standard menus.
extern CMenuID const kMenu_Apple;
extern CMenuID const kMenu_Edit;
extern CMenuID const kMenu_View;

} // namespace Dravon
