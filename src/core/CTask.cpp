/*
 * Runs a task's action in either direction and builds its menu texts from one name. The done flag
 * changes only after DoUndo or DoRedo returns, so a throw leaves it as it was.
 */
#include "core/CTask.h"

#include "core/CString.h"

namespace Dravon {

CTask::CTask(bool done) : mFlags(done ? kDone : 0u) {}

bool CTask::OpString(char const* key, CString& text) const
{
    CString name;
    if (!TaskString(name))
        return false;
    name.ConvertYarlet();
    text = key;
    // Translated before the name goes in, so a translation can put ^0 wherever its wording needs
    // it.
    text.ConvertYarlet();
    text.ReplaceHatParam(0, name);
    return true;
}

bool CTask::UndoString(CString& text) const { return OpString("$$$/Dravon/Tasks/UndoOp=Undo ^0", text); }

bool CTask::RedoString(CString& text) const { return OpString("$$$/Dravon/Tasks/RedoOp=Redo ^0", text); }

void CTask::Undo()
{
    if (!IsDone())
        return;
    DoUndo();
    mFlags &= ~kDone;
}

void CTask::Redo()
{
    if (IsDone())
        return;
    DoRedo();
    mFlags |= kDone;
}

void CTask::Do()
{
    if (IsDone())
        Undo();
    else
        Redo();
}

} // namespace Dravon
