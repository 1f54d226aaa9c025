#pragma once

#include "graphics/CFrameGraphic.h"
#include "layout/CPaneBuilder.h"
#include "views/CPane.h"

namespace Dravon {

// The kinds of interior a frame pane answers (the layout's "kInterior_"
// constants): its interior, or one of its four bands.
enum : unsigned int {
    kInterior_FrameInterior = 0,
    kInterior_FrameInsertTop = 1,
    kInterior_FrameInsertLeft = 2,
    kInterior_FrameInsertBottom = 3,
    kInterior_FrameInsertRight = 4,
};

// A pane that draws a frame of a frame-graphic style around its interior,
// in a band it keeps on each side. A band is the inset asked for, or the
// frame's own thickness when that is wider; the frame is centred in a wider
// band, an odd spare pixel going outside:
//
//   bounds | outer margin | frame | inner margin | interior
//
// Panes that hold others in a frame (static images, scrollers, groups)
// derive from it. It is always a target view.
class CFramePane : public CPane {
public:
    using Inherited = CPane;

    // Style from "frame_style" and inset from the "frame_size" keys.
    CFramePane(CView& parent, CExpressView& view);
    // Explicit frame, inset and style; the layout gives the rest a pane
    // takes from it.
    CFramePane(CView& parent, CExpressView& view, CRectL const& frame, CRectL const& inset,
               CFlags<unsigned int> options, CFlags<unsigned int> binding, CObjID id, EFrameStyle style);
    CFramePane(CView& parent, CRectL const& frame, CRectL const& inset, CFlags<unsigned int> options,
               CFlags<unsigned int> binding, CObjID id, EFrameStyle style);
    ~CFramePane() override;

    // The builder that layout texts reach as "CFramePane".
    static CPaneBuilder<CFramePane>* GetBuilder();

    EFrameStyle GetFrameStyle() const { return mStyle; }
    // The band widths asked for, (left, top, right, bottom).
    virtual CRectL GetInset() const { return mInset; }
    // Stores the widths; a visible pane draws again.
    virtual void SetInset(CRectL const& inset);
    // The band widths: per side the inset or the frame's thickness,
    // whichever is wider.
    virtual CRectL GetInteriorDelta() const;
    // What lies behind the interior.
    virtual void DrawInterior(CViewState const& state);

    // Kind 0 (and any above 4) the interior, 1 to 4 the top, left, bottom
    // or right band.
    void GetInterior(CRectL& interior, unsigned int kind) const override;
    // The style's fill brush from (0, 0) when it has one, else the pane's.
    CBrush GetEraser(CPointL* origin) const override;
    // The interior, then the frame over the update region.
    void Draw(CViewState const& state) override;

    // The frame's outer and inner rectangles, and the interior, for a style
    // and an inset in `bounds`.
    static void CalcFrameRects(EFrameStyle style, CRectL const& inset, CRectL const& bounds, CRectL& outer,
                               CRectL& inner, CRectL& interior);
    // Per side the wider of the inset and the style's frame.
    static CRectL BandWidths(EFrameStyle style, CRectL const& inset);

private:
    EFrameStyle mStyle;
    CRectL mInset;
};

// "CFramePane" gives a layout without a width or a height its bands, and
// the bands as margins the layout leaves open.
template <> class CPaneBuilder<CFramePane> : public CPaneBuilder<CPane> {
public:
    using CPaneBuilder<CPane>::CPaneBuilder;

    CView* Build(CView& parent, CExpressView& view) override;
    void Measure(CContext& context, CExpressView& view) override;

    // What a pane with bands (left, top, right, bottom) around its content
    // gives a layout that leaves them open: the bands' sums as its width
    // and height, the bands as its margins.
    static void FillBands(CExpressView& view, CRectL const& bands);
    // The same with a size and margins of their own.
    static void FillBands(CExpressView& view, CPointL const& size, CRectL const& margins);
};

} // namespace Dravon
