#include "windows/CWindow.h"

#include <algorithm>
#include <map>

#include "core/PlatformGeometry.h"
#include "layout/CExpressView.h"
#include "layout/CWindowBuilder.h"
#include "layout/LyxaReaders.h"
#include "plat/ui/Application.h"
#include "plat/ui/Screen.h"
#include "plat/ui/Window.h"

namespace Dravon {

namespace {

// What a modal window's loop answers when the window closes.
constexpr int kModalClosed = 1;
constexpr int kMinimumSize = 16;

// The framework window of each platform window the framework made.
std::map<plat::ui::Window const*, CWindow*>& FrameworkWindows()
{
    static std::map<plat::ui::Window const*, CWindow*> windows;
    return windows;
}

CWindowBuilder<CWindow> gBuilder("CWindow");

} // namespace

CWindowBuilder<CWindow>* CWindow::GetBuilder() { return &gBuilder; }

CWindow::CWindow(CExecutable* owner, CExpressView& view)
    : CWindow(owner, LyxaViewID(view, CObjID()), CString(), false)
{
    mWindowState = LyxaWindowState(view);
}

CWindow::CWindow(CExecutable* owner, CObjID id, CString const& title, bool modal)
    : CExecutable(owner, id, true, true, false, false)
    , CContext(owner, CRectL(), 0, id)
    , mTitle(title)
    , mModal(modal)
{
    // The root of the tree: its parent chain is visible and enabled.
    SetStateBits(kStateSeen | kStateEnabled | kStateCapable, true);
}

CWindow::~CWindow()
{
    if (mOSWindow)
        FrameworkWindows().erase(mOSWindow.get());
}

CWindow* CWindow::OSWinToWindow(void* window)
{
    if (window == nullptr)
        return nullptr;
    auto const& windows = FrameworkWindows();
    auto const found = windows.find(static_cast<plat::ui::Window const*>(window));
    return found != windows.end() ? found->second : nullptr;
}

plat::ui::Window* CWindow::OSWindowTarget() const
{
    return mOSWindow ? mOSWindow.get() : CExecutable::OSWindowTarget();
}

plat::ui::Window* CWindow::OSWindowOwner() const
{
    return mOSWindow ? mOSWindow.get() : CExecutable::OSWindowOwner();
}

void CWindow::GetView(CRectL& view) const
{
    CRectL bounds;
    GetDesktopBounds(bounds);
    view = CRectL(0, 0, bounds.Width(), bounds.Height());
}

CMessenger* CWindow::SubLocate(CObjID id) const
{
    if (CMessenger* const view = CView::SubLocate(id))
        return view;
    return CExecutable::SubLocate(id);
}

CPointL CWindow::LocalToGlobalOffset() const
{
    CRectL bounds;
    GetDesktopBounds(bounds);
    return CPointL(bounds.left, bounds.top);
}

void CWindow::SetTitle(CString const& title)
{
    mTitle = title;
    if (mOSWindow)
        mOSWindow->setTitle(mTitle.AsUTF8());
}

bool CWindow::IsVisible() const { return mOSWindow && mOSWindow->isVisible(); }

bool CWindow::IsCollapsed() const { return mOSWindow && mOSWindow->isMiniaturized(); }

void CWindow::Normalize()
{
    if (IsCollapsed())
        mOSWindow->deminiaturize();
}

void CWindow::Select()
{
    if (mOSWindow)
        mOSWindow->makeKeyAndOrderFront();
}

void CWindow::GetScreenBounds(EMonitor, CRectL& bounds) const
{
    bounds = TranslateScreenCGtoCRect(plat::ui::Screen::mainScreen().visibleFrame);
}

void CWindow::GetFrameDelta(CRectL& delta) const
{
    // The platform's windows here are their content: no frame around it.
    delta = CRectL();
}

void CWindow::GetDesktopBounds(CRectL& bounds) const
{
    bounds = mOSWindow ? TranslateScreenCGtoCRect(mOSWindow->contentRect()) : CRectL();
}

void CWindow::GetDefaultBounds(CRectL& bounds) const { mWindowState.GetDefaultBounds(*this, bounds); }

void CWindow::Position(CRectL const& bounds)
{
    if (!mOSWindow)
        return;
    CRectL sized = bounds;
    sized.right = std::max(sized.right, sized.left + kMinimumSize);
    sized.bottom = std::max(sized.bottom, sized.top + kMinimumSize);
    mOSWindow->setContentRect(TranslateScreenCRecttoCG(sized));
}

void CWindow::ConfirmOnScreen(bool allowResize)
{
    CRectL work;
    CRectL delta;
    CRectL frame;
    GetScreenBounds(mWindowState.GetMonitor(), work);
    GetFrameDelta(delta);
    GetDesktopBounds(frame);
    frame = CRectL(frame.left + delta.left, frame.top + delta.top, frame.right + delta.right, frame.bottom + delta.bottom);
    if (frame.left >= work.left && frame.top >= work.top && frame.right <= work.right && frame.bottom <= work.bottom)
        return;

    if (allowResize) {
        int const minWidth = kMinimumSize + delta.right - delta.left;
        int const minHeight = kMinimumSize + delta.bottom - delta.top;
        frame.right = frame.left + std::min(frame.Width(), std::max(work.Width(), minWidth));
        frame.bottom = frame.top + std::min(frame.Height(), std::max(work.Height(), minHeight));
    }
    auto const fit = [](int& start, int& end, int low, int high) {
        if (end > high) {
            start -= end - high;
            end = high;
        }
        if (start < low) {
            end += low - start;
            start = low;
        }
    };
    fit(frame.left, frame.right, work.left, work.right);
    fit(frame.top, frame.bottom, work.top, work.bottom);
    Position(CRectL(frame.left - delta.left, frame.top - delta.top, frame.right - delta.right,
                    frame.bottom - delta.bottom));
}

void CWindow::BuildWindow()
{
    if (mOSWindow)
        return;
    mOSWindow = std::make_unique<plat::ui::Window>(plat::ui::Rect {}, mTitle.AsUTF8());
    FrameworkWindows()[mOSWindow.get()] = this;
}

void CWindow::OpenFromResourceName(char const* name)
{
    if (!mOSWindow) {
        BuildWindow();
        BuildFromLayout(name);
        InitializeHierarchy();
    }
    Open();
}

void CWindow::DoOpen()
{
    ApplyWindowState();
    mOSWindow->makeKeyAndOrderFront();
}

void CWindow::Size(int width, int height)
{
    if (!mOSWindow)
        return;
    CRectL bounds;
    GetDesktopBounds(bounds);
    Position(CRectL(bounds.left, bounds.top, bounds.left + width, bounds.top + height));
}

void CWindow::ApplyWindowState()
{
    BuildWindow();
    CRectL bounds;
    switch (static_cast<int>(mWindowState.GetState())) {
    case 0:
        GetDefaultBounds(bounds);
        break;
    case 4:
        bounds = mWindowState.UserBounds();
        break;
    default:
        bounds = mWindowState.LastBounds();
        break;
    }
    Position(bounds);
}

void CWindow::DoClose()
{
    if (!mOSWindow)
        return;
    CRectL bounds;
    GetDesktopBounds(bounds);
    mWindowState.SetLastBounds(bounds);
    mOSWindow->orderOut();
}

void CWindow::SetClosing(bool closing)
{
    CExecutable::SetClosing(closing);
    if (closing && mInModalLoop)
        plat::ui::Application::shared().stopModal(kModalClosed);
}

void CWindow::RunExecute()
{
    if (!mModal) {
        CExecutable::RunExecute();
        return;
    }
    if (IsClosing() || !mOSWindow)
        return;
    struct ModalLoop {
        bool& flag;
        explicit ModalLoop(bool& f) : flag(f) { flag = true; }
        ~ModalLoop() { flag = false; }
    } const loop(mInModalLoop);
    plat::ui::Application::shared().runModal(mOSWindow.get());
}

} // namespace Dravon
