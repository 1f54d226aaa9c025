#pragma once

#include "core/CKeyboardMod.h"
#include "core/CSystemTime.h"

namespace plat::ui {
struct Event;
}

namespace Dravon {

class CMenu;
class CMenuItem;
struct HICommand;

// How a menu item was chosen: the item (not owned) and its menu, the
// modifiers held, the time, and whether it came through the item's key
// command (and that key message was an auto-repeat).
class CMenuSelection {
public:
    enum : unsigned int {
        kByKeyCommand = 1,
        kRepeat = 2,
    };

    CMenuSelection() = default;
    // The menu is the item's (none without an item).
    CMenuSelection(CMenuItem* item, CKeyboardMod const& modifiers, CSystemTime const& time, bool byKeyCommand,
                   bool repeat);
    // The event's modifiers and time; by key command when bit 0 of the
    // command's attributes says so.
    CMenuSelection(CMenuItem* item, plat::ui::Event const& event, HICommand const& command);

    CMenuItem* Item() const { return mItem; }
    CMenu* Menu() const { return mMenu; }
    CKeyboardMod const& Modifiers() const { return mModifiers; }
    CSystemTime const& Time() const { return mTime; }
    unsigned int Flags() const { return mFlags; }
    bool ByKeyCommand() const { return (mFlags & kByKeyCommand) != 0; }
    bool IsRepeat() const { return (mFlags & kRepeat) != 0; }

    // Same item, modifiers and flags; the time does not count.
    bool Equals(CMenuSelection const& other) const
    {
        return mItem == other.mItem && mModifiers == other.mModifiers && mFlags == other.mFlags;
    }

private:
    CMenuItem* mItem = nullptr;
    CMenu* mMenu = nullptr;
    CKeyboardMod mModifiers;
    CSystemTime mTime;
    unsigned int mFlags = 0;
};

} // namespace Dravon
