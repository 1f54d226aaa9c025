/*
 * Keeps an ordered list of menus and mirrors it as entries of the application's main menu. The
 * platform bar is held only weakly here, the application being its owner, so code that uses it
 * locks it first and copes with its absence. Menus can be listed at any time, but Insert makes a
 * platform entry only while the bar is on a desktop. Construction saves the application's former
 * main menu and destruction puts it back. Updates and key commands go through the menus in list
 * order.
 */
#include "windows/CMenuBar.h"

#include <algorithm>

#include "core/CMessenger.h"
#include "plat/ui/Application.h"
#include "plat/ui/Menu.h"
#include "windows/CDesktop.h"
#include "windows/CMenu.h"
#include "windows/MenuText.h"
#include "windows/STRAVELLCocoaMenu.h"

namespace Dravon {

CMenuBar::CMenuBar() { CreateOSBar(); }

CMenuBar::CMenuBar(CMessenger* receiver) : mReceiver(receiver) { CreateOSBar(); }

CMenuBar::~CMenuBar()
{
    // The desktop lets go first, then the menus are deleted while their entries can still be
    // found, and the former main menu returns last.
    if (mDesktop)
        mDesktop->RemoveMenuBar();
    DisposeAll();
    DisposeOSBar();
}

void CMenuBar::CreateOSBar()
{
    plat::ui::Application& application = plat::ui::Application::shared();
    // Has to be read before the new bar is installed, or the bar would save itself.
    mSavedMainMenu = application.mainMenu();
    if (mOSBar.expired()) {
        auto bar = std::make_shared<plat::ui::Menu>(u"");
        // The weak reference is taken before the move gives the only strong one to the
        // application.
        mOSBar = bar;
        application.setMainMenu(std::move(bar));
    }
}

void CMenuBar::DisposeOSBar()
{
    plat::ui::Application& application = plat::ui::Application::shared();
    if (mSavedMainMenu) {
        // Without a saved menu, the main menu is cleared only if it is still this bar, so one that
        // somebody else installed since then stays.
        application.setMainMenu(std::move(mSavedMainMenu));
    } else if (std::shared_ptr<plat::ui::Menu> const bar = mOSBar.lock(); bar && application.mainMenu() == bar) {
        // Made while the application had no main menu: it has none again,
        // rather than a bar whose menus are gone.
        application.setMainMenu(nullptr);
    }
    mSavedMainMenu = nullptr;
}

CMessenger* CMenuBar::GetReceiver() const { return mReceiver ? mReceiver : CMessenger::Bullseye(); }

CMessenger* CMenuBar::SetReceiver(CMessenger* receiver)
{
    CMessenger* const previous = mReceiver;
    mReceiver = receiver;
    return previous;
}

void CMenuBar::MenuTitleChanged(CMenu*)
{
    if (mDesktop)
        mDesktop->RedrawMenuBar(false);
}

void CMenuBar::MenuEnableChanged(CMenu*)
{
    if (mDesktop)
        mDesktop->RedrawMenuBar(false);
}

void CMenuBar::Insert(unsigned int index, CMenu* menu, bool addToList)
{
    if (!menu)
        return;
    if (addToList) {
        // Past the count the list would be written beyond its end.
        index = std::min(index, MenuCount());
        mMenus.Insert(index, menu);
    }
    menu->SetMenuBar(this);

    std::shared_ptr<plat::ui::Menu> const bar = mOSBar.lock();
    // Off the desktop the menu is only listed and linked. Its entry can be made later by a call
    // with addToList false, which leaves the list as it is.
    if (!mDesktop || !bar)
        return;
    std::optional<std::u16string> platformTitle = MenuPlatformText(menu->GetText(), false);
    // A menu whose title has no platform text stays in the list without an entry.
    if (!platformTitle)
        return;
    // A bar installed again puts each title in once.
    RemoveTitle(*menu);
    // The platform bar can hold fewer entries than the list, so the index is limited again: index
    // 2 in a bar with 1 entry inserts at 1.
    plat::ui::MenuItem& entry = bar->insertItemWithTitle(std::move(*platformTitle), nullptr, u"",
                                                         std::min(static_cast<int>(index), bar->numberOfItems()));
    // The link to the former parent is cleared before the menu is hung under its new entry.
    menu->GetOSMenu()->setSupermenu(nullptr);
    bar->setSubmenu(menu->GetSharedOSMenu(), entry);
    plat::ui::Application::shared().setMainMenu(bar);
    mDesktop->RedrawMenuBar(false);
}

void CMenuBar::Append(CMenu* menu) { Insert(MenuCount(), menu, true); }

void CMenuBar::Prepend(CMenu* menu) { Insert(0, menu, true); }

void CMenuBar::RemoveTitle(CMenu& menu)
{
    std::shared_ptr<plat::ui::Menu> const bar = mOSBar.lock();
    if (!bar)
        return;
    // Runs backwards so that a removal does not shift entries still to be looked at. Entries are
    // found by their submenu, not their title, so equal titles do not matter; the menu must still
    // have its platform menu, or entries without a submenu would match.
    for (int i = bar->numberOfItems(); i-- > 0;) {
        if (bar->itemAtIndex(i)->submenu() == menu.GetOSMenu())
            bar->removeItemAtIndex(i);
    }
}

CMenu* CMenuBar::RemoveIndex(unsigned int index)
{
    if (index >= MenuCount())
        return nullptr;
    CMenu* const menu = mMenus.RemoveAt(index);
    // With the link cleared, a later Detach of the menu does not come back to this bar. The menu
    // is handed to the caller, not deleted.
    menu->SetMenuBar(nullptr);
    RemoveTitle(*menu);
    return menu;
}

CMenu* CMenuBar::Remove(CMenu* menu)
{
    unsigned int const index = IndexFromMenu(menu);
    return index < MenuCount() ? RemoveIndex(index) : nullptr;
}

CMenu* CMenuBar::RemoveID(CMenuID id)
{
    unsigned int const index = IndexFromID(id);
    return index < MenuCount() ? RemoveIndex(index) : nullptr;
}

void CMenuBar::RemoveAll()
{
    for (unsigned int i = MenuCount(); i-- > 0;)
        RemoveIndex(i);
}

void CMenuBar::DisposeAll()
{
    // Each menu leaves the list before it is deleted, so the list holds no dangling pointer and
    // the destructor finds no bar to leave. For 2 menus the indexes are 1 and 0; for none the loop
    // ends at once.
    for (unsigned int i = MenuCount(); i-- > 0;)
        delete RemoveIndex(i);
}

void CMenuBar::Detach()
{
    if (CDesktop* const desktop = mDesktop) {
        desktop->RemoveMenuBar();
        mDesktop = nullptr;
    }
}

void CMenuBar::DetachAndRemoveAll()
{
    // Leaving the desktop first means the menus are taken out of a bar that is no longer shown.
    Detach();
    RemoveAll();
}

void CMenuBar::DetachAndDisposeAll()
{
    Detach();
    DisposeAll();
}

CMenu* CMenuBar::GetMenu(unsigned int index) const { return index < MenuCount() ? mMenus[index] : nullptr; }

unsigned int CMenuBar::IndexFromMenu(CMenu const* menu) const
{
    long const index = mMenus.IndexOf(menu);
    // The count stands for "not found"; callers compare against it, and GetMenu turns it into
    // null.
    return index < 0 ? MenuCount() : static_cast<unsigned int>(index);
}

unsigned int CMenuBar::IndexFromID(CMenuID id) const
{
    for (unsigned int i = 0; i < MenuCount(); ++i) {
        if (mMenus[i]->GetMenuID().Value() == id.Value())
            return i;
    }
    return MenuCount();
}

CMenu* CMenuBar::MenuFromID(CMenuID id) const { return id.Value() == 0 ? nullptr : GetMenu(IndexFromID(id)); }

CMenuItem* CMenuBar::LocateItem(CItemID id)
{
    // An id of 0 means no id, so it finds nothing rather than the first item without one.
    if (id.Value() == 0)
        return nullptr;
    for (unsigned int i = 0; i < MenuCount(); ++i) {
        if (CMenuItem* const found = mMenus[i]->LocateItem(id))
            return found;
    }
    return nullptr;
}

CMenu* CMenuBar::LocateMenu(CMenuID id)
{
    if (id.Value() == 0)
        return nullptr;
    for (unsigned int i = 0; i < MenuCount(); ++i) {
        if (CMenu* const found = mMenus[i]->LocateMenu(id))
            return found;
    }
    return nullptr;
}

void CMenuBar::Defaults()
{
    for (unsigned int i = 0; i < MenuCount(); ++i)
        mMenus[i]->Defaults();
}

void CMenuBar::Update(bool keysOnly, bool menusOnly)
{
    if (!menusOnly) {
        if (CMessenger* const receiver = GetReceiver())
            receiver->PropagateMenuPrepare(nullptr, keysOnly);
    }
    for (unsigned int i = 0; i < MenuCount(); ++i)
        mMenus[i]->Update(keysOnly, menusOnly);
}

bool CMenuBar::HandleKeyCommand(CKeyboardMessage const& message)
{
    for (unsigned int i = 0; i < MenuCount(); ++i) {
        // The first menu that takes the key ends the search, so for a shortcut used twice the
        // earlier menu wins.
        if (mMenus[i]->HandleKeyCommand(message))
            return true;
    }
    return false;
}

} // namespace Dravon
