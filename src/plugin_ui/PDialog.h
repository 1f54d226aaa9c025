#pragma once

#include <memory>

#include "core/CObjID.h"
#include "core/CPointL.h"
#include "core/CString.h"
#include "core/CTimer.h"
#include "layout/CWindowBuilder.h"
#include "plugin_ui/PZoomMenu.h"
#include "windows/CDialog.h"

namespace Dravon {
class CMenuMessage;
class CValueMessage;
class CZoomPanel;
} // namespace Dravon

namespace Project {

class PPreviewPane;
class PPreviewScroller;

// The ids of a plug-in dialog and of the parts its layout may give it. The
// three setting ids are kept for derived dialogs' controls; the base never
// looks them up.
extern Dravon::CObjID const kDialog_Project;
extern Dravon::CObjID const kDialog_PreviewScroller;
extern Dravon::CObjID const kDialog_PreviewPane;
extern Dravon::CObjID const kDialog_ZoomPanel;
extern Dravon::CObjID const kDialog_OKButton;
extern Dravon::CObjID const kDialog_CancelButton;
extern Dravon::CObjID const kDialog_Setting1;
extern Dravon::CObjID const kDialog_Setting2;
extern Dravon::CObjID const kDialog_Setting3;

// The base of the plug-in dialogs: a modal dialog that the plug-in object
// makes in code, fills from a layout text (which only fills it: the layout
// class "PDialog" builds no window of its own), runs, and then asks whether
// it ended with OK.
//
// What every plug-in dialog shares:
// - OK and Cancel, push buttons known by their ids. Their commands call
//   DoOK, whose answer is the OK result, and DoCancel.
// - A Cancel button that reads "Reset" while option is held and "Default"
//   while command is held, and then calls DoReset or DoDefault and leaves
//   the dialog open. A timer looks at the live modifiers every 1/15 s (and
//   every key does too), so the title follows the keys even when no event
//   arrives.
// - Return or Enter while a text field or a radio popup has the focus
//   accepts the dialog.
// - The title with "^0" as the preview's zoom in percent (100 without a
//   preview), and the zoom commands of an optional preview pane: the zoom
//   menu, which the zoom panel pops up, and the panel's + and - buttons.
// - The minimum window size from the layout, and the initial focus.
//
// A dialog without a preview pane, zoom panel or scroller works: each
// lookup tolerates their absence and what needed them does nothing.
class PDialog : public Dravon::CDialog {
public:
    using Inherited = Dravon::CDialog;

    PDialog(Dravon::CExecutable* owner, Dravon::CString const& title);
    ~PDialog() override;

    // The layout class "PDialog" (made at load time), with the default
    // widths of the zoom panel (30) and of the zoom progress combo (80) set:
    // the plug-in bases call it before any layout is read.
    static Dravon::CWindowBuilder<PDialog>* GetBuilder();

    // True when the user accepted: DoOK's answer when OK ended the dialog;
    // false after Cancel, the close box, or before either.
    bool GetOKResult() const { return mOKResult; }
    // Set by DoCancel; the preview then draws nothing.
    bool IsCancelled() const { return mCancelled; }

    // The parts found by their ids, each only when it is of its class;
    // null otherwise.
    PPreviewScroller* GetPreviewScroller() const;
    PPreviewPane* GetPreviewPane() const;
    Dravon::CZoomPanel* GetZoomPanel() const;
    PZoomMenu* GetZoomMenu() const { return mZoomMenu.get(); }

    // The layout's size, which the window keeps at least.
    Dravon::CPointL GetMinSize() const override { return mMinDimensions; }
    virtual void SetMinDimensions(Dravon::CPointL const& size) { mMinDimensions = size; }

    // The pane RunStart gives the focus to; the null id for none.
    Dravon::CObjID GetInitialFocus() const { return mInitialFocus; }
    void SetInitialFocus(Dravon::CObjID id) { mInitialFocus = id; }

    // The modifiers as the Cancel button last followed them: option, and
    // command without option.
    bool IsOptionHeld() const { return mOptionHeld; }
    bool IsCommandHeld() const { return mCommandHeld; }
    // While false the Cancel button always cancels and reads "Cancel".
    bool GetResetAndDefaultEnabled() const { return mResetAndDefaultEnabled; }

    // The title with "^0" as the zoom in percent, to one decimal in the
    // user's decimal character.
    void UpdateTitle();
    // The zoom panel follows the preview pane: its buttons able while the
    // zoom can step that way, its zoom shown; the pane's zoom state set;
    // DoZoomChanged. Nothing unless the dialog has both.
    void UpdateZoomPanel(bool redraw);
    // The zoom panel, and the whole dialog when `redraw` and visible.
    // Derived dialogs load their controls here.
    virtual void UpdateControls(bool redraw);
    // A zoom menu item is enabled while there is a preview pane.
    void UpdateZoomMenu(Dravon::CMenuMessage const& message);
    // The preview's zoom set from a zoom menu item; any other id, or no
    // preview, does nothing.
    void HandleZoomMenu(Dravon::CObjID item);
    // The window back to its normal state and across the screen it is on
    // most, 2 pixels in on every side; the preview then fits its view.
    void FitOnScreen(bool flag);
    // The Cancel button's title follows the live option and command keys.
    void ModsMonitor();
    // The modifier timer's callback: ModsMonitor on the dialog given as
    // data; nothing for null.
    static void ModsMonitorProc(Dravon::CTimer* timer, Dravon::CSystemTime const& now,
                                Dravon::CSystemTime const& elapsed, void* data);

    // Hooks of derived dialogs. DoOK and DoCancel close the dialog here
    // (DoCancel after asking the focus to let go) and answer true; the
    // others do nothing.
    virtual bool HandleSlider(Dravon::CValueMessage const& message) { return false; }
    virtual bool DoOK();
    virtual bool DoCancel();
    virtual void DoReset() {}
    virtual void DoDefault() {}
    // After the zoom panel followed a change of zoom.
    virtual void DoZoomChanged() {}
    // The preview's hooks: before every preview run (after the filter
    // record is set up for it), and after the host has delivered the
    // requested rectangles and before the preview takes the record's output
    // (a derived dialog makes the output there).
    virtual void DoSetupPreview() {}
    virtual void DoPreviewFiltered() {}

    bool HandleValue(Dravon::CValueMessage const& message) override;
    // The zoom menu's items count as handled, enabled while there is a
    // preview pane.
    bool HandleMenu(Dravon::CMenuMessage const& message) override;
    // The zoom menu, the zoom panel's buttons, OK, Cancel (or Reset or
    // Default while option or command is held) and the close box.
    bool HandleCommand(Dravon::CCommandMessage const& message) override;
    // Return or Enter in a text field or radio popup runs DoOK.
    bool HandleKeyboard(Dravon::CKeyboardMessage const& message) override;
    // The initial focus (a text field's text selected); the run goes on.
    bool RunStart() override;

protected:
    // The preview pane learns its dialog and centres its image, the
    // controls load, the zoom panel gets the zoom menu, the title follows,
    // and the modifier timer starts.
    void InitializeView() override;
    void SetResetAndDefaultEnabled(bool enabled) { mResetAndDefaultEnabled = enabled; }

private:
    Dravon::CObjID mInitialFocus;
    Dravon::CString mTitle;
    std::unique_ptr<PZoomMenu> mZoomMenu;
    Dravon::CTimer mModsTimer;
    Dravon::CPointL mMinDimensions;
    bool mCancelled = false;
    bool mOptionHeld = false;
    bool mCommandHeld = false;
    bool mOKResult = false;
    bool mResetAndDefaultEnabled = true;
};

} // namespace Project

namespace Dravon {

// The builder of "PDialog": a plug-in dialog is made in code and only
// filled from its layout, so Build makes no window; Finish gives the
// dialog the layout's size as its minimum.
template <>
class CWindowBuilder<Project::PDialog> : public CWindowBuilder<CDialog> {
public:
    using CWindowBuilder<CDialog>::CWindowBuilder;

    void SetGlobals(CExpressView& view) override {}
    CWindow* Build(CExecutable* owner, CExpressView& view) override { return nullptr; }
    void Finish(CWindow& window, CExpressView& view) override;
};

} // namespace Dravon
