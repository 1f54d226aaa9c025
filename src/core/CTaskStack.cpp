/*
 * Moves tasks between the undo and redo lists and words the two menu items. A task's own action
 * runs before the stack touches its lists, and its HandleDone, HandleUndone or HandleRedone hook
 * runs after, so a throwing action leaves the lists alone and a hook finds the task in its new
 * place. mLastWasUndo keeps the direction of the last move for Toggle.
 */
#include "core/CTaskStack.h"

#include "core/CString.h"

namespace Dravon {
namespace {

CString Translated(char const* key)
{
    CString text(key);
    text.ConvertYarlet();
    return text;
}

} // namespace

CTaskStack::~CTaskStack()
{
    try {
        DeleteAll(mRedos);
        DeleteAll(mUndos);
    } catch (...) {
        // A task's destructor has nowhere to report to from here.
    }
}

bool CTaskStack::CanMenuUndo(CString& text)
{
    return MenuText(CanUndo(), NewestUndo(), &CTask::UndoString, "$$$/Dravon/Tasks/Undo=Undo",
                    "$$$/Dravon/Tasks/CannotUndo=Cannot Undo", text);
}

bool CTaskStack::CanMenuRedo(CString& text)
{
    return MenuText(CanRedo(), NewestRedo(), &CTask::RedoString, "$$$/Dravon/Tasks/Redo=Redo",
                    "$$$/Dravon/Tasks/CannotRedo=Cannot Redo", text);
}

bool CTaskStack::MenuText(bool can, CTask const* newest, bool (CTask::*named)(CString&) const, char const* plain,
                          char const* cannot, CString& text)
{
    if (!can) {
        text = Translated(cannot);
        return false;
    }
    // The newest task is dereferenced whenever `can` is true, so an override of CanUndo or CanRedo
    // must not answer true for an empty list.
    if ((newest->*named)(text))
        text.ConvertYarlet();
    else
        text = Translated(plain);
    return true;
}

bool CTaskStack::ToggleWillUndo() const { return !HasRedos() || !mLastWasUndo; }

void CTaskStack::Do(std::unique_ptr<CTask> task)
{
    if (!task) {
        ConfirmMaxTasks();
        return;
    }
    if (!task->IsDone())
        task->Do();
    DeleteAllRedos();
    // Until this release the unique_ptr deletes the task if anything throws; from here on the undo
    // list owns it.
    CTask* const done = task.release();
    mUndos.PushFront(done);
    mLastWasUndo = false;
    done->HandleDone();
    ConfirmMaxTasks();
}

void CTaskStack::Undo()
{
    CTask* const task = NewestUndo();
    if (!task)
        return;
    task->Undo();
    mUndos.Remove(task);
    mRedos.PushFront(task);
    mLastWasUndo = true;
    task->HandleUndone();
}

void CTaskStack::Redo()
{
    CTask* const task = NewestRedo();
    if (!task)
        return;
    task->Redo();
    mRedos.Remove(task);
    mUndos.PushFront(task);
    mLastWasUndo = false;
    task->HandleRedone();
}

void CTaskStack::Toggle()
{
    // After two Undos, the first Toggle redoes one task and clears mLastWasUndo; the next Toggle
    // undoes that task again, though a redo task is still left.
    if (HasRedos() && mLastWasUndo) {
        Redo();
        return;
    }
    if (!HasRedos())
        mLastWasUndo = false;
    Undo();
}

void CTaskStack::DeleteAllTasks()
{
    DeleteAllRedos();
    DeleteAllUndos();
}

void CTaskStack::DeleteAllUndos() { DeleteAll(mUndos); }

void CTaskStack::DeleteAllRedos() { DeleteAll(mRedos); }

void CTaskStack::ConfirmMaxTasks()
{
    unsigned int maximum = 1;
    if (!GetMaxTasks(maximum))
        return;
    if (maximum == 0)
        maximum = 1;
    unsigned long total = UndoCount() + RedoCount();
    for (CLinkList<CTask>* list : { &mRedos, &mUndos }) {
        // With 2 redo tasks, 3 undo tasks and a maximum of 2, the total starts at 5: both redo
        // tasks go, then the oldest undo task.
        while (total > maximum && !list->IsEmpty()) {
            DeleteOldest(*list);
            --total;
        }
    }
}

bool CTaskStack::GetMaxTasks(unsigned int& maximum)
{
    maximum = 1;
    return true;
}

void CTaskStack::DeleteAll(CLinkList<CTask>& list)
{
    while (!list.IsEmpty())
        DeleteOldest(list);
}

void CTaskStack::DeleteOldest(CLinkList<CTask>& list)
{
    CTask* const oldest = list.Last();
    list.Remove(oldest);
    delete oldest;
}

} // namespace Dravon

