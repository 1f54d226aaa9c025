#pragma once

#include "core/CPointL.h"

namespace Dravon {

class CContext;
class CTabHub;
class CTabStack;
class CView;

// What holds one tab stack: a pane or a floating window, mixed in beside
// its view class. A snapping enclosure follows its stack's size; any other
// makes its stack fit its own size.
class CTabEnclosure {
public:
    CTabEnclosure() = default;
    CTabEnclosure(CTabEnclosure const&) = delete;
    CTabEnclosure& operator=(CTabEnclosure const&) = delete;
    virtual ~CTabEnclosure();

    virtual CTabHub* GetHub() const = 0;
    virtual CTabStack* GetStack() const = 0;
    // The view the stack is a child of.
    virtual CView* GetStackParent() const = 0;
    // The window (the root) of the stack parent.
    virtual CContext* GetStackWindow() const;
    virtual int EnclosureIndex() const = 0;
    // The stack parent's view size.
    virtual CPointL EnclosureSize() const;
    virtual bool DoesSnap() const { return false; }
    // Hooks an enclosure fills as it needs; nothing here.
    virtual void SnapToStack() {}
    virtual void UpdateStack() {}
    virtual void DeltaStack(int dx, int dy) {}
    virtual void StackEmpty() {}
    virtual void StackMove(CPointL const& where) {}
};

} // namespace Dravon
