/*
 * Carries a plug-in's preferences through one modal dialog run: they are read from its file, the
 * dialog runs, and its window state is written back with them. What differs between plug-ins comes
 * in as callbacks, and the dialog itself is reached only through the plug-in UI layer. Loading
 * falls back to defaults on failure, while running the dialog cleans up and passes the failure on.
 */
#include "host/ProjectDialogSteps.h"

#include "core/CDirectory.h"
#include "core/CKeyboardMod.h"
#include "core/CMemoryContainer.h"
#include "core/CProcess.h"
#include "core/CString.h"
#include "host/PPreferences.h"
#include "host/PluginUILayer.h"
#include "windows/CKeyboard.h"
#include "windows/CWindow.h"

namespace Project {

namespace {

constexpr unsigned long kContainerBytes = 4096;

// Holding all three skips reading the preferences file.
constexpr unsigned int kSkipPreferences = Dravon::CKeyboardMod::kCommand | Dravon::CKeyboardMod::kOption
    | Dravon::CKeyboardMod::kShift;

// The registry path and file name, translated.
void TranslatedPathStrings(PProjectDialogSteps const& steps, Dravon::CString& regPath, Dravon::CString& fileName)
{
    // This callback is called without a test for emptiness, so each plug-in kind must supply it.
    steps.pathStrings(regPath, fileName);
    regPath.ConvertYarlet();
    fileName.ConvertYarlet();
}

void Tell(PProjectDialogSteps const& steps, PDialog* dialog)
{
    if (steps.running)
        steps.running(dialog);
}

} // namespace

char const* ProjectWindowClassName(Dravon::EWindowClass kind)
{
    static char const* const kNames[] = {"Stravell_ModalClass",   "Stravell_FloatingClass", "Stravell_PopupClass",
                                         "Stravell_LayeredClass", "Stravell_MDIFrameClass", "Stravell_MDIChildClass"};
    int const k = static_cast<int>(kind);
    // Kind 2 is the first entry and kind 7 the last; kind 4, for example, picks index 2, the popup
    // class.
    return k >= 2 && k <= 7 ? kNames[k - 2] : "Stravell_WindowClass";
}

void GetProjectPreferencesDirectory(Dravon::CProcess& process, Dravon::CDirectory& directory)
{
    Dravon::CString name("$$$/private/Prefs/Directory/ImagrixPrefs=Veltrano Imagrix ");
    name.Append("2022");
    name.Append(" Settings");
    name.ConvertYarlet();
    Dravon::CDirectory preferences;
    // The qualified name calls the CProcess version directly, even when the process's own class
    // overrides it.
    process.Dravon::CProcess::GetPreferencesDirectory(preferences);
    directory = Dravon::CDirectory(preferences, name, true);
}

std::unique_ptr<PPreferences> LoadProjectPreferences(Dravon::CProcess& process, PProjectDialogSteps const& steps)
{
    Dravon::CKeyboardMod modifiers;
    Dravon::CKeyboard::Modifiers(modifiers, false);
    auto preferences = std::make_unique<PPreferences>();
    // All three bits must be set; with only two of the keys held the file is still read.
    if ((modifiers.Get() & kSkipPreferences) == kSkipPreferences)
        return preferences;
    try {
        Dravon::CString regPath;
        Dravon::CString fileName;
        TranslatedPathStrings(steps, regPath, fileName);
        Dravon::CMemoryContainer container(kContainerBytes);
        if (!process.LoadPrefsData(regPath, PPreferences::GetRegName(), fileName, container, false))
            return preferences;
        preferences->Load(container);
        // Load returns quietly on a header it does not accept, so this callback runs in that case
        // too.
        if (steps.loadAdditional)
            steps.loadAdditional(container);
    } catch (...) {
        // Preferences that cannot be read are no preferences.
        preferences = std::make_unique<PPreferences>();
    }
    return preferences;
}

bool RunProjectDialogSteps(Dravon::CProcess& process, PPreferences& preferences, PProjectDialogSteps const& steps)
{
    // Opening stands outside the try block: if it throws, Close is not called.
    process.Open();
    Dravon::CPluginUILayer const& dialogs = Dravon::PluginUILayer();
    PDialog* dialog = nullptr;
    try {
        dialog = steps.makeDialog();
        Tell(steps, dialog);
        bool ok = false;
        // With no window nothing runs and the result stays false, but the preferences are still
        // saved.
        if (Dravon::CWindow* const window = dialogs.DialogWindow(dialog)) {
            window->ConfirmOnScreen(true);
            if (window->CanBullseye() && !window->IsBullseye())
                window->BecomeBullseye(false);
            window->Run();
            // The window state and the OK result have to be taken before the dialog is deleted.
            // The state is kept however the dialog ended, so cancelling also saves it.
            window->GetWindowState(preferences.GetWindowState());
            ok = dialogs.DialogOKResult(*dialog);
        }

        Dravon::CMemoryContainer container(kContainerBytes);
        preferences.Save(container);
        if (steps.saveAdditional)
            steps.saveAdditional(container);
        Dravon::CString regPath;
        Dravon::CString fileName;
        TranslatedPathStrings(steps, regPath, fileName);
        process.SavePrefsData(regPath, PPreferences::GetRegName(), fileName, container, false);

        // The callback hears null before the deletion, so whoever keeps the pointer can drop it
        // while the dialog still exists.
        Tell(steps, nullptr);
        dialogs.DeleteDialog(dialog);
        process.Close();
        return ok;
    } catch (...) {
        Tell(steps, nullptr);
        // The pointer is still null when making the dialog was what failed.
        if (dialog)
            dialogs.DeleteDialog(dialog);
        process.Close();
        throw;
    }
}

} // namespace Project
