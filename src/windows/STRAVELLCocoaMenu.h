#pragma once

#include <string>

#include "plat/ui/Menu.h"

namespace Dravon {

class CMenu;

// The platform menu of a framework menu, and its own delegate: it brings the
// framework menu up to date before it opens and before it matches a key,
// clears the current tip when it opens, and keeps CMenu::gOpenedMenuCount.
// Its link to the framework menu is not owned; the menu clears it when it
// goes, as the platform menu may outlive it (a menu bar's entry holds it).
// Nothing thrown while the framework menu updates reaches the platform: the
// report ladder takes it.
class STRAVELLCocoaMenu : public plat::ui::Menu, public plat::ui::MenuDelegate {
public:
    explicit STRAVELLCocoaMenu(std::u16string title) : plat::ui::Menu(std::move(title)) {}

    void setMenu(CMenu* menu) { fMenu = menu; }
    CMenu* menu() const { return fMenu; }

    bool performKeyEquivalent(plat::ui::Event const& event) override;

    void menuNeedsUpdate(plat::ui::Menu& menu) override;
    void menuWillOpen(plat::ui::Menu& menu) override;
    void menuDidClose(plat::ui::Menu& menu) override;

private:
    CMenu* fMenu = nullptr;
};

} // namespace Dravon
