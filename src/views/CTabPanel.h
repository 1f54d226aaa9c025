#pragma once

#include "core/CPointL.h"
#include "core/CString.h"

namespace Dravon {

class CMenu;
class CTabDock;
class CTabPane;

// What the docking tabs require of the object behind each tab: the
// application supplies it. The docking code reads the data members
// directly and calls the operations below; how panels are stored is the
// application's affair.
class CTabPanel {
public:
    // Bit of mFlags: the panel is the selected tab of its dock.
    static constexpr unsigned char kSelected = 0x1;

    virtual ~CTabPanel() = default;

    // The panel's current tab pane; null when it has none.
    CTabPane* mPane = nullptr;
    // Current, least and largest panel size (width, height).
    CPointL mPanelSize;
    CPointL mMinSize;
    CPointL mMaxSize;
    unsigned char mFlags = 0;
    // The place it was last given in its enclosure.
    unsigned int mDockIndex = 0;
    unsigned int mTabIndex = 0;

    bool IsSelected() const { return (mFlags & kSelected) != 0; }

    // A new tab pane for the dock (when the panel has none).
    virtual CTabPane* MakeTabPane(CTabDock& dock) = 0;
    // The panel's pane: a new one, or null when its pane goes.
    virtual void SetPane(CTabPane* pane) = 0;
    // The pane its dock let go of to be appended elsewhere; null once it
    // is appended to a dock again.
    virtual void HoldDetachedPane(CTabPane* pane) = 0;
    virtual void SetTabIndex(unsigned int index) = 0;
    virtual void SetDockIndex(unsigned int index) = 0;
    virtual void SetLocation(int enclosureIndex, unsigned int dockIndex, unsigned int tabIndex) = 0;
    virtual void SetSelected(bool selected) = 0;
    virtual void SetPanelSize(CPointL const& size) = 0;
    // The title whose width sizes the tab, and the one drawn on it.
    virtual CString GetSizingTitle() const = 0;
    virtual CString GetTitle() const = 0;
    // The tab's popup menu; null when it has none.
    virtual CMenu* GetPopupMenu() const = 0;
};

} // namespace Dravon
