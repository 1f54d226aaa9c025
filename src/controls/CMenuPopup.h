#pragma once

#include <functional>

#include "core/CFlags.h"
#include "layout/CPaneBuilder.h"
#include "views/CPane.h"

namespace Dravon {

class CMenu;

// Where a popup pane's menu opens: a point of its bounds as fractions
// ("popup_pos_x" 0, "popup_pos_y" 1: the bottom-left corner), and the
// positions handed to the menu ("menu_pos_x", "menu_pos_y", 0 each).
struct TPopupPosition {
    double popupX = 0.0;
    double popupY = 1.0;
    double menuX = 0.0;
    double menuY = 0.0;

    static TPopupPosition FromLayout(CExpressView const& layout);
    // The point of `rect` at the fractions, truncated; the menu positions.
    void Locate(CRectL const& rect, CPointL& point, double& x, double& y) const;
};

// A drawn pane that shows a framework menu when it is clicked. It draws
// nothing of its own (CFlyoutPopup does) and sends nothing itself: what a
// chosen item does is the menu's business. The menu opens at a point of the
// pane's bounds given as fractions ("popup_pos_x" 0, "popup_pos_y" 1: the
// bottom-left corner by default); the menu positions ("menu_pos_x",
// "menu_pos_y") are handed to the menu.
//
// State: 0x2 pressed while the menu shows, 0x4 rollover while the mouse is
// over the pane.
class CMenuPopup : public CPane {
public:
    enum : unsigned int {
        kPressed = 0x2,
        kRollover = 0x4,
    };

    // From a layout: no menu, the four positions from the layout.
    CMenuPopup(CView& parent, CExpressView& layout);
    CMenuPopup(CView& parent, CExpressView& layout, CRectL const& bounds, CFlags<unsigned int> options,
               CFlags<unsigned int> binding, CObjID id, CMenu* menu);
    // In code: positions 0, 1, 0, 0.
    CMenuPopup(CView& parent, CRectL const& bounds, CFlags<unsigned int> options, CFlags<unsigned int> binding,
               CObjID id, CMenu* menu);
    ~CMenuPopup() override;

    static CPaneBuilder<CMenuPopup>* GetBuilder();

    CMenu* GetMenu() const { return mMenu; }
    double PopupX() const { return mPosition.popupX; }
    double PopupY() const { return mPosition.popupY; }

    // Stores a different menu and redraws the content.
    virtual void SetMenu(CMenu* menu);
    virtual void SetPosition(double popupX, double popupY, double menuX, double menuY);
    virtual void GetState(CFlags<unsigned int>& state) const { state = mState; }
    // Takes the pressed and rollover bits when either differs, and then
    // invalidates the popup region while visible.
    virtual void SetState(CFlags<unsigned int> state, bool redraw);
    virtual bool IsPressLocation(CPointL const& point) const;
    virtual void GetPopupRegion(CRegion& region) const;
    // The point of `rect` at the popup fractions (truncated), and the menu
    // positions.
    virtual void CalcPopupLocation(CRectL const& rect, CPointL& point, double& menuX, double& menuY) const;

    void MouseEnter(CMouseState const& state) override;
    void MouseMove(CMouseState const& state) override;
    void MouseMoveContextual(CMouseState const& state) override;
    void MouseLeave() override;
    // Shows the menu (ShowMenu) while active and able with a menu.
    void Click(CMouseClick const& click) override;
    void ClickContextual(CMouseClick const& click) override { Click(click); }

    // Shows `menu` for `pane` at CalcPopupLocation of the pane's bounds
    // (global), pressed meanwhile; then the state from before less the
    // rollover bit, also when the menu throws. Nothing when the menu says
    // it closed after the click.
    static void ShowMenu(CPane& pane, CMenu& menu, CMouseClick const& click, CPointL const& local, double menuX,
                         double menuY, CFlags<unsigned int> state,
                         std::function<void(CFlags<unsigned int>)> const& setState);

protected:
    CFlags<unsigned int> StateBits() const { return mState; }

private:
    void SetRollover(bool on);

    CMenu* mMenu = nullptr;
    CFlags<unsigned int> mState = 0;
    TPopupPosition mPosition;
};

} // namespace Dravon
