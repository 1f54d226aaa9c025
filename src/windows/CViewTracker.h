#pragma once

#include "windows/CCoalescedTracker.h"

namespace Dravon {

// A 32-bit value a view chooses to tell its trackers apart.
using CViewTrackerContext = unsigned int;

// A tracker that hands every tracking hook to the view it tracks (the
// view's hook of the same name, with this tracker first), so that a view
// can follow the mouse without a tracker class of its own. The view reads
// the client data (not owned) and the context it gave back from the
// tracker.
class CViewTracker : public CCoalescedTracker {
public:
    CViewTracker(CView& view, CFlags<unsigned int> options, void* clientData, CViewTrackerContext context);
    CViewTracker(CView& view, CFlags<unsigned int> options, CPointL const& autoScrollMin, void* clientData,
                 CViewTrackerContext context);

    void* GetClientData() const { return mClientData; }
    void SetClientData(void* data) { mClientData = data; }
    CViewTrackerContext GetTrackerContext() const { return mTrackerContext; }

    // The client data is forgotten first.
    void Abort() override;

    void TrackInitialize() override;
    bool TrackBegin() override;
    bool TrackChange(bool moved, bool modifiersChanged) override;
    bool TrackKeyboard(CKeyboardMessage const& message) override;
    bool TrackClick(CMouseClick const& click) override;
    bool TrackIdle(CSystemTime const& now) override;
    void TrackEnd(bool cancelled) override;
    void TrackDispose() override;

private:
    void* mClientData;
    CViewTrackerContext mTrackerContext;
};

} // namespace Dravon
