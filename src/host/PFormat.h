#pragma once

#include <memory>

#include "core/Forward.h"
#include "host/CImagrixFormat.h"
#include "host/ProjectDialogSteps.h"

namespace Project {

class PDialog;
class PPreferences;

// The Project layer's format plug-in: the object-style hooks of the format
// base handed back to one procedure of the plain host style,
// PortedFormatEntry, which the concrete plug-in binds to its codec. Hooks of
// the Prepare, Start, Continue and layer Start and Continue calls turn a
// non-zero codec result into a CImagrixError with that code; the Finish,
// bulk, XMP and preferences hooks drop it.
//
// It also gives the plug-in a modal dialog with remembered preferences: the
// preferences file is read once per object (not at all while Command,
// Option and Shift are held), the concrete plug-in builds the dialog, and
// after the run the dialog's window state and the preferences are written
// back.
class PFormat : public Dravon::CImagrixFormat {
public:
    PFormat();
    ~PFormat() override;

    bool IsPluginHiDPI() override { return true; }
    bool Is1080pCompliant() override { return true; }
    char const* GetWindowClassName(Dravon::EWindowClass kind) const override;
    // The folder "Veltrano Imagrix 2022 Settings" (translated) in the user's
    // preferences directory, made when missing.
    void GetPreferencesDirectory(Dravon::CDirectory& directory) override;

    bool DoPrepareMemory() override { return true; }
    bool DoReadPrepare() override;
    bool DoReadStart() override;
    bool DoReadContinue() override;
    void DoReadFinish() override;
    bool DoReadLayerStart() override;
    bool DoReadLayerContinue() override;
    void DoReadLayerFinish() override;
    bool DoOptionsPrepare() override;
    bool DoOptionsStart() override;
    bool DoOptionsContinue() override;
    void DoOptionsFinish() override;
    bool DoEstimatePrepare() override;
    bool DoEstimateStart() override;
    bool DoEstimateContinue() override;
    void DoEstimateFinish() override;
    bool DoWritePrepare() override;
    bool DoWriteStart() override;
    bool DoWriteContinue() override;
    void DoWriteFinish() override;
    bool DoWriteLayerStart() override;
    bool DoWriteLayerContinue() override;
    void DoWriteLayerFinish() override;
    void DoBulkSettings() override;
    void DoBulkOpen() override;
    void DoXMPRead() override;
    void DoXMPWrite() override;
    void DoXMPAppend() override;
    void DoPreferences() override;

    // The concrete plug-in's codec entry, its dialog (made, with the saved
    // window state applied and its views built; the caller deletes it), and
    // the untranslated registry path and file name of its preferences.
    virtual void PortedFormatEntry(short selector, FormatRecord* record, void** data, short* result) = 0;
    virtual PDialog* GetProjectDialog() = 0;
    virtual void GetPreferenceFilePathStrings(Dravon::CString& regPath, Dravon::CString& fileName) = 0;
    // Chunks of the plug-in's own after the standard ones; none here.
    virtual void LoadAdditionalPreferences(Dravon::CMemoryContainer& container) {}
    virtual void SaveAdditionalPreferences(Dravon::CMemoryContainer& container) {}

    // The preferences, read on first use; a missing or malformed file gives
    // the defaults.
    PPreferences* GetPreferences();
    // Runs the dialog modally; true when it ended with OK.
    bool RunProjectDialog();
    void SaveData(Dravon::CMemoryContainer& out, Dravon::CMemoryContainer const& data, unsigned int type,
                  unsigned int id, int value, unsigned int flags);

private:
    // The preferences and dialog steps of this plug-in.
    PProjectDialogSteps DialogSteps();
    // The codec's result for the selector; non-zero is thrown.
    bool Ported(short selector);
    // The codec's result for the selector, dropped.
    void PortedIgnoringResult(short selector);

    std::unique_ptr<PPreferences> mPreferences;
};

} // namespace Project
