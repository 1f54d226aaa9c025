#pragma once

#include "core/CPointL.h"
#include "windows/CDrag.h"

namespace Dravon {

class CTabDock;
class CTabPane;

// The drag of a tab out of its strip: its own drawing (an outline of the
// tab and its dock), over docks that decide where it would go; dropped
// outside every dock it tears off when the hub allows.
class CTabDrag : public CDrag {
public:
    // The drag's flags.
    static constexpr unsigned int kTabDragFlags = 70;

    // `offset`: the click's global point less the dock's top left.
    CTabDrag(CTabPane& tab, CPointL const& offset, CTabDock& dock);

    CTabPane* GetTab() const { return mTab; }
    CPointL GetOffset() const { return mOffset; }
    CTabDock* GetDock() const { return mDock; }

    // Tears the tab off to the drop point less the offset.
    void NullDrop() override;
    // The dock hears that the drag ended, then the drag's own end.
    void TrackDispose() override;

private:
    CTabPane* mTab;
    CPointL mOffset;
    CTabDock* mDock;
};

} // namespace Dravon
