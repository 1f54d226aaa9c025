#pragma once

#include "core/CPointL.h"
#include "core/CProcessEvent.h"

namespace Dravon {

class CTabDock;
class CTabPane;

// The drop kind of a dragged tab: none, into the dock as a further tab, a
// new dock before (above) the target dock, a new dock after it.
enum ETabDrag : int {
    kTabDrag_None = 0,
    kTabDrag_Into = 1,
    kTabDrag_Before = 2,
    kTabDrag_After = 3,
};

// The move of a dropped tab, carried out after the drag from the process's
// event queue: into another dock or a new one (the target dock), or torn
// off to a screen point (no target dock).
//
// The event names its pane and its target dock; when either goes before
// the event runs, the process voids it (VoidMessenger) and the queue drops
// it unexecuted, so a tab discarded or a dock removed by an earlier event
// leaves nothing dangling.
class CTabEvent : public CProcessEvent {
public:
    // The kind of event it is made with.
    static constexpr signed char kTabEventKind = 50;

    CTabEvent(CTabPane* pane, CTabDock* dock, CPointL const& point, ETabDrag kind);
    CTabEvent(CTabEvent const& source) = default;
    CTabEvent& operator=(CTabEvent const& source) = default;

    // Hands a drop on the dock, or a tear-off to the point, to the
    // process, which owns it from then on. Nothing without a process.
    static void Post(CTabPane* pane, CTabDock* dock, ETabDrag kind);
    static void Post(CTabPane* pane, CPointL const& point);

    CTabPane* GetPane() const { return mPane; }
    CTabDock* GetDock() const { return mDock; }
    CPointL GetPoint() const { return mPoint; }
    ETabDrag GetKind() const { return mKind; }

    // A pane is held.
    bool IsValid() const override { return mPane != nullptr; }
    // The pane or the target dock is going: the event will do nothing.
    void VoidMessenger(CMessenger* messenger) override;
    // The move; the pane is cleared, so that it does nothing again.
    void Execute() override;

private:
    CTabPane* mPane;
    CTabDock* mDock;
    CPointL mPoint;
    ETabDrag mKind;
    // The two as messengers, taken while they are whole: a messenger that
    // is going can no longer be reached from its derived pointer.
    CMessenger* mPaneMessenger;
    CMessenger* mDockMessenger;
};

} // namespace Dravon
