#include "plat/ui/Menu.h"

#include "plat/ui/Application.h"
#include "plat/ui/Screen.h"

namespace plat::ui {

double Menu::menuBarHeight() const
{
    bool const main = Application::shared().mainMenu() == this;
    return main && !Screen::screens().empty() ? Screen::kMenuBarHeight : 0.0;
}

} // namespace plat::ui
