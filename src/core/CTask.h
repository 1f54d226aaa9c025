#pragma once

#include "core/CLink.h"

namespace Dravon {

class CString;

// One undoable action, kept by a CTaskStack. The done flag says which of
// DoUndo and DoRedo comes next; a concrete task supplies both.
class CTask : public CLink<CTask> {
public:
    enum : unsigned int { kDone = 1 };

    explicit CTask(bool done);
    virtual ~CTask() = default;
    CTask(CTask const&) = delete;
    CTask& operator=(CTask const&) = delete;

    virtual bool IsDone() const { return (mFlags & kDone) != 0; }
    virtual bool NotDone() const { return !IsDone(); }
    // The task's name for menus; false when it has none.
    virtual bool TaskString(CString& name) const { return false; }
    // "Undo <name>" and "Redo <name>", translated; false when the task has
    // no name.
    virtual bool UndoString(CString& text) const;
    virtual bool RedoString(CString& text) const;
    virtual void HandleDone() {}
    virtual void HandleUndone() {}
    virtual void HandleRedone() {}
    // DoUndo when done, then not done; DoRedo when not done, then done.
    virtual void Undo();
    virtual void Redo();
    // Undo when done, else Redo.
    virtual void Do();
    virtual void DoUndo() = 0;
    virtual void DoRedo() = 0;

private:
    bool OpString(char const* key, CString& text) const;

    unsigned int mFlags;
};

} // namespace Dravon
