/*
 * Gives a menu tree node its base behaviour: a leaf that takes no platform entry and asks its
 * group for its receiver, menu and position. Install, Uninstall, Defaults and Update look up the
 * menu and first index through GetMenuInfo, then hand over to their "At" counterparts, which
 * derived items override to do the work. An item in no menu is left alone by all four.
 */
#include "windows/CMenuItem.h"

#include "core/CMessenger.h"
#include "windows/CGroupItem.h"

namespace Dravon {

CMenuItem::CMenuItem(CItemID id) : mID(id) {}

// The derived part is already gone here, so virtual calls the group makes on the item reach the
// base versions: ItemTotal answers 0 and UninstallAt removes nothing.
CMenuItem::~CMenuItem() { CMenuItem::Detach(); }

void CMenuItem::SetGroup(CGroupItem* group) { mGroup = group; }

unsigned int CMenuItem::GetGroupIndex() const { return mGroup ? mGroup->IndexOf(this) : 0; }

CMessenger* CMenuItem::GetReceiver() const { return mGroup ? mGroup->GetReceiver() : nullptr; }

CMenu* CMenuItem::GetMenu() const { return mGroup ? mGroup->GetMenu() : nullptr; }

unsigned int CMenuItem::GetPosition() const { return mGroup ? mGroup->PositionOf(this) : 0; }

// Both outputs are set even on failure, so callers may pass uninitialised variables.
bool CMenuItem::GetMenuInfo(CMenu*& menu, unsigned int& pos) const
{
    menu = GetMenu();
    pos = menu ? GetPosition() : 0;
    return menu != nullptr;
}

unsigned int CMenuItem::ItemCount() const { return 0; }

unsigned int CMenuItem::ItemTotal() const { return 0; }

CMenuItem* CMenuItem::GetItem(unsigned int) { return nullptr; }

void CMenuItem::Install()
{
    CMenu* menu;
    unsigned int pos;
    if (GetMenuInfo(menu, pos))
        InstallAt(menu, pos);
}

// Answering pos unchanged tells a walk over siblings that this item used no entry, so the next one
// starts at the same index.
unsigned int CMenuItem::InstallAt(CMenu*, unsigned int pos) { return pos; }

void CMenuItem::Uninstall()
{
    CMenu* menu;
    unsigned int pos;
    // UninstallAt wants the index just after the entries: an item with 2 entries from index 2
    // passes 4, and entries 3 and 2 go in that order, which keeps the lower index valid.
    if (GetMenuInfo(menu, pos))
        UninstallAt(menu, pos + ItemTotal());
}

unsigned int CMenuItem::UninstallAt(CMenu*, unsigned int pos) { return pos; }

void CMenuItem::Detach()
{
    if (CGroupItem* const group = mGroup) {
        // mGroup is cleared after this call, so the item can still reach its menu through the
        // group when Remove begins. A second Detach finds no group and does nothing.
        group->Remove(this);
        mGroup = nullptr;
    }
}

CMenu* CMenuItem::LocateMenu(CMenuID) { return nullptr; }

CMenuItem* CMenuItem::LocateItem(CItemID id) { return id == mID ? this : nullptr; }

CMenuItem* CMenuItem::LocateItemByPos(unsigned int pos)
{
    unsigned int start = GetPosition();
    return FindItemByPos(pos, start);
}

CMenuItem* CMenuItem::FindItemByPos(unsigned int, unsigned int&) { return nullptr; }

bool CMenuItem::IsEnabled() const { return true; }
void CMenuItem::SetEnabled(bool, CMenu*, unsigned int) {}
bool CMenuItem::IsChecked() const { return false; }
void CMenuItem::SetChecked(bool, CMenu*, unsigned int) {}
CString CMenuItem::GetText() const { return CString(); }
void CMenuItem::SetText(CString const&, CMenu*, unsigned int) {}
CItemID CMenuItem::GetRadio() const { return CItemID(); }
void CMenuItem::SetRadio(CItemID, CMenu*, unsigned int) {}

void CMenuItem::Defaults()
{
    CMenu* menu;
    unsigned int pos;
    if (GetMenuInfo(menu, pos))
        DefaultsAt(menu, pos);
}

unsigned int CMenuItem::DefaultsAt(CMenu*, unsigned int pos) { return pos; }

void CMenuItem::Update(bool keysOnly, bool menusOnly)
{
    CMessenger* const receiver = GetReceiver();
    CMenu* menu;
    unsigned int pos;
    if (!GetMenuInfo(menu, pos))
        return;
    // Without a receiver nobody can answer for the item, so its defaults are applied, whatever the
    // two flags say.
    if (receiver)
        UpdateAt(receiver, menu, pos, keysOnly, menusOnly);
    else
        DefaultsAt(menu, pos);
}

unsigned int CMenuItem::UpdateAt(CMessenger*, CMenu*, unsigned int pos, bool, bool) { return pos; }

bool CMenuItem::HandleKeyCommand(CKeyboardMessage const&) { return false; }

bool CMenuItem::HandleSelect(CMenuSelection const&) { return false; }

bool CMenuItem::DispatchItemSelect(plat::ui::Event const*, HICommand const&) { return false; }

} // namespace Dravon
