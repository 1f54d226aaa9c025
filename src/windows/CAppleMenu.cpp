/*
 * Builds the application menu's fixed entries: Services, the hide commands and Quit, grouped by
 * separators. The constructor first appends the place-holder for the program's own items, then
 * adds the entries straight to the platform menu, so no CMenuItem stands for them. Their actions
 * call the shared application.
 */
#include "windows/CAppleMenu.h"

#include "core/CKeyCommand.h"
#include "core/CString.h"
#include "plat/res/Bundle.h"
#include "plat/ui/Application.h"
#include "windows/CAppleItems.h"
#include "windows/MenuText.h"
#include "windows/STRAVELLCocoaMenu.h"

namespace Dravon {

namespace {

// The program's name: its executable's.
CString ProgramName()
{
    std::optional<plat::res::Bundle> const main = plat::res::Bundle::Main();
    if (!main)
        return CString();
    std::string const& path = main->Executable();
    // Without a slash, npos plus 1 wraps to 0 and the whole path is the name.
    std::string const name = path.substr(path.find_last_of('/') + 1);
    return CString(name.c_str());
}

std::u16string EntryText(char const* key, CString const& name)
{
    CString text(key);
    text.ConvertYarlet();
    // Filled in after the conversion, so the converted text decides where the name stands; "Hide
    // ^0" becomes "Hide" and the name.
    text.ReplaceHatParam(0, name);
    // A text that cannot be converted gives an entry with an empty title.
    return MenuPlatformText(text, true).value_or(std::u16string());
}

} // namespace

CAppleMenu::CAppleMenu(CMenuBar* bar, CMenuID id)
    : CMenu(bar, CString(kAppleMenuTitle), id, 0), mAppleItems(new CAppleItems(this))
{
    CString const name = ProgramName();
    plat::ui::Application& application = plat::ui::Application::shared();
    STRAVELLCocoaMenu* const menu = GetOSMenu();
    menu->setAutoenablesItems(true);
    application.setAppleMenu(GetSharedOSMenu());

    menu->addItem(plat::ui::MenuItem::separatorItem());
    plat::ui::MenuItem& services
        = menu->addItemWithTitle(EntryText("$$$/Dravon/Menu/System/Services=Services", name), nullptr, u"");
    auto servicesMenu = std::make_shared<plat::ui::Menu>(u"");
    menu->setSubmenu(servicesMenu, services);
    application.setServicesMenu(std::move(servicesMenu));
    menu->addItem(plat::ui::MenuItem::separatorItem());
    menu->addItemWithTitle(EntryText("$$$/Dravon/Menu/System/HideProductName=Hide ^0", name),
                           [](plat::ui::MenuItem&) { plat::ui::Application::shared().hide(); }, u"h");
    plat::ui::MenuItem& hideOthers = menu->addItemWithTitle(
        EntryText("$$$/Dravon/Menu/System/HideOthers=Hide Others", name),
        [](plat::ui::MenuItem&) { plat::ui::Application::shared().hideOtherApplications(); }, u"h");
    // Shares the key "h" with the hide entry above; the added option modifier tells them apart.
    hideOthers.setKeyEquivalentModifierMask(plat::ui::kModifierCommand | plat::ui::kModifierOption);
    menu->addItemWithTitle(EntryText("$$$/Dravon/Menu/System/ShowAll=Show All", name),
                           [](plat::ui::MenuItem&) { plat::ui::Application::shared().unhideAllApplications(); },
                           u"");
    menu->addItem(plat::ui::MenuItem::separatorItem());
    menu->addItemWithTitle(EntryText("$$$/Dravon/Menu/System/QuitProductName=Quit ^0", name),
                           [](plat::ui::MenuItem&) { plat::ui::Application::shared().requestQuit(); }, u"q");
}

CAppleMenu::~CAppleMenu()
{
    // The place-holder is still in the menu, so it is taken out before being deleted.
    DetachAndRemoveAll();
    delete mAppleItems;
}

void CAppleMenu::SetAutoEnableMenuItems(bool autoenable) { GetOSMenu()->setAutoenablesItems(autoenable); }

void SetSystemPrefsMenuKey(CKeyCommand const&) {}

} // namespace Dravon
