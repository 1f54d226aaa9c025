#pragma once

#include "layout/CViewBuilder.h"

namespace Dravon {

// The builder of a pane class: it measures the pane's statement while a
// layout is measured and builds the pane into its parent.
class CPaneBuilderBase : public CViewBuilder<CView> {
public:
    using CViewBuilder<CView>::CViewBuilder;

    void SetGlobals(CExpressView& view) override {}
    void Calculate(CExpressView& view) override { CViewBuilder<CView>::Calculate(view); }
    // Runs while the layout is measured in a context; here it calculates.
    virtual void Measure(CContext& context, CExpressView& view) { Calculate(view); }
    // A new pane in the parent, from the layout's current parameters; the
    // parent owns it.
    virtual CView* Build(CView& parent, CExpressView& view) = 0;
};

} // namespace Dravon
