#pragma once

#include "views/CGridPane.h"

namespace Dravon {

// The tool grid's frame kinds: none, or a divider on one side.
enum : int {
    kToolFrame_Normal = 0,
    kToolFrame_LDiv = 1,
    kToolFrame_TDiv = 2,
    kToolFrame_RDiv = 3,
    kToolFrame_BDiv = 4,
};

// A grid pane sized in tool cells (the widget metrics), with an optional
// divider frame on one side, in whose cells tool buttons are placed.
class CToolGrid : public CGridPane {
public:
    using Inherited = CGridPane;

    // From a layout: "cell_count" (1 by 1), "tool_frame" (normal); the
    // cells are the widget metrics', scaled unless the options hold
    // "no_scale_ui_for_font".
    CToolGrid(CView& parent, CExpressView& view);
    CToolGrid(CView& parent, CPointL const& origin, CPointL const& count, CFlags<unsigned int> options,
              CFlags<unsigned int> binding, CObjID id, int frameKind);

    static CPaneBuilder<CToolGrid>* GetBuilder();

    // The frame's sides (left, top, right, bottom) of a kind.
    static CRectL FrameSize(int kind);
    // The tool cell at the scale the options give.
    static CPointL CellSize(CFlags<unsigned int> options);

    int GetFrameKind() const { return mFrameKind; }

    // The divider's frame graphic, and what lies behind within its
    // interior.
    void Draw(CViewState const& state) override;
    bool ReservedQuery() const override { return true; }

private:
    int mFrameKind;
};

// Defines the kToolFrame_ globals; an undefined width or height becomes
// the cells' extent with one unit between cells, plus the frame.
template <>
class CPaneBuilder<CToolGrid> : public CPaneBuilder<CGridPane> {
public:
    using CPaneBuilder<CGridPane>::CPaneBuilder;

    CView* Build(CView& parent, CExpressView& view) override;
    void SetGlobals(CExpressView& view) override;
    void Measure(CContext& context, CExpressView& view) override;
};

} // namespace Dravon
