#pragma once

#ifndef PLAT_TESTING
#error "plat/testing/ is the stand-in's test-control surface: only tests, the test host and tools include it"
#endif

#include <string>
#include <vector>

#include "plat/ui/Point.h"

namespace plat::testing {

// The menus opened since the last Loop::reset, in the order they opened: a
// context menu with the point it opened at on the screen and the window of
// its event (0 for none), a submenu opened from one of its entries with no
// point of its own. Choices come from the scripted user
// (User::chooseMenuEntry, User::dismissMenu).
struct OpenedMenu {
    std::u16string title;
    int numberOfItems;
    bool context;
    ui::Point location;
    int windowNumber;
};

class Menus {
public:
    static std::vector<OpenedMenu> opened();
};

} // namespace plat::testing
