/*
 * Builds the plug-in's menu bar: the bar's constructor makes its menus one after another, and each
 * gives the bar its title and id. File, Edit and View then fill themselves from constant tables
 * through AppendHostMenuEntries, so a command is added or moved by editing a row. The application
 * menu works differently: its texts depend on the process name, and its extra items belong to a
 * CHostAppleItems member, which is why it has its own teardown.
 */
#include "plugin_ui/CImagrixMenuBar.h"

#include "core/CProcess.h"
#include "core/CommandIDs.h"
#include "windows/MenuIDs.h"

namespace Dravon {

// A const at namespace scope would have internal linkage by itself. The extern declarations in the
// header are what let other files link to these ids, so the header has to stay included here.
CMenuID const kMenu_QzImage("Dravon/Imagrix/Menu/Image");
CMenuID const kMenu_QzLayer("Dravon/Imagrix/Menu/Layer");
CMenuID const kMenu_QzType("Dravon/Imagrix/Menu/Type");
CMenuID const kMenu_QzSelect("Dravon/Imagrix/Menu/Select");
CMenuID const kMenu_QzFilter("Dravon/Imagrix/Menu/Filter");
CMenuID const kMenu_Qz3D("Dravon/Imagrix/Menu/3D");
CItemID const kCmnd_QzZoomIn("Dravon/Imagrix/Command/ZoomIn");
CItemID const kCmnd_QzZoomOut("Dravon/Imagrix/Command/ZoomOut");
CItemID const kCmnd_QzFitOnScreen("Dravon/Imagrix/Command/FitOnScreen");
CItemID const kCmnd_QzActualPixels("Dravon/Imagrix/Command/ActualPixels");
CItemID const kCmnd_QzPrintSize("Dravon/Imagrix/Command/PrintSize");

namespace {

// A row with null text becomes a separator and its other fields are not read; any other row needs
// an id, because the pointer is dereferenced. Rows hold addresses of ids, so the table does not
// depend on when the id objects are constructed.
HostMenuEntry const kFileEntries[] = {
    {"$$$/Dravon/Imagrix/Menu/File/New=New...", "cmd+n", &kCmnd_New},
    {"$$$/Dravon/Imagrix/Menu/File/Open=Open...", "cmd+o", &kCmnd_Open},
    {"$$$/Dravon/Imagrix/Menu/File/Close=Close", "cmd+w", &kCmnd_Close},
    {nullptr, nullptr, nullptr},
    {"$$$/Dravon/Imagrix/Menu/File/Save=Save", "cmd+s", &kCmnd_Save},
    {"$$$/Dravon/Imagrix/Menu/File/SaveAs=Save As...", "", &kCmnd_SaveAs},
    {"$$$/Dravon/Imagrix/Menu/File/Revert=Revert...", "", &kCmnd_Revert},
    {nullptr, nullptr, nullptr},
    {"$$$/Dravon/Imagrix/Menu/File/Print=Print...", "cmd+p", &kCmnd_Print},
    {"$$$/Dravon/Imagrix/Menu/File/PageSetup=Page Setup...", "", &kCmnd_PageSetup},
};

HostMenuEntry const kEditEntries[] = {
    {"$$$/Dravon/Imagrix/Menu/Edit/Undo=Undo", "cmd+z", &kCmnd_Undo},
    {"$$$/Dravon/Imagrix/Menu/Edit/Redo=Redo", "cmd+shift+z", &kCmnd_Redo},
    {nullptr, nullptr, nullptr},
    {"$$$/Dravon/Imagrix/Menu/Edit/Cut=Cut", "cmd+x", &kCmnd_Cut},
    {"$$$/Dravon/Imagrix/Menu/Edit/Copy=Copy", "cmd+c", &kCmnd_Copy},
    {"$$$/Dravon/Imagrix/Menu/Edit/Paste=Paste", "cmd+v", &kCmnd_Paste},
    {"$$$/Dravon/Imagrix/Menu/Edit/Clear=Clear", "backspace", &kCmnd_Clear},
    {nullptr, nullptr, nullptr},
    {"$$$/Dravon/Imagrix/Menu/Edit/SelectAll=Select All", "cmd+a", &kCmnd_SelectAll},
};

// Unlike the File and Edit rows, these point at ids defined at the top of this file.
HostMenuEntry const kViewEntries[] = {
    {"$$$/Dravon/Imagrix/Menu/View/ZoomIn=Zoom In", "cmd++", &kCmnd_QzZoomIn},
    {"$$$/Dravon/Imagrix/Menu/View/ZoomOut=Zoom Out", "cmd+-", &kCmnd_QzZoomOut},
    {"$$$/Dravon/Imagrix/Menu/View/FitOnScreen=Fit on Screen", "cmd+0", &kCmnd_QzFitOnScreen},
    {"$$$/Dravon/Imagrix/Menu/View/ActualPixels=Actual Pixels", "cmd+1", &kCmnd_QzActualPixels},
};

// About and Preferences name the process when it has a name.
void AppleTexts(CString& about, CString& preferences)
{
    // Without a process object the name stays empty and the plain texts are chosen.
    CString name;
    if (CProcess* const process = CProcess::Get())
        process->GetProcessName(name);
    name.ConvertYarlet();
    // Tested after the conversion, so the choice rests on the name as it will be shown.
    bool const named = name.NotEmpty();
    about = CString(named ? "$$$/Dravon/Imagrix/Menu/System/AboutName=About ^0..."
                          : "$$$/Dravon/Imagrix/Menu/System/About=About...");
    // Converted before the name goes in, so that the name is not converted a second time as part
    // of the text. With the default text, a process called Foo gives "About Foo...".
    about.ConvertYarlet();
    preferences = CString(named ? "$$$/Dravon/Menu/System/NamePreferences=^0 Preferences..."
                                : "$$$/Dravon/Menu/System/Preferences=Preferences...");
    preferences.ConvertYarlet();
    if (named) {
        about.ReplaceHatParam(0, name);
        preferences.ReplaceHatParam(0, name);
    }
}

} // namespace

CImagrixMenuBar::CImagrixMenuBar()
{
    // The bar owns each menu as soon as it is made.
    new CQzSystemMenu(this);
    // Creation order is menu order, so a new menu belongs at its place in this sequence.
    new CQzFileMenu(this);
    new CQzEditMenu(this);
    new CQzImageMenu(this);
    new CQzLayerMenu(this);
    new CQzTypeMenu(this);
    new CQzSelectMenu(this);
    new CQzFilterMenu(this);
    new CQz3DMenu(this);
    new CQzViewMenu(this);
    new CQzWindowMenu(this);
    // Made last so that Help ends the bar. The test is also false when there is no plug-in object,
    // and the bar then has eleven menus instead of twelve.
    if (HostMenusHaveHelp())
        new CQzHelpMenu(this);
}

// No pointers to the menus are kept in this class, so they are released through the bar's own
// list.
CImagrixMenuBar::~CImagrixMenuBar() { DetachAndDisposeAll(); }

CQzSystemMenu::CQzSystemMenu(CMenuBar* bar)
    : CAppleMenu(bar, kMenu_Apple)
{
    CString about;
    CString preferences;
    AppleTexts(about, preferences);
    // An empty preferences text is the signal to make no such item: Prepend then adds only About
    // and the separator, and GetPreferencesItem returns null.
    mItems.Prepend(*this, about, HostMenusHavePreferences() ? preferences : CString());
}

// The body runs before mItems is destroyed, so the items leave the menu while they still exist.
// Otherwise the base class would be destroyed holding pointers to deleted items.
CQzSystemMenu::~CQzSystemMenu() { Dispose(); }

// Empties the whole menu, standard entries included. Afterwards the three getters return null, and
// a second call, such as the destructor's after an explicit one, has nothing left to delete.
void CQzSystemMenu::Dispose() { mItems.Dispose(*this); }

CQzFileMenu::CQzFileMenu(CMenuBar* bar)
    : CMenu(bar, CString("$$$/Dravon/Imagrix/Menu/File/Title=File"), kMenu_File, 0)
{
    AppendHostMenuEntries(*this, kFileEntries);
}

// The items were made with this menu as their owner, so they are deleted with it, unlike those of
// the application menu.
CQzFileMenu::~CQzFileMenu() { DetachAndDisposeAll(); }

CQzEditMenu::CQzEditMenu(CMenuBar* bar)
    : CMenu(bar, CString("$$$/Dravon/Imagrix/Menu/Edit/Title=Edit"), kMenu_Edit, 0)
{
    AppendHostMenuEntries(*this, kEditEntries);
}

CQzEditMenu::~CQzEditMenu() { DetachAndDisposeAll(); }

CQzImageMenu::CQzImageMenu(CMenuBar* bar)
    : CMenu(bar, CString("$$$/Dravon/Imagrix/Menu/Image/Title=Image"), kMenu_QzImage, 0)
{
}

CQzImageMenu::~CQzImageMenu() { DetachAndDisposeAll(); }

CQzLayerMenu::CQzLayerMenu(CMenuBar* bar)
    : CMenu(bar, CString("$$$/Dravon/Imagrix/Menu/Layer/Title=Layer"), kMenu_QzLayer, 0)
{
}

CQzLayerMenu::~CQzLayerMenu() { DetachAndDisposeAll(); }

CQzTypeMenu::CQzTypeMenu(CMenuBar* bar)
    : CMenu(bar, CString("$$$/Dravon/Imagrix/Menu/Type/Title=Type"), kMenu_QzType, 0)
{
}

CQzTypeMenu::~CQzTypeMenu() { DetachAndDisposeAll(); }

CQzSelectMenu::CQzSelectMenu(CMenuBar* bar)
    : CMenu(bar, CString("$$$/Dravon/Imagrix/Menu/Select/Title=Select"), kMenu_QzSelect, 0)
{
}

CQzSelectMenu::~CQzSelectMenu() { DetachAndDisposeAll(); }

CQzFilterMenu::CQzFilterMenu(CMenuBar* bar)
    : CMenu(bar, CString("$$$/Dravon/Imagrix/Menu/Filter/Title=Filter"), kMenu_QzFilter, 0)
{
}

CQzFilterMenu::~CQzFilterMenu() { DetachAndDisposeAll(); }

CQz3DMenu::CQz3DMenu(CMenuBar* bar)
    : CMenu(bar, CString("$$$/Dravon/Imagrix/Menu/3D/Title=3D"), kMenu_Qz3D, 0)
{
}

CQz3DMenu::~CQz3DMenu() { DetachAndDisposeAll(); }

CQzViewMenu::CQzViewMenu(CMenuBar* bar)
    : CMenu(bar, CString("$$$/Dravon/Imagrix/Menu/View/Title=View"), kMenu_View, 0)
{
    // The array overload takes the row count from the table's type, so adding a row needs no other
    // change.
    AppendHostMenuEntries(*this, kViewEntries);
}

CQzViewMenu::~CQzViewMenu() { DetachAndDisposeAll(); }

CQzWindowMenu::CQzWindowMenu(CMenuBar* bar)
    : CMenu(bar, CString("$$$/Dravon/Imagrix/Menu/Window/Title=Window"), kMenu_Window, 0)
{
}

CQzWindowMenu::~CQzWindowMenu() { DetachAndDisposeAll(); }

CQzHelpMenu::CQzHelpMenu(CMenuBar* bar)
    : CMenu(bar, CString("$$$/Dravon/Imagrix/Menu/Help/Title=Help"), kMenu_Help, 0)
{
}

CQzHelpMenu::~CQzHelpMenu() { DetachAndDisposeAll(); }

} // namespace Dravon
