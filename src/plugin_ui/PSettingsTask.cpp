/*
 * Undoes and redoes a settings change with one symmetric exchange: each run leaves the values it
 * displaced in the snapshot, ready for the next. The filter and its dialog are looked up at each
 * run, and the settings are exchanged even when no dialog is there to reload.
 */
#include "plugin_ui/PSettingsTask.h"

#include "core/CString.h"
#include "host/PFilter.h"
#include "host/PSettings.h"
#include "plugin_ui/PDialog.h"
#include "plugin_ui/PPreviewPane.h"

namespace Project {

PSettingsTask::PSettingsTask(PSettings const& settings, Dravon::CFlags<unsigned int> const& mask,
                             Dravon::CObjID control, bool flag)
    : PTask(true, flag),
      mSnapshot(settings.Clone()),
      mMask(mask),
      mControl(control)
{
    mSnapshot->CopyFields(settings, mask);
}

PSettingsTask::~PSettingsTask() = default;

bool PSettingsTask::TaskString(Dravon::CString& name) const
{
    name = "$$$/DravonFilter/Task/Setting/Changed=Filter Setting";
    return true;
}

bool PSettingsTask::IsDifferent(PSettings const&, Dravon::CFlags<unsigned int> const& mask,
                                Dravon::CObjID control) const
{
    return mask != mMask || control != mControl;
}

void PSettingsTask::DoUndo() { SwapSettings(); }

void PSettingsTask::DoRedo() { SwapSettings(); }

void PSettingsTask::SwapSettings()
{
    PFilter* const filter = PFilter::Current();
    if (filter == nullptr)
        return;
    SetFlag(true);

    // Both copies go through the records' own kind: the settings take the
    // snapshot's values and the snapshot the ones they had.
    PSettings& current = *filter->GetSettings();
    // The old values are held aside because the next line overwrites them. With 3 in the snapshot
    // and 5 in the filter, undo leaves 3 in the filter and 5 in the snapshot; redo swaps them
    // back.
    std::unique_ptr<PSettings> const held = current.Clone();
    current.CopyFields(*mSnapshot, mMask);
    mSnapshot->CopyFields(*held, mMask);

    PDialog* const dialog = filter->GetDialog();
    if (dialog == nullptr)
        return;
    dialog->UpdateControls(false);

    Dravon::CView* focus = nullptr;
    if (mControl != Dravon::CObjID()) {
        if (Dravon::CPane* const control = dialog->FindChildPane(mControl, true)) {
            Dravon::CView* const stop = control->FirstTabStop();
            if (stop != nullptr && stop->CanBullseye())
                focus = stop;
        }
    }
    // Reached for a null id, a control not found, or one whose first tab stop is missing or cannot
    // take the focus.
    if (focus == nullptr) {
        if (PPreviewPane* const pane = dialog->GetPreviewPane())
            focus = pane;
        else
            focus = dialog;
    }
    if (focus->CanBullseye() && !focus->IsBullseye())
        focus->BecomeBullseye(false);
}

} // namespace Project
