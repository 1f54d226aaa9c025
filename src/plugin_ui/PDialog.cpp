#include "plugin_ui/PDialog.h"

#include <memory>

#include "core/CObjID.h"
#include "controls/CZoomPanel.h"
#include "controls/CIconButton.h"
#include "core/CMessage.h"
#include "core/NumberFormatting.h"
#include "core/ReportLadder.h"
#include "plugin_ui/PPreviewPane.h"
#include "plugin_ui/PPreviewScroller.h"
#include "plat/ui/Button.h"
#include "plat/ui/Window.h"

namespace Project {

Dravon::CObjID const kDialog_Project("Project/Dialog");
Dravon::CObjID const kDialog_PreviewScroller("Project/Dialog/PreviewScroller");
Dravon::CObjID const kDialog_PreviewPane("Project/Dialog/PreviewPane");
Dravon::CObjID const kDialog_ZoomPanel("Project/Dialog/ZoomPanel");

namespace {

constexpr double kButtonWidth = 80;
constexpr double kButtonHeight = 24;
constexpr double kMargin = 16;

} // namespace

namespace {

// Closable, movable, the target and the bullseye; centred across and a third
// down the screen, sized by its layout.
constexpr unsigned int kDialogFeatures =
    Dravon::kWin_CanClose | Dravon::kWin_CanMove | Dravon::kWin_CanTarget | Dravon::kWin_CanBullseye;

Dravon::CWindowState DialogState()
{
    return Dravon::CWindowState(Dravon::EMonitor(0), Dravon::CPointL(0, 0), Dravon::CPointL(-50, -33),
                                Dravon::CPointS(2, 2));
}

} // namespace

PDialog::PDialog(Dravon::CExecutable* owner, Dravon::CString const& title)
    : CDialog(owner, kDialogFeatures, DialogState(), kDialog_Project)
{
    mTitleText = Dravon::CString(title).ConvertYarlet();
    SetTitle(mTitleText);
}

PDialog::~PDialog() = default;

void PDialog::InitializeView()
{
    PPreviewPane* const pane = GetPreviewPane();
    Dravon::CZoomPanel* const panel = GetZoomPanel();
    CDialog::InitializeView();
    if (pane != nullptr)
        pane->SetDialog(this);
    UpdateControls(false);
    if (pane != nullptr)
        pane->InitialCenterImage();
    if (panel != nullptr)
        panel->SetZoomPopup(mZoomMenu);
    UpdateTitle();
}

void PDialog::UpdateTitle()
{
    PPreviewPane const* const pane = GetPreviewPane();
    double const percent = pane != nullptr ? pane->GetZoom() * 100.0 : 100.0;
    Dravon::CString title(mTitleText);
    title.ReplaceHatParam(0, Dravon::FloatToLocalizedString(percent, 1, false));
    SetTitle(title);
}

void PDialog::UpdateZoomPanel(bool redraw)
{
    PPreviewPane* const pane = GetPreviewPane();
    Dravon::CZoomPanel* const panel = GetZoomPanel();
    if (pane == nullptr || panel == nullptr)
        return;
    double const zoom = pane->GetZoom();
    if (Dravon::CIconButton* const more = panel->GetIncButton())
        more->SetAble(pane->GetMaxZoom() > zoom);
    if (Dravon::CIconButton* const less = panel->GetDecButton())
        less->SetAble(zoom > pane->GetMinZoom());
    panel->SetZoom(zoom);
    pane->SetupZoomState(zoom);
    DoZoomChanged();
    if (redraw && panel->IsVisible())
        panel->InvalidateAll();
}

void PDialog::UpdateControls(bool redraw)
{
    UpdateZoomPanel(false);
    if (redraw && IsVisible())
        InvalidateAll();
}

bool PDialog::HandleCommand(Dravon::CCommandMessage const& message)
{
    Dravon::CObjID const id = message.ID();
    if (id == Dravon::kZoomPanel_IncButton || id == Dravon::kZoomPanel_DecButton) {
        if (PPreviewPane* const pane = GetPreviewPane()) {
            if (id == Dravon::kZoomPanel_IncButton)
                pane->IncZoom(nullptr);
            else
                pane->DecZoom(nullptr);
        }
        return true;
    }
    return CDialog::HandleCommand(message);
}

PPreviewScroller* PDialog::GetPreviewScroller() const
{
    return dynamic_cast<PPreviewScroller*>(Locate(kDialog_PreviewScroller));
}

PPreviewPane* PDialog::GetPreviewPane() const { return dynamic_cast<PPreviewPane*>(Locate(kDialog_PreviewPane)); }

Dravon::CZoomPanel* PDialog::GetZoomPanel() const
{
    return dynamic_cast<Dravon::CZoomPanel*>(Locate(kDialog_ZoomPanel));
}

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
    mCancelled = true;
    return true;
}

} // namespace Project
