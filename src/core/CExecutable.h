#pragma once

#include "core/CFlags.h"
#include "core/CList.h"
#include "core/CMessenger.h"

namespace Dravon {

// A node of the tree of things that are opened, closed, suspended, resumed
// and run: the process, documents, windows. An executable has at most one
// owner and an ordered list of children, which it does not own, except that
// closing it deletes its open auto-delete children:
//
//   Open:   DoOpen, then Open each auto-open child, first to last
//   Close:  Close each open child, last to first (deleting the auto-delete
//           ones), then DoClose; a Close reached while one runs (from a
//           handler that hears of the closing) does nothing
//
// The executable's messenger hangs below its owner's messenger, so messages
// climb the executable tree.
//
// Run opens the executable, drives the process's event loop until the
// executable is no longer open (RunExecute) and closes it, inside one
// autorelease pool; the innermost executable in RunExecute is the running
// one (GetRunning).
class CExecutable : public virtual CMessenger {
public:
    enum : unsigned int {
        kOpen = 1,
        kClosing = 2,
        kAutoOpen = 4,
        kAutoDelete = 8,
    };

    CExecutable(bool autoOpen, bool autoDelete);
    CExecutable(CExecutable* owner, bool autoOpen, bool autoDelete);
    CExecutable(CExecutable* owner, CObjID id, bool canTarget, bool canBullseye, bool autoOpen, bool autoDelete);
    // Closes as an executable (a derived class's DoClose does not run from
    // here), lets the children go without an owner and leaves the owner's
    // list.
    ~CExecutable() override;

    CMessenger* SubLocate(CObjID id) const override;
    CExecutable* DefaultWindowOwner() const override { return const_cast<CExecutable*>(this); }
    virtual CExecutable* DefaultFloaterOwner() const { return DefaultWindowOwner(); }
    virtual CExecutable* DefaultDocumentOwner() const { return DefaultWindowOwner(); }

    virtual bool IsOpen() const { return Has(kOpen); }
    virtual bool IsClosed() const { return !Has(kOpen); }
    virtual bool IsClosing() const { return Has(kOpen) && Has(kClosing); }
    virtual bool AutoOpen() const { return Has(kAutoOpen); }
    virtual bool AutoDelete() const { return Has(kAutoDelete); }
    virtual void SetClosing(bool closing) { Put(kClosing, closing); }
    // SetClosing on this executable and every owner up to the root.
    virtual void SetAllClosing(bool closing);
    virtual void SetAutoOpen(bool autoOpen) { Put(kAutoOpen, autoOpen); }
    virtual void SetAutoDelete(bool autoDelete) { Put(kAutoDelete, autoDelete); }

    virtual void Open();
    virtual void Close();
    virtual void SetOpenState(bool open);
    virtual void ToggleOpenState();
    virtual bool ConfirmClose() { return true; }
    // Lets each child decide whether it stays open; `ok` says whether
    // closing is allowed, and a child may clear it.
    virtual void CheckClose(bool& ok);
    virtual void JustClosed(CExecutable* child) {}
    // Whether the executable stays open; closes it when closing is asked
    // (closeAll, or its closing mark) and everything below agrees.
    virtual bool StillOpen(bool& closeAll);
    virtual void Suspend();
    virtual void Resume(bool flag);
    virtual bool RunStart() { return true; }
    virtual void RunExecute();
    virtual void RunEnd() {}
    virtual void Run();
    virtual void DoOpen() {}
    virtual void DoClose() {}
    virtual void DoSuspend() {}
    virtual void DoResume(bool flag) {}

    void AddExecutable(CExecutable* child) { mChildren.Append(child); }
    void RemoveExecutable(CExecutable* child) { mChildren.Remove(child); }
    // Forgets the owner (executable and messenger) when it is `owner`.
    void VoidOwner(CExecutable* owner);

    CExecutable* GetOwnerExecutable() const { return mOwner; }
    CList<CExecutable> const& Children() const { return mChildren; }
    CFlags<unsigned int> GetState() const { return mState; }

    static CExecutable* GetRunning();

private:
    // While Close runs.
    static constexpr unsigned int kInClose = 16;

    bool Has(unsigned int bit) const { return (mState.Get() & bit) != 0; }
    void Put(unsigned int bit, bool on) { mState.Set(on ? mState.Get() | bit : mState.Get() & ~bit); }
    CExecutable* mOwner = nullptr;
    CList<CExecutable> mChildren;
    CFlags<unsigned int> mState;
};

} // namespace Dravon
