#pragma once

#include <memory>
#include <vector>

#include "core/CString.h"
#include "windows/CMouseState.h"

namespace Dravon {

class CDrag;

// What a drop target is told of a drag: where the mouse is (global
// coordinates), with which modifiers and when; the source, when the drag
// comes from this program; which action is proposed (none, move, copy, link,
// trash); and which files the drag pasteboard holds.
//
// A drop from the platform's dragging information (a drag that comes
// through a window) takes its source from the current event-driven tracker
// when that is a drag, and its modifiers from the operations the drag's
// source allows: copy alone as option, link alone as control, generic alone
// as command, copy with generic as command and option; any other set leaves
// none.
//
// Files come in two kinds: 0, a list of paths (the file-names type, an
// array of strings); 1, one URL (the URL type). Data another program put
// there is taken with care: file names count only as an array of strings,
// empty text and text that is not UTF-8 are skipped, and a URL must parse.
class CDrop {
public:
    enum EAction : unsigned int {
        kActionNone = 0,
        kActionMove = 1,
        kActionCopy = 2,
        kActionLink = 3,
        kActionTrash = 4,
    };
    enum EFileKind : unsigned int {
        kFileNames = 0,
        kFileURL = 1,
    };

    // No source, the default mouse, no action.
    CDrop() = default;
    // A drop of a drag of this program at that mouse.
    CDrop(std::shared_ptr<CDrag> source, CMouseState const& mouse);
    // From the platform's dragging information (a plat::ui::DraggingInfo);
    // null leaves the default drop.
    explicit CDrop(void const* draggingInfo);
    virtual ~CDrop();
    CDrop(CDrop const&) = default;
    CDrop& operator=(CDrop const&) = default;

    std::shared_ptr<CDrag> const& GetSource() const { return mSource; }
    CMouseState const& GetMouse() const { return mMouse; }
    // What the source allows; everything when the drag comes from another
    // program.
    bool CanMove() const;
    bool CanCopy() const;
    bool CanLink() const;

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

    // Every type is taken: `found` becomes 1.
    bool HasTypes(unsigned int wanted, unsigned int& found) const;
    // A drop is taken at once.
    bool CanGoAsync() const { return false; }
    // Whether the drag pasteboard offers the kind's type; false for other
    // kinds.
    bool ContainsObjectForType(unsigned int kind) const;
    // Appends the drag pasteboard's files of the kind: each path of the
    // list (kind 0), or the URL (kind 1) as its path when it is a file URL,
    // else as its text. False, appending nothing, when the pasteboard has
    // none of them or for other kinds.
    bool GetDraggingFilesForType(std::vector<CString>& files, unsigned int kind) const;

private:
    std::shared_ptr<CDrag> mSource;
    CMouseState mMouse;
    unsigned int mAction = kActionNone;
};

} // namespace Dravon
