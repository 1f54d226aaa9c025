#pragma once

#include "core/CFlags.h"
#include "windows/CCoalescedTracker.h"

namespace Dravon {

class CWellPopup;

// Follows a press in a well popup's well: pressed while the mouse is over
// the well; released over it (not cancelled), the well is clicked.
class CWellPopupTracker : public CCoalescedTracker {
public:
    explicit CWellPopupTracker(CWellPopup& popup);

    bool IsInside() const { return mInside; }

    bool TrackBegin() override;
    bool TrackChange(bool moved, bool modifiersChanged) override;
    void TrackEnd(bool cancelled) override;

private:
    CWellPopup& mPopup;
    CFlags<unsigned int> mSaved = 0;
    bool mInside = false;
};

} // namespace Dravon
