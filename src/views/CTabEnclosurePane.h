#pragma once

#include "layout/CPaneBuilder.h"
#include "views/CPane.h"
#include "views/CTabEnclosure.h"

namespace Dravon {

// A pane that holds a tab stack within a window: the stack fits the pane
// (it does not snap), and follows each change of the pane's size.
class CTabEnclosurePane : public CPane, public CTabEnclosure {
public:
    // From a layout: the pane's geometry and "enclosure_index"; no hub and
    // no stack.
    CTabEnclosurePane(CView& parent, CExpressView& view);
    // Then a stack over the pane with as many docks as the hub has for the
    // index (at least one), arranged and snapped.
    CTabEnclosurePane(CView& parent, CExpressView& view, CTabHub* hub);
    // From code, the same.
    CTabEnclosurePane(CView& parent, CRectL const& frame, CFlags<unsigned int> options, CFlags<unsigned int> binding,
                      CObjID id, int enclosureIndex, CTabHub* hub);
    ~CTabEnclosurePane() override;

    static CPaneBuilder<CTabEnclosurePane>* GetBuilder();

    CTabHub* GetHub() const override { return mHub; }
    CTabStack* GetStack() const override { return mStack; }
    CView* GetStackParent() const override { return const_cast<CTabEnclosurePane*>(this); }
    int EnclosureIndex() const override { return mEnclosureIndex; }
    // The whole pane drawn again.
    void UpdateStack() override { InvalidateAll(); }

    // Snaps the docks to the new size.
    void AdjustView(CRectL const& frameDelta) override;
    // The Workspace brush.
    void Draw(CViewState const& state) override;
    // The stack first.
    void DestructPane() override;

private:
    void MakeStack();

    CTabHub* mHub = nullptr;
    int mEnclosureIndex = 0;
    CTabStack* mStack = nullptr;
};

} // namespace Dravon
