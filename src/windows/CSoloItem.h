#pragma once

#include "windows/CMenuItem.h"

namespace Dravon {

// The base of the leaves of a menu tree: an item that takes exactly one
// platform entry.
class CSoloItem : public CMenuItem {
public:
    explicit CSoloItem(CItemID id) : CMenuItem(id) {}
    // Leaves its group while it still is a leaf, so that its entry goes.
    ~CSoloItem() override;

    unsigned int ItemCount() const override;
    unsigned int ItemTotal() const override;
    CMenuItem* GetItem(unsigned int index) override;
    // Removes the entry just before `pos`, first cutting the entry's link
    // back to the item.
    unsigned int UninstallAt(CMenu* menu, unsigned int pos) override;
    CMenuItem* FindItemByPos(unsigned int pos, unsigned int& start) override;
    unsigned int DefaultsAt(CMenu* menu, unsigned int pos) override;
    unsigned int UpdateAt(CMessenger* receiver, CMenu* menu, unsigned int pos, bool keysOnly,
                          bool menusOnly) override;
};

} // namespace Dravon
