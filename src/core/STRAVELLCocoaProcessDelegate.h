#pragma once

#include "plat/ui/ApplicationDelegate.h"

namespace plat::ui {
class AEDesc;
}

namespace Dravon {

class CProcess;

// The process's delegate on the platform's application object: what the
// application hears reaches the process through it, each call under the
// standard report ladder (nothing thrown gets back into the platform).
//
//   launching             registers handleAppleEvent for the core events
//                         ('aevt': odoc oapp rapp pdoc quit), the URL event
//                         ('GURL' 'GURL') and the editor's script event
//                         ('dojs'); the events then reach the bullseye as
//                         CAppleEventMessages (ReceiveApple)
//   active / inactive     the process's HandleAppActivated / Deactivated
//   hide / unhide         the previous delegate's, when there is one
//   screens changed       the desktop reads its monitors again, then the
//                         previous delegate's
//   quit request          a 'quit' Apple event to the active process
class STRAVELLCocoaProcessDelegate : public plat::ui::ApplicationDelegate {
public:
    STRAVELLCocoaProcessDelegate(CProcess& process, plat::ui::ApplicationDelegate* previous);
    // Takes its Apple event handlers back: an event that comes after the
    // delegate is gone finds no handler rather than a deleted delegate.
    ~STRAVELLCocoaProcessDelegate() override;

    plat::ui::ApplicationDelegate* Previous() const { return mPrevious; }

    void applicationWillFinishLaunching() override;
    void applicationDidBecomeActive() override;
    void applicationDidResignActive() override;
    void applicationWillHide() override;
    void applicationWillUnhide() override;
    void applicationDidChangeScreenParameters() override;
    void handleApplicationQuit() override;

    void handleAppleEvent(plat::ui::AEDesc const& event, plat::ui::AEDesc& reply);

private:
    // The previous delegate, unless there is none or it is this one.
    plat::ui::ApplicationDelegate* Forward() const;

    CProcess& mProcess;
    plat::ui::ApplicationDelegate* mPrevious;
    bool mRegistered = false;
};

} // namespace Dravon
