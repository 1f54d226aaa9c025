#pragma once

#include "controls/CMenuPopup.h"
#include "core/CFlags.h"
#include "core/CKeyboardMod.h"
#include "core/CSystemTime.h"
#include "layout/CPaneBuilder.h"
#include "views/CPane.h"

namespace Dravon {

class CMenu;

// A drawn pane of two parts side by side: a well on the left that acts as a
// push button (a press tracked by CWellPopupTracker and released inside
// sends a command with the pane's id) and a drop-down arrow on the right
// that shows a framework menu as CMenuPopup does.
//
// Geometry, for bounds of height h: the arrow part DropDownButtonWidth(h)
// wide at the right (18 below 22, else 22); the item frame the rest, the
// well (item rectangle) that frame inset by 2.
class CWellPopup : public CPane {
public:
    enum : unsigned int {
        kPressed = 0x2,
        kRollover = 0x4,
    };

    CWellPopup(CView& parent, CExpressView& layout);
    CWellPopup(CView& parent, CExpressView& layout, CRectL const& bounds, CFlags<unsigned int> options,
               CFlags<unsigned int> binding, CObjID id, CMenu* menu);
    CWellPopup(CView& parent, CRectL const& bounds, CFlags<unsigned int> options, CFlags<unsigned int> binding,
               CObjID id, CMenu* menu);
    ~CWellPopup() override;

    static CPaneBuilder<CWellPopup>* GetBuilder();

    static int GetPopupWidth(int height);
    static CRectL DefaultFrameSize() { return CRectL(2, 2, 2, 2); }
    // The pane's size for a well of the size given.
    static CPointL CalcDefaultSize(int width, int height);
    // The well a layout that gives no size makes room for: a swatch as tall
    // as a small icon and half as wide again, so that the well is the
    // larger part of the control and its middle.
    static constexpr int kDefaultWellWidth = 24;
    static constexpr int kDefaultWellHeight = 16;

    CMenu* GetMenu() const { return mMenu; }

    virtual void SetMenu(CMenu* menu);
    virtual void SetPosition(double popupX, double popupY, double menuX, double menuY);
    virtual CRectL GetItemFrame() const;
    virtual CRectL GetItemRect() const;
    virtual CRectL GetPopupRect() const;
    virtual void GetRolloverRegion(CRegion& region) const;
    virtual void GetPopupRegion(CRegion& region) const;
    virtual void GetButtonRegion(CRegion& region) const;
    virtual bool IsRolloverLocation(CPointL const& point) const;
    virtual bool IsPopupLocation(CPointL const& point) const;
    virtual bool IsButtonLocation(CPointL const& point) const;
    virtual void GetState(CFlags<unsigned int>& state) const { state = mState; }
    // Takes the pressed and rollover bits when either differs, and
    // invalidates the view.
    virtual void SetState(CFlags<unsigned int> state, bool redraw);
    // White here, for subclasses to fill.
    virtual void DrawWell(CViewState const& state, CRectL const& rect);
    // Sends a command with the pane's id.
    virtual void ButtonClicked(CKeyboardMod const& modifiers, CSystemTime const& time);
    // Presses the well for 0.2 s and clicks it; false, doing nothing,
    // unless visible, active and able.
    virtual bool SimulatePress();
    virtual void CalcPopupLocation(CRectL const& rect, CPointL& point, double& menuX, double& menuY) const;

    void Draw(CViewState const& state) override;
    void MouseEnter(CMouseState const& state) override;
    void MouseMove(CMouseState const& state) override;
    void MouseMoveContextual(CMouseState const& state) override;
    void MouseLeave() override;
    void Click(CMouseClick const& click) override;
    void ClickContextual(CMouseClick const& click) override { Click(click); }

private:
    void SetRollover(bool on);

    CMenu* mMenu = nullptr;
    CFlags<unsigned int> mState = 0;
    TPopupPosition mPosition;
};

// "CWellPopup" measures a width or height the layout leaves open as the
// pane of the default well (CalcDefaultSize), so that the well and its
// arrow show; then as a plain pane.
template <>
class CPaneBuilder<CWellPopup> : public CPaneBuilder<CPane> {
public:
    using CPaneBuilder<CPane>::CPaneBuilder;

    CView* Build(CView& parent, CExpressView& view) override;
    void Measure(CContext& context, CExpressView& view) override;
};

} // namespace Dravon
