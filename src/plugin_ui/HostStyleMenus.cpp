#include "plugin_ui/HostStyleMenus.h"

#include "core/CKeyCommand.h"
#include "core/CommandIDs.h"
#include "host/CImagrixPlugin.h"
#include "windows/CAppleMenu.h"
#include "windows/CCommandItem.h"
#include "windows/CSeparatorItem.h"

namespace Dravon {

void AppendHostMenuEntries(CMenu& menu, HostMenuEntry const* entries, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        HostMenuEntry const& entry = entries[i];
        // The menu owns each item as soon as it is made, so that a failure
        // part-way releases the items made so far with the menu.
        if (entry.text == nullptr)
            new CSeparatorItem(&menu);
        else
            new CCommandItem(&menu, CString(entry.text), CKeyCommand(CString(entry.keys)), *entry.id, 0);
    }
}

bool HostMenusHavePreferences()
{
    CImagrixPlugin* const plugin = CImagrixPlugin::Get();
    return plugin != nullptr && plugin->IsSivvelHost();
}

bool HostMenusHaveHelp()
{
    CImagrixPlugin* const plugin = CImagrixPlugin::Get();
    return plugin != nullptr && !plugin->IsSivvelHost();
}

CHostAppleItems::CHostAppleItems() = default;

CHostAppleItems::~CHostAppleItems() = default;

void CHostAppleItems::Prepend(CAppleMenu& menu, CString const& about, CString const& preferences)
{
    // Each goes in front: Preferences first, About last.
    if (preferences.NotEmpty()) {
        mPreferences = std::make_unique<CCommandItem>(preferences, kCmnd_Preferences, 0);
        menu.Prepend(mPreferences.get());
    }
    mSeparator = std::make_unique<CSeparatorItem>();
    menu.Prepend(mSeparator.get());
    mAbout = std::make_unique<CCommandItem>(about, kCmnd_About, 0);
    menu.Prepend(mAbout.get());
}

void CHostAppleItems::Dispose(CAppleMenu& menu)
{
    menu.DetachAndRemoveAll();
    mAbout.reset();
    mSeparator.reset();
    mPreferences.reset();
}

} // namespace Dravon
