/*
 * Opens, closes, suspends and runs a tree of executables whose open, closing and in-progress marks
 * share one set of bits. Opening spreads from a node to its children, while closing finishes the
 * children before the node itself. StillOpen and CheckClose call each other down the tree to
 * settle whether a requested close may go ahead, and a refusal is reported back through the shared
 * flag. Run brackets the event loop with Open and Close, and RunExecute asks StillOpen after each
 * turn of that loop.
 */
#include "core/CExecutable.h"

#include "core/CProcess.h"
#include "plat/loop/AutoreleasePool.h"

namespace Dravon {
namespace {

// The innermost executable in RunExecute.
CExecutable* gRunning = nullptr;

} // namespace

CExecutable::CExecutable(bool autoOpen, bool autoDelete) : CExecutable(nullptr, autoOpen, autoDelete) {}

CExecutable::CExecutable(CExecutable* owner, bool autoOpen, bool autoDelete) : mOwner(owner)
{
    Put(kAutoOpen, autoOpen);
    Put(kAutoDelete, autoDelete);
    if (owner) {
        SetOwner(owner);
        owner->AddExecutable(this);
    }
}

CExecutable::CExecutable(CExecutable* owner, CObjID id, bool canTarget, bool canBullseye, bool autoOpen,
                         bool autoDelete)
    : CExecutable(owner, autoOpen, autoDelete)
{
    ID(id);
    SetCanTarget(canTarget);
    SetCanBullseye(canBullseye);
}

CExecutable::~CExecutable()
{
    try {
        CExecutable::Close();
    } catch (...) {
        // A destructor has nowhere to send a failure of its children.
    }
    // Children that Close did not delete still point here, so both of their links are cut.
    // VoidOwner leaves this list alone, which keeps the index valid.
    for (unsigned long i = 0; i < mChildren.Count(); ++i)
        mChildren[i]->VoidOwner(this);
    if (mOwner)
        mOwner->RemoveExecutable(this);
}

CMessenger* CExecutable::SubLocate(CObjID id) const
{
    for (unsigned long i = 0; i < mChildren.Count(); ++i)
        if (CMessenger* const found = mChildren[i]->Locate(id))
            return found;
    return nullptr;
}

void CExecutable::SetAllClosing(bool closing)
{
    SetClosing(closing);
    if (mOwner)
        mOwner->SetAllClosing(closing);
}

void CExecutable::VoidOwner(CExecutable* owner)
{
    if (mOwner != owner)
        return;
    mOwner = nullptr;
    // The messenger chain must not lead into an owner that is going away.
    if (GetOwner() == static_cast<CMessenger*>(owner))
        SetOwner(nullptr);
}

void CExecutable::Open()
{
    // An executable that is already open only loses its closing mark: bits 3 (open and closing)
    // become 1 and DoOpen is not run again.
    bool const wasClosed = !Has(kOpen);
    Put(kOpen, true);
    Put(kClosing, false);
    if (!wasClosed)
        return;
    try {
        DoOpen();
        // DoOpen may itself close the executable or mark it as closing; its children then stay
        // shut.
        if (!IsOpen() || IsClosing())
            return;
    } catch (...) {
        // The bits are cleared directly, so DoClose does not run for an opening that failed, and a
        // later Open starts afresh.
        Put(kOpen, false);
        Put(kClosing, false);
        throw;
    }
    for (unsigned long i = 0; i < mChildren.Count(); ++i)
        if (CExecutable* const child = mChildren[i]; child->AutoOpen())
            child->Open();
}

void CExecutable::Close()
{
    // A Close reached while this one runs (a handler that hears of the
    // closing, a field giving up the focus, and closes again) leaves the
    // work to the close under way: an executable is closed once.
    if (Has(kInClose))
        return;
    if (IsOpen()) {
        Put(kInClose, true);
        // The guard also clears the mark when a child or DoClose throws. kOpen is then still set,
        // so Close can be called again.
        struct Done {
            CExecutable& executable;
            ~Done() { executable.Put(kInClose, false); }
        } const done {*this};
        // Backwards: deleting a child takes it out of the list.
        for (unsigned long i = mChildren.Count(); i-- > 0;) {
            // Closing one child can remove others. If five children shrink to two while index 4 is
            // handled, indexes 3 and 2 are skipped and the walk goes on at 1.
            if (i >= mChildren.Count())
                continue;
            CExecutable* const child = mChildren[i];
            // This is read before the child closes, so its handlers cannot change the decision. An
            // auto-delete child goes even if it was already closed, but JustClosed is told only of
            // one that was open.
            bool const autoDelete = child->AutoDelete();
            if (child->IsOpen()) {
                child->Close();
                JustClosed(child);
            }
            if (autoDelete)
                delete child;
        }
        DoClose();
    }
    Put(kOpen, false);
    Put(kClosing, false);
}

void CExecutable::SetOpenState(bool open)
{
    if (open)
        Open();
    else
        Close();
}

void CExecutable::ToggleOpenState() { SetOpenState(!IsOpen()); }

void CExecutable::CheckClose(bool& ok)
{
    // All children share `ok`, so one refusal affects those visited later. With three children, if
    // the last agrees and the middle one refuses, the last is already closed and the first is
    // asked only if it carries its own closing mark.
    for (unsigned long i = mChildren.Count(); i-- > 0;) {
        if (i >= mChildren.Count())
            continue;
        CExecutable* const child = mChildren[i];
        bool const wasOpen = child->IsOpen();
        bool const autoDelete = child->AutoDelete();
        if (!child->StillOpen(ok) && wasOpen) {
            JustClosed(child);
            if (autoDelete)
                delete child;
        }
    }
}

bool CExecutable::StillOpen(bool& closeAll)
{
    if (!IsOpen())
        return false;
    // ConfirmClose is called only when a close is wanted. The children are walked either way,
    // since one of them may be marked for closing by itself.
    bool const asked = closeAll || IsClosing();
    bool ok = closeAll || IsClosing();
    if (asked && !ConfirmClose())
        ok = false;
    CheckClose(ok);
    // Handlers run by the children may have closed this executable in the meantime.
    if (!IsOpen())
        return false;
    if (!ok) {
        // A refusal withdraws the request all the way up, so that no owner goes on closing because
        // of an old mark.
        SetAllClosing(false);
        closeAll = false;
        return true;
    }
    Close();
    return false;
}

void CExecutable::Suspend()
{
    for (unsigned long i = 0; i < mChildren.Count(); ++i)
        mChildren[i]->Suspend();
    DoSuspend();
}

void CExecutable::Resume(bool flag)
{
    DoResume(flag);
    for (unsigned long i = 0; i < mChildren.Count(); ++i)
        mChildren[i]->Resume(flag);
}

void CExecutable::RunExecute()
{
    CExecutable* const saved = gRunning;
    gRunning = this;
    try {
        // Without a process there is no loop to wait in: stop rather than
        // spin.
        while (CProcess* const process = CProcess::Get()) {
            process->Execute(CFlags<unsigned int>());
            bool closeAll = IsClosing();
            if (!StillOpen(closeAll))
                break;
        }
    } catch (...) {
        // The outer executable becomes the running one again even when a nested run throws.
        gRunning = saved;
        throw;
    }
    gRunning = saved;
}

void CExecutable::Run()
{
    // Declared first, the pool is destroyed last, after Close on either path.
    plat::loop::AutoreleasePool pool;
    Open();
    try {
        if (RunStart()) {
            RunExecute();
            RunEnd();
        }
        // After a normal loop StillOpen has already closed the executable, and this call does not
        // repeat DoClose. It does the closing when RunStart declines or there is no process.
        Close();
    } catch (...) {
        Close();
        throw;
    }
}

CExecutable* CExecutable::GetRunning() { return gRunning; }

} // namespace Dravon
