#pragma once

#include <functional>
#include <memory>

#include "core/CProcess.h"
#include "core/Forward.h"

namespace Project {

class PDialog;
class PPreferences;

// The steps the Project layer's format, filter and export plug-ins share
// for their preferences and their modal dialog. Each plug-in kind says
// where its file is, how to make its dialog and what it stores beyond the
// standard preferences; the steps are the same.
struct PProjectDialogSteps {
    // The untranslated registry path and file name of the preferences.
    std::function<void(Dravon::CString& regPath, Dravon::CString& fileName)> pathStrings;
    // The plug-in's dialog, made with the saved window state applied and its
    // views built; null for none.
    std::function<PDialog*()> makeDialog;
    // Chunks of the plug-in's own after the standard ones; may be empty.
    std::function<void(Dravon::CMemoryContainer&)> loadAdditional;
    std::function<void(Dravon::CMemoryContainer&)> saveAdditional;
    // Told of the dialog while it runs, and of null once it is gone; may be
    // empty.
    std::function<void(PDialog*)> running;
};

// The window classes of the Project layer's plug-ins: kinds 2 to 7
// "Stravell_ModalClass" ... "Stravell_MDIChildClass", any other
// "Stravell_WindowClass".
char const* ProjectWindowClassName(Dravon::EWindowClass kind);

// The folder "Veltrano Imagrix 2022 Settings" (translated) in the user's
// preferences directory, made when missing.
void GetProjectPreferencesDirectory(Dravon::CProcess& process, Dravon::CDirectory& directory);

// Fresh preferences, read from the plug-in's file unless Command, Option
// and Shift are all held; a missing, unreadable or malformed file gives the
// defaults.
std::unique_ptr<PPreferences> LoadProjectPreferences(Dravon::CProcess& process, PProjectDialogSteps const& steps);

// Opens the process, runs the dialog modally, stores its window state into
// the preferences and writes them back, then deletes the dialog and closes
// the process; true when the dialog ended with OK. A failure deletes the
// dialog and closes the process before it goes on.
bool RunProjectDialogSteps(Dravon::CProcess& process, PPreferences& preferences, PProjectDialogSteps const& steps);

} // namespace Project
