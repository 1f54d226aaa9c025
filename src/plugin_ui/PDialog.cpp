#include "plugin_ui/PDialog.h"

#include <memory>

#include "core/CObjID.h"
#include "core/ReportLadder.h"
#include "plat/ui/Button.h"
#include "plat/ui/Window.h"

namespace Project {

namespace {

Dravon::CObjID const kDialog_Project("Project/Dialog");

constexpr double kButtonWidth = 80;
constexpr double kButtonHeight = 24;
constexpr double kMargin = 16;

} // namespace

PDialog::PDialog(Dravon::CExecutable* owner, Dravon::CString const& title)
    : CDialog(owner, kDialog_Project, Dravon::CString(title).ConvertYarlet())
{
}

PDialog::~PDialog() = default;

void PDialog::InitializeView() { UpdateControls(false); }

void PDialog::MakeButtons(Dravon::CPointL const& size)
{
    plat::ui::Window* const window = GetOSWindow();
    double const y = kMargin;
    double const okX = size.x - kMargin - kButtonWidth;
    auto& ok = window->add(std::make_unique<plat::ui::Button>(
        plat::ui::Rect { { okX, y }, kButtonWidth, kButtonHeight }, "OK"));
    auto& cancel = window->add(std::make_unique<plat::ui::Button>(
        plat::ui::Rect { { okX - kMargin - kButtonWidth, y }, kButtonWidth, kButtonHeight }, "Cancel"));
    ok.setKeyEquivalent(u"\r");
    cancel.setKeyEquivalent(u"\x1b");
    // The platform calls back here: what goes wrong is reported, never
    // thrown into its loop.
    ok.setAction([this](plat::ui::Control&) { Dravon::RunReported([this] { OK(); }); });
    cancel.setAction([this](plat::ui::Control&) { Dravon::RunReported([this] { Cancel(); }); });
}

void PDialog::OK() { mOKResult = DoOK(); }

void PDialog::Cancel()
{
    mOKResult = false;
    DoCancel();
}

bool PDialog::DoOK()
{
    SetClosing(true);
    return true;
}

bool PDialog::DoCancel()
{
    SetClosing(true);
    return true;
}

} // namespace Project
