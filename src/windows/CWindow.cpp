#include "windows/CWindow.h"

#include <algorithm>

#include "core/PlatformGeometry.h"
#include "plat/ui/Application.h"
#include "plat/ui/Screen.h"
#include "plat/ui/Window.h"

namespace Dravon {

namespace {

// What a modal window's loop answers when the window closes.
constexpr int kModalClosed = 1;
constexpr int kMinimumSize = 16;

} // namespace

CWindow::CWindow(CExecutable* owner, CObjID id, CString const& title, bool modal)
    : CExecutable(owner, id, true, true, false, false)
    , mTitle(title)
    , mModal(modal)
{
}

CWindow::~CWindow() = default;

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

void CWindow::MakeOSWindow()
{
    mOSWindow = std::make_unique<plat::ui::Window>(plat::ui::Rect {}, mTitle.AsUTF8());
}

void CWindow::OpenFromResourceName(char const* name)
{
    if (!mOSWindow) {
        MakeOSWindow();
        BuildFromLayout(name);
        InitializeView();
    }
    Open();
}

void CWindow::DoOpen()
{
    if (!mOSWindow)
        MakeOSWindow();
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
    mOSWindow->makeKeyAndOrderFront();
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
