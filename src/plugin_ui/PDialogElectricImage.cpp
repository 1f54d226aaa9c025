#include "plugin_ui/PDialogElectricImage.h"

#include <cmath>

#include "controls/CEditNumber.h"
#include "controls/CStaticText.h"
#include "core/NumberFormatting.h"
#include "core/NumericUtilities.h"
#include "host/electric_image/FrameChoice.h"

namespace Project {

Dravon::CObjID const kElectricImage_FrameNumber("ElectricImage/FrameNumber");
Dravon::CObjID const kElectricImage_NumberOfImages("ElectricImage/NumberOfImages");

namespace {

Dravon::CEditNumber* FrameField(PDialog const& dialog)
{
    return dynamic_cast<Dravon::CEditNumber*>(dialog.FindChildPane(kElectricImage_FrameNumber, true));
}

// A frame in 1 ... count from a field's value: rounded, halves away from
// zero, and clamped before it becomes unsigned, so that no value (nor a
// count past the signed range) converts out of range.
unsigned int ChosenFrame(double value, unsigned int count)
{
    double const rounded = Dravon::RoundF(value);
    double const last = count > 0 ? double(count) : 1.0;
    if (!(rounded >= 1.0))
        return 1;
    if (rounded > last)
        return static_cast<unsigned int>(last);
    return static_cast<unsigned int>(rounded);
}

} // namespace

PDialogElectricImage::PDialogElectricImage(Dravon::CExecutable* owner)
    : PDialog(owner, "$$$/VeltranoPlugin/ElectricImage/DialogName/Name=ElectricImage")
{
}

PDialogElectricImage::~PDialogElectricImage() = default;

void PDialogElectricImage::InitializeView()
{
    auto* const label = dynamic_cast<Dravon::CStaticText*>(FindChildPane(kElectricImage_NumberOfImages, true));
    PDialog::InitializeView();
    // The count is unsigned: a file may say it holds 2^31 frames or more.
    Dravon::CString message("$$$/VeltranoPlugin/ElectricImage/NumFrames=This file contains ^0 frames.");
    message.ConvertYarlet();
    message = message.FindAndReplaceAllString("^0", Dravon::UInt32ToString(ElectricImage::totalFrames));
    if (label != nullptr)
        label->SetText(message, false);
    SetInitialFocus(kElectricImage_FrameNumber);
}

void PDialogElectricImage::UpdateControls(bool redraw)
{
    UpdateEdits();
    if (redraw && IsVisible())
        InvalidateAll();
}

void PDialogElectricImage::UpdateEdits()
{
    Dravon::CEditNumber* const field = FrameField(*this);
    if (field == nullptr || ElectricImage::importFrame == nullptr)
        return;
    // Value and limits at once: the layout's own limits never clamp the
    // proposed frame first.
    field->SetValueAndLimits(double(*ElectricImage::importFrame), 1.0, double(ElectricImage::totalFrames));
}

bool PDialogElectricImage::DoOK()
{
    Dravon::CEditNumber* const field = FrameField(*this);
    if (field != nullptr && ElectricImage::importFrame != nullptr)
        *ElectricImage::importFrame = ChosenFrame(field->GetValue(), ElectricImage::totalFrames);
    SetClosing(true);
    return true;
}

bool PDialogElectricImage::DoCancel()
{
    PDialog::DoCancel();
    return true;
}

void PDialogElectricImage::DoReset() { UpdateControls(false); }

void PDialogElectricImage::DoDefault() { UpdateControls(false); }

bool PDialogElectricImage::HandleValue(Dravon::CValueMessage const& message)
{
    return Dravon::CMessenger::HandleValue(message);
}

} // namespace Project
