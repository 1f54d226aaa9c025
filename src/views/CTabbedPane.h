#pragma once

#include "graphics/CIconSet.h"
#include "graphics/CRegion.h"
#include "views/CCasePane.h"

namespace Dravon {

class CMenu;

// A page of a tabbed frame: a case pane with what its tab needs, an icon, a
// flyout menu the selected tab offers (not owned), whether the tab shows,
// and the tab's rectangle and region in the frame's coordinates, which the
// frame lays out. The page shows no tip of its own: its title is the tip
// the frame shows over its tab.
class CTabbedPane : public CCasePane {
public:
    using Inherited = CCasePane;

    // The title from "title", the icon from "icon"; the title as the tip
    // unless the layout gives one.
    CTabbedPane(CView& parent, CExpressView& view);
    CTabbedPane(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                CObjID id, CString const& title, bool tabVisible);
    CTabbedPane(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                CObjID id, CString const& title, CIconSet const& icon, bool tabVisible);

    // The builder that layout texts reach as "CTabbedPane"; it measures as
    // the case pane's.
    static CPaneBuilder<CTabbedPane>* GetBuilder();

    // Plain accessors: setting them does not redraw.
    virtual CIconSet GetIcon() const { return mIcon; }
    virtual void SetIcon(CIconSet const& icon) { mIcon = icon; }
    virtual CMenu* GetFlyoutMenu() const { return mFlyoutMenu; }
    virtual void SetFlyoutMenu(CMenu* menu) { mFlyoutMenu = menu; }
    // The title as the pane's only tip (kind 1).
    virtual void SetDefaultTips();

    // A page clears the current tip.
    void SetTip(CMouseState const& state) override;
    // The tab's rectangle, made the pane's.
    void CalcTipRect(CTip* tip, CRectL& rect) override;

    bool IsTabVisible() const { return mTabVisible; }
    // Hiding the tab hides the page; showing it leaves the page hidden.
    void SetTabVisible(bool visible);

    // The frame's layout of the tab (frame coordinates).
    CRectL const& GetTabRect() const { return mTabRect; }
    CRegion const& GetTabRegion() const { return mTabRegion; }
    void SetTabRect(CRectL const& rect) { mTabRect = rect; }
    void SetTabRegion(CRegion const& region) { mTabRegion = region; }

private:
    CMenu* mFlyoutMenu = nullptr;
    CIconSet mIcon;
    CRectL mTabRect;
    CRegion mTabRegion;
    bool mTabVisible = true;
};

} // namespace Dravon
