#pragma once

#include <memory>

#include "core/CFlags.h"
#include "core/CObjID.h"
#include "plugin_ui/PTask.h"

namespace Project {

class PSettings;

// A change of some of the filter's settings, made by the user in the
// filter's dialog. The task keeps the fields the change concerns (the mask
// of PSettings::CopyFields) in a record of the settings' own kind; undo and
// redo both exchange them with the filter's current settings, reload the
// dialog's controls and give the focus back to the control that made the
// change (else to the preview, else to the dialog).
class PSettingsTask : public PTask {
public:
    // Made done, keeping the masked fields of `settings`. `control` is the
    // id of the dialog's control that made the change; null for none.
    PSettingsTask(PSettings const& settings, Dravon::CFlags<unsigned int> const& mask, Dravon::CObjID control,
                  bool flag);
    ~PSettingsTask() override;

    // "Filter Setting", translated.
    bool TaskString(Dravon::CString& name) const override;
    // True when the mask or the control differs from this task's; the
    // settings are not compared.
    virtual bool IsDifferent(PSettings const& settings, Dravon::CFlags<unsigned int> const& mask,
                             Dravon::CObjID control) const;

    void DoUndo() override;
    void DoRedo() override;

    PSettings const& GetSnapshot() const { return *mSnapshot; }
    Dravon::CFlags<unsigned int> GetMask() const { return mMask; }
    Dravon::CObjID GetControl() const { return mControl; }

private:
    // Exchanges the masked fields of the snapshot and the current filter's
    // settings, then brings the filter's dialog up to date.
    void SwapSettings();

    std::unique_ptr<PSettings> mSnapshot;
    Dravon::CFlags<unsigned int> mMask;
    Dravon::CObjID mControl;
};

} // namespace Project
