/*
 * Ties a platform entry to its framework item, so that choosing the entry ends in the item's
 * HandleSelect.
 */
#include "windows/STRAVELLCocoaMenuItem.h"

#include "core/CKeyboardMod.h"
#include "core/CSystemTime.h"
#include "core/ReportLadder.h"
#include "plat/ui/Application.h"
#include "windows/CMenuItem.h"
#include "windows/CMenuSelection.h"
#include "windows/CTip.h"

namespace Dravon {

STRAVELLCocoaMenuItem::STRAVELLCocoaMenuItem(std::u16string title)
    : plat::ui::MenuItem(std::move(title), nullptr, std::u16string())
{
    // The downcast holds because the entry sends the action to itself.
    setAction([](plat::ui::MenuItem& sender) { static_cast<STRAVELLCocoaMenuItem&>(sender).menuEventHandler(sender); });
}

void STRAVELLCocoaMenuItem::setEnableItem(bool enable)
{
    // Enabling cannot override the item: with `enable` true, a disabled item still leaves the
    // entry disabled.
    if (menuItem)
        plat::ui::MenuItem::setEnabled(enable && menuItem->IsEnabled());
}

void STRAVELLCocoaMenuItem::menuEventHandler(plat::ui::MenuItem&)
{
    RunReported([this] {
        CTip::ClearCurrentTip();
        plat::ui::EventPtr const event = plat::ui::Application::shared().currentEvent();
        // Without a current event the selection carries default-constructed modifiers.
        CKeyboardMod const modifiers = event ? CKeyboardMod(*event) : CKeyboardMod();
        if (CMenuItem* const item = menuItem)
            item->HandleSelect(CMenuSelection(item, modifiers, CSystemTime::Now(), false, false));
    });
}

} // namespace Dravon
