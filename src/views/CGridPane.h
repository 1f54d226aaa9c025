#pragma once

#include "layout/CPaneBuilder.h"
#include "views/CPane.h"

namespace Dravon {

// A plain pane divided into a fixed grid of equal cells, with a frame
// around them and spacing between them. It draws nothing; it answers where
// each cell lies, so that children are placed into cells by index through
// the layout's interiors.
class CGridPane : public CPane {
public:
    using Inherited = CPane;

    // From a layout: "frame_size" (0), "cell_count" (1, 1), "cell_size"
    // (1, 1) and "cell_spacing" (0, 0), each with its _x and _y forms.
    CGridPane(CView& parent, CExpressView& view);
    CGridPane(CView& parent, CExpressView& view, CPointL const& count, CPointL const& size, CPointL const& spacing,
              CRectL const& frame);
    // In code: the first cell's top-left corner at `origin`, the bounds
    // around the grid and its frame.
    CGridPane(CView& parent, CPointL const& origin, CPointL const& count, CPointL const& size, CPointL const& spacing,
              CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding, CObjID id);

    static CPaneBuilder<CGridPane>* GetBuilder();

    // The cell (column, row); cells outside the grid lie outside it.
    virtual void GetCellBounds(CPointL const& cell, CRectL& bounds) const;
    CRectL CellBounds(CPointL const& cell) const;
    // The cell numbered `part`, counted row by row; without columns or
    // rows the empty rectangle at the frame's top-left corner.
    void GetInterior(CRectL& interior, unsigned int part) const override;

    CRectL const& GetFrameSize() const { return mFrame; }
    CPointL const& GetCellCount() const { return mCount; }
    CPointL const& GetCellSize() const { return mSize; }
    CPointL const& GetCellSpacing() const { return mSpacing; }

    // The extent of `count` cells of `size` with `spacing` between them
    // and the frame's two sides, saturating.
    static int Extent(int count, int size, int spacing, int before, int after);

private:
    CRectL mFrame;
    CPointL mCount;
    CPointL mSize;
    CPointL mSpacing;
};

// An undefined width or height becomes the grid's extent on that axis.
template <>
class CPaneBuilder<CGridPane> : public CPaneBuilder<CPane> {
public:
    using CPaneBuilder<CPane>::CPaneBuilder;

    CView* Build(CView& parent, CExpressView& view) override;
    void Measure(CContext& context, CExpressView& view) override;
};

} // namespace Dravon
