#pragma once

#include "views/CView.h"

namespace Dravon {

class CSystemPort;

// The root view of a window's tree, through which the tree draws: its port
// is the window's drawing port. Layout evaluations measure panes in a
// context and reset its port's drawing state when they end.
//
// So far a context has no port of its own (GetContextPort answers null):
// the window's port comes with the window ports.
class CContext : public CView {
public:
    using CView::CView;

    // The builder that layout texts reach as "CContext".
    static CViewBuilder<CContext>* GetBuilder();

    virtual CSystemPort* GetContextPort() const { return nullptr; }
};

} // namespace Dravon
