#include "windows/MenuIDs.h"

namespace Dravon {

CMenuID const kMenu_Apple("dravon/menu/apple");
CMenuID const kMenu_Edit("dravon/menu/edit");
CMenuID const kMenu_View("dravon/menu/view");

} // namespace Dravon
