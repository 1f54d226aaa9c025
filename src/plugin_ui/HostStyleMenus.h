#pragma once

#include <cstddef>
#include <memory>

#include "core/CObjID.h"
#include "core/CString.h"

namespace Dravon {

class CAppleMenu;
class CMenu;
class CMenuItem;

// What the two host-style menu bars (CImagrixMenuBar, Project::PMenuBar)
// share: menus filled from tables, the application menu's About and
// Preferences items, and when the Help menu and the Preferences item are
// there.

// One entry of a menu: a command item with its text key, its key command
// ("cmd+shift+z"; empty for none) and its id, or a separator (null text).
struct HostMenuEntry {
    char const* text;
    char const* keys;
    CItemID const* id;
};

// Appends the entries to the menu in order, as items of flags 0.
void AppendHostMenuEntries(CMenu& menu, HostMenuEntry const* entries, std::size_t count);

template <std::size_t N>
void AppendHostMenuEntries(CMenu& menu, HostMenuEntry const (&entries)[N])
{
    AppendHostMenuEntries(menu, entries, N);
}

// There is a current plug-in object and its host is the web-graphics host:
// the application menu has a Preferences item.
bool HostMenusHavePreferences();
// There is a current plug-in object and its host is another: the bar ends
// with a Help menu.
bool HostMenusHaveHelp();

// The three items an application menu puts in front of its standard ones,
// owned here rather than by the menu: About, a separator and, when the host
// wants one, Preferences (null when not made).
class CHostAppleItems {
public:
    CHostAppleItems();
    ~CHostAppleItems();
    CHostAppleItems(CHostAppleItems const&) = delete;
    CHostAppleItems& operator=(CHostAppleItems const&) = delete;

    // Puts them in front of the menu's items, reading About, separator,
    // Preferences; the Preferences item only when `preferences` is not
    // empty.
    void Prepend(CAppleMenu& menu, CString const& about, CString const& preferences);
    // Takes every item out of the menu without deleting any, then deletes
    // the three.
    void Dispose(CAppleMenu& menu);

    CMenuItem* GetAbout() const { return mAbout.get(); }
    CMenuItem* GetSeparator() const { return mSeparator.get(); }
    CMenuItem* GetPreferences() const { return mPreferences.get(); }

private:
    std::unique_ptr<CMenuItem> mAbout;
    std::unique_ptr<CMenuItem> mSeparator;
    std::unique_ptr<CMenuItem> mPreferences;
};

} // namespace Dravon
