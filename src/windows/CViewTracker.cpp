/*
 * Hands each tracking hook on to the tracked view, with this tracker as first argument, and
 * returns the view's answer where the hook has one. The view pointer is used without a test, so
 * these hooks may run only while the tracker still has its view.
 */
#include "windows/CViewTracker.h"

#include "views/CView.h"

namespace Dravon {

CViewTracker::CViewTracker(CView& view, CFlags<unsigned int> options, void* clientData, CViewTrackerContext context)
    : CViewTracker(view, options, CPointL(), clientData, context)
{
}

CViewTracker::CViewTracker(CView& view, CFlags<unsigned int> options, CPointL const& autoScrollMin, void* clientData,
                           CViewTrackerContext context)
    : CCoalescedTracker(view, options, autoScrollMin), mClientData(clientData), mTrackerContext(context)
{
}

void CViewTracker::Abort()
{
    // Cleared before the base class runs, so whatever its Abort sets off already reads null client
    // data.
    mClientData = nullptr;
    CCoalescedTracker::Abort();
}

void CViewTracker::TrackInitialize() { GetView()->TrackInitialize(this); }

bool CViewTracker::TrackBegin() { return GetView()->TrackBegin(this); }

bool CViewTracker::TrackChange(bool moved, bool modifiersChanged)
{
    return GetView()->TrackChange(this, moved, modifiersChanged);
}

bool CViewTracker::TrackKeyboard(CKeyboardMessage const& message) { return GetView()->TrackKeyboard(this, message); }

bool CViewTracker::TrackClick(CMouseClick const& click) { return GetView()->TrackClick(this, click); }

bool CViewTracker::TrackIdle(CSystemTime const& now) { return GetView()->TrackIdle(this, now); }

void CViewTracker::TrackEnd(bool cancelled) { GetView()->TrackEnd(this, cancelled); }

void CViewTracker::TrackDispose() { GetView()->TrackDispose(this); }

} // namespace Dravon
