#pragma once

#include "core/CLink.h"
#include "core/CPointL.h"
#include "windows/CWindow.h"

namespace Dravon {

class CKeyboardMessage;
class CMouseClick;

// A window that pops up over a view for a moment (class 6): a combo box's
// list, a slider button's slider. The popups open form one process-wide
// stack in the order they opened (the bottom first); they close from the
// top down: a click elsewhere, a key that confirms or cancels, a window that
// moves, resizes or stops being key or main. The platform's content views
// ask the stack before they deliver a press (PassWindowClick):
//
//   press in window W, popups open:
//     W is the top popup                 -> delivered
//     the top refuses clicks behind      -> the top closes; consumed
//     no window under the press          -> all close; delivered
//     the press is on an open popup's owner view -> delivered, none closes
//     otherwise the popups above W close (all when W is no popup);
//     delivered
//
// A popup opened over a view (its owner view) sends its commands to that
// view, and tells it when it closes (kMsg_PopupClosed). Subclasses size,
// place and track their content through the popup operations.
class CPopup : public CWindow, public CLink<CPopup> {
public:
    using Inherited = CWindow;

    CPopup(CExecutable* owner, CExpressView& view);
    CPopup(CExecutable* owner, CFlags<unsigned int> features, CWindowState const& state, CObjID id);
    // Over a view: the view's executable owns the popup, and the view is
    // the next messenger of the popup's messages.
    CPopup(CView& owner, CFlags<unsigned int> features, CWindowState const& state, CObjID id);
    ~CPopup() override;

    // The builder that layout texts reach as "CPopup".
    static CWindowBuilder<CPopup>* GetBuilder();

    CView* GetOwnerView() const { return mOwnerView; }
    // The popup above (below) this one on the stack; null at the top
    // (bottom) and for a popup that is not open.
    CPopup* PopupAbove() const { return mLinked ? CLink<CPopup>::Next() : nullptr; }
    CPopup* PopupBelow() const { return mLinked ? CLink<CPopup>::Previous() : nullptr; }

    // -- The popup operations

    // True: a click outside closes only the top popup and goes no further.
    virtual bool AllowClicksBehind() const { return true; }
    // The view that takes the popup's clicks: the popup itself.
    virtual CView* PopupView() const { return const_cast<CPopup*>(this); }
    virtual CPointL PopupSize() const { return CPointL(100, 100); }
    // Opens a closed popup at `at` (global), its size placed by the
    // fractions: (0, 0) puts its top left at `at`, (0.5, 0.5) centres it;
    // `round` rounds the size times the fraction. A process in the
    // background comes to the front first and runs the events it had
    // queued.
    virtual void Popup(CPointL const& at, double fx, double fy, double (*round)(double));
    // Tracks a click inside the popup with its popup view (a view tracker
    // that takes keys, when the view is able and active); false.
    virtual bool PopupClick(CMouseClick const& click);
    // The same, the view tracker carrying the context given (0 above), so
    // that the popup view tells the click that opened it from later ones.
    bool PopupClick(CMouseClick const& click, unsigned int context);
    virtual void PopupWithClick(CMouseClick const& click, CPointL const& at, double fx, double fy,
                                double (*round)(double));

    // A click in the popup window itself is tracked by the popup (a view
    // tracker).
    void Click(CMouseClick const& click) override;
    // An OK or cancel key closes a visible, active, able popup.
    bool HandleKeyboard(CKeyboardMessage const& message) override;
    // Kept on the screen, then shown as a window is.
    void OpenDisplay() override;
    // An open popup told to close closes the next time a loop is about to
    // wait (from outside its own handlers, and also while a modal session
    // runs).
    void SetClosing(bool closing) override;
    void Draw(CViewState const& state) override;

    // -- The stack

    static bool PopupsAreOpen();
    static unsigned long OpenPopupCount();
    static CPopup* TopmostPopup();
    static CPopup* BottommostPopup();
    // Whether an open popup was opened over the view; false for null.
    static bool IsPopupOwner(CView const* view);
    // Shows every hidden popup from the bottom up; whether one was shown.
    static bool ShowAllPopups();
    // Hides every visible popup from the top down; whether one was hidden.
    static bool HideAllPopups();
    // SetClosing(true) on every popup from the top down; whether any was
    // open.
    static bool SetAllPopupsClosing();
    // Closes every popup from the top down, and with `redraw` redraws every
    // window; whether any was open.
    static bool CloseAllPopups(bool redraw);
    // The same for the popups that are hidden; whether one closed.
    static bool CloseAllHiddenPopups(bool redraw);
    // Closes the popups above `popup` (every popup when it is not on the
    // stack); false, closing nothing, when it is the top or none is open.
    static bool ClosePopupsAbove(CPopup* popup, bool redraw);
    // Closes the popups down to `popup` included (every popup when it is
    // not on the stack); whether any was open.
    static bool ClosePopupsTo(CPopup* popup, bool redraw);
    // The popup under a global point; null when none is open or the window
    // there is no popup.
    static CPopup* PopupFromPoint(CPointL const& global);
    // Whether a press in `window` at the global point may go on to it (see
    // above).
    static bool PassWindowClick(CWindow* window, CPointL const& global);
    // A view that goes is no popup's owner any more.
    static void VoidOwnerView(CView const* view);

protected:
    void DoOpen() override;
    void DoClose() override;

private:
    // Closes popups from the top down while `more` says so; whether one
    // closed.
    template <class More>
    static bool CloseFromTop(More more);
    static void RedrawIf(bool redraw);

    CView* mOwnerView = nullptr;
    bool mLinked = false;
};

} // namespace Dravon
