#pragma once

#include "layout/CViewBuilder.h"

namespace Dravon {

class CExecutable;
class CWindow;

// The builder of a window class: it makes the window of a layout's root
// statement and finishes it once the content below it is built.
class CWindowBuilderBase : public CViewBuilder<CContext> {
public:
    using CViewBuilder<CContext>::CViewBuilder;

    void SetGlobals(CExpressView& view) override {}
    void Calculate(CExpressView& view) override { CViewBuilder<CContext>::Calculate(view); }
    // A new window of the class for the owner (which may be null); null for
    // a class that is only ever filled in place.
    virtual CWindow* Build(CExecutable* owner, CExpressView& view) = 0;
    // Gives the window the layout's size (where its stored state has none,
    // and as its size now) and the layout's "window_title" when there is
    // one.
    virtual void Finish(CWindow& window, CExpressView& view);
};

} // namespace Dravon
