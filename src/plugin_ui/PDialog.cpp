/*
 * Turns the commands, keys and timer ticks that reach a plug-in dialog into calls on its preview
 * pane, its zoom panel and the virtual hooks of derived dialogs. The child panes are looked up by
 * id at each use instead of being stored, so a layout may leave them out. InitializeView ties the
 * parts together and starts the modifier timer. From then on ModsMonitor keeps the option and
 * command flags, and HandleCommand reads those flags to decide what the Cancel button does. DoOK
 * and DoCancel mark the window as closing, and mOKResult keeps the outcome for whoever ran the
 * dialog.
 */
#include "plugin_ui/PDialog.h"

#include <exception>

#include "controls/CEditString.h"
#include "controls/CIconButton.h"
#include "controls/CPushButton.h"
#include "controls/CRadioPopup.h"
#include "controls/CZoomPanel.h"
#include "controls/CZoomProgressCombo.h"
#include "core/CKeyboardMod.h"
#include "core/CMessage.h"
#include "core/NumberFormatting.h"
#include "layout/CExpressView.h"
#include "plugin_ui/PPreviewPane.h"
#include "plugin_ui/PPreviewScroller.h"
#include "plugin_ui/PZoomMenu.h"
#include "windows/CKeyboard.h"
#include "windows/CKeyboardMessage.h"
#include "windows/WindowIDs.h"

namespace Project {

Dravon::CObjID const kDialog_Project("Project/Dialog");
Dravon::CObjID const kDialog_PreviewScroller("Project/Dialog/PreviewScroller");
Dravon::CObjID const kDialog_PreviewPane("Project/Dialog/PreviewPane");
Dravon::CObjID const kDialog_ZoomPanel("Project/Dialog/ZoomPanel");
Dravon::CObjID const kDialog_OKButton("Project/Dialog/OKButton");
Dravon::CObjID const kDialog_CancelButton("Project/Dialog/CancelButton");
Dravon::CObjID const kDialog_Setting1("Project/Dialog/Setting1");
Dravon::CObjID const kDialog_Setting2("Project/Dialog/Setting2");
Dravon::CObjID const kDialog_Setting3("Project/Dialog/Setting3");

namespace {

Dravon::CWindowBuilder<PDialog> gBuilder("PDialog");

// Closable, movable, the target and the bullseye; centred across and a third
// down the screen, sized by its layout.
constexpr unsigned int kDialogFeatures =
    Dravon::kWin_CanClose | Dravon::kWin_CanMove | Dravon::kWin_CanTarget | Dravon::kWin_CanBullseye;

Dravon::CWindowState DialogState()
{
    return Dravon::CWindowState(Dravon::EMonitor(0), Dravon::CPointL(0, 0), Dravon::CPointL(-50, -33),
                                Dravon::CPointS(2, 2));
}

constexpr double kModsPeriod = 1.0 / 15.0;
constexpr int kZoomPanelWidth = 30;
constexpr int kZoomComboWidth = 80;
constexpr int kFitInset = 2;

// The zoom factor of each zoom menu item.
struct ZoomItem {
    // Holds the id's address, so the id itself is read when HandleZoomMenu compares it, not while
    // this table is set up at load time.
    Dravon::CItemID const* id;
    double factor;
};

ZoomItem const kZoomItems[] = {
    {&kZoomMenu_6, 0.0625}, {&kZoomMenu_12, 0.125},  {&kZoomMenu_25, 0.25},   {&kZoomMenu_33, 1.0 / 3.0},
    {&kZoomMenu_50, 0.5},   {&kZoomMenu_100, 1},     {&kZoomMenu_200, 2},     {&kZoomMenu_300, 3},
    {&kZoomMenu_400, 4},    {&kZoomMenu_600, 6},     {&kZoomMenu_800, 8},     {&kZoomMenu_1000, 10},
    {&kZoomMenu_1200, 12},  {&kZoomMenu_1600, 16},
};

// The range decides which ids count as zoom items, the table above which of them have a factor. An
// id in the range but not in the table is taken as handled and changes nothing.
bool IsZoomMenuItem(Dravon::CObjID id) { return id.InRange(kZoomMenu_First, kZoomMenu_Last); }

} // namespace

// mTitle keeps the translated text with its "^0" still in place, as UpdateTitle needs it for each
// new zoom. The timer gets this dialog as its data but does not tick before InitializeView starts
// it.
PDialog::PDialog(Dravon::CExecutable* owner, Dravon::CString const& title)
    : CDialog(owner, kDialogFeatures, DialogState(), kDialog_Project),
      mTitle(Dravon::CString(title).ConvertYarlet()),
      mZoomMenu(std::make_unique<PZoomMenu>()),
      mModsTimer(kModsPeriod, &PDialog::ModsMonitorProc, this, nullptr)
{
    SetTitle(mTitle);
}

PDialog::~PDialog()
{
    // Nothing may leave a destructor: a failure here ends the process.
    try {
        // The timer stops first because its callback uses the pointer to this dialog, which must
        // not be reached once the parts below are gone.
        mModsTimer.StopTicking();
        mZoomMenu.reset();
        DestructWindow();
    } catch (...) {
        std::terminate();
    }
}

Dravon::CWindowBuilder<PDialog>* PDialog::GetBuilder()
{
    Dravon::CZoomPanel::SetDefaultWidth(kZoomPanelWidth);
    Dravon::CZoomProgressCombo::SetDefaultWidth(kZoomComboWidth);
    return &gBuilder;
}

// -- Parts

PPreviewScroller* PDialog::GetPreviewScroller() const
{
    // A missing child and a child of another class both come out as null, since dynamic_cast
    // passes a null pointer through.
    return dynamic_cast<PPreviewScroller*>(FindChildPane(kDialog_PreviewScroller, true));
}

PPreviewPane* PDialog::GetPreviewPane() const
{
    return dynamic_cast<PPreviewPane*>(FindChildPane(kDialog_PreviewPane, true));
}

Dravon::CZoomPanel* PDialog::GetZoomPanel() const
{
    return dynamic_cast<Dravon::CZoomPanel*>(FindChildPane(kDialog_ZoomPanel, true));
}

// -- Views

void PDialog::InitializeView()
{
    PPreviewPane* const pane = GetPreviewPane();
    Dravon::CZoomPanel* const panel = GetZoomPanel();
    CDialog::InitializeView();
    if (pane != nullptr) {
        // The pane must know its dialog before UpdateControls, which is virtual and reaches the
        // pane again through UpdateZoomPanel. The image is centred only after the controls are
        // loaded.
        pane->SetDialog(this);
        UpdateControls(false);
        pane->InitialCenterImage();
    } else {
        UpdateControls(false);
    }
    if (panel != nullptr)
        panel->SetZoomPopup(mZoomMenu.get());
    UpdateTitle();
    mModsTimer.StartTicking();
}

void PDialog::UpdateTitle()
{
    PPreviewPane const* const pane = GetPreviewPane();
    double const percent = pane != nullptr ? pane->GetZoom() * 100.0 : 100.0;
    // Starts from the kept text each time, because the replacement uses up the "^0" in the copy. A
    // zoom of 0.125 puts 12.5 there.
    Dravon::CString title(mTitle);
    title.ReplaceHatParam(0, Dravon::FloatToLocalizedString(percent, 1, false));
    SetTitle(title);
}

void PDialog::UpdateZoomPanel(bool redraw)
{
    PPreviewPane* const pane = GetPreviewPane();
    Dravon::CZoomPanel* const panel = GetZoomPanel();
    if (pane == nullptr || panel == nullptr)
        return;
    // The comparisons below are strict, so at exactly the largest zoom the + button is off, and at
    // exactly the smallest the - button is off.
    double const zoom = pane->GetZoom();
    if (Dravon::CIconButton* const more = panel->GetIncButton())
        more->SetAble(pane->GetMaxZoom() > zoom);
    if (Dravon::CIconButton* const less = panel->GetDecButton())
        less->SetAble(zoom > pane->GetMinZoom());
    panel->SetZoom(zoom);
    pane->SetupZoomState(zoom);
    // Called on every pass that gets this far, even when the zoom is the same as before, so an
    // override must cope with repeated calls.
    DoZoomChanged();
    if (redraw && panel->IsVisible())
        panel->InvalidateAll();
}

void PDialog::UpdateControls(bool redraw)
{
    // Passes false because the InvalidateAll below covers the panel along with the rest of the
    // window.
    UpdateZoomPanel(false);
    if (redraw && IsVisible())
        InvalidateAll();
}

void PDialog::FitOnScreen(bool flag)
{
    NormalScreen();
    Dravon::CRectL bounds;
    GetMaxIntersectingScreenBounds(bounds);
    bounds.left += kFitInset;
    bounds.top += kFitInset;
    bounds.right -= kFitInset;
    bounds.bottom -= kFitInset;
    // The window takes its new size before the pane scales, since the pane fits its image to the
    // view it then has. A screen of 0, 0 to 1920, 1080 gives a frame of 2, 2 to 1918, 1078.
    PositionFrame(bounds);
    if (PPreviewPane* const pane = GetPreviewPane())
        pane->ScaleToFitInView(flag);
}

// -- Zoom menu

void PDialog::UpdateZoomMenu(Dravon::CMenuMessage const& message)
{
    if (GetPreviewPane() != nullptr)
        message.SetEnabled(true);
}

void PDialog::HandleZoomMenu(Dravon::CObjID item)
{
    PPreviewPane* const pane = GetPreviewPane();
    if (pane == nullptr)
        return;
    for (ZoomItem const& zoom : kZoomItems) {
        if (*zoom.id == item) {
            pane->SetZoom(zoom.factor, nullptr);
            return;
        }
    }
}

// -- Messages

bool PDialog::HandleValue(Dravon::CValueMessage const& message) { return CMessenger::HandleValue(message); }

bool PDialog::HandleMenu(Dravon::CMenuMessage const& message)
{
    if (IsZoomMenuItem(message.ID())) {
        UpdateZoomMenu(message);
        return true;
    }
    return CDialog::HandleMenu(message);
}

bool PDialog::HandleCommand(Dravon::CCommandMessage const& message)
{
    Dravon::CObjID const id = message.ID();
    if (IsZoomMenuItem(id)) {
        HandleZoomMenu(id);
        return true;
    }
    // Both buttons count as handled even without a preview pane, so their commands go no further.
    if (id == Dravon::kZoomPanel_IncButton || id == Dravon::kZoomPanel_DecButton) {
        if (PPreviewPane* const pane = GetPreviewPane()) {
            if (id == Dravon::kZoomPanel_IncButton)
                pane->IncZoom(nullptr);
            else
                pane->DecZoom(nullptr);
        }
        return true;
    }
    if (id == kDialog_OKButton) {
        // The answer is only recorded here; closing is up to DoOK itself. An override that refuses
        // the input can return false without calling SetClosing, and the dialog stays open.
        mOKResult = DoOK();
        return true;
    }
    if (id == kDialog_CancelButton) {
        // The flags are those ModsMonitor last stored, not the live keys, so the action agrees
        // with the title it last chose for the button. Reset and Default leave mOKResult alone.
        if (mOptionHeld && mResetAndDefaultEnabled) {
            DoReset();
        } else if (mCommandHeld && mResetAndDefaultEnabled) {
            DoDefault();
        } else {
            mOKResult = false;
            DoCancel();
        }
        return true;
    }
    if (id == Dravon::kID_CloseBox) {
        DoCancel();
        // The base class still gets the close box command after DoCancel has marked the dialog as
        // cancelled.
        return CDialog::HandleCommand(message);
    }
    return CDialog::HandleCommand(message);
}

bool PDialog::HandleKeyboard(Dravon::CKeyboardMessage const& message)
{
    if (IsVisible() && IsActive() && IsAble() && message.IsOK()) {
        // With no focus both casts give null, and the key goes on to the base class like any
        // other.
        Dravon::CMessenger* const focus = Dravon::CMessenger::Bullseye();
        if (dynamic_cast<Dravon::CEditString*>(focus) != nullptr
            || dynamic_cast<Dravon::CRadioPopup*>(focus) != nullptr) {
            if (CanBullseye() && !IsBullseye())
                mOKResult = DoOK();
            // In a text field or radio popup the OK key ends here as handled, even if the test
            // above kept DoOK from running.
            ModsMonitor();
            return true;
        }
    }
    ModsMonitor();
    return CWindow::HandleKeyboard(message);
}

// -- Modifier keys

void PDialog::ModsMonitor()
{
    Dravon::CKeyboardMod const mods = Dravon::CKeyboard::Modifiers();
    bool const option = mods.IsOption();
    // Option wins when both keys are held: command then counts as not held, so at most one of the
    // two flags is true.
    bool const command = mods.IsCommand() && !option;
    // The timer comes here about 15 times a second; leaving early means the button's title is set
    // only when a flag changes.
    if (option == mOptionHeld && command == mCommandHeld)
        return;
    // Stored before the button is looked up, so the flags stay current in a dialog without a
    // Cancel button.
    mOptionHeld = option;
    mCommandHeld = command;
    auto* const cancel = dynamic_cast<Dravon::CPushButton*>(FindChildPane(kDialog_CancelButton, true));
    if (cancel == nullptr)
        return;
    if (option && mResetAndDefaultEnabled)
        cancel->SetTitle("$$$/VeltranoPlugin/Shared/Reset=Reset");
    else if (command && mResetAndDefaultEnabled)
        cancel->SetTitle("$$$/VeltranoPlugin/Shared/Default=Default");
    else
        cancel->SetTitle("$$$/VeltranoPlugin/Shared/Cancel=Cancel");
}

void PDialog::ModsMonitorProc(Dravon::CTimer*, Dravon::CSystemTime const&, Dravon::CSystemTime const&, void* data)
{
    // The data is the dialog pointer that the constructor gave the timer.
    if (data != nullptr)
        static_cast<PDialog*>(data)->ModsMonitor();
}

// -- Running

bool PDialog::RunStart()
{
    if (mInitialFocus == Dravon::CObjID())
        return true;
    Dravon::CPane* const pane = FindChildPane(mInitialFocus, true);
    if (pane == nullptr)
        return true;
    // The pane may not end up with the focus, which is why the selection below also asks
    // IsBullseye.
    pane->BecomeBullseye(false);
    // A text field that starts with the focus has its text selected, as the
    // platform selects a field it makes the first responder: what the user
    // types replaces the proposal.
    if (auto* const field = dynamic_cast<Dravon::CEditString*>(pane); field != nullptr && field->IsBullseye())
        field->SelectAll();
    return true;
}

bool PDialog::DoOK()
{
    // An override that does not call this method must call SetClosing itself to end the dialog, as
    // PDialogElectricImage does.
    SetClosing(true);
    return true;
}

bool PDialog::DoCancel()
{
    // The focus is asked to let go while the dialog is not yet marked as closing. The answer is
    // not looked at, so cancelling goes ahead either way.
    Dravon::CMessenger::ConfirmBullseyeSurrender(true);
    SetClosing(true);
    mCancelled = true;
    return true;
}

} // namespace Project

namespace Dravon {

void CWindowBuilder<Project::PDialog>::Finish(CWindow& window, CExpressView& view)
{
    CWindowBuilder<CDialog>::Finish(window, view);
    // The window arrives as a plain CWindow; one that is not a PDialog keeps its own minimum size.
    if (auto* const dialog = dynamic_cast<Project::PDialog*>(&window))
        dialog->SetMinDimensions(CPointL(view.GetMetric(CExpressView::kWidth), view.GetMetric(CExpressView::kHeight)));
}

} // namespace Dravon
