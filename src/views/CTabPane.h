#pragma once

#include "core/CObjID.h"
#include "graphics/CRegion.h"
#include "layout/CPaneBuilder.h"
#include "views/CPane.h"

namespace Dravon {

class CTabDock;
class CTabHub;
class CTabPanel;

// The ids of the docking tabs, each the first of a block of 100: a tab pane
// whose id lies in its block is renumbered to kID_TabPane + its tab index;
// a dock is kID_TabDock + its dock index, a stack kID_TabStack + its
// enclosure index.
extern CObjID const kID_TabPane;
extern CObjID const kID_TabDock;
extern CObjID const kID_TabStack;
// The panel width of a dock without a selected tab, and the layout's
// defaults of a panel.
constexpr int kTab_DefaultPanelWidth = 206;
constexpr int kTab_DefaultPanelHeight = 96;

// The view of one docking tab: the body its dock shows while the tab is
// selected, with the panel behind it. The dock computes its header box in
// the tab strip and its clickable shape.
class CTabPane : public CPane {
public:
    // From a layout whose client data is the panel: a tab when the parent
    // is a dock (framed at the dock's panel bounds for the layout's size),
    // hidden until selected; "panel_min_x", "panel_min_y", "panel_max_x"
    // and "panel_max_y" (default the pane's size) set the panel's limits.
    CTabPane(CView& parent, CExpressView& view);
    CTabPane(CView& parent, CExpressView& view, CTabPanel* panel);
    // In the dock at its panel bounds for the panel's size, with the id of
    // the panel's tab index; handed to the panel.
    CTabPane(CTabPanel& panel, CTabDock& dock, CFlags<unsigned int> options);
    ~CTabPane() override;

    static CPaneBuilder<CTabPane>* GetBuilder();
    // The dock's panel bounds for the layout's width and height when the
    // parent is a dock, else the layout's frame.
    static CRectL LyxaDockFrame(CView& parent, CExpressView& view);

    CTabHub* GetHub() const { return mHub; }
    CTabPanel* GetPanel() const { return mPanel; }
    CTabDock* GetDock() const { return mDock; }
    unsigned int GetTabIndex() const { return mTabIndex; }
    CRectL const& GetTabRect() const { return mTabRect; }
    CRegion const& GetTabRegion() const { return mTabRegion; }
    void SetTabRect(CRectL const& rect) { mTabRect = rect; }
    void SetTabRegion(CRegion const& region) { mTabRegion = region; }
    void SetHub(CTabHub* hub) { mHub = hub; }

    bool IsFirstTab() const { return mTabIndex == 0; }
    bool IsLastTab() const;
    bool IsOnlyTabInDock() const;
    bool IsOnlyTabInEnclosure() const;

    // The virtual operations it adds, in the order of their slots.

    // Null also empties the tab's box and shape.
    virtual void SetDock(CTabDock* dock);
    // Renumbers the id within the tab-pane block; tells the panel.
    virtual void SetTabIndex(unsigned int index);
    // Makes it its dock's selected tab, arranges the stack, snaps the
    // enclosure and expands the dock.
    virtual void Select();
    // Tells the panel its size (the stored height while the dock is
    // collapsed).
    virtual void RecordPanelSize();

    void InitializeView() override;
    // Records the panel's size while visible and the stack records.
    void AdjustView(CRectL const& frameDelta) override;
    // The panel forgets it first.
    void DestructPane() override;

private:
    void ReadPanelLimits(CExpressView& view);
    void TakeDock(CView& parent);

    CTabHub* mHub = nullptr;
    CTabPanel* mPanel = nullptr;
    CTabDock* mDock = nullptr;
    unsigned int mTabIndex = 0;
    CRectL mTabRect;
    CRegion mTabRegion;
};

// "CTabPane" defines the default panel size.
template <> class CPaneBuilder<CTabPane> : public CPaneBuilder<CPane> {
public:
    using CPaneBuilder<CPane>::CPaneBuilder;

    CView* Build(CView& parent, CExpressView& view) override;
    void SetGlobals(CExpressView& view) override;
};

} // namespace Dravon
