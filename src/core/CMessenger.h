#pragma once

#include "core/CFlags.h"
#include "core/CLifeline.h"
#include "core/CObjID.h"

namespace plat::ui {
class Window;
}

namespace Dravon {

class CAppleEventMessage;
class CCommandMessage;
class CExecutable;
class CKeyboardMessage;
class CMenu;
class CMenuMessage;
class CMessage;
class CValueMessage;

// The base of everything that receives commands and messages: executables
// and the process, views, panes and windows. It is a virtual base of those
// classes, so a window, which is both a view and an executable, has one
// messenger identity.
//
// Messengers form a tree through their owners, and two kinds of focus run
// through it:
//
//   process            target chain: each messenger remembers the child
//     `- window  <-T   that is its current target (T); the chain from the
//          `- pane <-T process down through the targets is where the user's
//               `- field   attention lies, and its end is the bullseye (B),
//                    <-B   the one messenger with the keyboard focus.
//
// Messages climb the other way: Send hands a message to the owner, each
// messenger offers it to its own handler (HandleX) and then to its owner
// (ReceiveX), and the first handler that answers true ends the climb.
//
// The focus operations take a force flag (take the focus even from a holder
// that would rather keep it) and answer false on refusal; they never throw.
// The focus that leaves may close the window (a field whose entry's handler
// closes it): what went with it is touched no more, and the focus that was
// coming answers false.
class CMessenger {
public:
    enum : unsigned int {
        kCanTarget = 1,
        kCanBullseye = 2,
        kIsTarget = 4,
        kIsBullseye = 8,
    };

    CMessenger() = default;
    CMessenger(CMessenger const&) = delete;
    CMessenger& operator=(CMessenger const&) = delete;
    // Leaves the focus and the owner's target, and drops every queued process
    // event that refers to this messenger.
    virtual ~CMessenger();

    // Tells, after a call that may have destroyed this messenger (a
    // handler that closes its window), whether it still exists.
    CLifeline::CWatch Watch() const { return mLifeline.Watch(); }

    virtual CObjID ID() const { return mID; }
    virtual void ID(CObjID id) { mID = id; }
    // This messenger when its id matches, else SubLocate.
    virtual CMessenger* Locate(CObjID id) const;
    // Containers search their children; null here.
    virtual CMessenger* SubLocate(CObjID id) const { return nullptr; }

    virtual bool CanTarget() const { return Has(kCanTarget); }
    virtual bool CanBullseye() const { return Has(kCanTarget) && Has(kCanBullseye); }
    // Whether the focus may come to it at all: it may be the bullseye, and
    // every messenger it would come through may be the target. A control in
    // a pane that may not be a target can be no bullseye, whatever it says
    // of itself.
    bool MayBecomeBullseye() const;
    virtual bool IsTarget() const { return Has(kIsTarget); }
    virtual bool IsBullseye() const { return Has(kIsBullseye); }
    virtual void SetCanTarget(bool can);
    virtual void SetCanBullseye(bool can);

    // Who would take the focus.
    virtual CMessenger* GetTargetBullseye();
    virtual CMessenger* GetDefaultBullseye();
    virtual CMessenger* GetReceiverBullseye();
    virtual CMessenger* GetRetireBullseye();

    virtual bool BecomeTarget(bool force);
    virtual bool BecomeBullseye(bool force);
    virtual bool RetireTarget(bool force);
    virtual bool RetireBullseye(bool force);
    // Whether this messenger lets the focus go; true unless overridden.
    virtual bool ConfirmSurrender(bool force) { return true; }
    virtual void ActivateBullseye();
    virtual void DeactivateBullseye();
    virtual void BullseyeSelect() {}
    virtual bool BecomeBullseyeWithSelect(bool force);

    // Native windows: the owner's answers here; windows answer for
    // themselves.
    virtual plat::ui::Window* OSWindowTarget() const;
    virtual plat::ui::Window* OSWindowFocus() const { return OSWindowTarget(); }
    virtual plat::ui::Window* OSWindowOwner() const;
    virtual plat::ui::Window* EnclosingOSWindowTarget() const;
    virtual plat::ui::Window* EnclosingOSWindowOwner() const;
    // The executable that should own a new window.
    virtual CExecutable* DefaultWindowOwner() const;

    // PrepareMenu here, then on every owner up to the root.
    virtual void PropagateMenuPrepare(CMenu* menu, bool flag);

    // Hand a message to the owner; false without one.
    virtual bool Send(CMessage const& message);
    // Sorts a message by its kind to the ReceiveX of that kind.
    virtual bool Receive(CMessage const& message);
    virtual bool SendCommand(CCommandMessage const& message);
    virtual bool ReceiveCommand(CCommandMessage const& message);
    virtual bool HandleCommand(CCommandMessage const&) { return false; }
    virtual bool SendValue(CValueMessage const& message);
    virtual bool ReceiveValue(CValueMessage const& message);
    virtual bool HandleValue(CValueMessage const&) { return false; }
    virtual bool SendKeyboard(CKeyboardMessage const& message);
    virtual bool ReceiveKeyboard(CKeyboardMessage const& message);
    virtual bool HandleKeyboard(CKeyboardMessage const&) { return false; }
    virtual bool SendMenu(CMenuMessage const& message);
    virtual bool ReceiveMenu(CMenuMessage const& message);
    virtual bool HandleMenu(CMenuMessage const&) { return false; }
    virtual bool SendOther(CMessage const& message);
    virtual bool ReceiveOther(CMessage const& message);
    virtual bool HandleOther(CMessage const&) { return false; }
    virtual bool ReceiveApple(CAppleEventMessage const& message);
    virtual bool HandleApple(CAppleEventMessage const&) { return false; }

    // The only places where the target and bullseye state changes.
    virtual void SetTarget(bool on);
    virtual void SetBullseye(bool on);
    virtual bool Surrender(bool force);
    // Asked by a child that wants to become this messenger's target.
    virtual bool DirectTarget(CMessenger* child, bool force);
    virtual void ReportChangedBullseye();

    // Notifications, for views and windows.
    virtual void Target_Enable() {}
    virtual void Target_Disable() {}
    virtual void Bullseye_Enable() {}
    virtual void Bullseye_Disable() {}
    virtual void Target_Activate() {}
    virtual void Target_Deactivate() {}
    virtual void Bullseye_Activate();
    virtual void Bullseye_Deactivate() {}
    virtual void Bullseye_Changed() {}
    virtual void Keyboard_Activate() {}
    virtual void PrepareMenu(CMenu*, bool) {}

    CMessenger* GetOwner() const { return mOwner; }
    // A messenger that leaves its owner is no longer the owner's target,
    // so the owner never reaches it once it is gone.
    void SetOwner(CMessenger* owner)
    {
        if (mOwner && mOwner != owner)
            mOwner->VoidTarget(this);
        mOwner = owner;
    }
    CMessenger* GetTarget() const { return mTarget; }
    CFlags<unsigned int> GetFlags() const { return mFlags; }

    // The bullseye; when there is none, the current process; null when
    // there is no process either.
    static CMessenger* Bullseye();
    // True without a bullseye, else its ConfirmSurrender.
    static bool ConfirmBullseyeSurrender(bool force);
    // Forgets the target when it is `messenger`.
    void VoidTarget(CMessenger* messenger);

private:
    bool Has(unsigned int bit) const { return (mFlags.Get() & bit) != 0; }
    void Put(unsigned int bit, bool on) { mFlags.Set(on ? mFlags.Get() | bit : mFlags.Get() & ~bit); }

    CMessenger* mOwner = nullptr;
    CMessenger* mTarget = nullptr;
    CObjID mID;
    CFlags<unsigned int> mFlags;
    CLifeline mLifeline;
};

} // namespace Dravon
