#include "plugin_ui/PDialogElectricImage.h"

#include <memory>
#include <string>

#include "core/NumberFormatting.h"
#include "core/NumericUtilities.h"
#include "host/electric_image/FrameChoice.h"
#include "plat/ui/TextField.h"
#include "plat/ui/Window.h"

namespace Project {

namespace {

// The content the layout would make: the message above the field, the
// buttons below.
Dravon::CPointL const kContentSize(320, 120);
plat::ui::Rect const kMessageFrame { { 16, 84 }, 288, 20 };
plat::ui::Rect const kFieldFrame { { 16, 52 }, 80, 22 };

std::u16string UTF16Of(Dravon::CString const& text)
{
    Dravon::CArray<unsigned short, Dravon::CObjectBlock> units;
    unsigned int const count = text.GetUTF16(units);
    return std::u16string(reinterpret_cast<char16_t const*>(units.Data()), count);
}

Dravon::CString TextOf(std::u16string const& units)
{
    Dravon::CString text;
    text.AssignUTF16(reinterpret_cast<unsigned short const*>(units.data()), static_cast<unsigned int>(units.size()));
    return text;
}

} // namespace

PDialogElectricImage::PDialogElectricImage(Dravon::CExecutable* owner)
    : PDialog(owner, "$$$/VeltranoPlugin/ElectricImage/DialogName/Name=ElectricImage")
{
}

PDialogElectricImage::~PDialogElectricImage() = default;

void PDialogElectricImage::DoBuild()
{
    plat::ui::Window* const window = GetOSWindow();
    mNumberOfImages = &window->add(std::make_unique<plat::ui::TextField>(kMessageFrame, u"", false));
    mFrameNumber = &window->add(std::make_unique<plat::ui::TextField>(kFieldFrame, u"", true));
    MakeButtons(kContentSize);
    // The state places the window at the size the layout gives it.
    Dravon::CWindowState state;
    GetWindowState(state);
    state.SetSizeIfZero(kContentSize);
    SetWindowState(state);
    ApplyWindowState();
}

void PDialogElectricImage::InitializeView()
{
    PDialog::InitializeView();
    Dravon::CString message("$$$/VeltranoPlugin/ElectricImage/NumFrames=This file contains ^0 frames.");
    message.ConvertYarlet();
    message.FindAndReplaceAll("^0", Dravon::Int32ToString(static_cast<int>(ElectricImage::totalFrames)));
    if (mNumberOfImages)
        mNumberOfImages->setStringValue(UTF16Of(message));
    if (mFrameNumber)
        GetOSWindow()->makeFirstResponder(mFrameNumber);
}

void PDialogElectricImage::Bullseye_Activate()
{
    PDialog::Bullseye_Activate();
    if (mFrameNumber && GetOSWindow())
        GetOSWindow()->makeFirstResponder(mFrameNumber);
}

void PDialogElectricImage::UpdateControls(bool)
{
    if (!mFrameNumber || !ElectricImage::importFrame)
        return;
    mMinimum = 1.0;
    mMaximum = ElectricImage::totalFrames;
    mFrameNumber->setStringValue(UTF16Of(Dravon::UInt32ToString(*ElectricImage::importFrame)));
}

double PDialogElectricImage::GetFrameValue() const
{
    double value = Dravon::LocalizedStringToFloat(TextOf(mFrameNumber->stringValue()));
    if (!(value >= mMinimum))
        value = mMinimum;
    if (value > mMaximum)
        value = mMaximum;
    return value;
}

bool PDialogElectricImage::DoOK()
{
    if (mFrameNumber && ElectricImage::importFrame)
        *ElectricImage::importFrame = static_cast<unsigned int>(static_cast<int>(Dravon::RoundF(GetFrameValue())));
    SetClosing(true);
    return true;
}

bool PDialogElectricImage::DoCancel()
{
    PDialog::DoCancel();
    return true;
}

} // namespace Project
