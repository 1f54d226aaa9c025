#include "windows/CPopup.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <vector>

#include "core/CMessage.h"
#include "core/CProcess.h"
#include "core/CoordinateCast.h"
#include "core/RectMoves.h"
#include "layout/CWindowBuilder.h"
#include "plat/loop/Clock.h"
#include "plat/loop/Observer.h"
#include "plat/loop/RunLoop.h"
#include "plat/ui/Application.h"
#include "views/CViewState.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CMouseState.h"
#include "windows/CViewTracker.h"
#include "windows/WindowIDs.h"

namespace Dravon {

namespace {

CWindowBuilder<CPopup> gBuilder("CPopup");

// The popup view's tracker scrolls vertically with the mouse.
constexpr unsigned int kPopupViewTracking = CTracker::kOptionAutoScrollY;

// The stack: the bottom popup first, the top last.
CLinkList<CPopup> gStack;
// Every popup there is, open or not.
std::vector<CPopup*> gPopups;

// The popups told to close, closed the next time a loop is about to wait:
// from outside every event handler, so no popup goes while one of its own
// handlers runs, and also while a modal session runs, when the process
// closes nothing itself.
std::weak_ptr<plat::loop::Observer> gCloser;

void CloseClosingPopups()
{
    for (CPopup* popup = gStack.Last(); popup;) {
        CPopup* const below = popup->PopupBelow();
        if (popup->IsClosing())
            popup->Close();
        popup = below;
    }
}

void ScheduleCloser()
{
    if (std::shared_ptr<plat::loop::Observer> const scheduled = gCloser.lock(); scheduled && scheduled->isValid())
        return;
    std::shared_ptr<plat::loop::Observer> const closer
        = plat::loop::Observer::create(plat::loop::kActivityBeforeWaiting, false, 0,
                                       [](plat::loop::Observer&, unsigned) { CloseClosingPopups(); });
    plat::loop::RunLoop::main().addObserver(closer, plat::loop::kCommonModes);
    gCloser = closer;
}

} // namespace

CWindowBuilder<CPopup>* CPopup::GetBuilder() { return &gBuilder; }

CPopup::CPopup(CExecutable* owner, CExpressView& view) : CWindow(owner, kWin_Popup, view) { gPopups.push_back(this); }

CPopup::CPopup(CExecutable* owner, CFlags<unsigned int> features, CWindowState const& state, CObjID id)
    : CWindow(owner, kWin_Popup, features, state, id, false)
{
    gPopups.push_back(this);
}

CPopup::CPopup(CView& owner, CFlags<unsigned int> features, CWindowState const& state, CObjID id)
    : CWindow(owner.GetExecutable(), kWin_Popup, features, state, id, false), mOwnerView(&owner)
{
    SetOwner(&owner);
    gPopups.push_back(this);
}

CPopup::~CPopup()
{
    DestructWindow();
    if (mLinked) {
        gStack.Remove(this);
        mLinked = false;
    }
    std::erase(gPopups, this);
}

void CPopup::SetClosing(bool closing)
{
    CWindow::SetClosing(closing);
    if (closing && IsOpen())
        ScheduleCloser();
}

// -- The popup operations

void CPopup::Popup(CPointL const& at, double fx, double fy, double (*round)(double))
{
    if (IsOpen())
        return;
    CPointL const size = PopupSize();
    auto const offset = [round](int extent, double fraction) {
        double const scaled = static_cast<double>(extent) * fraction;
        return CoordinateCast<int>(round ? round(scaled) : scaled);
    };
    // Asked for near the ends of the range, the popup stops where it fits
    // whole; opening then brings it on screen.
    CRectL const bounds = MovedWhole(CRectL(0, 0, size.x, size.y), std::int64_t(at.x) - offset(size.x, fx),
                                     std::int64_t(at.y) - offset(size.y, fy));
    if (CProcess* const process = CProcess::Get(); process && !process->IsFrontProcess()) {
        process->MakeFrontProcess(false);
        // The events already queued run, one at a time; the application's
        // loop is not run again from in here, and events that come
        // meanwhile wait their turn.
        plat::ui::Application& application = plat::ui::Application::shared();
        for (std::size_t queued = application.queuedEventCount(); queued > 0; --queued) {
            plat::ui::EventPtr const event = application.nextEvent(plat::ui::kEventMaskAny, plat::loop::kDistantPast,
                                                                   plat::loop::kDefaultMode, true);
            if (!event)
                break;
            application.sendEvent(event);
        }
    }
    SetWindowState(CWindowState(EWindowState(1), bounds));
    Open();
    InvalidateAll();
}

bool CPopup::PopupClick(CMouseClick const& click) { return PopupClick(click, 0); }

bool CPopup::PopupClick(CMouseClick const& click, unsigned int context)
{
    CView* const view = PopupView();
    if (!view)
        return false;
    // A view the focus may not come to (the popup's owner view may not be
    // the target) tracks the click without it, as the owner view did.
    if (view->MayBecomeBullseye() && !view->IsBullseye() && !view->BecomeBullseye(false))
        return false;
    CMouseClick local = click;
    CPointD where = local.Where();
    view->GlobalToLocal(where);
    local.SetWhere(where);
    view->Orient();
    view->ClipContent();
    if (view->IsAble() && view->IsActive())
        CCoalescedTracker::Start([view, &local, context] {
            auto tracker = std::make_shared<CViewTracker>(*view, kPopupViewTracking | CTracker::kOptionKeyEvents,
                                                          nullptr, context);
            tracker->SetOriginalClick(local);
            return tracker;
        });
    return false;
}

void CPopup::PopupWithClick(CMouseClick const& click, CPointL const& at, double fx, double fy,
                            double (*round)(double))
{
    Popup(at, fx, fy, round);
    PopupClick(click);
}

void CPopup::Click(CMouseClick const& click)
{
    CCoalescedTracker::Start([this, &click] {
        auto tracker = std::make_shared<CViewTracker>(*this, 0, nullptr, 0);
        tracker->SetOriginalClick(click);
        return tracker;
    });
}

bool CPopup::HandleKeyboard(CKeyboardMessage const& message)
{
    if (IsVisible() && IsActive() && IsAble() && (message.IsOK() || message.IsCancel())) {
        SetClosing(true);
        return true;
    }
    return CWindow::HandleKeyboard(message);
}

void CPopup::OpenDisplay()
{
    ConfirmOnScreen(false);
    CWindow::OpenDisplay();
}

void CPopup::Draw(CViewState const& state) { CView::Draw(state); }

void CPopup::DoOpen()
{
    CWindow::DoOpen();
    if (!mLinked) {
        gStack.PushBack(this);
        mLinked = true;
    }
}

void CPopup::DoClose()
{
    if (mLinked) {
        gStack.Remove(this);
        mLinked = false;
    }
    CWindow::DoClose();
    SendCommand(CCommandMessage(this, kMsg_PopupClosed));
}

// -- The stack

bool CPopup::PopupsAreOpen() { return !gStack.IsEmpty(); }

unsigned long CPopup::OpenPopupCount() { return gStack.Count(); }

CPopup* CPopup::TopmostPopup() { return gStack.Last(); }

CPopup* CPopup::BottommostPopup() { return gStack.First(); }

bool CPopup::IsPopupOwner(CView const* view)
{
    if (!view)
        return false;
    for (CPopup* popup = gStack.First(); popup; popup = popup->PopupAbove())
        if (popup->mOwnerView == view)
            return true;
    return false;
}

void CPopup::VoidOwnerView(CView const* view)
{
    for (CPopup* const popup : gPopups)
        if (popup->mOwnerView == view) {
            popup->mOwnerView = nullptr;
            if (popup->GetOwner() == view)
                popup->SetOwner(nullptr);
        }
}

bool CPopup::ShowAllPopups()
{
    bool shown = false;
    for (CPopup* popup = gStack.First(); popup; popup = popup->PopupAbove())
        if (!popup->IsVisible()) {
            popup->Show();
            shown = true;
        }
    return shown;
}

bool CPopup::HideAllPopups()
{
    bool hidden = false;
    for (CPopup* popup = gStack.Last(); popup; popup = popup->PopupBelow())
        if (popup->IsVisible()) {
            popup->Hide();
            hidden = true;
        }
    return hidden;
}

bool CPopup::SetAllPopupsClosing()
{
    bool const any = PopupsAreOpen();
    for (CPopup* popup = gStack.Last(); popup; popup = popup->PopupBelow())
        popup->SetClosing(true);
    return any;
}

template <class More>
bool CPopup::CloseFromTop(More more)
{
    bool closed = false;
    // Closing a popup takes it off the stack: the top is read again each
    // time, and a popup that stays open where it was asked to close ends
    // the walk.
    for (CPopup* popup = gStack.Last(); popup && more(popup);) {
        popup->Close();
        closed = true;
        if (gStack.Last() == popup)
            break;
        popup = gStack.Last();
    }
    return closed;
}

void CPopup::RedrawIf(bool redraw)
{
    if (redraw)
        UpdateAllWindows();
}

bool CPopup::CloseAllPopups(bool redraw)
{
    bool const any = PopupsAreOpen();
    CloseFromTop([](CPopup*) { return true; });
    if (any)
        RedrawIf(redraw);
    return any;
}

bool CPopup::CloseAllHiddenPopups(bool redraw)
{
    bool closed = false;
    for (CPopup* popup = gStack.Last(); popup;) {
        CPopup* const below = popup->PopupBelow();
        if (!popup->IsVisible()) {
            popup->Close();
            closed = true;
        }
        popup = below;
    }
    if (closed)
        RedrawIf(redraw);
    return closed;
}

bool CPopup::ClosePopupsAbove(CPopup* popup, bool redraw)
{
    if (!PopupsAreOpen() || gStack.Last() == popup)
        return false;
    CloseFromTop([popup](CPopup* top) { return top != popup; });
    RedrawIf(redraw);
    return true;
}

bool CPopup::ClosePopupsTo(CPopup* popup, bool redraw)
{
    bool const any = PopupsAreOpen();
    bool reached = false;
    CloseFromTop([popup, &reached](CPopup* top) {
        if (reached)
            return false;
        reached = top == popup;
        return true;
    });
    if (any)
        RedrawIf(redraw);
    return any;
}

CPopup* CPopup::PopupFromPoint(CPointL const& global)
{
    if (!PopupsAreOpen())
        return nullptr;
    return dynamic_cast<CPopup*>(CWindow::WindowFromPoint(CPointD(global.x, global.y)));
}

bool CPopup::PassWindowClick(CWindow* window, CPointL const& global)
{
    CPopup* const top = gStack.Last();
    if (!top || window == top)
        return true;
    if (!top->AllowClicksBehind()) {
        top->Close();
        return false;
    }
    if (!window) {
        CloseAllPopups(true);
        return true;
    }
    if (IsPopupOwner(CView::ViewFromPoint(CPointD(global.x, global.y))))
        return true;
    // The popups above the one clicked close, all of them for a window
    // that is no popup.
    auto* const popup = dynamic_cast<CPopup*>(window);
    if (popup != top)
        ClosePopupsAbove(popup, true);
    return true;
}

} // namespace Dravon
