#pragma once

#include <vector>

#include "core/CPointL.h"
#include "views/CPane.h"
#include "views/CTabEvent.h"

namespace Dravon {

class CMenu;
class CTabHub;
class CTabPane;
class CTabPanel;
class CTabStack;

// One band of a tab stack: from top to bottom an 18-pixel strip of tabs
// with a popup box at its right end, the body in which the selected tab's
// pane shows, and a 7-pixel bar that changes the dock's height. It may be
// collapsed to its strip and bar. While a tab is dragged it is a drop
// target, and posts the move as a tab event. Only its stack makes it.
class CTabDock : public CPane {
public:
    static constexpr int kStripHeight = 18;
    static constexpr int kBarHeight = 7;
    static constexpr int kInsets = kStripHeight + kBarHeight;
    // Popup state bits.
    static constexpr unsigned int kPopupPressed = 0x2;
    static constexpr unsigned int kPopupRollover = 0x4;

    // At the index among the stack's children; the options gain 0x180,
    // binding 0x21, id kID_TabDock + the index.
    CTabDock(CTabStack& stack, CRectL const& frame, CFlags<unsigned int> options, unsigned int dockIndex);
    ~CTabDock() override;

    CTabHub* GetHub() const { return mHub; }
    CTabStack* GetStack() const { return mStack; }
    unsigned int GetDockIndex() const { return mDockIndex; }
    double GetProportion() const { return mProportion; }
    void SetProportion(double proportion) { mProportion = proportion; }
    CTabPane* GetDraggedTab() const { return mDraggedTab; }
    void SetDraggedTab(CTabPane* tab) { mDraggedTab = tab; }
    CTabPane* GetDropTab() const { return mDropTab; }
    ETabDrag GetDropKind() const { return mDropKind; }

    bool IsTopDock() const { return mDockIndex == 0; }
    bool IsBottomDock() const;
    bool IsOnlyDock() const;
    bool IsOnlyExpandedDock() const;
    bool CanDragBar() const;

    // The virtual operations it adds, in the order of their slots.

    // Tells every tab's panel its new dock index.
    virtual void SetDockIndex(unsigned int index);
    virtual unsigned int TabCount() const { return static_cast<unsigned int>(mTabs.size()); }
    // Null past the end.
    virtual CTabPane* GetTab(unsigned int index) const;
    virtual CTabPane* SelectedTab() const { return mSelected; }
    virtual void SetSelectedTab(CTabPane* tab);
    // (left 0, top 18, right 0, bottom 7).
    virtual CRectL DockExtra() const;
    // At the dock's top left plus the insets, w x h.
    virtual CRectL PanelBounds(int width, int height) const;
    virtual CPointL GetPanelSize() const;
    virtual void SetPanelSize(int width, int height);
    // The selected panel's sizes plus the insets; see the class comment of
    // the stack for how they combine.
    virtual bool GetSizeInfo(CPointL& size, CPointL& minimum, CPointL& maximum) const;
    // The panel's pane (reused when it has one, else made) at the index.
    virtual CTabPane* InsertTab(unsigned int index, CTabPanel* panel);
    virtual CTabPane* AppendTab(CTabPanel* panel) { return InsertTab(TabCount(), panel); }
    virtual CTabPane* PrependTab(CTabPanel* panel) { return InsertTab(0, panel); }
    // Kept (detached, held by its panel) or destroyed; whether a tab was
    // removed.
    virtual bool RemoveTab(unsigned int index, bool keep);
    virtual void InvalidateTabGraphics() { mTabGraphics = CRectL(); }
    // The tab boxes and shapes for the strip, when it changed.
    virtual void UpdateTabGraphics();
    virtual bool IsCollapsed() const { return mCollapsed; }
    virtual bool IsExpanding() const { return mExpanding; }
    virtual void Collapse();
    virtual void Expand();
    virtual void SetCollapsed(bool collapsed);
    virtual void ToggleCollapsed() { SetCollapsed(!mCollapsed); }
    virtual CRectL GetPopupBox() const;
    virtual void DrawTab(CTabPane& tab, CRegion const& area, bool selected, bool hasPopup);
    virtual void DrawTabHeader(CViewState const& state);
    virtual void DrawTabBody(CViewState const& state);
    virtual void DrawDragBar(CViewState const& state);
    virtual unsigned int GetPopupState() const { return mPopupState; }
    virtual void SetPopupState(unsigned int state, bool redraw);
    virtual void HandlePopupRollover(CPointD const& where);
    virtual void HandleTabClick(CTabPane& tab, CMouseClick const& click);
    virtual void HandlePopupClick(CMouseClick const& click, CMenu& menu);
    virtual void ClickTabHeader(CMouseClick const& click, unsigned int count);
    virtual void ClickDragBar(CMouseClick const& click, unsigned int count);
    virtual void ClickDock(CMouseClick const& click, unsigned int count);
    bool HandleCommand(CCommandMessage const& message) override;
    // The tab drag ended: selects the tab when it never engaged.
    virtual void DoTrackDispose(bool engaged);

    void GetInterior(CRectL& interior, unsigned int kind) const override;
    CBrush GetEraser(CPointL* origin) const override;
    CFont LabelFont() const override;
    CFont BoldLabelFont() const override;
    CFont ControlFont() const override;
    CFont PushButtonFont() const override;
    void DrawView(CViewState const& state) override;
    void Draw(CViewState const& state) override;
    void MouseEnter(CMouseState const& state) override;
    void MouseMove(CMouseState const& state) override;
    void MouseMoveContextual(CMouseState const& state) override;
    void MouseLeave() override;
    void SetCursor(CMouseState const& state) override;
    void Click(CMouseClick const& click) override;
    bool MultiClick(CMouseClick const& click, unsigned int count) override;
    CView* DragTarget(CDrop& drop) override;
    void DragEnter(CDrop& drop) override;
    void DragMove(CDrop& drop) override;
    void DragLeave(CDrop& drop) override;
    void DragDrop(CDrop& drop) override;
    // The tabs, the last first, then the ordinary end.
    void DestructPane() override;

    // Forgets the last clicked tab, so that no click counts as its double.
    void ResetClickMemory();
    // A tab pane that goes by itself leaves the list.
    void TabGone(CTabPane* tab);
    // The drop kind at a point (the dock's coordinates).
    ETabDrag DropKindAt(CPointD const& where) const;

private:
    // The tab pane of a drag of a tab of this hub; null for other drags.
    CTabPane* DraggedTabOf(CDrop const& drop) const;
    void Renumber(unsigned int from);
    void InvalidateIfVisible();
    // The selected panel's popup menu; null when none.
    CMenu* SelectedPopup() const;

    CTabHub* mHub;
    CTabStack* mStack;
    unsigned int mDockIndex;
    double mProportion = 1.0;
    bool mCollapsed = false;
    bool mExpanding = false;
    std::vector<CTabPane*> mTabs;
    CTabPane* mSelected = nullptr;
    CTabPane* mDraggedTab = nullptr;
    CTabPane* mLastClicked = nullptr;
    CRectL mTabGraphics;
    CTabPane* mDropTab = nullptr;
    ETabDrag mDropKind = kTabDrag_None;
    unsigned int mPopupState = 0;
};

} // namespace Dravon
