#include "host/PFormat.h"

#include "core/CException.h"
#include "core/CDirectory.h"
#include "core/CMemoryContainer.h"
#include "core/CString.h"
#include "host/CImagrixError.h"
#include "host/PluginUILayer.h"
#include "host/PPreferences.h"
#include "windows/CKeyboard.h"
#include "windows/CWindow.h"

namespace Project {

namespace {

constexpr unsigned long kContainerBytes = 4096;

// Holding all three skips reading the preferences file.
constexpr unsigned int kSkipPreferences = Dravon::CKeyboardMod::kCommand | Dravon::CKeyboardMod::kOption
    | Dravon::CKeyboardMod::kShift;

// The registry path and file name, translated.
void TranslatedPathStrings(PFormat& format, Dravon::CString& regPath, Dravon::CString& fileName)
{
    format.GetPreferenceFilePathStrings(regPath, fileName);
    regPath.ConvertYarlet();
    fileName.ConvertYarlet();
}

} // namespace

PFormat::PFormat()
    : CImagrixFormat(0, 0)
{
}

PFormat::~PFormat() = default;

char const* PFormat::GetWindowClassName(Dravon::EWindowClass kind) const
{
    static char const* const kNames[] = { "Stravell_ModalClass",   "Stravell_FloatingClass", "Stravell_PopupClass",
                                          "Stravell_LayeredClass", "Stravell_MDIFrameClass", "Stravell_MDIChildClass" };
    int const k = static_cast<int>(kind);
    return k >= 2 && k <= 7 ? kNames[k - 2] : "Stravell_WindowClass";
}

void PFormat::GetPreferencesDirectory(Dravon::CDirectory& directory)
{
    Dravon::CString name("$$$/private/Prefs/Directory/ImagrixPrefs=Veltrano Imagrix ");
    name.Append("2022");
    name.Append(" Settings");
    name.ConvertYarlet();
    Dravon::CDirectory preferences;
    CProcess::GetPreferencesDirectory(preferences);
    directory = Dravon::CDirectory(preferences, name, true);
}

// The hooks.

bool PFormat::Ported(short selector)
{
    short result = 0;
    PortedFormatEntry(selector, GetFormatRecord(), GetHostData(), &result);
    if (result != 0)
        throw Dravon::CImagrixError(result);
    return true;
}

void PFormat::PortedIgnoringResult(short selector)
{
    short result = 0;
    PortedFormatEntry(selector, GetFormatRecord(), GetHostData(), &result);
}

bool PFormat::DoReadPrepare() { return Ported(kFormatSelectorReadPrepare); }
bool PFormat::DoReadStart() { return Ported(kFormatSelectorReadStart); }
bool PFormat::DoReadContinue() { return Ported(kFormatSelectorReadContinue); }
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
void PFormat::DoWriteLayerFinish() { PortedIgnoringResult(kFormatSelectorWriteLayerFinish); }
void PFormat::DoBulkSettings() { PortedIgnoringResult(kFormatSelectorBulkSettings); }
void PFormat::DoBulkOpen() { PortedIgnoringResult(kFormatSelectorBulkOpen); }
void PFormat::DoXMPRead() { PortedIgnoringResult(kFormatSelectorXMPRead); }
void PFormat::DoXMPWrite() { PortedIgnoringResult(kFormatSelectorXMPWrite); }
void PFormat::DoXMPAppend() { PortedIgnoringResult(kFormatSelectorXMPAppend); }
void PFormat::DoPreferences() { PortedIgnoringResult(kFormatSelectorPreferences); }

// Preferences and the dialog.

PPreferences* PFormat::GetPreferences()
{
    if (mPreferences)
        return mPreferences.get();
    Dravon::CKeyboardMod modifiers;
    Dravon::CKeyboard::Modifiers(modifiers, false);
    mPreferences = std::make_unique<PPreferences>();
    if ((modifiers.Get() & kSkipPreferences) == kSkipPreferences)
        return mPreferences.get();
    try {
        Dravon::CString regPath;
        Dravon::CString fileName;
        TranslatedPathStrings(*this, regPath, fileName);
        Dravon::CMemoryContainer container(kContainerBytes);
        if (!LoadPrefsData(regPath, PPreferences::GetRegName(), fileName, container, false))
            return mPreferences.get();
        mPreferences->Load(container);
        LoadAdditionalPreferences(container);
    } catch (...) {
        // Preferences that cannot be read are no preferences.
        mPreferences = std::make_unique<PPreferences>();
    }
    return mPreferences.get();
}

bool PFormat::RunProjectDialog()
{
    PPreferences* const prefs = GetPreferences();
    Open();
    Dravon::CPluginUILayer const& dialogs = Dravon::PluginUILayer();
    PDialog* dialog = nullptr;
    try {
        dialog = GetProjectDialog();
        bool ok = false;
        if (Dravon::CWindow* const window = dialogs.DialogWindow(dialog)) {
            window->ConfirmOnScreen(true);
            if (window->CanBullseye() && !window->IsBullseye())
                window->BecomeBullseye(false);
            window->Run();
            window->GetWindowState(prefs->GetWindowState());
            ok = dialogs.DialogOKResult(*dialog);
        }

        Dravon::CMemoryContainer container(kContainerBytes);
        prefs->Save(container);
        SaveAdditionalPreferences(container);
        Dravon::CString regPath;
        Dravon::CString fileName;
        TranslatedPathStrings(*this, regPath, fileName);
        SavePrefsData(regPath, PPreferences::GetRegName(), fileName, container, false);

        dialogs.DeleteDialog(dialog);
        Close();
        return ok;
    } catch (...) {
        if (dialog)
            dialogs.DeleteDialog(dialog);
        Close();
        throw;
    }
}

void PFormat::SaveData(Dravon::CMemoryContainer& out, Dravon::CMemoryContainer const& data, unsigned int type,
                       unsigned int id, int value, unsigned int flags)
{
    PPreferences::SaveData(out, data, type, id, value, flags);
}

} // namespace Project
