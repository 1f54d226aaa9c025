/*
 * Passes the host's filter calls as selector numbers to the concrete plug-in's single entry
 * procedure and turns a non-zero result into an exception. Around that it runs a modal dialog:
 * preferences are fetched first, then the shared dialog steps call back here for the paths, the
 * dialog itself and the moment it starts running. The pointer kept in mDialog then steers the
 * messages: while it is set, menus, commands and keys are tried against the undo stack and the
 * preview pane, and what is not taken goes on to CImagrixFilter. The dialog and its pane are
 * reached through the plug-in UI layer, not by calls on them.
 */
#include "host/PFilter.h"

#include <cmath>

#include "core/CMessage.h"
#include "core/CString.h"
#include "core/CTaskStack.h"
#include "core/CommandIDs.h"
#include "core/FileSystem.h"
#include "core/MPSafeRandom.h"
#include "core/NumericUtilities.h"
#include "host/CImagrixError.h"
#include "host/PPreferences.h"
#include "host/PSettings.h"
#include "host/PluginUILayer.h"
#include "pixels/Noise.h"
#include "views/CView.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CWindow.h"
#include "windows/MenuIDs.h"

namespace Project {

// HandleMenu and HandleCommand compare incoming message IDs with these constants, so a menu item
// must carry one of them to reach the zoom code.
Dravon::CItemID const kItem_ZoomIn("Project/Item/ZoomIn");
Dravon::CItemID const kItem_ZoomOut("Project/Item/ZoomOut");
Dravon::CItemID const kItem_FitOnScreen("Project/Item/FitOnScreen");
Dravon::CItemID const kItem_FitInView("Project/Item/FitInView");
Dravon::CItemID const kItem_ActualPixels("Project/Item/ActualPixels");

namespace {

Dravon::CPluginUILayer const& Dialogs() { return Dravon::PluginUILayer(); }

// The shared random generator takes seeds from 1 to 2^31 - 2.
long ValidRandomSeed(unsigned long time) { return static_cast<long>(time % 2147483646ul) + 1; }

} // namespace

PFilter::PFilter()
    : CImagrixFilter(0, 0)
{
    // Done at construction, so the builders are registered before a hook of this object can ask
    // for a dialog.
    Dravon::PluginUILayer().RegisterDialogBuilders();
}

PFilter* PFilter::Current() { return dynamic_cast<PFilter*>(CImagrixFilter::Get()); }

PFilter::~PFilter()
{
    // The stack belongs to whoever took the unique_ptr from MakeTaskStack; this pointer only
    // observes it and must not be deleted here.
    mTasks = nullptr;
    // A dialog still recorded here is deleted with the filter. Code that deletes the dialog
    // elsewhere must therefore first have the running step store null, or it would be deleted
    // twice.
    if (mDialog != nullptr)
        Dialogs().DeleteDialog(mDialog);
}

// The hooks -------------------------------------------------------------------------

bool PFilter::Ported(short selector)
{
    // Starting from 0 means that an entry procedure which leaves the result untouched counts as
    // successful.
    short result = 0;
    PortedFilterEntry(selector, GetFilterRecord(), GetHostData(), &result);
    // Failure leaves only as an exception, so the bool is true whenever this returns, and DoFinish
    // can ignore it.
    if (result != 0)
        throw Dravon::CImagrixError(result);
    return true;
}

bool PFilter::DoParameters() { return Ported(kFilterSelectorParameters); }
bool PFilter::DoPrepare() { return Ported(kFilterSelectorPrepare); }
bool PFilter::DoContinue() { return Ported(kFilterSelectorContinue); }
void PFilter::DoFinish() { Ported(kFilterSelectorFinish); }

// The pixel layer's noise state takes the low 32 bits of the file time; the
// shared generator, whose seeds lie in 1 .. 2^31 - 2, one within them.
bool PFilter::DoStart()
{
    // The wait cursor, the coordinate mode and both seeds are set before the entry procedure is
    // called, so the filter's own start code already runs under them.
    SuspendWaitCursor();
    SetBigDocuments(false);
    // Read once, so that both generators are seeded from the same moment.
    unsigned long const time = Dravon::CurrentFileTime();
    Dravon::gRandomSeed = static_cast<unsigned int>(time);
    // The remainder plus one never gives 0: a time of 0 or 2147483646 gives seed 1, and 2147483645
    // gives 2147483646, the highest seed allowed.
    Dravon::MPSafe_SetRandomSeed(ValidRandomSeed(time));
    return Ported(kFilterSelectorStart);
}

bool PFilter::ConfigureMemory(unsigned int total, unsigned int& buffers, unsigned int& plugin)
{
    // With a total of 101, 80.8 rounds to 81 for the buffers and the plug-in gets 20. Taking the
    // rest by subtraction, not as a second rounded share, keeps the two adding up to the total.
    buffers = static_cast<unsigned int>(Dravon::RoundF(total * 0.8));
    plugin = total - buffers;
    return true;
}

char const* PFilter::GetWindowClassName(Dravon::EWindowClass kind) const { return ProjectWindowClassName(kind); }

// Settings, preferences and the dialog ----------------------------------------------

PSettings* PFilter::GetSettings()
{
    // The record is owned by this object, so callers get a pointer that lasts no longer than the
    // filter. An override that supplies its own record leaves mSettings empty.
    if (!mSettings)
        mSettings = std::make_unique<PSettings>();
    return mSettings.get();
}

void PFilter::GetPreferencesDirectory(Dravon::CDirectory& directory)
{
    GetProjectPreferencesDirectory(*this, directory);
}

PProjectDialogSteps PFilter::DialogSteps()
{
    // The callbacks capture this, so the steps must not outlive the filter. Path strings and
    // dialog come from virtual methods, which lets the concrete plug-in supply both.
    PProjectDialogSteps steps;
    steps.pathStrings = [this](Dravon::CString& regPath, Dravon::CString& fileName) {
        GetPreferenceFilePathStrings(regPath, fileName);
    };
    steps.makeDialog = [this] { return GetProjectDialog(); };
    // Storing the dialog is what switches on the menu, command and key handling below; storing
    // null switches it off again.
    steps.running = [this](PDialog* dialog) { mDialog = dialog; };
    return steps;
}

PPreferences* PFilter::GetPreferences()
{
    // If loading throws, mPreferences stays empty and the next call tries again.
    if (!mPreferences)
        mPreferences = LoadProjectPreferences(*this, DialogSteps());
    return mPreferences.get();
}

bool PFilter::RunProjectDialog()
{
    // Fetched before the dialog is made, so a GetProjectDialog that asks for the preferences gets
    // the object already loaded.
    PPreferences* const preferences = GetPreferences();
    return RunProjectDialogSteps(*this, *preferences, DialogSteps());
}

Dravon::CWindow* PFilter::DialogWindow() const
{
    return mDialog != nullptr ? Dialogs().DialogWindow(mDialog) : nullptr;
}

PPreviewPane* PFilter::GetPreviewPane() const
{
    return mDialog != nullptr ? Dialogs().DialogPreviewPane(*mDialog) : nullptr;
}

PPreviewScroller* PFilter::GetPreviewScroller() const
{
    return mDialog != nullptr ? Dialogs().DialogPreviewScroller(*mDialog) : nullptr;
}

PPreviewPane* PFilter::EnabledPreviewPane() const
{
    // A pane can be missing although a dialog runs, and its view can be missing or disabled; each
    // case yields null, so callers need only one test.
    PPreviewPane* const pane = GetPreviewPane();
    if (pane == nullptr)
        return nullptr;
    Dravon::CView* const view = Dialogs().PreviewView(*pane);
    return view != nullptr && view->IsEnabled() ? pane : nullptr;
}

bool PFilter::HasZoomPanel() const { return mDialog != nullptr && Dialogs().DialogHasZoomPanel(*mDialog); }

void PFilter::RunAboutBox() { Dialogs().RunAboutBox(this); }

plat::ui::Window* PFilter::OSWindowOwner() const
{
    // The base class answers in two cases: when no dialog runs, and when the dialog's window has
    // no OS window to offer.
    if (Dravon::CWindow* const window = DialogWindow()) {
        if (plat::ui::Window* const os = window->GetOSWindow())
            return os;
    }
    return CImagrixFilter::OSWindowOwner();
}

Dravon::CExecutable* PFilter::DefaultWindowOwner() const
{
    // Unlike OSWindowOwner, this needs only the framework window, so it answers with the dialog
    // even while that has no OS window.
    if (Dravon::CWindow* const window = DialogWindow())
        return window;
    return CImagrixFilter::DefaultWindowOwner();
}

// The qualified call goes straight to CMessenger, passing over whatever CImagrixFilter would do
// with the message.
bool PFilter::HandleValue(Dravon::CValueMessage const& message) { return Dravon::CMessenger::HandleValue(message); }

// The undo stack and the menu bar -----------------------------------------------------

Dravon::CTaskStack* PFilter::GetTasks()
{
    // Only a non-null stack is remembered in effect; after a null answer the next call asks again.
    if (mTasks == nullptr)
        mTasks = GetTaskStack();
    return mTasks;
}

std::unique_ptr<Dravon::CTaskStack> PFilter::MakeTaskStack()
{
    std::unique_ptr<Dravon::CTaskStack> stack = Dialogs().MakeProjectTaskStack();
    // Ownership goes to the caller while the raw pointer is kept for GetTasks, so it is valid only
    // as long as the caller keeps the stack.
    mTasks = stack.get();
    return stack;
}

Dravon::CMenuBarPtr PFilter::MakeMainMenuBar() { return Dravon::CMenuBarPtr(Dialogs().MakeProjectMenuBar()); }

// Menus, commands and keys ------------------------------------------------------------

bool PFilter::HandleUndoMenu(Dravon::CMenuMessage const& message)
{
    Dravon::CTaskStack* const tasks = GetTaskStack();
    if (tasks == nullptr)
        return CImagrixFilter::HandleMenu(message);
    Dravon::CObjID const id = message.ID();
    bool can = false;
    Dravon::CString text;
    bool withText = true;
    if (id == Dravon::kCmnd_Undo)
        can = tasks->CanMenuUndo(text);
    else if (id == Dravon::kCmnd_Redo)
        can = tasks->CanMenuRedo(text);
    else if (id == Dravon::kCmnd_UndoRedo)
        can = tasks->ToggleWillUndo() ? tasks->CanMenuUndo(text) : tasks->CanMenuRedo(text);
    else {
        // HandleMenu sends only five IDs here, so what remains is Step Backward or Step Forward.
        // These keep their menu text, while the other three take the text filled in by the stack.
        withText = false;
        can = id == Dravon::kCmnd_StepBackward ? tasks->CanUndo() : tasks->CanRedo();
    }
    // With nothing to undo or redo the item is not disabled here; the base class decides its
    // state.
    if (!can)
        return CImagrixFilter::HandleMenu(message);
    message.SetEnabled(true);
    if (withText)
        message.SetText(text);
    return true;
}

bool PFilter::HandleMenu(Dravon::CMenuMessage const& message)
{
    Dravon::CWindow* const window = DialogWindow();
    // A dialog that exists but is not active, or belongs to a process in the background, leaves
    // the menus to the base class.
    if (window == nullptr || !window->IsActive() || !IsFrontProcess())
        return CImagrixFilter::HandleMenu(message);

    Dravon::CObjID const id = message.ID();
    // These are enabled without looking at the pane. Fit On Screen can therefore be chosen with no
    // preview, and HandleCommand then accepts it and does nothing.
    if (id == Dravon::kMenu_Apple || id == Dravon::kMenu_Edit || id == Dravon::kMenu_View
        || id == Dravon::kCmnd_About || id == kItem_FitOnScreen) {
        message.SetEnabled(true);
        return true;
    }
    if (id == Dravon::kCmnd_Undo || id == Dravon::kCmnd_Redo || id == Dravon::kCmnd_UndoRedo
        || id == Dravon::kCmnd_StepBackward || id == Dravon::kCmnd_StepForward)
        return HandleUndoMenu(message);

    PPreviewPane* const pane = GetPreviewPane();
    bool enabled = false;
    // The comparison is strict, so at the maximum zoom Zoom In is no longer enabled here; Zoom Out
    // does the same at the minimum.
    if (id == kItem_ZoomIn)
        enabled = pane != nullptr && Dialogs().PreviewMaxZoom(*pane) > Dialogs().PreviewZoom(*pane);
    else if (id == kItem_ZoomOut)
        enabled = pane != nullptr && Dialogs().PreviewZoom(*pane) > Dialogs().PreviewMinZoom(*pane);
    else if (id == kItem_FitInView || id == kItem_ActualPixels)
        enabled = pane != nullptr;
    if (!enabled)
        return CImagrixFilter::HandleMenu(message);
    message.SetEnabled(true);
    return true;
}

bool PFilter::HandleCommand(Dravon::CCommandMessage const& message)
{
    if (mDialog == nullptr)
        return CImagrixFilter::HandleCommand(message);

    Dravon::CObjID const id = message.ID();
    if (id == Dravon::kCmnd_About) {
        RunAboutBox();
        return true;
    }
    if (id == Dravon::kCmnd_Undo || id == Dravon::kCmnd_StepBackward || id == Dravon::kCmnd_Redo
        || id == Dravon::kCmnd_StepForward || id == Dravon::kCmnd_UndoRedo) {
        Dravon::CTaskStack* const tasks = GetTaskStack();
        bool const undo = id == Dravon::kCmnd_Undo || id == Dravon::kCmnd_StepBackward;
        bool const redo = id == Dravon::kCmnd_Redo || id == Dravon::kCmnd_StepForward;
        // Undo/Redo sets neither flag and is refused only when both directions are empty. With
        // just a redo available, the last clause is false and the command goes on to Toggle.
        if (tasks == nullptr || (undo && !tasks->CanUndo()) || (redo && !tasks->CanRedo())
            || (!undo && !redo && !tasks->CanUndo() && !tasks->CanRedo()))
            return CImagrixFilter::HandleCommand(message);
        if (undo)
            tasks->Undo();
        else if (redo)
            tasks->Redo();
        else
            tasks->Toggle();
        return true;
    }

    PPreviewPane* const pane = EnabledPreviewPane();
    // The zoom commands count as handled even without an enabled pane or zoom panel, so they do
    // not reach the base class while a dialog runs.
    if (id == kItem_ZoomIn || id == kItem_ZoomOut) {
        if (pane != nullptr && HasZoomPanel()) {
            if (id == kItem_ZoomIn)
                Dialogs().PreviewIncZoom(*pane);
            else
                Dialogs().PreviewDecZoom(*pane);
        }
        return true;
    }
    if (id == kItem_FitOnScreen || id == kItem_FitInView) {
        if (pane != nullptr)
            Dialogs().PreviewScaleToFitInView(*pane, true);
        return true;
    }
    if (id == kItem_ActualPixels) {
        if (pane != nullptr)
            Dialogs().PreviewSetActualPixels(*pane);
        return true;
    }
    return CImagrixFilter::HandleCommand(message);
}

bool PFilter::HandleKeyboard(Dravon::CKeyboardMessage const& message)
{
    Dravon::CWindow* const window = DialogWindow();
    // HandleKey comes last because it acts as it matches; the window tests must have passed before
    // it is called.
    if (window != nullptr && window->IsVisible() && window->IsActive() && window->IsAble() && HandleKey(message))
        return true;
    return CImagrixFilter::HandleKeyboard(message);
}

// The shortcut keys, in the order they are tested. Every key matched counts
// as handled, whether or not there was something to act on.
bool PFilter::HandleKey(Dravon::CKeyboardMessage const& message)
{
    Dravon::CKeyboardMod const command(Dravon::CKeyboardMod::kCommand);
    Dravon::CKeyboardMod const commandOption(Dravon::CKeyboardMod::kCommand | Dravon::CKeyboardMod::kOption);
    Dravon::CKeyboardMod const commandShift(Dravon::CKeyboardMod::kCommand | Dravon::CKeyboardMod::kShift);
    auto const key = [&](unsigned int number, Dravon::CKeyboardMod const& mods) {
        return message.MatchesKeyCommand(number, mods, true);
    };
    auto const character = [&](unsigned int c, Dravon::CKeyboardMod const& mods) {
        return message.MatchesCharCommand(c, mods, true);
    };
    // Framework key numbers.
    constexpr unsigned int kKeyZ = 35, kKey1 = 40, kKey0 = 49, kKeyMinus = 61, kKeyPlus = 82, kKeyPadPlus = 161,
                           kKeyPadMinus = 162;

    PPreviewPane* const pane = GetPreviewPane();
    // The OK and Cancel keys only move the bullseye to the preview, if its view can take it and
    // does not have it yet. Returning true keeps the key from the base class.
    if (message.IsOK() || message.IsCancel()) {
        if (pane != nullptr) {
            if (Dravon::CView* const view = Dialogs().PreviewView(*pane); view && view->CanBullseye()
                && !view->IsBullseye())
                view->BecomeBullseye(false);
        }
        return true;
    }
    // Key numbers and characters are both tried, and one match is enough. Accepting '=' lets the
    // plus key work without Shift on layouts where the two share a key.
    if (key(kKeyPlus, command) || key(kKeyPadPlus, command) || character('+', command) || character('=', command)
        || character(';', command)) {
        if (pane != nullptr && HasZoomPanel())
            Dialogs().PreviewIncZoom(*pane);
        return true;
    }
    if (key(kKeyMinus, command) || key(kKeyPadMinus, command) || character('-', command)) {
        if (pane != nullptr && HasZoomPanel())
            Dialogs().PreviewDecZoom(*pane);
        return true;
    }
    if (key(kKey0, command) || character('0', command) || key(kKey0, commandShift) || character('0', commandShift)) {
        if (pane != nullptr)
            Dialogs().PreviewScaleToFitInView(*pane, true);
        return true;
    }
    if (key(kKey1, command) || character('1', command)) {
        if (pane != nullptr)
            Dialogs().PreviewSetActualPixels(*pane);
        return true;
    }
    // Plain Command-Z toggles, Shift redoes and Option undoes. The outer test admits only these
    // three, so the final else can only be the Option form.
    if (key(kKeyZ, command) || key(kKeyZ, commandShift) || key(kKeyZ, commandOption)) {
        if (Dravon::CTaskStack* const tasks = GetTasks()) {
            if (key(kKeyZ, command))
                tasks->Toggle();
            else if (key(kKeyZ, commandShift))
                tasks->Redo();
            else
                tasks->Undo();
        }
        return true;
    }
    // Tells HandleKeyboard that no shortcut matched, so the key goes on to the base class.
    return false;
}

} // namespace Project
