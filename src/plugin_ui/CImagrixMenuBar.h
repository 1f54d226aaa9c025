#pragma once

#include "core/CObjID.h"
#include "plugin_ui/HostStyleMenus.h"
#include "windows/CAppleMenu.h"
#include "windows/CMenu.h"
#include "windows/CMenuBar.h"

namespace Dravon {

// The ids of the host's menus that the framework has none of, and of the
// host's view commands (PrintSize has no item here).
extern CMenuID const kMenu_QzImage;
extern CMenuID const kMenu_QzLayer;
extern CMenuID const kMenu_QzType;
extern CMenuID const kMenu_QzSelect;
extern CMenuID const kMenu_QzFilter;
extern CMenuID const kMenu_Qz3D;
extern CItemID const kCmnd_QzZoomIn;
extern CItemID const kCmnd_QzZoomOut;
extern CItemID const kCmnd_QzFitOnScreen;
extern CItemID const kCmnd_QzActualPixels;
extern CItemID const kCmnd_QzPrintSize;

// The menu bar every opened plug-in object installs (CImagrixPlugin's
// MakeMainMenuBar): the host's own menus, application menu, File, Edit,
// Image, Layer, Type, Select, Filter, 3D, View, Window and, with a plug-in
// object in any host but the web-graphics one, Help. Most menus carry only
// their title; the items send the framework's command ids, and the View
// items the host's zoom commands, to whichever messenger handles them.
class CImagrixMenuBar : public CMenuBar {
public:
    CImagrixMenuBar();
    // Detaches and deletes its menus.
    ~CImagrixMenuBar() override;
};

// The application menu: About (with the process's name when it has one), a
// separator and, in the web-graphics host, Preferences, above the standard
// entries.
class CQzSystemMenu : public CAppleMenu {
public:
    explicit CQzSystemMenu(CMenuBar* bar);
    ~CQzSystemMenu() override;

    // Takes the items out and deletes the three it owns.
    void Dispose();

    CMenuItem* GetAboutItem() const { return mItems.GetAbout(); }
    CMenuItem* GetSeparatorItem() const { return mItems.GetSeparator(); }
    CMenuItem* GetPreferencesItem() const { return mItems.GetPreferences(); }

private:
    CHostAppleItems mItems;
};

// New, Open, Close; Save, Save As, Revert; Print, Page Setup.
class CQzFileMenu : public CMenu {
public:
    explicit CQzFileMenu(CMenuBar* bar);
    ~CQzFileMenu() override;
};

// Undo, Redo; Cut, Copy, Paste, Clear; Select All.
class CQzEditMenu : public CMenu {
public:
    explicit CQzEditMenu(CMenuBar* bar);
    ~CQzEditMenu() override;
};

// Title only.
class CQzImageMenu : public CMenu {
public:
    explicit CQzImageMenu(CMenuBar* bar);
    ~CQzImageMenu() override;
};

class CQzLayerMenu : public CMenu {
public:
    explicit CQzLayerMenu(CMenuBar* bar);
    ~CQzLayerMenu() override;
};

class CQzTypeMenu : public CMenu {
public:
    explicit CQzTypeMenu(CMenuBar* bar);
    ~CQzTypeMenu() override;
};

class CQzSelectMenu : public CMenu {
public:
    explicit CQzSelectMenu(CMenuBar* bar);
    ~CQzSelectMenu() override;
};

class CQzFilterMenu : public CMenu {
public:
    explicit CQzFilterMenu(CMenuBar* bar);
    ~CQzFilterMenu() override;
};

class CQz3DMenu : public CMenu {
public:
    explicit CQz3DMenu(CMenuBar* bar);
    ~CQz3DMenu() override;
};

// Zoom In, Zoom Out, Fit on Screen, Actual Pixels: the host's commands.
class CQzViewMenu : public CMenu {
public:
    explicit CQzViewMenu(CMenuBar* bar);
    ~CQzViewMenu() override;
};

class CQzWindowMenu : public CMenu {
public:
    explicit CQzWindowMenu(CMenuBar* bar);
    ~CQzWindowMenu() override;
};

class CQzHelpMenu : public CMenu {
public:
    explicit CQzHelpMenu(CMenuBar* bar);
    ~CQzHelpMenu() override;
};

} // namespace Dravon
