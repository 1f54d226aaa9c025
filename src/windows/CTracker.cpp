#include "windows/CTracker.h"

#include "core/CProcess.h"
#include "views/CPane.h"
#include "views/CViewState.h"

namespace Dravon {

std::shared_ptr<CNonPollingTracker> CNonPollingTracker::gNonPollingTracker;

std::shared_ptr<CNonPollingTracker> CNonPollingTracker::Tracking(CView const* view)
{
    std::shared_ptr<CNonPollingTracker> tracker = gNonPollingTracker;
    if (tracker && tracker->GetView() == view)
        return tracker;
    return nullptr;
}

CTracker::CTracker(CFlags<unsigned int> options, CView* view) : mView(view)
{
    unsigned int const bits = options.Get();
    if (bits & kOptionKeyEvents)
        mFlags |= kKeyEvents;
    if (bits & kOptionClickEvents)
        mFlags |= kClickEvents;
    if (bits & kOptionIdleEvents)
        mFlags |= kIdleEvents;
}

bool CTracker::HandleMouse(CMouseState const& state)
{
    mCurrentMouse = state;
    bool const changed = !(state.Location() == mPreviousMouse.Location())
        || !(state.Modifiers() == mPreviousMouse.Modifiers());
    mPreviousMouse = state;
    return changed;
}

void CTracker::DrawPane(CViewState const& state)
{
    if (auto* const pane = dynamic_cast<CPane*>(mView))
        pane->DrawPane(state);
}

void CTracker::DrawFrame(CViewState const& state)
{
    if (auto* const pane = dynamic_cast<CPane*>(mView))
        pane->DrawFrame(state);
}

void CTracker::DrawView(CViewState const& state)
{
    if (mView)
        mView->DrawView(state);
}

void CTracker::DrawContent(CViewState const& state)
{
    if (mView)
        mView->DrawContent(state);
}

void CTracker::Draw(CViewState const& state)
{
    if (mView)
        mView->Draw(state);
}

void CTracker::DrawBounds(CViewState const& state)
{
    if (mView)
        mView->DrawBounds(state);
}

void CTracker::DrawBackground(CViewState const& state)
{
    if (mView)
        mView->DrawBackground(state);
}

void CTracker::Track(CMouseClick const& click)
{
    CProcess* const process = CProcess::Get();
    if (!process)
        return;
    process->ClearLastOSEvent();
    mStartingClick = click;
    mCurrentMouse = click;
    mPreviousMouse = click;
    mFlags |= kTracking;
    while (IsTracking())
        process->ExecuteTracker(*this);
}

void CNonPollingTracker::Abort()
{
    if (!IsTracking())
        return;
    MouseUp();
    if (gNonPollingTracker.get() == this)
        gNonPollingTracker.reset();
}

} // namespace Dravon
