#include "core/CMessenger.h"

#include "core/CMessage.h"
#include "core/CProcess.h"
#include "core/UpperLayers.h"
#include "plat/ui/Window.h"

namespace Dravon {
namespace {

// The messenger with the keyboard focus; null when none has it.
CMessenger* gBullseye = nullptr;

} // namespace

CMessenger::~CMessenger()
{
    if (gBullseye == this)
        gBullseye = nullptr;
    if (mOwner)
        mOwner->VoidTarget(this);
    if (CProcess* const process = CProcess::Get())
        process->VoidMessenger(this);
}

CMessenger* CMessenger::Locate(CObjID id) const
{
    if (mID == id)
        return const_cast<CMessenger*>(this);
    return SubLocate(id);
}

void CMessenger::SetCanTarget(bool can)
{
    if (can == Has(kCanTarget))
        return;
    if (can) {
        Put(kCanTarget, true);
        Target_Enable();
        if (Has(kCanBullseye))
            Bullseye_Enable();
    } else {
        Put(kCanTarget, false);
        RetireTarget(true);
        if (Has(kCanBullseye))
            Bullseye_Disable();
        Target_Disable();
    }
}

void CMessenger::SetCanBullseye(bool can)
{
    if (can == Has(kCanBullseye))
        return;
    if (can) {
        Put(kCanBullseye, true);
        if (Has(kCanTarget))
            Bullseye_Enable();
    } else {
        Put(kCanBullseye, false);
        RetireBullseye(true);
        if (Has(kCanTarget))
            Bullseye_Disable();
    }
}

bool CMessenger::MayBecomeBullseye() const
{
    if (!CanBullseye())
        return false;
    for (CMessenger const* owner = mOwner; owner; owner = owner->mOwner)
        if (!owner->CanTarget())
            return false;
    return true;
}

CMessenger* CMessenger::GetTargetBullseye()
{
    CMessenger* deepest = nullptr;
    for (CMessenger* link = mTarget; link; link = link->mTarget)
        if (link->CanBullseye())
            deepest = link;
    return deepest ? deepest : GetDefaultBullseye();
}

CMessenger* CMessenger::GetDefaultBullseye() { return CanBullseye() ? this : nullptr; }

CMessenger* CMessenger::GetReceiverBullseye()
{
    if (CanBullseye())
        return this;
    return mOwner ? mOwner->GetReceiverBullseye() : nullptr;
}

CMessenger* CMessenger::GetRetireBullseye()
{
    if (CanBullseye())
        return this;
    return mOwner ? mOwner->GetRetireBullseye() : nullptr;
}

bool CMessenger::BecomeTarget(bool force)
{
    if (!CanTarget())
        return false;
    if (IsTarget())
        return true;
    CMessenger* const bullseye = GetTargetBullseye();
    return bullseye && bullseye->BecomeBullseye(force);
}

bool CMessenger::BecomeBullseye(bool force)
{
    if (!CanBullseye())
        return BecomeTarget(force);
    if (IsBullseye())
        return true;
    if (mTarget && !mTarget->Surrender(force))
        return false;
    if (mOwner && !mOwner->DirectTarget(this, force))
        return false;
    // What the new focus reports as it arrives (a field's entry begun) may
    // close the window, and this messenger with it: gone, it did not become
    // the bullseye, and its caller touches it no more.
    CLifeline::CWatch const self = Watch();
    SetBullseye(true);
    return self.Alive();
}

bool CMessenger::RetireTarget(bool force)
{
    if (!IsTarget())
        return true;
    CMessenger* heir = nullptr;
    if (mOwner) {
        heir = mOwner->GetRetireBullseye();
        if (!heir || heir == this)
            heir = mOwner->GetReceiverBullseye();
    }
    if (!heir)
        heir = CProcess::Get();
    return heir && heir->BecomeBullseye(force);
}

bool CMessenger::RetireBullseye(bool force) { return !IsBullseye() || RetireTarget(force); }

void CMessenger::ActivateBullseye()
{
    // The keyboard goes where the focus is: its window becomes key when it
    // may.
    if (plat::ui::Window* const focus = OSWindowFocus(); focus && !focus->isKeyWindow() && focus->canBecomeKeyWindow())
        focus->makeKeyWindow();
    CLifeline::CWatch const self = Watch();
    Bullseye_Activate();
    if (self.Alive())
        ReportChangedBullseye();
}

void CMessenger::DeactivateBullseye() { Bullseye_Deactivate(); }

bool CMessenger::BecomeBullseyeWithSelect(bool force)
{
    if (!BecomeBullseye(force))
        return false;
    BullseyeSelect();
    return true;
}

plat::ui::Window* CMessenger::OSWindowTarget() const { return mOwner ? mOwner->OSWindowTarget() : nullptr; }
plat::ui::Window* CMessenger::OSWindowOwner() const { return mOwner ? mOwner->OSWindowOwner() : nullptr; }
plat::ui::Window* CMessenger::EnclosingOSWindowTarget() const { return mOwner ? mOwner->OSWindowTarget() : nullptr; }
plat::ui::Window* CMessenger::EnclosingOSWindowOwner() const { return mOwner ? mOwner->OSWindowOwner() : nullptr; }
CExecutable* CMessenger::DefaultWindowOwner() const { return mOwner ? mOwner->DefaultWindowOwner() : nullptr; }

void CMessenger::PropagateMenuPrepare(CMenu* menu, bool flag)
{
    PrepareMenu(menu, flag);
    if (mOwner)
        mOwner->PropagateMenuPrepare(menu, flag);
}

bool CMessenger::Send(CMessage const& message) { return mOwner && mOwner->Receive(message); }

bool CMessenger::Receive(CMessage const& message)
{
    if (auto const* menu = dynamic_cast<CMenuMessage const*>(&message))
        return ReceiveMenu(*menu);
    if (CKeyboardMessage const* keyboard = WindowsLayer().AsKeyboardMessage(message))
        return ReceiveKeyboard(*keyboard);
    if (auto const* command = dynamic_cast<CCommandMessage const*>(&message))
        return ReceiveCommand(*command);
    if (auto const* value = dynamic_cast<CValueMessage const*>(&message))
        return ReceiveValue(*value);
    if (auto const* apple = dynamic_cast<CAppleEventMessage const*>(&message))
        return ReceiveApple(*apple);
    return ReceiveOther(message);
}

bool CMessenger::SendCommand(CCommandMessage const& message) { return mOwner && mOwner->ReceiveCommand(message); }
bool CMessenger::SendValue(CValueMessage const& message) { return mOwner && mOwner->ReceiveValue(message); }
bool CMessenger::SendKeyboard(CKeyboardMessage const& message) { return mOwner && mOwner->ReceiveKeyboard(message); }
bool CMessenger::SendMenu(CMenuMessage const& message) { return mOwner && mOwner->ReceiveMenu(message); }
bool CMessenger::SendOther(CMessage const& message) { return mOwner && mOwner->ReceiveOther(message); }

bool CMessenger::ReceiveCommand(CCommandMessage const& message)
{
    return HandleCommand(message) || (mOwner && mOwner->ReceiveCommand(message));
}

bool CMessenger::ReceiveValue(CValueMessage const& message)
{
    return HandleValue(message) || (mOwner && mOwner->ReceiveValue(message));
}

bool CMessenger::ReceiveKeyboard(CKeyboardMessage const& message)
{
    return HandleKeyboard(message) || (mOwner && mOwner->ReceiveKeyboard(message));
}

bool CMessenger::ReceiveMenu(CMenuMessage const& message)
{
    return HandleMenu(message) || (mOwner && mOwner->ReceiveMenu(message));
}

bool CMessenger::ReceiveOther(CMessage const& message)
{
    return HandleOther(message) || (mOwner && mOwner->ReceiveOther(message));
}

bool CMessenger::ReceiveApple(CAppleEventMessage const& message)
{
    return HandleApple(message) || (mOwner && mOwner->ReceiveApple(message));
}

void CMessenger::SetTarget(bool on)
{
    if (on) {
        if (!Has(kIsTarget)) {
            Put(kIsTarget, true);
            Target_Activate();
        }
        return;
    }
    // The bullseye that leaves may close the window, and this messenger
    // with it.
    CLifeline::CWatch const self = Watch();
    SetBullseye(false);
    if (!self.Alive())
        return;
    if (Has(kIsTarget)) {
        Put(kIsTarget, false);
        Target_Deactivate();
    }
}

void CMessenger::SetBullseye(bool on)
{
    if (on) {
        mTarget = nullptr;
        SetTarget(true);
        gBullseye = this;
        if (!Has(kIsBullseye)) {
            Put(kIsBullseye, true);
            ActivateBullseye();
        }
        return;
    }
    if (gBullseye == this)
        gBullseye = nullptr;
    if (Has(kIsBullseye)) {
        Put(kIsBullseye, false);
        DeactivateBullseye();
    }
}

bool CMessenger::Surrender(bool force)
{
    if (!IsTarget())
        return true;
    if (!ConfirmSurrender(force) && !force)
        return false;
    // What leaves below may close the window, and this messenger with it:
    // gone, it has let go.
    CLifeline::CWatch const self = Watch();
    if (mTarget && !mTarget->Surrender(force))
        return false;
    if (self.Alive())
        SetTarget(false);
    return true;
}

bool CMessenger::DirectTarget(CMessenger* child, bool force)
{
    if (!CanTarget())
        return false;
    if (mOwner && !mOwner->DirectTarget(this, force))
        return false;
    // The target that gives way, or this messenger as it stops being the
    // bullseye, may close the window, and the child with it (this messenger
    // too, whose children go with it): the child does not become the target
    // then.
    CLifeline::CWatch const heir = child->Watch();
    if (mTarget && mTarget != child && (!mTarget->Surrender(force) || !heir.Alive()))
        return false;
    mTarget = child;
    SetBullseye(false);
    if (!heir.Alive())
        return false;
    SetTarget(true);
    return true;
}

void CMessenger::ReportChangedBullseye()
{
    Keyboard_Activate();
    Bullseye_Changed();
    if (mOwner)
        mOwner->ReportChangedBullseye();
}

void CMessenger::Bullseye_Activate()
{
    // The window's keys reach the framework through its content view.
    plat::ui::Window* const owner = OSWindowOwner();
    if (!owner)
        return;
    // The field that had the keyboard ends its entry as it gives them up,
    // whose handler may close the window, this messenger with it.
    CLifeline::CWatch const self = Watch();
    if (plat::ui::View* const content = owner->contentView())
        owner->makeFirstResponder(content);
    if (!self.Alive())
        return;
    // A window that never becomes key (a popup over its owner) is sent no
    // keys: the key window gets them, and its content view hands them on
    // to the focus wherever it is.
    if (owner->isKeyWindow() || owner->canBecomeKeyWindow())
        return;
    if (plat::ui::Window* const key = plat::ui::Window::keyWindow())
        if (plat::ui::View* const content = key->contentView())
            key->makeFirstResponder(content);
}

CMessenger* CMessenger::Bullseye()
{
    if (gBullseye)
        return gBullseye;
    return CProcess::Get();
}

bool CMessenger::ConfirmBullseyeSurrender(bool force) { return !gBullseye || gBullseye->ConfirmSurrender(force); }

void CMessenger::VoidTarget(CMessenger* messenger)
{
    if (mTarget == messenger)
        mTarget = nullptr;
}

} // namespace Dravon
