/*
 * Implements the copying of messages and the item access of menu messages. A copy takes every base
 * field but the posted mark. Menu messages hold a bare pointer to their item and reach it through
 * the windows layer, so the core can work without the item's definition; setters also pass on the
 * menu and index.
 */
#include "core/CMessage.h"

#include "core/UpperLayers.h"

namespace Dravon {

CMessage::CMessage(CMessage const& source)
    : mSender(source.mSender), mModifiers(source.mModifiers), mTime(source.mTime), mID(source.mID),
      mFlags(source.mFlags & ~kPosted)
{
}

CMessage& CMessage::operator=(CMessage const& source)
{
    // Without this test, assigning a posted message to itself would clear its mark.
    if (this != &source) {
        mSender = source.mSender;
        mModifiers = source.mModifiers;
        mTime = source.mTime;
        mID = source.mID;
        mFlags = source.mFlags & ~kPosted;
    }
    return *this;
}

void CMessage::VoidMessenger(CMessenger* messenger)
{
    // A message from another sender is left alone, so a queue can call this on whatever it holds.
    if (mSender == messenger)
        mSender = nullptr;
}

CMenuCommand::CMenuCommand(CMenuItem& item) : CMessageKind(WindowsLayer().MenuItemID(item)), mItem(&item) {}

bool CMenuMessage::IsEnabled() const { return mItem && WindowsLayer().MenuItemIsEnabled(*mItem); }

void CMenuMessage::SetEnabled(bool enabled) const
{
    if (mItem)
        WindowsLayer().MenuItemSetEnabled(*mItem, enabled, mMenu, mIndex);
}

bool CMenuMessage::IsChecked() const { return mItem && WindowsLayer().MenuItemIsChecked(*mItem); }

void CMenuMessage::SetChecked(bool checked) const
{
    if (mItem)
        WindowsLayer().MenuItemSetChecked(*mItem, checked, mMenu, mIndex);
}

CString CMenuMessage::GetText() const { return mItem ? WindowsLayer().MenuItemText(*mItem) : CString(); }

void CMenuMessage::SetText(CString const& text) const
{
    if (mItem)
        WindowsLayer().MenuItemSetText(*mItem, text, mMenu, mIndex);
}

CItemID CMenuMessage::GetRadio() const { return mItem ? WindowsLayer().MenuItemRadio(*mItem) : CItemID(); }

void CMenuMessage::SetRadio(CItemID radio) const
{
    if (mItem)
        WindowsLayer().MenuItemSetRadio(*mItem, radio, mMenu, mIndex);
}

CKeyCommand CMenuMessage::GetCommand() const
{
    // The layer fills this through a reference; if it writes nothing, the empty command is the
    // answer.
    CKeyCommand command;
    if (mItem)
        WindowsLayer().TextItemCommand(*mItem, command);
    return command;
}

void CMenuMessage::SetCommand(CKeyCommand const& command) const
{
    if (mItem)
        WindowsLayer().TextItemSetCommand(*mItem, command, mMenu, mIndex);
}

} // namespace Dravon
