#pragma once

#include "graphics/CIconSet.h"
#include "layout/CPaneBuilder.h"
#include "views/CFramePane.h"

namespace Dravon {

// One icon centred in a framed pane, its picture following the pane's
// ability and activity. It scales with the interface's font scale unless
// the view opts out (the layout's "no_scale_ui_for_font"), or, made in
// code, unless its parent keeps the font scale for its reserved children.
class CStaticImage : public CFramePane {
public:
    using Inherited = CFramePane;

    // The frame pane from the layout; the icon from "icon".
    CStaticImage(CView& parent, CExpressView& view);
    // `frameSize` is the frame pane's inset.
    CStaticImage(CView& parent, CRectL const& frame, CRectL const& frameSize, CFlags<unsigned int> options,
                 CFlags<unsigned int> binding, CObjID id, CIconSet const& icon, EFrameStyle style);
    ~CStaticImage() override;

    // The builder that layout texts reach as "CStaticImage".
    static CPaneBuilder<CStaticImage>* GetBuilder();

    CIconSet const& GetIcon() const { return mIcon; }
    // Draws the new icon; the flag is not used.
    virtual void SetIcon(CIconSet const& icon, bool redraw);

    // 1 when the view does not scale, else the font scale, at least 1.
    double GetScale() const;
    // The icon and the bands, scaled.
    CPointL GetMinSize() const override;
    CPointL GetDefaultSize() const override { return GetMinSize(); }
    // What lies behind, then the state's picture centred in the interior;
    // one larger than the interior overhangs it equally.
    void DrawInterior(CViewState const& state) override;
    bool ReservedQuery() const override { return true; }

private:
    CIconSet mIcon;
};

// "CStaticImage" measures the interior ("interior_width" and
// "interior_height", 32 unless given) with the frame's bands as margins,
// scaled like the image.
template <> class CPaneBuilder<CStaticImage> : public CPaneBuilder<CFramePane> {
public:
    using CPaneBuilder<CFramePane>::CPaneBuilder;

    CView* Build(CView& parent, CExpressView& view) override;
    void Measure(CContext& context, CExpressView& view) override;
};

} // namespace Dravon
