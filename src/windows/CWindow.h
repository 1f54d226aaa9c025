#pragma once

#include <memory>

#include "core/CExecutable.h"
#include "core/CString.h"
#include "core/CRectL.h"
#include "views/CContext.h"
#include "windows/CWindowState.h"

namespace plat::ui {
class Window;
}

namespace Dravon {

class CExpressView;
template <class T>
class CWindowBuilder;

// A window of the framework over a platform window, as far as the plug-in's
// dialogs need one so far: it keeps a window state and applies it when it
// opens, keeps itself on the screen, is filled once from its layout
// resource, and runs modally in the platform's modal loop.
//
// It is an executable and the root view of its view tree at once, with one
// messenger identity. As a view it is seen, enabled and capable from the
// start, visible while its platform window is, as large as its content, and
// placed on the screen where its content lies.
//
// Rectangles are global: origin at the top left of the main screen, y
// downwards. The platform's screen coordinates have their origin at the
// bottom left, y upwards; the conversion is done here.
class CWindow : public CExecutable, public CContext {
public:
    CWindow(CExecutable* owner, CObjID id, CString const& title, bool modal);
    // From a layout's root statement: its "view_id" and window state; not
    // modal, no title (the builder's finishing gives the layout's).
    CWindow(CExecutable* owner, CExpressView& view);
    ~CWindow() override;

    // The framework window behind a platform window; null for null and for
    // windows that are not the framework's.
    static CWindow* OSWinToWindow(void* window);

    // The builder that layout texts reach as "CWindow".
    static CWindowBuilder<CWindow>* GetBuilder();

    plat::ui::Window* GetOSWindow() const override { return mOSWindow.get(); }
    CWindow* GetWindow() const override { return const_cast<CWindow*>(this); }
    CExecutable* GetExecutable() const override { return const_cast<CWindow*>(this); }
    // Makes the platform window unless it exists: a window built from a
    // layout has it before its content is created.
    virtual void BuildWindow();
    // Places the window by its window state: its default bounds for state
    // 0, the user bounds for state 4, else the last bounds.
    virtual void ApplyWindowState();
    // Sizes the content, its top-left staying; nothing before the platform
    // window exists.
    virtual void Size(int width, int height);
    // The platform window when there is one, else the messenger's answer.
    plat::ui::Window* OSWindowTarget() const override;
    plat::ui::Window* OSWindowOwner() const override;
    bool IsModal() const { return mModal; }
    CString const& GetTitle() const { return mTitle; }
    void SetTitle(CString const& title);
    bool IsVisible() const override;
    // (0, 0, content width, content height).
    void GetView(CRectL& view) const override;
    // The content's top-left on the screen.
    CPointL LocalToGlobalOffset() const override;
    // The views of the tree first, then the executables it owns.
    CMessenger* SubLocate(CObjID id) const override;
    // Whether the platform window is collapsed into the dock.
    bool IsCollapsed() const;
    // Brings a collapsed window back from the dock.
    void Normalize();
    // Shows the window and brings it to the front as the key window.
    void Select();

    // The remembered state, applied when the window opens.
    void SetWindowState(CWindowState const& state) { mWindowState = state; }
    void GetWindowState(CWindowState& state) const { state = mWindowState; }

    // The work bounds of the monitor (the main screen less its menu bar).
    void GetScreenBounds(EMonitor monitor, CRectL& bounds) const;
    // The outer frame's distance from the content, per side.
    void GetFrameDelta(CRectL& delta) const;
    // The content rectangle; zero before the platform window exists.
    void GetDesktopBounds(CRectL& bounds) const;
    // The window state's default bounds for this window.
    void GetDefaultBounds(CRectL& bounds) const;
    // Moves the content to `bounds`.
    void Position(CRectL const& bounds);

    // When part of the frame lies off the screen's work area, moves it
    // inside (shrinking it first to fit when `allowResize`).
    void ConfirmOnScreen(bool allowResize);

    // Builds the window from its layout resource unless built, then opens
    // it.
    void OpenFromResourceName(char const* name);

    // For a modal window, closing ends its modal loop.
    void SetClosing(bool closing) override;
    // A modal window runs the platform's modal loop for itself.
    void RunExecute() override;

protected:
    // Makes the platform window's content from the layout resource of that
    // name. The layout language is not part of the system yet: a window
    // makes its native controls here itself.
    virtual void BuildFromLayout(char const* name) {}
    // The views are built; the window fills them.
    void InitializeView() override {}
    // The content size the layout asks, where the window state has none.
    void SetSizeIfZero(CPointL const& size) { mWindowState.SetSizeIfZero(size); }

    void DoOpen() override;
    void DoClose() override;

private:

    CString mTitle;
    bool mModal;
    CWindowState mWindowState;
    std::unique_ptr<plat::ui::Window> mOSWindow;
    bool mInModalLoop = false;
};

} // namespace Dravon
