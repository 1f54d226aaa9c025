#pragma once

#include "views/CFramePane.h"

namespace Dravon {

class CButtonControl;

// A frame pane that keeps exactly one of its radio buttons on. Its station
// is the id of the radio child that is on, read from the buttons each time
// (the group keeps no state of its own). Pressing a button switches the
// others off and, when the station moved from one button to another, tells
// the target by a value message (value 2, the group's id) carrying the new
// station, the previous one and the previous one again.
class CGroupPane : public CFramePane {
public:
    using Inherited = CFramePane;

    CGroupPane(CView& parent, CExpressView& view);
    CGroupPane(CView& parent, CExpressView& view, CRectL const& frame, CRectL const& inset,
               CFlags<unsigned int> options, CFlags<unsigned int> binding, CObjID id, EFrameStyle style);
    CGroupPane(CView& parent, CRectL const& frame, CRectL const& inset, CFlags<unsigned int> options,
               CFlags<unsigned int> binding, CObjID id, EFrameStyle style);

    // The builder that layout texts reach as "CGroupPane"; it measures as
    // the frame pane's.
    static CPaneBuilder<CGroupPane>* GetBuilder();

    // The id of the first radio child that is on; the null id when none is.
    virtual CObjID GetStation() const;
    // Every radio child on exactly when it has the id; one that had the
    // focus and is switched off gives it up first.
    virtual void SetStation(CObjID id);
    // The first (last) child button that can take the focus; null when the
    // group cannot be a target.
    virtual CButtonControl* FirstButtonStop();
    virtual CButtonControl* LastButtonStop();
    // The next stop after (before) `from` among the children, wrapping to
    // the first (last); from none, or a pane that is no child, the first
    // (last).
    virtual CButtonControl* NextButtonStop(CPane* from, bool forward);
    // The button goes on, every other radio child off; the group redraws
    // and reports a new station when one was on before.
    virtual void HandleButton(CButtonControl* button);

    // A radio child's command under its own id presses it first.
    bool HandleCommand(CCommandMessage const& command) override;
    bool HandleKeyboard(CKeyboardMessage const& message) override;

private:
    // A button stop among the children from `start` stepping by `step`
    // (+1 or -1) while the index stays in range; null when none.
    CButtonControl* StopFrom(int start, int step) const;
};

} // namespace Dravon
