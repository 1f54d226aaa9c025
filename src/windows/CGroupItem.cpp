#include "windows/CGroupItem.h"

#include <algorithm>

namespace Dravon {

CGroupItem::CGroupItem(CItemID id) : CMenuItem(id) {}

CGroupItem::CGroupItem(CGroupItem* group, CItemID id) : CMenuItem(id)
{
    if (group)
        group->Append(this);
}

CGroupItem::~CGroupItem()
{
    Detach();
    DisposeAll();
}

unsigned int CGroupItem::ItemCount() const { return static_cast<unsigned int>(mChildren.Count()); }

unsigned int CGroupItem::ItemTotal() const
{
    unsigned int total = 0;
    for (unsigned long i = 0; i < mChildren.Count(); ++i)
        total += mChildren[i]->ItemTotal();
    return total;
}

CMenuItem* CGroupItem::GetItem(unsigned int index) { return index < ItemCount() ? mChildren[index] : nullptr; }

unsigned int CGroupItem::InstallAt(CMenu* menu, unsigned int pos)
{
    for (unsigned long i = 0; i < mChildren.Count(); ++i)
        pos = mChildren[i]->InstallAt(menu, pos);
    return pos;
}

unsigned int CGroupItem::UninstallAt(CMenu* menu, unsigned int pos)
{
    for (unsigned long i = mChildren.Count(); i-- > 0;)
        pos = mChildren[i]->UninstallAt(menu, pos);
    return pos;
}

unsigned int CGroupItem::DefaultsAt(CMenu* menu, unsigned int pos)
{
    for (unsigned long i = 0; i < mChildren.Count(); ++i)
        pos = mChildren[i]->DefaultsAt(menu, pos);
    return pos;
}

unsigned int CGroupItem::UpdateAt(CMessenger* receiver, CMenu* menu, unsigned int pos, bool keysOnly,
                                  bool menusOnly)
{
    if (menusOnly)
        return pos + ItemTotal();
    for (unsigned long i = 0; i < mChildren.Count(); ++i)
        pos = mChildren[i]->UpdateAt(receiver, menu, pos, keysOnly, false);
    return pos;
}

CMenu* CGroupItem::LocateMenu(CMenuID id)
{
    for (unsigned long i = 0; i < mChildren.Count(); ++i) {
        if (CMenu* const found = mChildren[i]->LocateMenu(id))
            return found;
    }
    return nullptr;
}

CMenuItem* CGroupItem::LocateItem(CItemID id)
{
    if (id == CItemID())
        return nullptr;
    if (id == ID())
        return this;
    for (unsigned long i = 0; i < mChildren.Count(); ++i) {
        if (CMenuItem* const found = mChildren[i]->LocateItem(id))
            return found;
    }
    return nullptr;
}

CMenuItem* CGroupItem::FindItemByPos(unsigned int pos, unsigned int& start)
{
    for (unsigned long i = 0; i < mChildren.Count(); ++i) {
        if (CMenuItem* const found = mChildren[i]->FindItemByPos(pos, start))
            return found;
    }
    return nullptr;
}

bool CGroupItem::HandleKeyCommand(CKeyboardMessage const& message)
{
    for (unsigned long i = 0; i < mChildren.Count(); ++i) {
        if (mChildren[i]->HandleKeyCommand(message))
            return true;
    }
    return false;
}

void CGroupItem::Insert(unsigned int index, CMenuItem* item)
{
    if (!item)
        return;
    // In two lists the item would be deleted twice.
    item->Detach();
    mChildren.Insert(std::min(index, ItemCount()), item);
    item->SetGroup(this);
    item->Install();
}

void CGroupItem::Append(CMenuItem* item) { Insert(ItemCount(), item); }

void CGroupItem::Prepend(CMenuItem* item) { Insert(0, item); }

CMenuItem* CGroupItem::Remove(CMenuItem* item)
{
    unsigned int const index = IndexOf(item);
    return index < ItemCount() ? RemoveIndex(index) : nullptr;
}

CMenuItem* CGroupItem::RemoveIndex(unsigned int index)
{
    if (index >= ItemCount())
        return nullptr;
    CMenuItem* const item = mChildren[index];
    item->Uninstall();
    item->SetGroup(nullptr);
    mChildren.RemoveAt(index);
    return item;
}

void CGroupItem::RemoveAll()
{
    for (unsigned int i = ItemCount(); i-- > 0;)
        RemoveIndex(i);
}

void CGroupItem::DisposeItem(CMenuItem* item) { delete Remove(item); }

void CGroupItem::DisposeIndex(unsigned int index) { delete RemoveIndex(index); }

void CGroupItem::DisposeAll()
{
    for (unsigned int i = ItemCount(); i-- > 0;)
        delete RemoveIndex(i);
}

unsigned int CGroupItem::IndexOf(CMenuItem const* item) const
{
    long const index = item ? mChildren.IndexOf(item) : -1;
    return index < 0 ? ItemCount() : static_cast<unsigned int>(index);
}

unsigned int CGroupItem::OffsetTo(CMenuItem const* item) const
{
    unsigned int offset = 0;
    for (unsigned long i = 0; i < mChildren.Count() && mChildren[i] != item; ++i)
        offset += mChildren[i]->ItemTotal();
    return offset;
}

unsigned int CGroupItem::PositionOf(CMenuItem const* item) const { return GetPosition() + OffsetTo(item); }

void CGroupItem::DetachAndRemoveAll()
{
    Detach();
    RemoveAll();
}

void CGroupItem::DetachAndDisposeAll()
{
    Detach();
    DisposeAll();
}

} // namespace Dravon
