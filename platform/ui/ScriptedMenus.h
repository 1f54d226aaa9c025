#pragma once

#include <optional>

#include "plat/ui/Point.h"

namespace plat::ui {
class Menu;
}

namespace plat::ui::detail {

// A menu choice from the scripted user: the index of the entry chosen in the
// menu that opens, or none (negative) to close it.
struct MenuChoice {
    int index;
};

// Takes the scripted user's next action when it is a menu choice; none
// otherwise (the script is left as it is).
std::optional<MenuChoice> takeMenuChoice();

// Takes the scripted user's next action when it is a click, for a menu that
// opens: a click outside a menu closes it with no choice, and the menu's own
// loop takes the press and the release, so that they reach no window. False
// otherwise (the script is left as it is).
bool takeClosingClick();

// Records a menu that opens, for plat::testing::Menus.
void noteMenuOpened(Menu const& menu, Point location, int windowNumber, bool context);

void resetMenus();

} // namespace plat::ui::detail
