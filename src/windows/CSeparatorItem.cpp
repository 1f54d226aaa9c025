/*
 * Inserts the platform's own separator for a menu leaf that answers no to every query.
 */
#include "windows/CSeparatorItem.h"

#include "windows/CMenu.h"
#include "windows/STRAVELLCocoaMenu.h"

namespace Dravon {

CSeparatorItem::CSeparatorItem() : CSoloItem(CItemID()) {}

CSeparatorItem::CSeparatorItem(CGroupItem* group) : CSoloItem(CItemID())
{
    if (group)
        group->Append(this);
}

unsigned int CSeparatorItem::InstallAt(CMenu* menu, unsigned int pos)
{
    menu->GetOSMenu()->insertItem(plat::ui::MenuItem::separatorItem(), static_cast<int>(pos));
    // The position after the new entry is what UninstallAt expects: inserted at 3 it returns 4,
    // and UninstallAt with 4 removes index 3.
    return pos + 1;
}

CMenuItem* CSeparatorItem::LocateItem(CItemID) { return nullptr; }

bool CSeparatorItem::IsEnabled() const { return false; }

bool CSeparatorItem::IsChecked() const { return false; }

} // namespace Dravon
