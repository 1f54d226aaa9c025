#pragma once

#include "plugin_ui/PDialog.h"

namespace Project {

// The ids the frame-choice layout gives its number field and its line of
// text.
extern Dravon::CObjID const kElectricImage_FrameNumber;
extern Dravon::CObjID const kElectricImage_NumberOfImages;

// The dialog that asks which frame of an ElectricImage file of several to
// read: one line saying how many frames the file holds, a number field for
// the frame, limited to 1 through that count, OK and Cancel. Its views come
// from the layout "ElectricImage.lyxa".
//
// It reads the frame count and the proposed frame from the codec's shared
// frame choice (ElectricImage::totalFrames, *ElectricImage::importFrame) and
// on OK writes the chosen frame back through importFrame; Cancel leaves it.
// Reset and Default (Cancel with option or command held) put the proposed
// frame back.
class PDialogElectricImage : public PDialog {
public:
    explicit PDialogElectricImage(Dravon::CExecutable* owner);
    ~PDialogElectricImage() override;

    // The field's value, limits 1 ... frame count, from the shared frame
    // choice; the whole dialog redrawn when `redraw` and visible.
    void UpdateControls(bool redraw) override;
    // UpdateControls without the redraw.
    void UpdateEdits();
    // The field's value rounded (halves away from zero) into 1 ... frame
    // count is the chosen frame.
    bool DoOK() override;
    bool DoCancel() override;
    void DoReset() override;
    void DoDefault() override;
    bool HandleValue(Dravon::CValueMessage const& message) override;

protected:
    // The line of text says the frame count; the field gets the focus when
    // the run starts.
    void InitializeView() override;
};

} // namespace Project
