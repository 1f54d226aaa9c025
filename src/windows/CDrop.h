#pragma once

#include "windows/CMouseState.h"

namespace Dravon {

// What a drop target is told of a drag: where the mouse is (global
// coordinates), with which modifiers and when, and which action is
// proposed: 0 none, 1 move, 2 copy, 3 link, 4 trash.
//
// A drop from the platform's dragging information (a drag that comes
// through a window) takes its modifiers from the operations the drag's
// source allows: copy alone as option, link alone as control, generic alone
// as command, copy with generic as command and option; any other set leaves
// none.
class CDrop {
public:
    enum EAction : unsigned int {
        kActionNone = 0,
        kActionMove = 1,
        kActionCopy = 2,
        kActionLink = 3,
        kActionTrash = 4,
    };

    CDrop() = default;
    // From the platform's dragging information (a plat::ui::DraggingInfo);
    // null leaves the default drop.
    explicit CDrop(void const* draggingInfo);
    virtual ~CDrop() = default;
    CDrop(CDrop const&) = default;
    CDrop& operator=(CDrop const&) = default;

    CMouseState const& GetMouse() const { return mMouse; }
    // What the drag's source allows; everything when the drag comes from
    // another program.
    bool CanMove() const { return true; }
    bool CanCopy() const { return true; }
    bool CanLink() const { return true; }

    unsigned int GetDropAction() const { return mAction; }
    void SetDropAction(unsigned int action) { mAction = action; }
    // The platform's operation for the action: move 16, copy 1, link 2,
    // trash 32; none 0.
    unsigned int GetDragOperation() const;
    // The action from the given one and the modifiers: move when allowed
    // and command is held or nothing is chosen yet; then copy when allowed
    // and option is held or still nothing is chosen; then link when allowed
    // and command and option are both held, or still nothing is chosen.
    virtual void SetDefaultAction(unsigned int action);

private:
    CMouseState mMouse;
    unsigned int mAction = kActionNone;
};

} // namespace Dravon
