/*
 * Translates the format hooks of the host into selector numbers for the concrete plug-in's one
 * entry procedure, by two routes: one throws a non-zero result, the other drops it. Each hook
 * picks its route, which decides whether the host learns of a failure. Beside this, the
 * preferences are loaded on first use and kept, and the shared dialog steps get callbacks into
 * this object for paths, dialog and the plug-in's own preference chunks.
 */
#include "host/PFormat.h"

#include "core/CException.h"
#include "core/CDirectory.h"
#include "core/CMemoryContainer.h"
#include "core/CString.h"
#include "host/CImagrixError.h"
#include "host/PPreferences.h"
#include "host/PluginUILayer.h"
#include "host/ProjectDialogSteps.h"

namespace Project {

PFormat::PFormat()
    : CImagrixFormat(0, 0)
{
    // Registered here so that the builders exist before a hook of this object can make a dialog.
    Dravon::PluginUILayer().RegisterDialogBuilders();
}

// Defaulted here and not in the header, because the header only declares PPreferences and
// unique_ptr needs the complete type to delete it.
PFormat::~PFormat() = default;

char const* PFormat::GetWindowClassName(Dravon::EWindowClass kind) const
{
    return ProjectWindowClassName(kind);
}

void PFormat::GetPreferencesDirectory(Dravon::CDirectory& directory)
{
    GetProjectPreferencesDirectory(*this, directory);
}

// The hooks.

bool PFormat::Ported(short selector)
{
    // An entry procedure that never writes its result is taken as successful.
    short result = 0;
    PortedFormatEntry(selector, GetFormatRecord(), GetHostData(), &result);
    // The code travels in the exception, so a normal return always means true.
    if (result != 0)
        throw Dravon::CImagrixError(result);
    return true;
}

void PFormat::PortedIgnoringResult(short selector)
{
    // The entry procedure needs somewhere to write its result, but the value is not read. An
    // exception thrown inside the entry still passes through to the caller.
    short result = 0;
    PortedFormatEntry(selector, GetFormatRecord(), GetHostData(), &result);
}

bool PFormat::DoReadPrepare() { return Ported(kFormatSelectorReadPrepare); }
bool PFormat::DoReadStart() { return Ported(kFormatSelectorReadStart); }
bool PFormat::DoReadContinue() { return Ported(kFormatSelectorReadContinue); }
// A failure result at the end of reading is dropped, so the codec cannot use it to fail the read
// at this point.
void PFormat::DoReadFinish() { PortedIgnoringResult(kFormatSelectorReadFinish); }
bool PFormat::DoReadLayerStart() { return Ported(kFormatSelectorReadLayerStart); }
bool PFormat::DoReadLayerContinue() { return Ported(kFormatSelectorReadLayerContinue); }
void PFormat::DoReadLayerFinish() { PortedIgnoringResult(kFormatSelectorReadLayerFinish); }
bool PFormat::DoOptionsPrepare() { return Ported(kFormatSelectorOptionsPrepare); }
bool PFormat::DoOptionsStart() { return Ported(kFormatSelectorOptionsStart); }
bool PFormat::DoOptionsContinue() { return Ported(kFormatSelectorOptionsContinue); }
void PFormat::DoOptionsFinish() { PortedIgnoringResult(kFormatSelectorOptionsFinish); }
bool PFormat::DoEstimatePrepare() { return Ported(kFormatSelectorEstimatePrepare); }
bool PFormat::DoEstimateStart() { return Ported(kFormatSelectorEstimateStart); }
bool PFormat::DoEstimateContinue() { return Ported(kFormatSelectorEstimateContinue); }
void PFormat::DoEstimateFinish() { PortedIgnoringResult(kFormatSelectorEstimateFinish); }
bool PFormat::DoWritePrepare() { return Ported(kFormatSelectorWritePrepare); }
bool PFormat::DoWriteStart() { return Ported(kFormatSelectorWriteStart); }
bool PFormat::DoWriteContinue() { return Ported(kFormatSelectorWriteContinue); }
// A file whose writing fails at its end (the last rows flushed, the file
// closed) is not a saved file: the failure reaches the host like that of
// the other write calls.
void PFormat::DoWriteFinish() { Ported(kFormatSelectorWriteFinish); }
bool PFormat::DoWriteLayerStart() { return Ported(kFormatSelectorWriteLayerStart); }
bool PFormat::DoWriteLayerContinue() { return Ported(kFormatSelectorWriteLayerContinue); }
// Unlike the finish of the whole file, a failure result at the end of a layer is dropped. A codec
// that must report one has to do so from a later call that throws, such as write finish.
void PFormat::DoWriteLayerFinish() { PortedIgnoringResult(kFormatSelectorWriteLayerFinish); }
void PFormat::DoBulkSettings() { PortedIgnoringResult(kFormatSelectorBulkSettings); }
void PFormat::DoBulkOpen() { PortedIgnoringResult(kFormatSelectorBulkOpen); }
void PFormat::DoXMPRead() { PortedIgnoringResult(kFormatSelectorXMPRead); }
void PFormat::DoXMPWrite() { PortedIgnoringResult(kFormatSelectorXMPWrite); }
void PFormat::DoXMPAppend() { PortedIgnoringResult(kFormatSelectorXMPAppend); }
void PFormat::DoPreferences() { PortedIgnoringResult(kFormatSelectorPreferences); }

// Preferences and the dialog.

PProjectDialogSteps PFormat::DialogSteps()
{
    // The callbacks hold this, so the steps must be used while the plug-in lives. No running step
    // is set, since this class keeps no pointer to its dialog.
    PProjectDialogSteps steps;
    steps.pathStrings = [this](Dravon::CString& regPath, Dravon::CString& fileName) {
        GetPreferenceFilePathStrings(regPath, fileName);
    };
    steps.makeDialog = [this] { return GetProjectDialog(); };
    // Both chunk callbacks reach virtual methods that do nothing by default, so a plug-in without
    // chunks of its own needs no override.
    steps.loadAdditional = [this](Dravon::CMemoryContainer& container) { LoadAdditionalPreferences(container); };
    steps.saveAdditional = [this](Dravon::CMemoryContainer& container) { SaveAdditionalPreferences(container); };
    return steps;
}

PPreferences* PFormat::GetPreferences()
{
    // A load that throws leaves the pointer empty, and the next call loads again.
    if (!mPreferences)
        mPreferences = LoadProjectPreferences(*this, DialogSteps());
    return mPreferences.get();
}

bool PFormat::RunProjectDialog()
{
    // The preferences are loaded before the dialog is built, so a GetProjectDialog that applies
    // the saved window state finds them ready.
    PPreferences* const prefs = GetPreferences();
    return RunProjectDialogSteps(*this, *prefs, DialogSteps());
}

void PFormat::SaveData(Dravon::CMemoryContainer& out, Dravon::CMemoryContainer const& data, unsigned int type,
                       unsigned int id, int value, unsigned int flags)
{
    // Forwards to a static function, so this object's own preferences are neither loaded nor
    // passed along.
    PPreferences::SaveData(out, data, type, id, value, flags);
}

} // namespace Project
