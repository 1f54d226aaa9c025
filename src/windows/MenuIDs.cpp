/*
 * Defines the identifiers of the standard menus and the application menu's place-holder item, each
 * from its own name string.
 */
#include "windows/MenuIDs.h"

namespace Dravon {

CMenuID const kMenu_Apple("dravon/menu/apple");
CMenuID const kMenu_File("dravon/menu/file");
CMenuID const kMenu_Edit("dravon/menu/edit");
CMenuID const kMenu_View("dravon/menu/view");
CMenuID const kMenu_Window("dravon/menu/window");
CMenuID const kMenu_Help("dravon/menu/help");
CItemID const kItem_AppleItems("dravon/item/appleItems");

} // namespace Dravon
