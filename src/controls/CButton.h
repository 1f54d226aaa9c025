#pragma once

#include <memory>

#include "controls/CCustomButton.h"
#include "graphics/CButtonGraphic.h"
#include "graphics/EButtonStyle.h"

namespace Dravon {

// A custom button whose whole face is a button graphic chosen by style. The
// frame it is given grows outward by the style's cushion; before each paint
// the graphic takes the button's state, value and face rectangle. While it
// has the keyboard focus the space bar presses it.
class CButton : public CCustomButton {
public:
    using Inherited = CCustomButton;

    // From a layout: the frame, "view_options", "view_binding", "view_id",
    // "button_kind", "button_value", "button_label", "button_style" (or
    // "button_style_class") and "shift_on_click" (true). The factory makes
    // the graphic when no style is registered.
    CButton(CView& parent, CExpressView& view, CButtonGraphicFactory factory = nullptr);
    // The given geometry, style, kind and value; the label and
    // "shift_on_click" from the layout.
    CButton(CView& parent, CExpressView& view, CRectL const& frame, CFlags<unsigned int> options,
            CFlags<unsigned int> binding, CObjID id, EButtonStyle style, EButtonKind kind, EButtonValue value);
    CButton(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding, CObjID id,
            EButtonStyle style, EButtonKind kind, EButtonValue value);
    ~CButton() override;

    static CPaneBuilder<CButton>* GetBuilder();

    EButtonStyle GetStyle() const { return mStyle; }
    CButtonGraphic* GetGraphic() const { return mGraphic.get(); }

    // The graphic's default interior plus its cushion and outset on each
    // side; 16 by 16 without a graphic.
    CPointL GetMinSize() const override;
    CPointL GetDefaultSize() const override { return GetMinSize(); }
    // The graphic in the face (the bounds less the cushion), then the
    // interior; without a graphic or with an empty face only what lies
    // behind.
    void Draw(CViewState const& state) override;
    // Draws nothing: the graphic is the whole face.
    void DrawInterior(CRegion const& update, CRectL const& interior) override;
    // The space bar's key-down presses the focused button.
    bool HandleKeyboard(CKeyboardMessage const& message) override;
    void DestructPane() override;
    void Bullseye_Activate() override;
    void Bullseye_Deactivate() override;

    // The frame grown outward by the cushion.
    static CRectL Grown(CRectL const& frame, CRectL const& cushion);

protected:
    // The graphic's interior after the last Draw.
    CRectL const& LastInterior() const { return mInterior; }

private:
    void Adopt(CButtonGraphic* graphic);

    std::unique_ptr<CButtonGraphic> mGraphic;
    EButtonStyle mStyle;
    bool mFocused = false;
    CRectL mInterior;
};

// Only for an undefined width or height: the style graphic's default
// interior ("interior_width", "interior_height") plus its outset, 16 by 16
// without a graphic; then the custom button's measure.
template <>
class CPaneBuilder<CButton> : public CPaneBuilder<CCustomButton> {
public:
    using CPaneBuilder<CCustomButton>::CPaneBuilder;

    CView* Build(CView& parent, CExpressView& view) override;
    void Measure(CContext& context, CExpressView& view) override;
};

} // namespace Dravon
