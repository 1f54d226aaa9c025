#pragma once

#include <vector>

#include "core/CPointL.h"
#include "views/CPane.h"

namespace Dravon {

class CTabDock;
class CTabEnclosure;
class CTabHub;

// The docks of one tab enclosure, one above the other, sharing the
// enclosure's height. Docks report their sizes with the 25 pixels of their
// strip and bar; the last dock's bar (7) lies outside the stack's size.
class CTabStack : public CPane {
public:
    // Bit of the flags: panel resizes are not recorded.
    static constexpr unsigned int kNoPanelRecording = 0x1;

    // A child of the enclosure's stack parent; binding 0x3 when the
    // enclosure snaps, else 0x21; id kID_TabStack + the index.
    CTabStack(CTabEnclosure& enclosure, CRectL const& frame, CFlags<unsigned int> options, unsigned int enclosureIndex);
    ~CTabStack() override;

    CTabHub* GetHub() const { return mHub; }
    CTabEnclosure* GetEnclosure() const { return mEnclosure; }
    unsigned int GetEnclosureIndex() const { return mEnclosureIndex; }

    // The virtual operations it adds, in the order of their slots.

    virtual unsigned int DockCount() const { return static_cast<unsigned int>(mDocks.size()); }
    // Null past the end.
    virtual CTabDock* GetDock(unsigned int index) const;
    // A new dock at the index (clamped), filled with the hub's panels for
    // it; the first panel marked selected becomes its selected tab.
    virtual CTabDock* InsertDock(unsigned int index);
    virtual CTabDock* AppendDock() { return InsertDock(DockCount()); }
    virtual CTabDock* PrependDock() { return InsertDock(0); }
    // Destroys the dock and renumbers those after it.
    virtual void RemoveDock(unsigned int index);
    // What the docks report, combined; true when any reported true.
    virtual bool GetSizeInfo(CPointL& size, CPointL& minimum, CPointL& maximum) const;
    // Whether a dock among 0 ... i (after i) is expanded with a selected
    // panel that can change height.
    virtual bool SizeableAboveBar(unsigned int index) const;
    virtual bool SizeableBelowBar(unsigned int index) const;
    virtual int GetCommonWidth() const;
    // Each expanded dock's share of the expanded docks' panel heights.
    virtual void RecordDockProportions();
    virtual bool RecordPanelResizes() const { return (mFlags & kNoPanelRecording) == 0; }
    virtual void SetRecordPanelResizes(bool record);
    // Fits the docks into the enclosure's size.
    virtual void SnapDocks();
    // After any change of docks or tabs.
    virtual void ArrangeDocks();
    virtual void SetFreeBindings();
    virtual void SetSizeBindings(unsigned int index);
    virtual void SetDefaultBindings();
    virtual CTabDock* MakeDock(unsigned int index);

    // The docks, the last first, before the ordinary end.
    void DestructPane() override;

    // The docks one below the other from the top, each `heights[i]` high
    // and as wide as `width` (the stack's width when negative), binding
    // 0x30 when `free`. Near the end of the range a dock gives up the strips
    // and bars of the docks after it.
    void StackDocks(std::vector<int> const& heights, int width, bool free);
    // A dock that goes by itself leaves the list.
    void DockGone(CTabDock* dock);

private:
    bool Sizeable(unsigned int from, unsigned int to) const;
    void Renumber(unsigned int from);

    CTabHub* mHub;
    CTabEnclosure* mEnclosure;
    unsigned int mFlags = 0;
    unsigned int mEnclosureIndex;
    std::vector<CTabDock*> mDocks;
};

} // namespace Dravon
