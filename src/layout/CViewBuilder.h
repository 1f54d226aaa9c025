#pragma once

#include "layout/CViewBuilderBase.h"

namespace Dravon {

class CContext;
class CView;

// The builders of the two roots of the view classes: plain views and
// contexts are never built from a layout by themselves, so their builders
// only take part in the registry. The window and pane builders derive from
// them.
template <class T>
class CViewBuilder;

template <>
class CViewBuilder<CView> : public CViewBuilderBase {
public:
    using CViewBuilderBase::CViewBuilderBase;

    void SetGlobals(CExpressView& view) override {}
    void Calculate(CExpressView& view) override {}
};

template <>
class CViewBuilder<CContext> : public CViewBuilder<CView> {
public:
    using CViewBuilder<CView>::CViewBuilder;

    void Calculate(CExpressView& view) override {}
};

} // namespace Dravon
