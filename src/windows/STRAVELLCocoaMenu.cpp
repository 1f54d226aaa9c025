/*
 * Refreshes the framework menu ahead of key matching and opening, and counts open menus; without a
 * framework menu only the refresh is skipped.
 */
#include "windows/STRAVELLCocoaMenu.h"

#include "core/ReportLadder.h"
#include "windows/CMenu.h"
#include "windows/CTip.h"

namespace Dravon {

bool STRAVELLCocoaMenu::performKeyEquivalent(plat::ui::Event const& event)
{
    if (fMenu)
        RunReported([this] { fMenu->Update(false, false); });
    return plat::ui::Menu::performKeyEquivalent(event);
}

void STRAVELLCocoaMenu::menuNeedsUpdate(plat::ui::Menu& menu)
{
    // A delegate call about some other menu must not update this one.
    if (&menu == this && fMenu)
        RunReported([this] { fMenu->Update(false, false); });
}

void STRAVELLCocoaMenu::menuWillOpen(plat::ui::Menu&)
{
    CTip::ClearCurrentTip();
    ++CMenu::gOpenedMenuCount;
}

void STRAVELLCocoaMenu::menuDidClose(plat::ui::Menu&) { --CMenu::gOpenedMenuCount; }

} // namespace Dravon
