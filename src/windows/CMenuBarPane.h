#pragma once

#include <vector>

#include "graphics/CFont.h"
#include "layout/CPaneBuilder.h"
#include "views/CPane.h"

namespace Dravon {

class CMenuBar;
class CMouseClick;
class CMouseState;

// The titles of a menu bar drawn in a row inside a window, a menu bar of the
// window's own: a click on a title pops its menu up under it. The pane does
// not own the bar; without one it is empty.
//
// The titles' places are measured lazily (UpdateLayout) in the bar font and
// measured again only after SetMenuBar or InvalidateMenuBar: a menu whose
// title changes asks its owner to call InvalidateMenuBar. With w0 the width
// of "0" in the bar font, the first title starts at 2 w0 from the left and
// each next one 2 w0 after the one before; each title's frame, where a click
// opens it and where it shows as open, reaches w0 beyond its text on either
// side, so that neighbouring frames meet:
//
//          2w0    title 0    2w0    title 1
//   |-------------[xxxxxxx]-------[xxxxxxxxxx]---
//          [   frame 0   ][     frame 1      ]
class CMenuBarPane : public CPane {
public:
    using Inherited = CPane;

    // The title under the mouse and the title whose menu is open; -1 for
    // none.
    struct TMenuBarState {
        int rollover = -1;
        int open = -1;
    };

    // From a layout: the bar font of "menu_bar_font", the menu font of
    // "menu_font" (each else "control_font", else the UI font); no bar.
    CMenuBarPane(CView& parent, CExpressView& layout);
    // Redrawn whenever it is activated or deactivated.
    CMenuBarPane(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                 CObjID id, CFont const& barFont, CFont const& menuFont, CMenuBar* bar);

    // The builder that layout texts reach as "CMenuBarPane".
    static CPaneBuilder<CMenuBarPane>* GetBuilder();
    static int DefaultWidth() { return 100; }
    static int DefaultHeight() { return 23; }

    CMenuBar* GetMenuBar() const { return mMenuBar; }
    CFont const& GetBarFont() const { return mBarFont; }
    // Kept for the menus; the titles do not use it.
    CFont const& GetMenuFont() const { return mMenuFont; }

    // Shows another bar (nothing when it is the one shown).
    virtual void SetMenuBar(CMenuBar* bar, bool redraw);
    // The titles are measured again and drawn again.
    virtual void InvalidateMenuBar(bool redraw);
    // Where the popped-up menus send their messages: null here, so they go
    // to the bullseye.
    virtual CMessenger* GetMenuReceiver() const;
    // Title i's text box, and its frame (the box widened by w0 each side,
    // the pane's full height). Past the titles, an empty box at the left.
    virtual CRectL GetItemBox(unsigned int index);
    virtual CRectL GetItemFrame(unsigned int index);
    // Redraws title i's frame (now, or by invalidating it) while the pane
    // is visible.
    virtual void RedrawItem(unsigned int index, bool now);
    virtual void GetState(TMenuBarState& state) const;
    // Takes both indexes and redraws the titles whose state changed.
    virtual void SetState(TMenuBarState const& state, bool redraw);
    // The first title whose frame holds the point (truncated); -1 for none.
    virtual int HitTestItem(CPointD const& point);
    virtual void ClearRollover();
    // No title shows a hover state: the rollover is cleared.
    virtual void CheckRollover(CMouseState const& state);
    // Measures the titles in the window port when not measured or forced;
    // nothing without a port.
    virtual void UpdateLayout(bool force);

    void MouseEnter(CMouseState const& state) override;
    void MouseMove(CMouseState const& state) override;
    void MouseMoveContextual(CMouseState const& state) override;
    void MouseLeave() override;
    // The arrow.
    void SetCursor(CMouseState const& state) override;
    void SetContextualCursor(CMouseState const& state) override;
    // A click on a title pops its menu up below the title's frame, the
    // title showing as open until the menu closes. Nothing while the pane
    // is inactive or disabled, without a bar, or outside the titles.
    void Click(CMouseClick const& click) override;
    void ClickContextual(CMouseClick const& click) override;

    // The window face, from (0, 0).
    CBrush GetEraser(CPointL* origin) const override;
    void Draw(CViewState const& state) override;

private:
    // A title's place: its x from the bounds' left, and its width.
    struct TitleEntry {
        int x;
        int width;
    };

    CMenuBar* mMenuBar = nullptr;
    CFont mBarFont;
    CFont mMenuFont;
    std::vector<TitleEntry> mTitles;
    TMenuBarState mState;
    int mFirstOffset = 0;
    int mTopOffset = 0;
    int mTitleHeight = 0;
    int mGap = 0;
    bool mLayoutValid = false;
};

// The builder fills an unset width with 100 and an unset height with 23
// before the pane measure.
template <>
class CPaneBuilder<CMenuBarPane> : public CPaneBuilder<CPane> {
public:
    using CPaneBuilder<CPane>::CPaneBuilder;

    CView* Build(CView& parent, CExpressView& view) override;
    void Measure(CContext& context, CExpressView& view) override;
};

} // namespace Dravon
