#pragma once

#include "plugin_ui/PDialog.h"

namespace plat::ui {
class TextField;
}

namespace Project {

// The dialog that asks which frame of an ElectricImage file of several to
// read: one line saying how many frames the file holds, one number field
// for the frame, limited to 1 through that count, OK and Cancel.
//
// It reads the frame count and the proposed frame from the codec's shared
// frame choice (ElectricImage::totalFrames, *ElectricImage::importFrame) and
// on OK writes the chosen frame back through importFrame; Cancel leaves it.
//
// The layout language is not part of the system yet, so the dialog makes
// the panes its layout "ElectricImage.lyxa" would give it itself: a static
// text, a number field (a text field whose value is read as a number and
// kept within its limits) and the OK and Cancel buttons.
class PDialogElectricImage : public PDialog {
public:
    explicit PDialogElectricImage(Dravon::CExecutable* owner);
    ~PDialogElectricImage() override;

    void UpdateControls(bool redraw) override;
    bool DoOK() override;
    bool DoCancel() override;

    // The number field's value: its text read as a number, within its
    // limits.
    double GetFrameValue() const;

protected:
    // The panes the layout would make, once the platform window exists.
    void DoBuild() override;
    void InitializeView() override;
    // The keyboard focus is the number field's, as an edit field takes its
    // platform field's when it becomes the focus.
    void Bullseye_Activate() override;

private:
    plat::ui::TextField* mNumberOfImages = nullptr;
    plat::ui::TextField* mFrameNumber = nullptr;
    double mMinimum = 1;
    double mMaximum = 1;
};

} // namespace Project
