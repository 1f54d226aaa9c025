#pragma once

#include "controls/CButton.h"
#include "graphics/CIconSet.h"

namespace Dravon {

// A button that shows an icon centred in its face, the icon's picture
// following the button's state; a second set may serve dark interfaces. The
// icon scales with the interface's font scale unless the view opts out.
//
class CIconButton : public CButton {
public:
    using Inherited = CButton;

    // From a layout: the skinned button's keys, "icon", "icon_offset_x" and
    // "icon_offset_y" (else "icon_offset") and "icon_dbg".
    CIconButton(CView& parent, CExpressView& view);
    // The given geometry, icon, offset, style, kind and value; "icon_dbg",
    // the label and "shift_on_click" from the layout.
    CIconButton(CView& parent, CExpressView& view, CRectL const& frame, CFlags<unsigned int> options,
                CFlags<unsigned int> binding, CObjID id, CIconSet const& icon, CPointL const& offset,
                EButtonStyle style, EButtonKind kind, EButtonValue value);
    // Unless the parent keeps the font scale for its reserved children (it
    // answers ReservedQuery and scales itself), the button does not scale.
    CIconButton(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                CObjID id, CIconSet const& icon, CPointL const& offset, EButtonStyle style, EButtonKind kind,
                EButtonValue value);

    // Each invalidates the content; the redraw flag is not used.
    virtual void SetIcon(CIconSet const& icon, bool redraw);
    virtual void SetIconDBG(CIconSet const& icon, bool redraw);
    virtual void SetIconOffset(CPointL const& offset, bool redraw);
    // The dark interface's set while the process is dark (brightness below
    // 0.47) and there is one, else the icon.
    virtual CIconSet const& GetBestIconSet() const;

    CIconSet const& GetIcon() const { return mIcon; }
    CPointL const& GetIconOffset() const { return mIconOffset; }
    // 1 when the view does not scale, else the font scale, at least 1.
    double GetScale() const;

    static CPaneBuilder<CIconButton>* GetBuilder();

    // The icon's size at the scale, plus the graphic's cushion and outset.
    CPointL GetMinSize() const override;
    CPointL GetDefaultSize() const override { return GetMinSize(); }
    bool ReservedQuery() const override { return true; }
    // The state's picture centred in the interior, moved by the offset:
    // pressed while drawn pushed in, rollover while the button is on or the
    // mouse is over it.
    void DrawInterior(CRegion const& update, CRectL const& interior) override;

protected:
    // The state's picture of the set, plotted at the scale centred at the
    // point, clipped to the visible view.
    void PlotCentred(CIconSet const& set, CPointL const& centre);
    // The centre of the rectangle (halves truncated) moved by the offset;
    // saturated.
    static CPointL CentreOf(CRectL const& rect, CPointL const& offset = CPointL());

private:
    CIconSet mIcon;
    CIconSet mIconDBG;
    CPointL mIconOffset;
};

// The skinned button's measure, then both sides times the scale.
template <>
class CPaneBuilder<CIconButton> : public CPaneBuilder<CButton> {
public:
    using CPaneBuilder<CButton>::CPaneBuilder;

    CView* Build(CView& parent, CExpressView& view) override;
    void Measure(CContext& context, CExpressView& view) override;
    // The measured size times the scale the options give.
    static void ScaleMeasure(CExpressView& view);
};

} // namespace Dravon
