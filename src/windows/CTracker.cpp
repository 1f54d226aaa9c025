#include "windows/CTracker.h"

#include "core/CProcess.h"

namespace Dravon {

std::shared_ptr<CNonPollingTracker> CNonPollingTracker::gNonPollingTracker;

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

} // namespace Dravon
