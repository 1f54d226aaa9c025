#pragma once

#include <string>

#include "plat/ui/Menu.h"

namespace Dravon {

class CMenuItem;

// The platform entry of a text item. Its action, which it sends to itself,
// chooses the item (menuEventHandler); its link to the item is not owned,
// and the item cuts it when it leaves the menu, so that an entry that
// outlives it reaches nothing.
class STRAVELLCocoaMenuItem : public plat::ui::MenuItem {
public:
    explicit STRAVELLCocoaMenuItem(std::u16string title);

    void setDravonMenuItem(CMenuItem* item) { menuItem = item; }
    CMenuItem* dravonMenuItem() const { return menuItem; }

    // The menu's enabling: the item's own state when `enable`, else
    // disabled. Nothing without an item.
    void setEnableItem(bool enable);

    // The item is chosen: the current tip goes, and the item's HandleSelect
    // gets a selection with the current event's modifiers, now. Nothing
    // thrown leaves it: the report ladder takes it.
    void menuEventHandler(plat::ui::MenuItem& sender);

private:
    CMenuItem* menuItem = nullptr;
};

} // namespace Dravon
