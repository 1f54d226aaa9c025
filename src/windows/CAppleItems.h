#pragma once

#include "windows/CMenuItem.h"

namespace Dravon {

class CAppleMenu;

// The place-holder in the application menu that marks where the program's
// own entries start: it takes no entry, so items appended after it go in
// at the top of the platform menu, before the fixed entries. Its id is
// always kItem_AppleItems.
class CAppleItems : public CMenuItem {
public:
    CAppleItems();
    // Appended to the menu when one is given.
    explicit CAppleItems(CAppleMenu* menu);

    unsigned int InstallAt(CMenu* menu, unsigned int pos) override;
    unsigned int UninstallAt(CMenu* menu, unsigned int pos) override;
    // Itself for any position from `start` on; `start` stays.
    CMenuItem* FindItemByPos(unsigned int pos, unsigned int& start) override;
    bool IsEnabled() const override;
    bool IsChecked() const override;
};

} // namespace Dravon
