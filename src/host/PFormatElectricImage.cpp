#include "host/PFormatElectricImage.h"

#include "core/CException.h"
#include "core/CProcess.h"
#include "core/CString.h"
#include "host/HostResult.h"
#include "host/PluginUILayer.h"
#include "host/PPreferences.h"
#include "host/electric_image/Entry.h"
#include "host/electric_image/FrameChoice.h"
#include "windows/CWindow.h"

namespace Project {

namespace {

constexpr short kUserCanceled = -128;
constexpr short kResourceNotFound = -192;

// The codec asks the frame through the plug-in object as soon as this
// library is loaded.
struct SelectImageRegistrar {
    SelectImageRegistrar() { ElectricImage::SetSelectImageHook(&ElectricImage::SelectImage); }
} const gSelectImageRegistrar;

} // namespace

PFormatElectricImage::~PFormatElectricImage() = default;

void PFormatElectricImage::PortedFormatEntry(short selector, FormatRecord* record, void** data, short* result)
{
    ElectricImage::Entry(selector, record, data, result);
}

PDialog* PFormatElectricImage::GetProjectDialog()
{
    PPreferences* const prefs = GetPreferences();
    Dravon::CPluginUILayer const& dialogs = Dravon::PluginUILayer();
    PDialog* const dialog = dialogs.MakeDialogElectricImage(this);
    Dravon::CWindow* const window = dialogs.DialogWindow(dialog);
    if (!window)
        return dialog;
    // The caller deletes the dialog it gets; until then it is ours to delete
    // when building it fails.
    try {
        window->SetWindowState(prefs->GetWindowState());
        window->OpenFromResourceName("ElectricImage.lyxa");
        // Without its layout the dialog would have no field and no button
        // to end it: a modal window nobody can close. The read fails
        // instead, as for any resource the bundle lacks.
        if (window->ChildCount() == 0)
            throw Dravon::CSystemError(kResourceNotFound);
    } catch (...) {
        dialogs.DeleteDialog(dialog);
        throw;
    }
    return dialog;
}

void PFormatElectricImage::GetPreferenceFilePathStrings(Dravon::CString& regPath, Dravon::CString& fileName)
{
    fileName = "$$$/PFormatElectricImage/Prefs/FileName=Electric Image Format Prefs.qzp";
    if (IsLumettaHost()) {
        regPath = "$$$/private/PFormatElectricImage/Prefs/RegPath/Lumetta=Software^LVeltrano^LElectric Image "
                  "Format^LLumetta";
        return;
    }
    regPath = "$$$/private/PFormatElectricImage/Prefs/RegPath/Imagrix=Software^LVeltrano^LElectric Image Format^L";
    regPath.Append("2022");
    regPath.Append("^LImagrix");
}

} // namespace Project

namespace ElectricImage {

short SelectImage(FormatRecord* record, unsigned int frameCount, unsigned int* frame)
{
    // During a host call the current process is the plug-in object; without
    // one there is no dialog to ask, and the proposed frame stands.
    auto* const plugin = dynamic_cast<Project::PFormatElectricImage*>(Dravon::CProcess::Get());
    if (!plugin)
        return 0;
    totalFrames = frameCount;
    importFrame = frame;
    // The codec is plain code between two host calls: an exception passing
    // through it would leave its open file and buffers behind. What goes
    // wrong in the dialog comes back as the result the host would have had
    // of it (the host code, or 1 after a report), which the codec returns
    // after closing the file.
    try {
        return plugin->RunProjectDialog() ? 0 : Project::kUserCanceled;
    } catch (...) {
        return Dravon::HostResultOfCurrentException();
    }
}

} // namespace ElectricImage
