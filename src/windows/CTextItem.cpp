/*
 * Keeps a menu entry's text, key command and state bits, and mirrors them into a CMenu by
 * position. InstallAt builds the platform entry; DefaultsAt and UpdateAt later push state through
 * SetEnabled, SetChecked and SetText, which also mark what was set. An update pass relies on those
 * marks: it clears them, asks the receiver, then applies defaults to whatever stayed unmarked.
 * Each of the three position methods returns the position after the item, even when it changes
 * nothing.
 */
#include "windows/CTextItem.h"

#include "core/CMessage.h"
#include "core/CMessenger.h"
#include "core/CSystemTime.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CMenu.h"
#include "windows/CMenuSelection.h"
#include "windows/MenuText.h"
#include "windows/STRAVELLCocoaMenu.h"
#include "windows/STRAVELLCocoaMenuItem.h"

namespace Dravon {

namespace {

// The platform's key-equivalent modifier mask for the menu manager's
// modifier bits of a key command.

plat::ui::ModifierFlags KeyEquivalentMask(unsigned short character, unsigned char modifiers)
{
    // The command bit is inverted: modifiers of 0 give Command alone, kMenuShift alone gives Shift
    // with Command, and kMenuNoCommand has to be set to leave Command out.
    plat::ui::ModifierFlags mask = 0;
    if (modifiers & CKeyCommand::kMenuShift)
        mask |= plat::ui::kModifierShift;
    if (modifiers & CKeyCommand::kMenuOption)
        mask |= plat::ui::kModifierOption;
    if (modifiers & CKeyCommand::kMenuControl)
        mask |= plat::ui::kModifierControl;
    if (!(modifiers & CKeyCommand::kMenuNoCommand))
        mask |= plat::ui::kModifierCommand;
    // The platform's function-key characters.
    if (character >= 0xF700 && character <= 0xF8FF)
        mask |= plat::ui::kModifierFunction;
    return mask;
}

} // namespace

CTextItem::CTextItem(CItemID id, CFlags<unsigned int> flags) : CSoloItem(id), mFlags(InitItemFlags(flags)) {}

CTextItem::CTextItem(CString const& text, CItemID id, CFlags<unsigned int> flags)
    : CTextItem(text, CKeyCommand(), id, flags)
{
}

CTextItem::CTextItem(CGroupItem* group, CString const& text, CItemID id, CFlags<unsigned int> flags)
    : CTextItem(group, text, CKeyCommand(), id, flags)
{
}

// mText copies mDefaultText, so mDefaultText must stay declared ahead of it: members are
// initialised in declaration order.
CTextItem::CTextItem(CString const& text, CKeyCommand const& command, CItemID id, CFlags<unsigned int> flags)
    : CSoloItem(id), mFlags(InitItemFlags(flags)), mDefaultText(LocalizedMenuText(text)), mText(mDefaultText),
      mCommand(command)
{
}

CTextItem::CTextItem(CGroupItem* group, CString const& text, CKeyCommand const& command, CItemID id,
                     CFlags<unsigned int> flags)
    : CTextItem(text, command, id, flags)
{
    // Delegation has finished by here, so the group receives an item whose text, command and flags
    // are set. Parts of a derived class are not built yet.
    if (group)
        group->Append(this);
}

unsigned int CTextItem::InitItemFlags(CFlags<unsigned int> const& flags)
{
    unsigned int const word = flags.Get();
    // Just these six bits pass under their own values, so 20 (enabled, enabled by default) stays
    // 20. The accelerator option has a different bit in the item and is translated separately.
    unsigned int item = word
        & (kItemNoUpdate | kItemNoDefaults | kItemEnabled | kItemChecked | kItemEnabledByDefault
           | kItemCheckedByDefault);
    if (word & kKeepAccelerators)
        item |= kItemKeepAccelerators;
    return item;
}

void CTextItem::SetFlag(unsigned int flag, bool on) { mFlags = on ? mFlags | flag : mFlags & ~flag; }

bool CTextItem::DoesUpdate() const { return (mFlags & kItemNoUpdate) == 0; }
bool CTextItem::UsesDefaults() const { return (mFlags & kItemNoDefaults) == 0; }
bool CTextItem::IsEnabledByDefault() const { return (mFlags & kItemEnabledByDefault) != 0; }
bool CTextItem::IsCheckedByDefault() const { return (mFlags & kItemCheckedByDefault) != 0; }
// kItemNoUpdate and kItemNoDefaults store the negative, so both setters invert, and an item with
// neither bit updates and uses defaults.
void CTextItem::SetDoesUpdate(bool does) { SetFlag(kItemNoUpdate, !does); }
void CTextItem::SetUsesDefaults(bool uses) { SetFlag(kItemNoDefaults, !uses); }
void CTextItem::SetEnabledByDefault(bool enabled) { SetFlag(kItemEnabledByDefault, enabled); }
void CTextItem::SetCheckedByDefault(bool checked) { SetFlag(kItemCheckedByDefault, checked); }

bool CTextItem::IsEnabled() const { return (mFlags & kItemEnabled) != 0; }
bool CTextItem::IsChecked() const { return (mFlags & kItemChecked) != 0; }
CString CTextItem::GetText() const { return mText; }
CString CTextItem::GetDefaultText() const { return mDefaultText; }
CKeyCommand CTextItem::GetCommand() const { return mCommand; }

// The shown text stays as it is until DefaultsAt or UpdateAt falls back to the default.
void CTextItem::SetDefaultText(CString const& text) { mDefaultText = LocalizedMenuText(text); }

void CTextItem::SetEnabled(bool enabled, CMenu* menu, unsigned int pos)
{
    SetFlag(kItemEnabled, enabled);
    // Without a menu from the caller, GetMenuInfo is asked for the item's place; if it answers
    // false, only the flags change.
    if (menu || GetMenuInfo(menu, pos))
        menu->SetItemEnabled(pos, enabled);
    // Marked even when the state did not change, so UpdateAt sees that a handler decided and holds
    // its default back.
    SetFlag(kItemEnabledSet, true);
}

void CTextItem::SetChecked(bool checked, CMenu* menu, unsigned int pos)
{
    SetFlag(kItemChecked, checked);
    if (menu || GetMenuInfo(menu, pos))
        menu->SetItemChecked(pos, checked);
    SetFlag(kItemCheckedSet, true);
}

void CTextItem::SetText(CString const& text, CMenu* menu, unsigned int pos)
{
    CString const localized = LocalizedMenuText(text);
    if (!localized.Equals(mText)) {
        mText = localized;
        if (menu || GetMenuInfo(menu, pos)) {
            CString display = mText;
            if (!(mFlags & kItemKeepAccelerators))
                display.RemoveAccelerator();
            menu->SetItemText(pos, display);
        }
    }
    SetFlag(kItemTextSet, true);
}

void CTextItem::SetCommand(CKeyCommand const& command, CMenu* menu, unsigned int pos)
{
    if (!command.Equals(mCommand)) {
        mCommand = command;
        if (menu || GetMenuInfo(menu, pos))
            menu->SetItemCommand(pos, command);
    }
    SetFlag(kItemCommandSet, true);
}

unsigned int CTextItem::InstallAt(CMenu* menu, unsigned int pos)
{
    // A text that yields no platform string gives an empty title rather than no entry, so later
    // positions still hold.
    std::u16string title
        = MenuPlatformText(mText, (mFlags & kItemKeepAccelerators) != 0).value_or(std::u16string());
    auto entry = std::make_shared<STRAVELLCocoaMenuItem>(std::move(title));
    entry->setDravonMenuItem(this);

    unsigned short character, keyCode;
    short glyph;
    unsigned char modifiers;
    if (mCommand.GetMenuCommand(character, keyCode, glyph, modifiers)) {
        if (character != 0) {
            CString key(static_cast<unsigned int>(character));
            // In Cocoa an uppercase key equivalent implies Shift by itself; lowercase leaves Shift
            // to the mask alone.
            key.SetLowercase();
            if (std::optional<std::u16string> equivalent = MenuPlatformText(key, true))
                entry->setKeyEquivalent(std::move(*equivalent));
        }
        entry->setKeyEquivalentModifierMask(KeyEquivalentMask(character, modifiers));
    }

    // The entry has to be in the menu before SetItemEnabled can address it by pos.
    menu->GetOSMenu()->insertItem(entry, static_cast<int>(pos));
    menu->SetItemEnabled(pos, IsEnabled());
    entry->setState(IsChecked() ? plat::ui::kMenuItemStateOn : plat::ui::kMenuItemStateOff);
    return pos + 1;
}

unsigned int CTextItem::DefaultsAt(CMenu* menu, unsigned int pos)
{
    if (UsesDefaults()) {
        SetEnabled(IsEnabledByDefault(), menu, pos);
        SetChecked(IsCheckedByDefault(), menu, pos);
        SetText(mDefaultText, menu, pos);
    }
    return pos + 1;
}

unsigned int CTextItem::UpdateAt(CMessenger* receiver, CMenu* menu, unsigned int pos, bool keysOnly,
                                 bool menusOnly)
{
    if (menusOnly || !DoesUpdate() || (keysOnly && mCommand.IsEmpty()))
        return pos + 1;
    // Marks left from the last pass, including those its defaults made, would otherwise block the
    // defaults when no handler acts this time.
    mFlags &= ~(kItemEnabledSet | kItemCheckedSet | kItemTextSet);
    receiver->ReceiveMenu(CMenuMessage(ID(), this, menu, pos, keysOnly));
    if (UsesDefaults()) {
        if (!(mFlags & kItemEnabledSet))
            SetEnabled(IsEnabledByDefault(), menu, pos);
        if (!(mFlags & kItemCheckedSet))
            SetChecked(IsCheckedByDefault(), menu, pos);
        if (!(mFlags & kItemTextSet))
            SetText(mDefaultText, menu, pos);
    }
    return pos + 1;
}

bool CTextItem::HandleKeyCommand(CKeyboardMessage const& message)
{
    // IsEnabled reads the stored flag, so the key follows the state last set, whether by a handler
    // or a default.
    if (!IsEnabled() || mCommand.IsEmpty() || !mCommand.Matches(message, false))
        return false;
    HandleSelect(CMenuSelection(this, message.Modifiers(), message.Time(), true, message.IsRepeat()));
    return true;
}

} // namespace Dravon
