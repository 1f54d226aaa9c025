/*
 * Gives a menu leaf the width of one platform entry: a position is passed through the calls, and
 * updating moves it one forward, uninstalling one back.
 */
#include "windows/CSoloItem.h"

#include "windows/CMenu.h"
#include "windows/STRAVELLCocoaMenu.h"
#include "windows/STRAVELLCocoaMenuItem.h"

namespace Dravon {

CSoloItem::~CSoloItem() { Detach(); }

unsigned int CSoloItem::ItemCount() const { return 1; }

unsigned int CSoloItem::ItemTotal() const { return 1; }

CMenuItem* CSoloItem::GetItem(unsigned int) { return this; }

unsigned int CSoloItem::UninstallAt(CMenu* menu, unsigned int pos)
{
    // Nothing lies before position 0, and the unsigned pos - 1 below would wrap.
    if (pos == 0)
        return pos;
    STRAVELLCocoaMenu* const platform = menu->GetOSMenu();
    int const index = static_cast<int>(pos - 1);
    if (index < platform->numberOfItems()) {
        // The entry may outlive its removal (whoever holds it): it must not
        // reach this item any more.
        if (auto* const entry = dynamic_cast<STRAVELLCocoaMenuItem*>(platform->itemAtIndex(index)))
            entry->setDravonMenuItem(nullptr);
        platform->removeItemAtIndex(index);
    }
    return pos - 1;
}

CMenuItem* CSoloItem::FindItemByPos(unsigned int pos, unsigned int& start)
{
    // The count goes up on a match too: with start 2 and pos 2 this item is returned and start
    // becomes 3.
    return start++ == pos ? this : nullptr;
}

unsigned int CSoloItem::DefaultsAt(CMenu*, unsigned int pos) { return pos + 1; }

unsigned int CSoloItem::UpdateAt(CMessenger*, CMenu*, unsigned int pos, bool, bool) { return pos + 1; }

} // namespace Dravon
