#pragma once

#include "controls/CIconButton.h"

namespace Dravon {

class CMenu;

// An icon button with a pop-up menu: a small down-arrow beside the icon
// (or alone on a square button), and a click opens the menu at an anchor
// of the button instead of clicking it.
class CIconButtonDropDown : public CIconButton {
public:
    using Inherited = CIconButton;

    // From a layout: the icon button's keys, "popup_pos_x" (0),
    // "popup_pos_y" (1), "menu_pos_x" and "menu_pos_y" (0), "arrow" and
    // "arrow_dbg".
    CIconButtonDropDown(CView& parent, CExpressView& view);
    CIconButtonDropDown(CView& parent, CRectL const& frame, CFlags<unsigned int> options,
                        CFlags<unsigned int> binding, CObjID id, CIconSet const& icon, CPointL const& offset,
                        EButtonStyle style, EButtonKind kind, EButtonValue value);

    static CPaneBuilder<CIconButtonDropDown>* GetBuilder();

    // The menu, not owned; none ignores clicks.
    virtual void SetMenu(CMenu* menu);
    // The anchor as fractions of the button's width and height, and the
    // fractions handed to the menu's pop-up.
    virtual void SetPosition(double popupX, double popupY, double menuX, double menuY);
    virtual void GetDropDownState(CFlags<unsigned int>& flags) const;
    // Takes the pressed and rollover bits; redraws when they changed.
    virtual void SetDropDownState(CFlags<unsigned int> flags, bool redraw);
    virtual void GetPopupRegion(CRegion& region) const;
    // The anchor in the rectangle (truncated) and the menu's fractions.
    virtual void CalcPopupLocation(CRectL const& rect, CPointL& location, double& menuX, double& menuY) const;

    CMenu* GetMenu() const { return mMenu; }

    bool IsPressLocation(CPointD const& point) const override;
    // A wide button: the icon left of a 12-unit arrow column; a square
    // or tall one: only the arrow.
    void DrawInterior(CRegion const& update, CRectL const& interior) override;
    void MouseEnter(CMouseState const& state) override;
    void MouseMove(CMouseState const& state) override;
    void MouseMoveContextual(CMouseState const& state) override;
    void MouseLeave() override;
    // With a menu, active and able: the menu pops up at the anchor, the
    // button drawn pressed meanwhile; the button itself is never clicked.
    void Click(CMouseClick const& click) override;
    void ClickContextual(CMouseClick const& click) override { Click(click); }

private:
    void ReadArrows(CExpressView& view);
    CIconSet const& ArrowSet(bool wide) const;

    CMenu* mMenu = nullptr;
    double mPopupX = 0.0;
    double mPopupY = 1.0;
    double mMenuX = 0.0;
    double mMenuY = 0.0;
    CIconSet mArrow;
    CIconSet mArrowDBG;
};

} // namespace Dravon
