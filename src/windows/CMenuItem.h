#pragma once

#include "core/CObjID.h"
#include "core/CString.h"

namespace plat::ui {
struct Event;
}

namespace Dravon {

class CGroupItem;
class CKeyboardMessage;
class CMenu;
class CMenuSelection;
class CMessenger;
struct HICommand;

// A node of a menu tree. Menus keep their entries as a tree of items: groups
// (CGroupItem) hold ordered children, a menu (CMenu) is the group at the
// root that owns one platform menu, and leaves (CSoloItem and its kinds)
// take one platform entry each. The items of one menu occupy consecutive
// entries of its platform menu:
//
//   CMenu "Edit"             entries
//     CTextItem Undo           0
//     CSeparatorItem           1
//     CGroupItem               2 .. 3     (ItemTotal 2)
//       CTextItem Cut          2
//       CTextItem Copy         3
//     CTextItem Select All     4
//
// No index is stored: an item finds its first entry from its place in the
// tree (GetPosition: its group's position plus the entries of the siblings
// before it), so an item inserted, removed or updated always finds its
// entries. Operations ending in "At" take that first index and answer the
// index just after the item's entries.
//
// The base item is enabled, unchecked, without text or radio group, and
// takes no entry.
class CMenuItem {
public:
    // The construction word of menus and items.
    enum : unsigned int {
        kNoUpdate = 1,
        kNoDefaults = 2,
        kEnabled = 4,
        kChecked = 8,
        kEnabledByDefault = 16,
        kCheckedByDefault = 32,
        kKeepAccelerators = 64,
    };

    explicit CMenuItem(CItemID id);
    // Leaves its group.
    virtual ~CMenuItem();
    CMenuItem(CMenuItem const&) = delete;
    CMenuItem& operator=(CMenuItem const&) = delete;

    CItemID ID() const { return mID; }
    // The group that holds the item (not owned); null while it is free.
    CGroupItem* GetGroup() const { return mGroup; }

    virtual void SetGroup(CGroupItem* group);
    // The item's index in its group; 0 without one.
    virtual unsigned int GetGroupIndex() const;
    // Where the item's messages go: its group's receiver; null without one.
    virtual CMessenger* GetReceiver() const;
    // The menu the item is in and the platform index of its first entry;
    // null and 0 for an item in none.
    virtual CMenu* GetMenu() const;
    virtual unsigned int GetPosition() const;
    // Both of those; false, with pos 0, when the item is in no menu.
    virtual bool GetMenuInfo(CMenu*& menu, unsigned int& pos) const;
    // Children, and the platform entries the subtree takes.
    virtual unsigned int ItemCount() const;
    virtual unsigned int ItemTotal() const;
    virtual CMenuItem* GetItem(unsigned int index);

    // Puts the item's entries into its menu's platform menu, when it is in
    // a menu, or takes them out.
    virtual void Install();
    virtual unsigned int InstallAt(CMenu* menu, unsigned int pos);
    virtual void Uninstall();
    // Removes the entries that end just before `pos`, last first.
    virtual unsigned int UninstallAt(CMenu* menu, unsigned int pos);
    // Leaves the group.
    virtual void Detach();

    virtual CMenu* LocateMenu(CMenuID id);
    // This item for its own id; the id 0 is never found.
    virtual CMenuItem* LocateItem(CItemID id);
    // The leaf at a platform index of the item's menu.
    virtual CMenuItem* LocateItemByPos(unsigned int pos);
    // The leaf at `pos` among the entries that start at `start`, which the
    // search moves past the entries it visits.
    virtual CMenuItem* FindItemByPos(unsigned int pos, unsigned int& start);

    // The states that menu messages ask about and set. The setters take the
    // menu and index the item sits at (null: find them).
    virtual bool IsEnabled() const;
    virtual void SetEnabled(bool enabled, CMenu* menu, unsigned int pos);
    virtual bool IsChecked() const;
    virtual void SetChecked(bool checked, CMenu* menu, unsigned int pos);
    virtual CString GetText() const;
    virtual void SetText(CString const& text, CMenu* menu, unsigned int pos);
    virtual CItemID GetRadio() const;
    virtual void SetRadio(CItemID radio, CMenu* menu, unsigned int pos);

    // Gives each item its default states.
    virtual void Defaults();
    virtual unsigned int DefaultsAt(CMenu* menu, unsigned int pos);
    // The update pass: one menu message per item to the receiver, the
    // defaults for what no handler set (no receiver: the defaults alone).
    // keysOnly: a key is about to be matched, and items without a key
    // command sit it out. menusOnly: only menus answer, their items are not
    // visited.
    virtual void Update(bool keysOnly, bool menusOnly);
    virtual unsigned int UpdateAt(CMessenger* receiver, CMenu* menu, unsigned int pos, bool keysOnly,
                                  bool menusOnly);

    // A key message that may choose the item; whether it did.
    virtual bool HandleKeyCommand(CKeyboardMessage const& message);
    // The item was chosen.
    virtual bool HandleSelect(CMenuSelection const& selection);
    virtual bool DispatchItemSelect(plat::ui::Event const* event, HICommand const& command);

private:
    CGroupItem* mGroup = nullptr;
    CItemID mID;
};

} // namespace Dravon
