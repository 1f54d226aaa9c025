#pragma once

#include "core/CObjID.h"
#include "core/CommandIDs.h"

namespace Dravon {

// The framework's standard menus, made from their names when the program
// loads ("dravon/menu/apple", ...); the standard commands are the core's
// (core/CommandIDs.h).
extern CMenuID const kMenu_Apple;
extern CMenuID const kMenu_File;
extern CMenuID const kMenu_Edit;
extern CMenuID const kMenu_View;
extern CMenuID const kMenu_Window;
extern CMenuID const kMenu_Help;

// The place-holder of the program's own entries in the application menu.
extern CItemID const kItem_AppleItems;

// No menu, no item.
inline CMenuID const kMenu_NULL {};
inline CItemID const kItem_NULL {};

} // namespace Dravon
