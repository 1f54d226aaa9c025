#pragma once

// The application's side of the docking tabs for tests: panels that
// remember where they were put, a hub that finds them by place and records
// the enclosures it is asked to open, and an enclosure pane that can snap
// and records what it is told.

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "views/CTabDock.h"
#include "views/CTabEnclosurePane.h"
#include "views/CTabHub.h"
#include "views/CTabPane.h"
#include "views/CTabPanel.h"
#include "views/CTabStack.h"

namespace Dravon::test {

class TabPanel : public CTabPanel {
public:
    TabPanel(std::string title, int enclosure, unsigned int dock, unsigned int tab, bool selected, int height = 80)
        : mTitle(std::move(title))
        , mEnclosure(enclosure)
    {
        mPanelSize = CPointL(206, height);
        mMinSize = CPointL(100, 20);
        mMaxSize = CPointL(400, 0x7FFFFFFF);
        mDockIndex = dock;
        mTabIndex = tab;
        mFlags = selected ? kSelected : 0;
    }
    ~TabPanel() override
    {
        // A pane let go by its dock and never taken again is the panel's.
        if (mHeld != nullptr && mHeld->GetParent() == nullptr)
            delete mHeld;
    }

    CTabPane* MakeTabPane(CTabDock& dock) override { return new CTabPane(*this, dock, 0); }
    void SetPane(CTabPane* pane) override { mPane = pane; }
    void HoldDetachedPane(CTabPane* pane) override { mHeld = pane; }
    void SetTabIndex(unsigned int index) override { mTabIndex = index; }
    void SetDockIndex(unsigned int index) override { mDockIndex = index; }
    void SetLocation(int enclosure, unsigned int dock, unsigned int tab) override
    {
        mEnclosure = enclosure;
        mDockIndex = dock;
        mTabIndex = tab;
    }
    void SetSelected(bool selected) override { mFlags = selected ? kSelected : 0; }
    void SetPanelSize(CPointL const& size) override { mPanelSize = size; }
    CString GetSizingTitle() const override { return CString((mTitle + mSizingPad).c_str()); }
    CString GetTitle() const override { return CString(mTitle.c_str()); }
    CMenu* GetPopupMenu() const override { return mPopup; }

    std::string mTitle;
    // What the tab is sized for beyond the title drawn on it.
    std::string mSizingPad;
    int mEnclosure;
    CTabPane* mHeld = nullptr;
    CMenu* mPopup = nullptr;
};

class TabHub : public CTabHub {
public:
    TabPanel* Add(std::string title, int enclosure, unsigned int dock, unsigned int tab, bool selected,
                  int height = 80)
    {
        mPanels.push_back(std::make_unique<TabPanel>(std::move(title), enclosure, dock, tab, selected, height));
        return mPanels.back().get();
    }
    TabPanel* Find(std::string const& title) const
    {
        for (auto const& panel : mPanels)
            if (panel->mTitle == title)
                return panel.get();
        return nullptr;
    }

    unsigned int DockCount(int enclosure) override
    {
        unsigned int count = 0;
        for (auto const& panel : mPanels)
            if (panel->mEnclosure == enclosure)
                count = std::max(count, panel->mDockIndex + 1);
        return count;
    }
    CTabPanel* GetPanel(int enclosure, unsigned int dock, unsigned int k) override
    {
        std::vector<TabPanel*> here;
        for (auto const& panel : mPanels)
            if (panel->mEnclosure == enclosure && panel->mDockIndex == dock)
                here.push_back(panel.get());
        std::stable_sort(here.begin(), here.end(),
                         [](TabPanel const* a, TabPanel const* b) { return a->mTabIndex < b->mTabIndex; });
        return k < here.size() ? here[k] : nullptr;
    }
    bool CanTearOff(CTabPane&) override { return mTearOff; }
    int NewEnclosureIndex() override { return mNextEnclosure++; }
    void OpenEnclosure(int index, CPointL const& where) override { mOpened.push_back({index, where}); }

    struct Opened {
        int index;
        CPointL where;
    };
    std::vector<std::unique_ptr<TabPanel>> mPanels;
    std::vector<Opened> mOpened;
    bool mTearOff = true;
    int mNextEnclosure = 7;
};

// An enclosure pane whose snapping a test chooses, and that writes down
// what it is told.
class TabEnclosure : public CTabEnclosurePane {
public:
    TabEnclosure(CView& parent, CRectL const& frame, int index, CTabHub* hub)
        : CTabEnclosurePane(parent, frame, 0, 0, CObjID(), index, hub)
    {
    }

    bool DoesSnap() const override { return mSnaps; }
    void DeltaStack(int dx, int dy) override { mDeltas.push_back(CPointL(dx, dy)); }
    void StackEmpty() override { ++mEmptied; }
    void StackMove(CPointL const& where) override { mMoves.push_back(where); }

    bool mSnaps = false;
    std::vector<CPointL> mDeltas;
    int mEmptied = 0;
    std::vector<CPointL> mMoves;
};

// The enclosure's docks as text: docks apart by '|', tabs by ' ', the
// selected tab marked '*'.
inline std::string Describe(CTabEnclosurePane const& enclosure)
{
    std::string text;
    CTabStack const* const stack = enclosure.GetStack();
    for (unsigned int d = 0; stack && d < stack->DockCount(); ++d) {
        CTabDock const* const dock = stack->GetDock(d);
        if (d > 0)
            text += "|";
        for (unsigned int t = 0; t < dock->TabCount(); ++t) {
            CTabPane const* const tab = dock->GetTab(t);
            if (t > 0)
                text += " ";
            text += static_cast<TabPanel const*>(tab->GetPanel())->mTitle;
            if (tab == dock->SelectedTab())
                text += "*";
        }
    }
    return text;
}

} // namespace Dravon::test
