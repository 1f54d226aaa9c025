/*
 * Connects the host's export calls to the ported entry point and to the project's preferences and
 * dialog. The Do methods pass a selector through Ported, while sCurrent tracks the object that Get
 * returns.
 */
#include "host/PExport.h"

#include "core/CString.h"
#include "host/PPreferences.h"

namespace Project {

PExport* PExport::sCurrent = nullptr;

PExport::PExport()
    : CImagrixExport(0, 0)
{
    sCurrent = this;
}

PExport::~PExport()
{
    // A newer object may have taken over as current; deleting an older one must not clear that.
    if (sCurrent == this)
        sCurrent = nullptr;
}

PExport* PExport::Get() { return sCurrent; }

void PExport::BecomeCurrent()
{
    CImagrixExport::BecomeCurrent();
    sCurrent = this;
}

short PExport::Ported(short selector)
{
    // Starts at 0, so a selector that leaves the result alone counts as success.
    short result = 0;
    PortedExportEntry(selector, GetExportRecord(), GetHostData(), &result);
    return result;
}

bool PExport::DoPrepare() { return Ported(kExportSelectorPrepare) == 0; }
bool PExport::DoStart() { return Ported(kExportSelectorStart) == 0; }
bool PExport::DoContinue() { return Ported(kExportSelectorContinue) == 0; }
void PExport::DoFinish() { Ported(kExportSelectorFinish); }

void PExport::GetPreferencesDirectory(Dravon::CDirectory& directory)
{
    GetProjectPreferencesDirectory(*this, directory);
}

PProjectDialogSteps PExport::DialogSteps()
{
    PProjectDialogSteps steps;
    // The steps capture this and must not be used after the object is gone.
    steps.pathStrings = [this](Dravon::CString& regPath, Dravon::CString& fileName) {
        GetPreferenceFilePathStrings(regPath, fileName);
    };
    steps.makeDialog = [this] { return GetProjectDialog(); };
    return steps;
}

PPreferences* PExport::GetPreferences()
{
    // Loaded on first use, then kept and owned by this object.
    if (!mPreferences)
        mPreferences = LoadProjectPreferences(*this, DialogSteps());
    return mPreferences.get();
}

bool PExport::RunProjectDialog()
{
    PPreferences* const preferences = GetPreferences();
    return RunProjectDialogSteps(*this, *preferences, DialogSteps());
}

} // namespace Project
