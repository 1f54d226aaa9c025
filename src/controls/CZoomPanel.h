#pragma once

#include "core/CString.h"
#include "graphics/CIconSet.h"
#include "layout/CPaneBuilder.h"
#include "views/CPane.h"

namespace Dravon {

class CIconButton;
class CMenu;
class CMouseClick;
class CMouseState;

// The ids the zoom panel's buttons report their clicks under.
extern CObjID const kZoomPanel_IncButton; // "Dravon/ZoomPanel/IncButton"
extern CObjID const kZoomPanel_DecButton; // "Dravon/ZoomPanel/DecButton"

// A small control under a preview showing its zoom as a percentage, with a
// zoom-out and a zoom-in button at its left end and a pop-down arrow at its
// right end that opens the zoom menu. It often sits in the gap beside a
// horizontal scroll bar.
//
// The panel only shows the zoom: the owner sets it and supplies the menu;
// the buttons report their clicks under their own ids, and the menu's
// commands go up the panel's messenger chain, for the owner to act on.
//
// Geometry, in the panel's bounds (left, top, right, bottom):
//
//   buttons   left .. left + 38, 19 each
//   zoom      left + 38 .. right: the text, and the arrow in its last 19
class CZoomPanel : public CPane {
public:
    using Inherited = CPane;

    // Bits of the popup state.
    enum : unsigned int {
        kPopupOpen = 0x2,     // the menu is open: the arrow shows pressed
        kPopupRollover = 0x4, // the mouse is over the arrow
    };

    // The pane from the layout; in the scroll gap from "in_scroll_gap".
    CZoomPanel(CView& parent, CExpressView& view);
    CZoomPanel(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
               CObjID id, bool inScrollGap);
    ~CZoomPanel() override;

    // The builder that layout texts reach as "CZoomPanel".
    static CPaneBuilder<CZoomPanel>* GetBuilder();

    // The child buttons; null when gone.
    virtual CIconButton* GetIncButton() const;
    virtual CIconButton* GetDecButton() const;
    virtual CRectL GetZoomFrame() const;
    // The part right of the buttons.
    virtual CRectL GetZoomRect() const;
    // The arrow, the last 19 of the frame.
    virtual CRectL GetPopupRect() const;
    // The two buttons, 18 high.
    virtual CRectL GetButtonsRect() const;
    // 1 is 100 %.
    virtual double GetZoom() const { return mZoom; }
    // A zoom other than the one shown (not a number always counts as
    // other) is stored and, while the panel is visible, its text redrawn.
    virtual void SetZoom(double zoom);
    virtual CMenu* GetZoomPopup() const { return mZoomPopup; }
    // The menu the arrow opens; not owned.
    virtual void SetZoomPopup(CMenu* menu);
    // Whether a render is in progress: a plain flag, nothing redraws.
    virtual void SetInProgress(bool inProgress) { mInProgress = inProgress; }
    virtual bool GetInProgress() const { return mInProgress; }
    virtual void GetPopupState(CFlags<unsigned int>& state) const { state = mPopupState; }
    // Takes the open and rollover bits from `state` when either differs,
    // and then, while visible, redraws the arrow. The flag is not used.
    virtual void SetPopupState(CFlags<unsigned int> state, bool redraw);
    // The arrow shows no hover: the rollover bit is cleared.
    virtual void HandlePopupRollover(CMouseState const& state);

    bool IsInScrollGap() const { return mInScrollGap; }
    CString const& GetZoomFormat() const { return mZoomFormat; }
    CIconSet const& GetBackground() const { return mBackground; }
    // The text shown for the zoom: the format with the percentage, rounded
    // to one decimal, in the user's decimal character.
    CString GetZoomText() const;

    void MouseEnter(CMouseState const& state) override { HandlePopupRollover(state); }
    void MouseMove(CMouseState const& state) override { HandlePopupRollover(state); }
    void MouseMoveContextual(CMouseState const& state) override { HandlePopupRollover(state); }
    void MouseLeave() override;
    // The window face, from (0, 0).
    CBrush GetEraser(CPointL* origin) const override;
    // Behind the buttons, the face and the framed arrow, the text centred.
    void Draw(CViewState const& state) override;
    // A click in the zoom part of an active, able panel opens the menu at
    // the panel's top-right corner, the arrow pressed while it shows.
    void Click(CMouseClick const& click) override;
    CPointL GetMinSize() const override;
    CPointL GetDefaultSize() const override { return GetMinSize(); }
    // The buttons scale with the interface's font.
    bool ReservedQuery() const override { return true; }

    // The width of a new panel (+1 outside the scroll gap); 112 unless
    // changed.
    static int DefaultWidth(bool inScrollGap);
    // The scroll bar's thickness in the scroll gap, else 18.
    static int DefaultHeight(bool inScrollGap);
    static void SetDefaultWidth(int width);

private:
    void Construct();

    double mZoom = 1.0;
    CString mZoomFormat;
    CMenu* mZoomPopup = nullptr;
    CIconSet mBackground;
    CFlags<unsigned int> mPopupState;
    bool mInScrollGap = false;
    bool mInProgress = false;
};

// Gives a layout without a width or a height the size a class defines for
// its "in_scroll_gap" setting: the zoom panel and the panes built around it.
void MeasureByScrollGap(CExpressView& view, int (*width)(bool inScrollGap), int (*height)(bool inScrollGap));

// "CZoomPanel" publishes "kZoomPanel_DefaultWidth" and gives a layout
// without a width or a height the panel's default size.
template <>
class CPaneBuilder<CZoomPanel> : public CPaneBuilder<CPane> {
public:
    using CPaneBuilder<CPane>::CPaneBuilder;

    CView* Build(CView& parent, CExpressView& view) override;
    void SetGlobals(CExpressView& view) override;
    void Measure(CContext& context, CExpressView& view) override;
};

} // namespace Dravon
