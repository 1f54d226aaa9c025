#pragma once

#include <memory>

#include "core/CLink.h"
#include "core/CTask.h"

namespace Dravon {

class CString;

// The undo and redo lists of undoable tasks. The stack owns every task in
// its lists. A new action (Do) goes onto the undo list and discards every
// task that could have been redone; Undo and Redo move the newest task from
// one list to the other. The lists together hold at most GetMaxTasks tasks
// (one unless a subclass answers more): beyond it the oldest redo tasks go
// first, then the oldest undo tasks.
class CTaskStack {
public:
    CTaskStack() = default;
    virtual ~CTaskStack();
    CTaskStack(CTaskStack const&) = delete;
    CTaskStack& operator=(CTaskStack const&) = delete;

    virtual bool CanUndo() const { return HasUndos(); }
    virtual bool CanRedo() const { return HasRedos(); }
    bool HasUndos() const { return !mUndos.IsEmpty(); }
    bool HasRedos() const { return !mRedos.IsEmpty(); }
    unsigned long UndoCount() const { return mUndos.Count(); }
    unsigned long RedoCount() const { return mRedos.Count(); }
    // Newest first; null when the list is empty.
    CTask* NewestUndo() const { return mUndos.First(); }
    CTask* NewestRedo() const { return mRedos.First(); }

    // CanUndo, with the Undo menu item's text ("Undo <name>", "Undo" or
    // "Cannot Undo", translated).
    virtual bool CanMenuUndo(CString& text);
    virtual bool CanMenuRedo(CString& text);
    // Whether Toggle would undo.
    virtual bool ToggleWillUndo() const;

    // Takes the task (a null one only trims the lists), does it unless it is
    // done, and makes it the newest undo task. When doing it or making room
    // for it fails, the task is deleted.
    virtual void Do(std::unique_ptr<CTask> task);
    virtual void Undo();
    virtual void Redo();
    // Redo right after an Undo, else Undo.
    virtual void Toggle();
    virtual void DeleteAllTasks();
    virtual void DeleteAllUndos();
    virtual void DeleteAllRedos();
    virtual void ConfirmMaxTasks();
    // The most tasks kept; false leaves the lists untrimmed.
    virtual bool GetMaxTasks(unsigned int& maximum);

private:
    // The menu item's text: the newest task's own (`named`), else `plain`;
    // `cannot` when there is nothing to do.
    static bool MenuText(bool can, CTask const* newest, bool (CTask::*named)(CString&) const, char const* plain,
                         char const* cannot, CString& text);
    // Oldest first.
    static void DeleteAll(CLinkList<CTask>& list);
    static void DeleteOldest(CLinkList<CTask>& list);

    // First is the newest task, last the oldest.
    CLinkList<CTask> mUndos;
    CLinkList<CTask> mRedos;
    bool mLastWasUndo = false;
};

} // namespace Dravon
