#pragma once

#include <memory>

#include "core/CObjID.h"
#include "core/Forward.h"
#include "host/CImagrixFilter.h"
#include "host/ProjectDialogSteps.h"

namespace Project {

class PDialog;
class PPreferences;
class PPreviewPane;
class PPreviewScroller;
class PSettings;

// The View menu's zoom items of the filter layer's menu bar.
extern Dravon::CItemID const kItem_ZoomIn;
extern Dravon::CItemID const kItem_ZoomOut;
extern Dravon::CItemID const kItem_FitOnScreen;
extern Dravon::CItemID const kItem_FitInView;
extern Dravon::CItemID const kItem_ActualPixels;

// The Project layer's filter plug-in: each filter hook handed to one
// procedure of the host's plain style, PortedFilterEntry, which the
// concrete plug-in binds to its filter; a non-zero result of it is thrown
// as a CImagrixError with that code.
//
// It keeps the plug-in's settings, preferences and undo stack (each made on
// first use), runs the plug-in's dialog with its preview, and while the
// dialog runs answers its menus, commands and shortcut keys: Undo and Redo
// through the undo stack, zooming through the dialog's preview pane. Of the
// host's memory budget it gives four fifths to the host's buffers.
class PFilter : public Dravon::CImagrixFilter {
public:
    PFilter();
    ~PFilter() override;

    // The filter plug-in whose call is in progress; null when the current
    // plug-in is none, or not of this layer.
    static PFilter* Current();

    // Filter hooks.
    bool DoParameters() override;
    bool DoPrepare() override;
    // Suspends the host's wait cursor, leaves big-document coordinates and
    // seeds the shared random generators from the file time first.
    bool DoStart() override;
    bool DoContinue() override;
    void DoFinish() override;

    // buffers = total × 0.8 rounded, plug-in = the rest.
    bool ConfigureMemory(unsigned int total, unsigned int& buffers, unsigned int& plugin) override;
    bool IsPluginHiDPI() override { return true; }
    bool Is1080pCompliant() override { return true; }
    char const* GetWindowClassName(Dravon::EWindowClass kind) const override;

    // The concrete plug-in's dialog (made, with the saved window state
    // applied and its views built; the caller deletes it).
    virtual PDialog* GetProjectDialog() = 0;
    // Makes a PAboutBox for this plug-in and runs it.
    virtual void RunAboutBox();
    // The plug-in's About information: its title, three lines and its
    // version; left as they are here.
    virtual void GetAboutInfo(Dravon::CString& title, Dravon::CString& line1, Dravon::CString& line2,
                              Dravon::CString& line3, Dravon::CString& version)
    {
    }
    // The untranslated registry path and file name of the preferences.
    virtual void GetPreferenceFilePathStrings(Dravon::CString& regPath, Dravon::CString& fileName) = 0;
    bool HandleValue(Dravon::CValueMessage const& message) override;
    // The concrete plug-in's filter.
    virtual void PortedFilterEntry(short selector, FilterRecord* record, void** data, short* result) = 0;
    virtual bool GetCanDoLowResFilter() { return false; }
    virtual bool GetLowResFilter() { return false; }
    virtual void SetLowResFilter(bool) {}

    // The settings record, a base one made on first use unless the concrete
    // filter gives its own.
    virtual PSettings* GetSettings();
    virtual bool LoadAction(PSettings& settings) { return false; }
    virtual void SaveAction(PSettings const& settings) {}

    void GetPreferencesDirectory(Dravon::CDirectory& directory) override;
    // The preferences, read on first use; a missing or malformed file gives
    // the defaults.
    PPreferences* GetPreferences();
    // Runs the dialog modally, keeping it while it runs; true when it ended
    // with OK.
    bool RunProjectDialog();
    // The running dialog and its preview; null without one.
    PDialog* GetDialog() const { return mDialog; }
    PPreviewPane* GetPreviewPane() const;
    PPreviewScroller* GetPreviewScroller() const;

    void DoAboutBox() override {}
    plat::ui::Window* OSWindowOwner() const override;
    Dravon::CExecutable* DefaultWindowOwner() const override;

    // The undo stack: the process's, made on first use.
    Dravon::CTaskStack* GetTasks();
    std::unique_ptr<Dravon::CTaskStack> MakeTaskStack() override;
    Dravon::CMenuBarPtr MakeMainMenuBar() override;

    // While the dialog runs: the state of the Edit and View items, the
    // About, Undo, Redo and zoom commands, and the shortcut keys of
    // zooming, fitting and undoing. Anything else, or with no dialog, is
    // the process's.
    bool HandleMenu(Dravon::CMenuMessage const& message) override;
    bool HandleCommand(Dravon::CCommandMessage const& message) override;
    bool HandleKeyboard(Dravon::CKeyboardMessage const& message) override;

private:
    // The filter's result for the selector; non-zero is thrown.
    bool Ported(short selector);
    PProjectDialogSteps DialogSteps();
    // The dialog as the window it is; null without one.
    Dravon::CWindow* DialogWindow() const;
    // The preview pane when the dialog has one and the pane is enabled.
    PPreviewPane* EnabledPreviewPane() const;
    bool HasZoomPanel() const;
    // The undo stack's answer for an undo-like item, or the process's.
    bool HandleUndoMenu(Dravon::CMenuMessage const& message);
    bool HandleKey(Dravon::CKeyboardMessage const& message);

    bool mFlag = false;
    std::unique_ptr<PSettings> mSettings;
    std::unique_ptr<PPreferences> mPreferences;
    PDialog* mDialog = nullptr;
    Dravon::CTaskStack* mTasks = nullptr;
};

} // namespace Project
