#pragma once

#include "core/CString.h"
#include "windows/CDialog.h"

namespace plat::ui {
class Button;
}

namespace Dravon {
class CMenu;
class CZoomPanel;
} // namespace Dravon

namespace Project {

class PPreviewPane;
class PPreviewScroller;

// The ids of a plug-in dialog and of the parts its layout may give it.
extern Dravon::CObjID const kDialog_Project;
extern Dravon::CObjID const kDialog_PreviewScroller;
extern Dravon::CObjID const kDialog_PreviewPane;
extern Dravon::CObjID const kDialog_ZoomPanel;

// The base of the plug-in dialogs: a modal dialog with OK and Cancel that
// the plug-in object runs and then asks whether it ended with OK.
//
// So far the least of it: the title translated (its "^0" the preview's
// zoom), the two buttons (Return presses OK, Escape Cancel), the OK result,
// and what the preview needs of its dialog: the link to it, the zoom panel
// and title following its zoom, the panel's buttons stepping it. OK asks
// DoOK, whose answer becomes the OK result; Cancel clears the result and
// asks DoCancel. Both hooks close the dialog in the base.
class PDialog : public Dravon::CDialog {
public:
    PDialog(Dravon::CExecutable* owner, Dravon::CString const& title);
    ~PDialog() override;

    // True when the dialog ended through OK.
    bool GetOKResult() const { return mOKResult; }

    // The parts found by their ids, each only when it is of its class;
    // null otherwise.
    PPreviewScroller* GetPreviewScroller() const;
    PPreviewPane* GetPreviewPane() const;
    Dravon::CZoomPanel* GetZoomPanel() const;

    // The zoom menu the preview pops up and the zoom panel shows; none
    // until the dialog makes one.
    Dravon::CMenu* GetZoomMenu() const { return mZoomMenu; }

    // The title with "^0" as the preview's zoom in percent (100 without a
    // preview), to one decimal.
    void UpdateTitle();
    // The zoom panel follows the preview pane: its buttons able while the
    // zoom can step that way, its zoom shown; the pane's zoom state set.
    // Nothing unless the dialog has both.
    void UpdateZoomPanel(bool redraw);
    // The zoom panel, and the whole dialog when `redraw` and visible.
    virtual void UpdateControls(bool redraw);
    // After the zoom panel followed a change of zoom; nothing here.
    virtual void DoZoomChanged() {}
    // The zoom panel's buttons step the preview's zoom.
    bool HandleCommand(Dravon::CCommandMessage const& message) override;
    virtual bool DoOK();
    virtual bool DoCancel();
    // The preview's hooks: before every preview run (after the filter
    // record is set up for it), and after the host has delivered the
    // requested rectangles and before the preview takes the record's output
    // (a derived dialog makes the output there). Empty here.
    virtual void DoSetupPreview() {}
    virtual void DoPreviewFiltered() {}
    // Set by DoCancel; the preview then draws nothing.
    bool IsCancelled() const { return mCancelled; }

protected:
    // The preview pane learns its dialog and centres its image, the
    // controls load, the zoom panel gets the zoom menu, the title follows.
    void InitializeView() override;
    // The OK and Cancel buttons at the bottom right of a content area of
    // this size (the layout's computed size).
    void MakeButtons(Dravon::CPointL const& size);

private:
    void OK();
    void Cancel();

    Dravon::CString mTitleText;

protected:
    Dravon::CMenu* mZoomMenu = nullptr;

private:
    bool mOKResult = false;
    bool mCancelled = false;
};

} // namespace Project
