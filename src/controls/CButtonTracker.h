#pragma once

#include "graphics/EButtonValue.h"
#include "windows/CCoalescedTracker.h"

namespace Dravon {

class CCustomButton;

// Follows a press on a custom button to its release: the button is drawn
// pressed while the mouse is over it, and a release over it (not a cancel)
// clicks it with the modifiers and time of the press.
class CButtonTracker : public CCoalescedTracker {
public:
    explicit CButtonTracker(CCustomButton& button);

    bool IsInside() const { return mInside; }

    bool TrackBegin() override;
    bool TrackChange(bool moved, bool modifiersChanged) override;
    void TrackEnd(bool cancelled) override;

private:
    CCustomButton& mButton;
    EButtonValue mStartValue = kButtonOff;
    CFlags<unsigned int> mStartFlags;
    bool mInside = false;
};

} // namespace Dravon
