// The window's painting: areas to and from the platform's content view,
// the paint callback, the run-loop observer, postponed updates and the
// field editor.
#include <cmath>
#include <cstdint>
#include <map>
#include <utility>
#include <vector>

#include "controls/CEditString.h"
#include "core/Beep.h"
#include "core/CProcess.h"
#include "core/CoordinateCast.h"
#include "graphics/CBrush.h"
#include "graphics/CRegion.h"
#include "graphics/CWrapperPort.h"
#include "plat/loop/Observer.h"
#include "plat/loop/RunLoop.h"
#include "plat/ui/Application.h"
#include "plat/ui/View.h"
#include "plat/ui/Window.h"
#include "views/CViewState.h"
#include "windows/CWindow.h"
#include "plat/ui/TextField.h"
#include "windows/STRAVELLCocoaFieldEditor.h"

namespace Dravon {

namespace {

// The postponed updates, by window address: how deep the window's
// postponing nests, and the rectangles its content view was asked to draw
// meanwhile, in order.
struct Postponed {
    std::uint32_t count = 0;
    std::vector<std::pair<plat::ui::View*, plat::ui::Rect>> rects;
};

std::map<CWindow const*, Postponed>& PostponedUpdates()
{
    static std::map<CWindow const*, Postponed> map;
    return map;
}

// A rectangle of the content view as whole pixels of the port: floor of the
// origin, ceiling of the far edges.
CRectL PixelsOf(plat::ui::Rect const& rect)
{
    return CRectL(CoordinateCast<int>(std::floor(rect.origin.x)), CoordinateCast<int>(std::floor(rect.origin.y)),
                  CoordinateCast<int>(std::ceil(rect.origin.x + rect.width)),
                  CoordinateCast<int>(std::ceil(rect.origin.y + rect.height)));
}

std::vector<plat::ui::Rect> RectsOf(CRegion const& region)
{
    std::vector<plat::ui::Rect> rects(static_cast<std::size_t>(region.GetCGRects(nullptr, 0)));
    region.GetCGRects(rects.data(), static_cast<int>(rects.size()));
    return rects;
}

} // namespace

// -- Areas from the platform

int CWindow::HandleWindowDrawContent(THandlerInfo& info)
{
    CRectL rect = PixelsOf(info.rect);
    DrawToPort(rect);
    // The root's own invalidation: the platform is drawing this already.
    CContext::InvalidateContext(CRegion(rect));
    CRegion invalid;
    GetContextInvalid(invalid);
    invalid.Inset(-1, -1);
    UpdateContext(invalid, false);
    return 0;
}

int CWindow::HandleWindowUpdate(THandlerInfo& info)
{
    CRectL rect = PixelsOf(info.rect);
    DrawToPort(rect);
    CContext::InvalidateContext(CRegion(rect));
    InvalidateAll();
    return 0;
}

void CWindow::HandleUpdate()
{
    if (plat::ui::View const* const content = GetOSContentView()) {
        CRectL rect = PixelsOf(content->frame());
        DrawToPort(rect);
        CContext::InvalidateContext(CRegion(rect));
    }
    InvalidateAll();
}

void CWindow::PaintWindowContent(GDevice** device, void* port, CRegion& area, CRegion& done)
{
    if (!area.IsEmpty()) {
        CWrapperPort wrapper(port, device);
        wrapper.FillRegion(area, GetEraser(nullptr));
    }
    done.SetEmpty();
}

int CWindow::CWindowPaintProc(GDevice** device, void* port, void* osWindow, CRegion* area, CRegion* done,
                              CWindow* window)
{
    if (!window || !area || !done || window->GetOSWindow() != osWindow)
        return 0;
    try {
        CRegion paint = *area;
        CRegion painted = *done;
        window->PaintWindowContent(device, port, paint, painted);
        *area = paint;
        *done = painted;
    } catch (...) {
        Beep();
    }
    return 0;
}

// -- Areas to the platform

void CWindow::DrawView(CViewState const& state)
{
    if (IsFillOnlyMode())
        PaintContent(state);
    else
        CContext::DrawView(state);
}

void CWindow::InvalidateContext(CRegion const& region)
{
    CContext::InvalidateContext(region);
    plat::ui::View* const content = GetOSContentView();
    if (!content || !IsVisible())
        return;
    for (plat::ui::Rect const& rect : RectsOf(region))
        content->setNeedsDisplayInRect(rect);
}

void CWindow::UpdateNow(CRegion const& region)
{
    plat::ui::View* const content = GetOSContentView();
    if (!content)
        return;
    for (plat::ui::Rect const& rect : RectsOf(region))
        content->displayRect(rect);
}

void CWindow::UpdateAllWindows()
{
    for (plat::ui::Window* const window : plat::ui::Application::shared().windows())
        if (window->isVisible() && window->contentView())
            window->contentView()->setNeedsDisplay(true);
}

// -- The run-loop observer

void CWindow::InstallObserver()
{
    if (mObserver)
        return;
    mObserver = plat::loop::Observer::create(plat::loop::kActivityBeforeWaiting, false, 0,
                                             [this](plat::loop::Observer&, unsigned) { RunLoopObserver(this); });
    plat::loop::RunLoop::main().addObserver(mObserver, plat::loop::kCommonModes);
}

void CWindow::RemoveObserver()
{
    if (!mObserver)
        return;
    std::shared_ptr<plat::loop::Observer> const observer = std::move(mObserver);
    mObserver = nullptr;
    plat::loop::RunLoop::main().removeObserver(observer, plat::loop::kCommonModes);
    observer->invalidate();
}

void CWindow::RunLoopObserver(CWindow* window)
{
    window->RemoveObserver();
    window->HandleUpdate();
}

// -- Postponed updates

void CWindow::StartPostponeUpdates(CWindow const* window)
{
    ++PostponedUpdates()[window].count;
}

void CWindow::EndPostponeUpdates(CWindow const* window)
{
    // Looked up by address alone: a window that is gone took its entry
    // with it and must not be asked anything.
    auto& map = PostponedUpdates();
    auto const found = map.find(window);
    if (found == map.end())
        return;
    if (--found->second.count != 0)
        return;
    // The entry goes first: a view asked again to draw draws now.
    Postponed const postponed = std::move(found->second);
    map.erase(found);
    if (!window->GetOSWindow())
        return;
    for (auto const& [view, rect] : postponed.rects)
        view->setNeedsDisplayInRect(rect);
}

bool CWindow::PostponeUpdates() const { return PostponedUpdates().contains(this); }

void CWindow::PostponeRect(void* view, plat::ui::Rect const& rect)
{
    auto& map = PostponedUpdates();
    if (auto const found = map.find(this); found != map.end())
        found->second.rects.emplace_back(static_cast<plat::ui::View*>(view), rect);
}

void CWindow::ForgetPostponedUpdates() { PostponedUpdates().erase(this); }

// -- The field editor

STRAVELLCocoaFieldEditor* CWindow::GetFieldEditor(CEditString* edit, bool bind)
{
    if (!mFieldEditor) {
        mFieldEditor = std::make_unique<STRAVELLCocoaFieldEditor>();
        mFieldEditor->init(this);
    }
    if (bind)
        mFieldEditor->setDravonEdit(edit);
    return mFieldEditor.get();
}

void CWindow::ReleaseFieldEditor()
{
    if (!mFieldEditor)
        return;
    // A field it still edits keeps what was typed and forgets it.
    if (auto* const field = dynamic_cast<plat::ui::TextField*>(mFieldEditor->delegate())) {
        field->validateEditing();
        field->abortEditing();
    }
    mFieldEditor->setDravonEdit(nullptr);
    mFieldEditor.reset();
}

void CWindow::RestartEditing()
{
    if (mFieldEditor && mFieldEditor->getDravonEdit())
        mFieldEditor->getDravonEdit()->StartEdit();
    else if (mOSWindow)
        mOSWindow->makeFirstResponder(mOSWindow->contentView());
}

} // namespace Dravon
