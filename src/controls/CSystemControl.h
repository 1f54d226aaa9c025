#pragma once

#include <functional>
#include <memory>

#include <memory>

#include "core/CString.h"
#include "graphics/CFont.h"
#include "graphics/EButtonState.h"
#include "layout/CPaneBuilder.h"
#include "plat/ui/Rect.h"
#include "views/CPane.h"

namespace plat::gfx {
class Context;
}
namespace plat::theme {
struct ButtonDrawInfo;
}
namespace plat::ui {
class Control;
class Window;
} // namespace plat::ui

namespace Dravon {

class CMouseClick;
struct THandlerInfo;

// The identifiers of a dialog's default OK and Cancel buttons.
extern CObjID const kID_DefaultOK;     // "dravon/default/ok"
extern CObjID const kID_DefaultCancel; // "dravon/default/cancel"

// A pane that carries one native control of the platform and keeps it in
// step with the view tree: its frame, visibility, enabled state, font, title
// and drawing. A subclass makes its native control and calls
// InitializeControl; without one the pane behaves as a plain pane and all
// the mirroring below does nothing.
//
// The pane's frame is the control's frame grown by the outset (left, top,
// right, bottom); the control's frame is the pane's shrunk by it and by the
// inner margins of InsetToControl. Native controls sit directly in the
// window's content, so their frames are the pane's place in port
// coordinates (the content is flipped: the port's coordinates are its own).
// The pane is bound in port coordinates and invalidated on activation.
//
// The native control shows whatever of it the view tree lets be seen, as
// the framework's own panes do: what covers a part of it (its outset
// reaching past its parent, a pane in front of it, the window's size box,
// the edge of a scroll pane) cuts its drawing and its presses there
// (NativeSeenPart.h), and the rest draws and takes its clicks. It is hidden
// while the pane is not visible, or when nothing of it can be seen.
//
// The pane holds a reference to its control, and the control none to the
// pane: the pane takes the control out of the window when it goes.
class CSystemControl : public CPane {
public:
    using Inherited = CPane;

    // The kind of a platform tracking action, and its data.
    enum ETrackAction : int {
        kTrackAction_Hit = 3, // the mouse was released over a part
    };
    struct TTrackData {};

    // From a layout: its frame grown by the outset, "view_options" (and
    // "view_invalid_on_activate"), "view_binding" (and port coordinates),
    // "view_id" and "control_font".
    CSystemControl(CView& parent, CExpressView& layout, CRectL const& outset);
    // From a layout, with the frame (grown by the outset), options, binding,
    // id and font given.
    CSystemControl(CView& parent, CExpressView& layout, CRectL const& frame, CRectL const& outset,
                   CFlags<unsigned int> options, CFlags<unsigned int> binding, CObjID id, CFont const& font);
    CSystemControl(CView& parent, CRectL const& frame, CRectL const& outset, CFlags<unsigned int> options,
                   CFlags<unsigned int> binding, CObjID id, CFont const& font);
    // DestructPane.
    ~CSystemControl() override;

    // The builder that layout texts reach as "CSystemControl"; such a pane
    // has no native control.
    static CPaneBuilder<CSystemControl>* GetBuilder();

    plat::ui::Control* GetControl() const { return mControl.get(); }
    CRectL const& GetOutset() const { return mOutset; }
    CFont const& GetFont() const { return mFont; }

    // The messenger's own.
    plat::ui::Window* OSWindowTarget() const override { return CPane::OSWindowTarget(); }

    // The native control's title: empty without a control or when the
    // control has none.
    CString Title() const;
    void GetTitle(CString& title) const { title = Title(); }

    // Stores the font (the native control takes it when it is bound);
    // invalidates the content while visible.
    virtual void SetFont(CFont const& font);
    // With a native control: the title goes to the control, unless it is
    // the non-empty title last given; invalidates the content while
    // visible. No translation here. Nothing without a control.
    virtual void SetTitle(CString const& title);
    // The margins between the outset-shrunk frame and the control's; none
    // here.
    virtual void InsetToControl(CRectL& inset) const { inset = CRectL(); }
    // Called by the native control's drawing before it draws: clips the
    // context (in the control's own coordinates) to the pane's visible
    // part. Nothing without a control.
    virtual void ClipContextToVisible(plat::gfx::Context* context) const;
    // TrackControl with the click.
    virtual void ClickControl(CMouseClick const& click);
    // Platform tracking: nothing here.
    virtual void TrackControl(CMouseClick const& click, void* data) {}
    virtual void HandleAction(ETrackAction action, TTrackData& data, void* context, short part) {}
    static void ActionProc(void* control, short part) {}

    // The control-event hooks, for platforms that hand control events to
    // the pane: each answers HandleDefaultControlEvent's not-handled status,
    // except the drawing (the eraser applied, the port's drawing state reset
    // after) and the click (handed to the view's own click routing, 0).
    // Nothing in this system installs a handler; subclasses may override.
    virtual int HandleControlHit(THandlerInfo& info) { return HandleDefaultControlEvent(info); }
    virtual int HandleControlSimulateHit(THandlerInfo& info) { return HandleDefaultControlEvent(info); }
    virtual int HandleControlHitTest(THandlerInfo& info) { return HandleDefaultControlEvent(info); }
    virtual int HandleControlDraw(THandlerInfo& info);
    virtual int HandleControlApplyBackground(THandlerInfo& info) { return HandleDefaultControlEvent(info); }
    virtual int HandleControlApplyTextColor(THandlerInfo& info) { return HandleDefaultControlEvent(info); }
    virtual int HandleControlSetFocusPart(THandlerInfo& info) { return HandleDefaultControlEvent(info); }
    virtual int HandleControlGetFocusPart(THandlerInfo& info) { return HandleDefaultControlEvent(info); }
    virtual int HandleControlActivate(THandlerInfo& info) { return HandleDefaultControlEvent(info); }
    virtual int HandleControlDeactivate(THandlerInfo& info) { return HandleDefaultControlEvent(info); }
    virtual int HandleControlSetCursor(THandlerInfo& info) { return HandleDefaultControlEvent(info); }
    virtual int HandleControlContextualMenuClick(THandlerInfo& info) { return HandleDefaultControlEvent(info); }
    virtual int HandleControlClick(THandlerInfo& info);
    virtual int HandleControlTrack(THandlerInfo& info) { return HandleDefaultControlEvent(info); }
    virtual int HandleControlGetScrollToHereStartPoint(THandlerInfo& info) { return HandleDefaultControlEvent(info); }
    virtual int HandleControlGetIndicatorDragConstraint(THandlerInfo& info)
    {
        return HandleDefaultControlEvent(info);
    }
    virtual int HandleControlIndicatorMoved(THandlerInfo& info) { return HandleDefaultControlEvent(info); }
    virtual int HandleControlGhostingFinished(THandlerInfo& info) { return HandleDefaultControlEvent(info); }
    virtual int HandleControlGetActionProcPart(THandlerInfo& info) { return HandleDefaultControlEvent(info); }
    virtual int HandleDefaultControlEvent(THandlerInfo& info);

    // The view's adjustment, then the control placed (see the class
    // comment; an inverted rectangle is clamped to no size) and shown as
    // ShowWhenSeen says.
    void AdjustView(CRectL const& frameDelta) override;
    // The view's frame shrunk by the outset: the control's.
    void GetEnclosureView(CRectL& frame) const override;
    // The pane's region within its frame shrunk by the outset: the outset
    // is room the native control may draw in, not a part of the pane, so it
    // neither covers the panes beside it (their controls show whole however
    // close they stand) nor takes their clicks.
    void GetPaneRegion(CRegion& region) const override;
    // With a native control, only the control is marked for display.
    void InvalidateContent() override;
    void InvalidateContent(CRegion const& region) override;
    void UpdateContent() override { InvalidateContent(); }
    // The platform draws the control. On the old update path, outside the
    // window's own paint, it is displayed at once; nothing else is drawn.
    // Without a control the pane draws as a plain pane.
    void Draw(CViewState const& state) override;
    // The native control takes the mouse itself.
    void Click(CMouseClick const& click) override {}
    void SetCursor(CMouseState const& state) override;
    void FixupSystemControls() override {}
    // The font given again, so a subclass applies it anew.
    void ScaleFactorChanged(double oldFactor, double newFactor) override;

    // Takes the native control out of the window and lets it go; then the
    // pane's own tear-down. Runs again harmlessly.
    void DestructPane() override;

protected:
    // Binds the control a subclass made: its size from the font's, its font,
    // added to the window's content, hidden when the pane is not visible.
    // Needs the pane to be in a window with a platform window; nothing
    // without a control.
    void SetControl(std::shared_ptr<plat::ui::Control> control) { mControl = std::move(control); }
    // For the native control's drawing (its drawRect): the root's port is
    // bound to the platform's current context, brought back from the
    // control's coordinates to the window content's and clipped to the
    // pane's visible part (ClipContextToVisible), the pane is oriented and
    // clipped, and `paint` draws in the pane's local coordinates through its
    // port; the port and the context are as they were afterwards. False,
    // drawing nothing, without a control, a root with a platform window or
    // a current context: the platform then draws the control itself.
    bool PaintFromNative(std::function<void()> const& paint);
    // The control's rectangle in the pane's local coordinates: the frame
    // shrunk by the outset and the inner margins (InsetToControl).
    CRectL NativeLocalRect() const;
    // Makes a native control of class N at NativeFrame(inset), bound to the
    // window and the pane (initButton), its action its performAction, and
    // binds it to the pane (InitializeControl). Null, making nothing,
    // outside a window.
    template <class N, class P>
    std::shared_ptr<N> MakeNative(P* pane, CRectL const& inset)
    {
        if (!GetOSWindowOfPane())
            return nullptr;
        auto const native = std::make_shared<N>(NativeFrame(inset));
        native->initButton(GetWindow(), pane);
        native->setAction([](plat::ui::Control& control) { static_cast<N&>(control).performAction(); });
        SetControl(native);
        InitializeControl();
        return native;
    }
    // Forgets the title, for a subclass that builds its control anew.
    void Construct() { mTitle.Clear(); }
    void InitializeControl();
    // The platform window of the pane's root; null when it has none.
    plat::ui::Window* GetOSWindowOfPane() const;
    // The pane's frame in port coordinates shrunk by the outset and the
    // inner margins, never inverted.
    CRectL ControlRect() const;
    // Where a subclass makes its control: the pane's frame in port
    // coordinates shrunk by `inset` (the outset, or a cushion), each edge
    // cut to a signed 16-bit value as the platform's classic control record
    // holds it, as a platform rectangle in the window's content.
    plat::ui::Rect NativeFrame(CRectL const& inset) const;

    // Whether the pane is visible and something of its control's
    // rectangle can be seen.
    bool ShowsAnyPart() const;
    // While the pane is visible, the control is shown and marked for
    // display when something of it can be seen (ShowsAnyPart), and hidden
    // otherwise; while it is not, the control is only marked for display.
    // Nothing without a control.
    void ShowWhenSeen();

    // The view's DoShow, then the control placed again (AdjustView).
    void DoShow() override;
    void DoHide() override;
    void DoEnable() override;
    void DoDisable() override;
    void DoActivate() override;
    void DoDeactivate() override;

private:
    std::shared_ptr<plat::ui::Control> mControl;
    CRectL mOutset;
    CFont mFont;
    CString mTitle;
};

// "CSystemControl" builds a pane without a native control and with no
// outset, and measures as a pane.
template <>
class CPaneBuilder<CSystemControl> : public CPaneBuilder<CPane> {
public:
    using CPaneBuilder<CPane>::CPaneBuilder;

    CView* Build(CView& parent, CExpressView& view) override;
};

// The room a native button of a platform theme kind keeps around its label,
// and draws outside its frame (left, top, right, bottom). The draw
// information is not read.
CRectL ThemeButtonInset(unsigned short kind, plat::theme::ButtonDrawInfo const& info);
CRectL ThemeButtonOutset(unsigned short kind, plat::theme::ButtonDrawInfo const& info);

} // namespace Dravon
