/*
 * Builds the record of a menu choice; the menu is read from the item once, at construction, so
 * Menu() stays the same if the item moves later.
 */
#include "windows/CMenuSelection.h"

#include "core/CProcess.h"
#include "plat/ui/Event.h"
#include "windows/CMenuItem.h"

namespace Dravon {

CMenuSelection::CMenuSelection(CMenuItem* item, CKeyboardMod const& modifiers, CSystemTime const& time,
                               bool byKeyCommand, bool repeat)
    : mItem(item), mMenu(item ? item->GetMenu() : nullptr), mModifiers(modifiers), mTime(time),
      mFlags((byKeyCommand ? kByKeyCommand : 0u) | (repeat ? kRepeat : 0u))
{
}

// Only bit 0 of the attributes is kept: 5 gives flags 1, and IsRepeat is false here.
CMenuSelection::CMenuSelection(CMenuItem* item, plat::ui::Event const& event, HICommand const& command)
    : mItem(item), mMenu(item ? item->GetMenu() : nullptr), mModifiers(event), mTime(event),
      mFlags(command.attributes & kByKeyCommand)
{
}

} // namespace Dravon
