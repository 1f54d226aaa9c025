#pragma once

#include <memory>

#include "core/CList.h"
#include "core/CObjID.h"

namespace plat::ui {
class Menu;
}

namespace Dravon {

class CDesktop;
class CKeyboardMessage;
class CMenu;
class CMenuItem;
class CMessenger;

// An ordered list of menus with its own platform menu bar: a platform menu
// whose entries' submenus are the menus' platform menus. Making a bar makes
// its platform bar the application's main menu, and destroying it puts the
// main menu of before back (none, when there was none and the bar is still
// the main menu). The bar owns its menus.
//
// Only a bar installed on the desktop (CDesktop::InstallMenuBar) puts its
// menus' titles into the platform bar: while detached, inserted menus only
// join the list; installing puts every title in, and titles inserted later
// go in at once. Removing a menu takes its title out again, so that the
// platform bar never shows a menu the bar no longer has.
//
// The bar finds menus and items by id, runs update passes over all its
// menus, and offers key messages to them. Its menus' messages go to the
// bar's receiver, else the bullseye.
class CMenuBar {
public:
    CMenuBar();
    explicit CMenuBar(CMessenger* receiver);
    // Leaves the desktop, deletes its menus, and gives the main menu back.
    virtual ~CMenuBar();
    CMenuBar(CMenuBar const&) = delete;
    CMenuBar& operator=(CMenuBar const&) = delete;

    // Never null but when there is no bullseye.
    virtual CMessenger* GetReceiver() const;
    // Answers the previous receiver.
    virtual CMessenger* SetReceiver(CMessenger* receiver);
    // A menu's title or enabled state changed: an installed bar redraws the
    // platform bar.
    virtual void MenuTitleChanged(CMenu* menu);
    virtual void MenuEnableChanged(CMenu* menu);

    // Inserts at `index` (clamped to the count) when addToList, links the
    // menu to the bar, and puts its title into the platform bar when the
    // bar is installed. Null does nothing.
    virtual void Insert(unsigned int index, CMenu* menu, bool addToList);
    virtual void Append(CMenu* menu);
    virtual void Prepend(CMenu* menu);
    // Takes the menu out and hands it back, the caller owning it now; null
    // when it is not in the bar.
    virtual CMenu* Remove(CMenu* menu);
    virtual CMenu* RemoveIndex(unsigned int index);
    virtual CMenu* RemoveID(CMenuID id);
    virtual void RemoveAll();
    // As RemoveAll, and the menus are deleted.
    virtual void DisposeAll();
    // Leaves the desktop when installed.
    virtual void Detach();
    virtual void DetachAndRemoveAll();
    virtual void DetachAndDisposeAll();
    // The first match of the menus in order; null for id 0.
    virtual CMenuItem* LocateItem(CItemID id);
    virtual CMenu* LocateMenu(CMenuID id);
    virtual void Defaults();
    // First each messenger up from the receiver prepares (with no menu),
    // unless only menus update; then each menu's update, in order.
    virtual void Update(bool keysOnly, bool menusOnly);
    // The menus in order, until one takes the key.
    virtual bool HandleKeyCommand(CKeyboardMessage const& message);

    unsigned int MenuCount() const { return static_cast<unsigned int>(mMenus.Count()); }
    // Null out of range.
    CMenu* GetMenu(unsigned int index) const;
    // The menu's index; the count when it is absent.
    unsigned int IndexFromMenu(CMenu const* menu) const;
    // The first menu with the id: its index, or the count; the menu, or
    // null (always for id 0).
    unsigned int IndexFromID(CMenuID id) const;
    CMenu* MenuFromID(CMenuID id) const;

    // The desktop where the bar is installed; the desktop sets and clears
    // it.
    CDesktop* GetDesktop() const { return mDesktop; }
    void SetDesktop(CDesktop* desktop) { mDesktop = desktop; }
    // The platform bar; null once it is no longer the main menu.
    std::shared_ptr<plat::ui::Menu> GetOSBar() const { return mOSBar.lock(); }

protected:
    // Keeps the main menu and makes a new platform bar the main menu.
    void CreateOSBar();
    // Gives the kept main menu back; without one, takes the platform bar
    // down from the main menu.
    void DisposeOSBar();

private:
    // Takes the menu's title entry out of the platform bar.
    void RemoveTitle(CMenu& menu);

    CMessenger* mReceiver = nullptr;
    CList<CMenu> mMenus;
    // The application holds the platform bar while it is the main menu.
    std::weak_ptr<plat::ui::Menu> mOSBar;
    std::shared_ptr<plat::ui::Menu> mSavedMainMenu;
    CDesktop* mDesktop = nullptr;
};

} // namespace Dravon
