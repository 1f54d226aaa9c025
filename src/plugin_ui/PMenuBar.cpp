/*
 * Builds the menu bar a filter plug-in's process shows, with menus whose titles, ids and shortcuts
 * follow the host's. The bar's constructor makes the menus one by one and passes itself to each,
 * and each passes the bar on to its base class together with its title and id. Edit and View then
 * fill themselves from the two tables of entries, the application menu gets its extra items
 * through a helper member, and the rest add no items here. Teardown runs in the destructors, where
 * each class gives up its contents before its base class goes.
 */
#include "plugin_ui/PMenuBar.h"

#include "core/CString.h"
#include "core/CommandIDs.h"
#include "host/PFilter.h"
#include "windows/MenuIDs.h"

namespace Project {

// A const at namespace scope has internal linkage by default. The extern declarations in the
// header are what let other files link to these ids, so that include must stay above the
// definitions.
Dravon::CMenuID const kMenu_Image("Project/Menu/Image");
Dravon::CMenuID const kMenu_Layer("Project/Menu/Layer");
Dravon::CMenuID const kMenu_Type("Project/Menu/Type");
Dravon::CMenuID const kMenu_Select("Project/Menu/Select");
Dravon::CMenuID const kMenu_Filter("Project/Menu/Filter");
Dravon::CMenuID const kMenu_3D("Project/Menu/3D");

namespace {

using Dravon::HostMenuEntry;

// Each row holds a text, a shortcut and the address of a command id. Storing the address means
// that filling the table reads no id defined in another source file, whose initialisation may come
// later. The rows of nulls part the groups.
HostMenuEntry const kEditEntries[] = {
    {"$$$/DravonFilter/EditMenu/UndoRedo=Undo", "cmd+z", &Dravon::kCmnd_UndoRedo},
    {"$$$/DravonFilter/EditMenu/StepForward=Step Forward", "cmd+shift+z", &Dravon::kCmnd_StepForward},
    {"$$$/DravonFilter/EditMenu/StepBackward=Step Backward", "cmd+option+z", &Dravon::kCmnd_StepBackward},
    {nullptr, nullptr, nullptr},
    {"$$$/DravonFilter/EditMenu/Cut=Cut", "cmd+x", &Dravon::kCmnd_Cut},
    {"$$$/DravonFilter/EditMenu/Copy=Copy", "cmd+c", &Dravon::kCmnd_Copy},
    {"$$$/DravonFilter/EditMenu/Paste=Paste", "cmd+v", &Dravon::kCmnd_Paste},
    {"$$$/DravonFilter/EditMenu/Clear=Clear", "backspace", &Dravon::kCmnd_Clear},
    {nullptr, nullptr, nullptr},
    {"$$$/DravonFilter/EditMenu/SelectAll=Select All", "cmd+a", &Dravon::kCmnd_SelectAll},
};

HostMenuEntry const kViewEntries[] = {
    {"$$$/DravonFilter/ViewMenu/ZoomIn=Zoom In", "cmd++", &kItem_ZoomIn},
    {"$$$/DravonFilter/ViewMenu/ZoomOut=Zoom Out", "cmd+-", &kItem_ZoomOut},
    {nullptr, nullptr, nullptr},
    {"$$$/DravonFilter/ViewMenu/FitOnScreen=Fit on Screen", "cmd+0", &kItem_FitOnScreen},
    {"$$$/DravonFilter/ViewMenu/FitInView=Fit in View", "cmd+shift+0", &kItem_FitInView},
    {"$$$/DravonFilter/ViewMenu/ActualPixels=Actual Pixels", "cmd+1", &kItem_ActualPixels},
};

} // namespace

PMenuBar::PMenuBar()
{
    // The bar owns each menu as soon as it is made.
    new PSystemMenu(this);
    // The results of new are dropped on purpose, since the bar reaches each menu through the
    // constructor argument. Keep these lines in the order the menus should have.
    new PFileMenu(this);
    new PEditMenu(this);
    new PImageMenu(this);
    new PLayerMenu(this);
    new PTypeMenu(this);
    new PSelectMenu(this);
    new PFilterMenu(this);
    new P3DMenu(this);
    new PViewMenu(this);
    new PWindowMenu(this);
    if (Dravon::HostMenusHaveHelp())
        new PHelpMenu(this);
}

PMenuBar::~PMenuBar() { DetachAndDisposeAll(); }

PSystemMenu::PSystemMenu(Dravon::CMenuBar* bar)
    : CAppleMenu(bar, Dravon::kMenu_Apple)
{
    // Without a Preferences item in the host's menus the string stays as constructed, and Prepend
    // still receives it.
    Dravon::CString preferences;
    if (Dravon::HostMenusHavePreferences())
        preferences = "$$$/DravonFilter/SystemMenu/Preferences=Preferences...";
    mItems.Prepend(*this, "$$$/DravonFilter/SystemMenu/About=About Dravon Filter...", preferences);
}

// The items must leave the menu while both mItems and the CAppleMenu base still exist, hence the
// call in the destructor's body. After an earlier call to Dispose this is a second one on the same
// mItems.
PSystemMenu::~PSystemMenu() { Dispose(); }

void PSystemMenu::Dispose() { mItems.Dispose(*this); }

PFileMenu::PFileMenu(Dravon::CMenuBar* bar)
    : CMenu(bar, Dravon::CString("$$$/DravonFilter/FileMenu/Title=File"), Dravon::kMenu_File, 0)
{
}

PFileMenu::~PFileMenu() { DetachAndDisposeAll(); }

PEditMenu::PEditMenu(Dravon::CMenuBar* bar)
    : CMenu(bar, Dravon::CString("$$$/DravonFilter/EditMenu/Title=Edit"), Dravon::kMenu_Edit, 0)
{
    // Runs once the CMenu base has its title and id, so the entries go into a menu that is already
    // built.
    Dravon::AppendHostMenuEntries(*this, kEditEntries);
}

PEditMenu::~PEditMenu() { DetachAndDisposeAll(); }

PImageMenu::PImageMenu(Dravon::CMenuBar* bar)
    : CMenu(bar, Dravon::CString("$$$/DravonFilter/ImageMenu/Title=Image"), kMenu_Image, 0)
{
}

PImageMenu::~PImageMenu() { DetachAndDisposeAll(); }

PLayerMenu::PLayerMenu(Dravon::CMenuBar* bar)
    : CMenu(bar, Dravon::CString("$$$/DravonFilter/LayerMenu/Title=Layer"), kMenu_Layer, 0)
{
}

PLayerMenu::~PLayerMenu() { DetachAndDisposeAll(); }

PTypeMenu::PTypeMenu(Dravon::CMenuBar* bar)
    : CMenu(bar, Dravon::CString("$$$/DravonFilter/TypeMenu/Title=Type"), kMenu_Type, 0)
{
}

PTypeMenu::~PTypeMenu() { DetachAndDisposeAll(); }

PSelectMenu::PSelectMenu(Dravon::CMenuBar* bar)
    : CMenu(bar, Dravon::CString("$$$/DravonFilter/SelectMenu/Title=Select"), kMenu_Select, 0)
{
}

PSelectMenu::~PSelectMenu() { DetachAndDisposeAll(); }

PFilterMenu::PFilterMenu(Dravon::CMenuBar* bar)
    : CMenu(bar, Dravon::CString("$$$/DravonFilter/FilterMenu/Title=Filter"), kMenu_Filter, 0)
{
}

PFilterMenu::~PFilterMenu() { DetachAndDisposeAll(); }

P3DMenu::P3DMenu(Dravon::CMenuBar* bar)
    : CMenu(bar, Dravon::CString("$$$/DravonFilter/3DMenus/Title=3D"), kMenu_3D, 0)
{
}

P3DMenu::~P3DMenu() { DetachAndDisposeAll(); }

PViewMenu::PViewMenu(Dravon::CMenuBar* bar)
    : CMenu(bar, Dravon::CString("$$$/DravonFilter/ViewMenu/Title=View"), Dravon::kMenu_View, 0)
{
    Dravon::AppendHostMenuEntries(*this, kViewEntries);
}

PViewMenu::~PViewMenu() { DetachAndDisposeAll(); }

PWindowMenu::PWindowMenu(Dravon::CMenuBar* bar)
    : CMenu(bar, Dravon::CString("$$$/DravonFilter/WindowMenu/Title=Window"), Dravon::kMenu_Window, 0)
{
}

PWindowMenu::~PWindowMenu() { DetachAndDisposeAll(); }

PHelpMenu::PHelpMenu(Dravon::CMenuBar* bar)
    : CMenu(bar, Dravon::CString("$$$/DravonFilter/HelpMenu/Title=Help"), Dravon::kMenu_Help, 0)
{
}

PHelpMenu::~PHelpMenu() { DetachAndDisposeAll(); }

} // namespace Project
