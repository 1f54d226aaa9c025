#pragma once

#include "core/CObjID.h"
#include "plugin_ui/HostStyleMenus.h"
#include "windows/CAppleMenu.h"
#include "windows/CMenu.h"
#include "windows/CMenuBar.h"

namespace Project {

// The ids of the host's menus that the framework has none of.
extern Dravon::CMenuID const kMenu_Image;
extern Dravon::CMenuID const kMenu_Layer;
extern Dravon::CMenuID const kMenu_Type;
extern Dravon::CMenuID const kMenu_Select;
extern Dravon::CMenuID const kMenu_Filter;
extern Dravon::CMenuID const kMenu_3D;

// The menu bar of a filter plug-in's process (PFilter's MakeMainMenuBar),
// in the host's style: application menu, File, Edit, Image, Layer, Type,
// Select, Filter, 3D, View, Window and, with a plug-in object in any host
// but the web-graphics one, Help. Its Edit items step the filter's undo
// stack; its View items are the filter's zoom commands (kItem_ZoomIn and
// the others), which the filter enables and handles.
class PMenuBar : public Dravon::CMenuBar {
public:
    PMenuBar();
    // Detaches and deletes its menus.
    ~PMenuBar() override;
};

// About the filter, a separator and, in the web-graphics host,
// Preferences, above the standard entries.
class PSystemMenu : public Dravon::CAppleMenu {
public:
    explicit PSystemMenu(Dravon::CMenuBar* bar);
    ~PSystemMenu() override;

    // Takes the items out and deletes the three it owns.
    void Dispose();

    Dravon::CMenuItem* GetAboutItem() const { return mItems.GetAbout(); }
    Dravon::CMenuItem* GetSeparatorItem() const { return mItems.GetSeparator(); }
    Dravon::CMenuItem* GetPreferencesItem() const { return mItems.GetPreferences(); }

private:
    Dravon::CHostAppleItems mItems;
};

// Title only.
class PFileMenu : public Dravon::CMenu {
public:
    explicit PFileMenu(Dravon::CMenuBar* bar);
    ~PFileMenu() override;
};

// Undo, Step Forward, Step Backward; Cut, Copy, Paste, Clear; Select All.
class PEditMenu : public Dravon::CMenu {
public:
    explicit PEditMenu(Dravon::CMenuBar* bar);
    ~PEditMenu() override;
};

// Title only.
class PImageMenu : public Dravon::CMenu {
public:
    explicit PImageMenu(Dravon::CMenuBar* bar);
    ~PImageMenu() override;
};

class PLayerMenu : public Dravon::CMenu {
public:
    explicit PLayerMenu(Dravon::CMenuBar* bar);
    ~PLayerMenu() override;
};

class PTypeMenu : public Dravon::CMenu {
public:
    explicit PTypeMenu(Dravon::CMenuBar* bar);
    ~PTypeMenu() override;
};

class PSelectMenu : public Dravon::CMenu {
public:
    explicit PSelectMenu(Dravon::CMenuBar* bar);
    ~PSelectMenu() override;
};

class PFilterMenu : public Dravon::CMenu {
public:
    explicit PFilterMenu(Dravon::CMenuBar* bar);
    ~PFilterMenu() override;
};

class P3DMenu : public Dravon::CMenu {
public:
    explicit P3DMenu(Dravon::CMenuBar* bar);
    ~P3DMenu() override;
};

// Zoom In, Zoom Out; Fit on Screen, Fit in View, Actual Pixels.
class PViewMenu : public Dravon::CMenu {
public:
    explicit PViewMenu(Dravon::CMenuBar* bar);
    ~PViewMenu() override;
};

class PWindowMenu : public Dravon::CMenu {
public:
    explicit PWindowMenu(Dravon::CMenuBar* bar);
    ~PWindowMenu() override;
};

class PHelpMenu : public Dravon::CMenu {
public:
    explicit PHelpMenu(Dravon::CMenuBar* bar);
    ~PHelpMenu() override;
};

} // namespace Project
