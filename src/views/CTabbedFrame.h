#pragma once

#include <vector>

#include "core/CFlags.h"
#include "graphics/CFont.h"
#include "views/CSwitchPane.h"

namespace Dravon {

class CMenu;
class CRegion;
class CSystemPort;
class CTabbedPane;

// The two looks of a tabbed frame ("kTabStyle_" in layouts): a row of text
// tabs, or a bar of 22-pixel icon tabs with the selected tab's title shown
// under the bar.
enum ETabStyle : int {
    kTabStyle_Default = 0,
    kTabStyle_IconBar = 1,
};

// The geometry of one tab style, in pixels.
struct TabMetrics {
    int headerHeight = 0; // the tab row
    int leftInset = 0;    // of the first tab from the inner left edge
    int rightInset = 0;   // of the tabs' right limit from the inner right edge
    int topInset = 0;     // of the tab tops from the inner top edge
    // The least advance kept between the starts of squeezed neighbours, and
    // the room reserved for each further tab.
    int squeezeStep = 0;
    int titleMargin = 0; // added to a title's width
    int minTabWidth = 0;
    int overlap = 0; // of a tab over the one before (negative: a gap)

    friend bool operator==(TabMetrics const&, TabMetrics const&) = default;
};

// A switch pane that draws a tab for each of its cases (tabbed panes) along
// its top edge inside a one-pixel border, and the selected tab's page
// below. A click on a tab selects its page and tells the target once (a
// value message, value 2); a selected tab with a flyout menu offers it from
// a box at the right end of the row.
//
// Tabs are laid out lazily for the inner bounds they were laid out for:
// each at its natural width, and when the row runs past its limit squeezed
// in proportion, keeping starts at least a squeeze step apart, the last
// ending at the limit. Tabs are hit and drawn in an order that puts the
// selected tab on top: the selected one, those before it nearest first,
// then those after it.
//
// Popup state bits: 0x2 while the flyout menu is open, 0x4 while the mouse
// is over the flyout box.
class CTabbedFrame : public CSwitchPane {
public:
    using Inherited = CSwitchPane;

    enum : unsigned int {
        kPopupOpen = 0x2,
        kPopupRollover = 0x4,
    };

    // The switch pane's keys, then "tab_style" and the label font for both
    // fonts; drawn through a buffer.
    CTabbedFrame(CView& parent, CExpressView& view);
    CTabbedFrame(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                 CObjID id, CFont const& normalFont, CFont const& selectedFont, CObjID caseID);
    CTabbedFrame(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                 CObjID id, ETabStyle style, CFont const& normalFont, CFont const& selectedFont, CObjID caseID);

    // The builder that layout texts reach as "CTabbedFrame".
    static CPaneBuilder<CTabbedFrame>* GetBuilder();

    // The metrics of a style; the icon bar's header is measured with the
    // font through the port (a measuring port of its own when null).
    static TabMetrics CalculateMetrics(CSystemPort* port, ETabStyle style, CFont const& selectedFont);

    ETabStyle GetTabStyle() const { return mStyle; }
    TabMetrics const& GetMetrics() const { return mMetrics; }
    CFont const& GetNormalFont() const { return mNormalFont; }
    CFont const& GetSelectedFont() const { return mSelectedFont; }
    CTabbedPane* GetPressedTab() const { return mPressedTab; }
    unsigned int GetRolloverIndex() const { return mRolloverIndex; }

    virtual unsigned int TabCount() const { return GetCaseCount(); }
    virtual unsigned int VisibleTabCount() const;
    // Tab i (1-based); null for 0 or past the last.
    virtual CTabbedPane* GetTabPane(unsigned int index) const;
    virtual CTabbedPane* GetSelectedPane() const;
    virtual unsigned int GetSelectedIndex() const { return GetCaseIndex(); }
    // The bounds less the one-pixel border.
    virtual void GetInnerBounds(CRectL& inner) const;
    // 18 wide at the right end of the tab row.
    virtual void GetFlyoutBox(CRectL& box) const;
    // Selecting another case redraws and tells the target; the current one
    // does nothing.
    virtual void SelectID(CObjID id);
    virtual void SelectIndex(unsigned int index);
    // Null selects none, without a message.
    virtual void SelectPane(CTabbedPane* pane);
    // Hiding the selected tab selects the nearest visible one before it,
    // else after it, else none.
    virtual void SetTabVisibleID(CObjID id, bool visible);
    virtual void SetTabVisibleIndex(unsigned int index, bool visible);
    virtual void SetTabVisiblePane(CTabbedPane* pane, bool visible);
    // The next UpdateTabGraphics lays the tabs out again.
    virtual void InvalidateTabGraphics();
    // Lays the tabs out when forced or when the inner bounds changed.
    virtual void UpdateTabGraphics(bool force);
    virtual void DrawTab(CTabbedPane* tab, CRegion const& region, bool selected, bool flyout);
    virtual void DrawTabHeader(CRegion const& region);
    virtual void DrawTabBody(CRegion const& region);
    // The selected tab's font first; the view redraws, the metrics stay.
    virtual void SetFont(CFont const& selectedFont, CFont const& normalFont);
    // The visible tab whose region holds the point, within the header.
    virtual CTabbedPane* PointToTab(CPointD const& point);
    virtual void SetTabRollover(unsigned int index, bool redraw);
    virtual void HandleTabRollover(CMouseState const& state);
    virtual void GetPopupState(CFlags<unsigned int>& state) const { state = mPopupState; }
    // Only bits 0x2 and 0x4 are taken; a change redraws the flyout box.
    virtual void SetPopupState(CFlags<unsigned int> state, bool redraw);
    virtual void HandlePopupRollover(CMouseState const& state);
    // Selects the tab and follows the press until the mouse is released.
    virtual void HandleTabClick(CMouseClick const& click, CTabbedPane* tab);
    // Opens the menu below the box, unless this click closed it.
    virtual void HandleFlyoutClick(CMouseClick const& click, CMenu* menu);
    virtual void ClickTabHeader(CMouseClick const& click);

    // The frame's background when it has one for its state, else the
    // parent's when it has one, else the tab face.
    CBrush GetEraser(CPointL* origin) const override;
    // Any kind: the inner bounds less the tab row and a one-pixel margin.
    void GetInterior(CRectL& interior, unsigned int kind) const override;
    void Draw(CViewState const& state) override;
    void MouseEnter(CMouseState const& state) override;
    void MouseMove(CMouseState const& state) override;
    void MouseMoveContextual(CMouseState const& state) override;
    void MouseLeave() override;
    // Icon-bar tabs show their tips; text tabs none.
    void SetTip(CMouseState const& state) override;
    void Click(CMouseClick const& click) override;
    void TrackDispose(CViewTracker* tracker) override;

private:
    // The tabs in the order they are hit: the visible selected tab, those
    // before it nearest first, those after it; without a visible selection
    // 1 .. count. Invisible tabs are left out.
    std::vector<CTabbedPane*> HitOrder() const;
    // The visible tabs in the order they are drawn, the selected one last.
    std::vector<CTabbedPane*> DrawOrder(CTabbedPane* selected) const;
    // The header band's bottom for hit testing.
    int HeaderHitBottom(CRectL const& inner) const;
    // The height of the text tabs' row (28 with large tabs, else 18).
    static int TextTabHeight();
    CSystemPort* MeasuringPort() const;
    void DrawTextHeader(CRegion const& region);
    void DrawIconHeader(CRegion const& region);
    void DrawTextTab(CTabbedPane* tab, bool selected, bool flyout);
    void DrawIconTab(CTabbedPane* tab, bool selected);

    ETabStyle mStyle = kTabStyle_Default;
    CFont mNormalFont;
    CFont mSelectedFont;
    TabMetrics mMetrics;
    CRectL mLaidOut;
    CTabbedPane* mPressedTab = nullptr;
    unsigned int mRolloverIndex = 0;
    CFlags<unsigned int> mPopupState;
};

// "CTabbedFrame" gives a layout without a size the border and the tab row,
// and as margins the room around its interior.
template <> class CPaneBuilder<CTabbedFrame> : public CPaneBuilder<CSwitchPane> {
public:
    using CPaneBuilder<CSwitchPane>::CPaneBuilder;

    CView* Build(CView& parent, CExpressView& view) override;
    void Measure(CContext& context, CExpressView& view) override;
};

} // namespace Dravon
