/*
 * Stands in a menu without using up a position: installing and uninstalling return pos unchanged,
 * so following items are not shifted.
 */
#include "windows/CAppleItems.h"

#include "windows/CAppleMenu.h"
#include "windows/MenuIDs.h"

namespace Dravon {

CAppleItems::CAppleItems() : CMenuItem(kItem_AppleItems) {}

CAppleItems::CAppleItems(CAppleMenu* menu) : CMenuItem(kItem_AppleItems)
{
    if (menu)
        menu->Append(this);
}

unsigned int CAppleItems::InstallAt(CMenu*, unsigned int pos) { return pos; }

unsigned int CAppleItems::UninstallAt(CMenu*, unsigned int pos) { return pos; }

// With start 3, position 5 gives this item and position 2 gives null.
CMenuItem* CAppleItems::FindItemByPos(unsigned int pos, unsigned int& start) { return start <= pos ? this : nullptr; }

bool CAppleItems::IsEnabled() const { return true; }

bool CAppleItems::IsChecked() const { return false; }

} // namespace Dravon
