#pragma once

#include <memory>

#include "core/Forward.h"
#include "host/CImagrixExport.h"
#include "host/ProjectDialogSteps.h"

namespace Project {

class PDialog;
class PPreferences;

// The Project layer's export plug-in: each export hook handed to one
// procedure of the host's plain style, PortedExportEntry, which the
// concrete plug-in binds to its exporter. Prepare, Start and Continue
// answer whether that procedure's result is 0; Finish drops it. The host's
// memory budget is not divided.
//
// Like the format layer it gives the plug-in a modal dialog with remembered
// preferences (its window state and settings); the export layer keeps no
// preferences of its own beyond those.
class PExport : public Dravon::CImagrixExport {
public:
    PExport();
    // No longer the current Project export.
    ~PExport() override;

    // The Project export made last or made current again, while it lives.
    static PExport* Get();
    // The current Project export as well.
    void BecomeCurrent() override;

    bool DoPrepareMemory() override { return true; }
    bool DoPrepare() override;
    bool DoStart() override;
    bool DoContinue() override;
    void DoFinish() override;

    // The concrete plug-in's exporter, the untranslated registry path and
    // file name of its preferences, and its dialog (made, with the saved
    // window state applied and its views built; the caller deletes it).
    virtual void PortedExportEntry(short selector, ExportRecord* record, void** data, short* result) = 0;
    virtual void GetPreferenceFilePathStrings(Dravon::CString& regPath, Dravon::CString& fileName) = 0;
    virtual PDialog* GetProjectDialog() = 0;

    // The folder "Veltrano Imagrix 2022 Settings" (translated) in the user's
    // preferences directory, made when missing.
    void GetPreferencesDirectory(Dravon::CDirectory& directory) override;
    // The preferences, read on first use; a missing or malformed file gives
    // the defaults.
    PPreferences* GetPreferences();
    // Runs the dialog modally; true when it ended with OK.
    bool RunProjectDialog();

private:
    // The exporter's result for the selector.
    short Ported(short selector);
    PProjectDialogSteps DialogSteps();

    static PExport* sCurrent;

    bool mFlag = false;
    std::unique_ptr<PPreferences> mPreferences;
};

} // namespace Project
