#pragma once

#include "controls/CMenuPopup.h"
#include "graphics/EControlSize.h"

namespace Dravon {

// A menu popup drawn as a flyout arrow (a small button with a pop-up
// triangle) in one of the control sizes ("control_size"): disabled without
// a menu, pressed while the menu shows, lit on rollover.
class CFlyoutPopup : public CMenuPopup {
public:
    CFlyoutPopup(CView& parent, CExpressView& layout);
    CFlyoutPopup(CView& parent, CExpressView& layout, CRectL const& bounds, CFlags<unsigned int> options,
                 CFlags<unsigned int> binding, CObjID id, CMenu* menu);
    CFlyoutPopup(CView& parent, CRectL const& bounds, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                 CObjID id, CMenu* menu, EControlSize size);

    static CPaneBuilder<CFlyoutPopup>* GetBuilder();

    // The flyout graphic's: 14 × 7 for the small size, else 18 × 13.
    static int DefaultWidth(EControlSize size);
    static int DefaultHeight(EControlSize size);

    EControlSize GetControlSize() const { return mSize; }

    void Draw(CViewState const& state) override;
    CPointL GetMinSize() const override { return CPointL(DefaultWidth(mSize), DefaultHeight(mSize)); }
    CPointL GetDefaultSize() const override { return GetMinSize(); }
    bool ReservedQuery() const override { return true; }

private:
    EControlSize mSize = kControlSize_Normal;
};

// Measures the default size, scaled by the font scale unless the view
// options hold kView_NoScaleUIForFont, then as a menu popup.
template <>
class CPaneBuilder<CFlyoutPopup> : public CPaneBuilder<CMenuPopup> {
public:
    using CPaneBuilder<CMenuPopup>::CPaneBuilder;

    void Measure(CContext& context, CExpressView& view) override;
    CView* Build(CView& parent, CExpressView& view) override;
    // Measure at a given font scale.
    void MeasureAtScale(CContext& context, CExpressView& view, double scale);
};

} // namespace Dravon
