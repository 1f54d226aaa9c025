#pragma once

#include "core/CList.h"
#include "windows/CMenuItem.h"

namespace Dravon {

// A menu item that holds an ordered list of child items, which it owns. Its
// entries are its children's, one after the other: inserting a child
// installs the child's entries when the group is in a menu, removing one
// takes them out, and a group inserted later installs all its children.
class CGroupItem : public CMenuItem {
public:
    explicit CGroupItem(CItemID id);
    // Appended to `group` when one is given.
    CGroupItem(CGroupItem* group, CItemID id);
    // Leaves its group, then deletes its children.
    ~CGroupItem() override;

    unsigned int ItemCount() const override;
    unsigned int ItemTotal() const override;
    CMenuItem* GetItem(unsigned int index) override;

    unsigned int InstallAt(CMenu* menu, unsigned int pos) override;
    unsigned int UninstallAt(CMenu* menu, unsigned int pos) override;
    unsigned int DefaultsAt(CMenu* menu, unsigned int pos) override;
    unsigned int UpdateAt(CMessenger* receiver, CMenu* menu, unsigned int pos, bool keysOnly,
                          bool menusOnly) override;

    CMenu* LocateMenu(CMenuID id) override;
    CMenuItem* LocateItem(CItemID id) override;
    CMenuItem* FindItemByPos(unsigned int pos, unsigned int& start) override;
    // Children in order until one takes the key.
    bool HandleKeyCommand(CKeyboardMessage const& message) override;

    // Inserts at `index`, clamped to the count, and installs the item; the
    // group owns it from then on. An item still in a group leaves it first.
    // Null does nothing.
    virtual void Insert(unsigned int index, CMenuItem* item);
    virtual void Append(CMenuItem* item);
    virtual void Prepend(CMenuItem* item);
    // Uninstalls the child and hands it back to the caller, who owns it
    // now; null when it is not a child or the index is out of range.
    virtual CMenuItem* Remove(CMenuItem* item);
    virtual CMenuItem* RemoveIndex(unsigned int index);
    virtual void RemoveAll();
    // As Remove, and the child is deleted.
    virtual void DisposeItem(CMenuItem* item);
    virtual void DisposeIndex(unsigned int index);
    virtual void DisposeAll();
    // The child's index; the count when it is null or not a child.
    virtual unsigned int IndexOf(CMenuItem const* item) const;
    // The entries of the children before the item (of all of them when it
    // is not a child), and that from the group's own position.
    virtual unsigned int OffsetTo(CMenuItem const* item) const;
    virtual unsigned int PositionOf(CMenuItem const* item) const;
    virtual void DetachAndRemoveAll();
    virtual void DetachAndDisposeAll();

private:
    CList<CMenuItem> mChildren;
};

} // namespace Dravon
