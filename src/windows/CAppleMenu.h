#pragma once

#include "windows/CMenu.h"

namespace Dravon {

class CAppleItems;
class CKeyCommand;

// The application menu: a menu whose platform menu the platform uses as its
// own (the application menu), with the fixed entries Services, Hide, Hide
// Others, Show All and Quit. They are platform entries, not items of the
// tree; the program's own items go in above them, in append order, after
// the place-holder (CAppleItems) that is the menu's first item.
//
// Its title is the one character U+0014, which never reaches the platform
// menu. Made with construction word 0, the menu starts disabled, and an
// update pass leaves it so unless a handler enables it.
class CAppleMenu : public CMenu {
public:
    CAppleMenu(CMenuBar* bar, CMenuID id);
    // Removes the items without deleting them (they are whoever added
    // them's), deletes the place-holder, then is destroyed as a menu.
    ~CAppleMenu() override;

    void SetAutoEnableMenuItems(bool autoenable);
    CAppleItems* GetAppleItems() const { return mAppleItems; }

private:
    CAppleItems* mAppleItems;
};

// The key of the system preferences item; nothing here.
void SetSystemPrefsMenuKey(CKeyCommand const& command);

} // namespace Dravon
