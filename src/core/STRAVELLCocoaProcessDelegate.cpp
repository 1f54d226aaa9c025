/*
 * Connects the platform's application callbacks to the process, the windows layer and the message
 * system. Launching installs one handler for each entry of a table of Apple events, and each
 * handler leads to handleAppleEvent, which wraps the event and its reply and passes them to the
 * current bullseye. Hide, unhide and screen changes are passed on to the previous delegate. The
 * handlers capture this object, so the destructor must remove them.
 */
#include "core/STRAVELLCocoaProcessDelegate.h"

#include <utility>

#include "core/CAppleEvent.h"
#include "core/CMessage.h"
#include "core/CProcess.h"
#include "core/ReportLadder.h"
#include "core/UpperLayers.h"
#include "plat/ui/AppleEvent.h"
#include "plat/ui/Application.h"
#include "plat/ui/ProcessManager.h"

namespace Dravon {

namespace {

// The editor's scripting event class, whose script event the application
// answers as well.
constexpr plat::ui::AEEventClass kEditorEventClass = 'Imgx';
constexpr plat::ui::AEEventID kDoScript = 'dojs';

// The events the delegate handles, by class and id.
constexpr std::pair<plat::ui::AEEventClass, plat::ui::AEEventID> kHandledEvents[] = {
    { plat::ui::kCoreEventClass, plat::ui::kOpenDocuments },
    { plat::ui::kCoreEventClass, plat::ui::kOpenApplication },
    { plat::ui::kCoreEventClass, plat::ui::kReopenApplication },
    { plat::ui::kCoreEventClass, plat::ui::kPrintDocuments },
    { plat::ui::kCoreEventClass, plat::ui::kQuitApplication },
    { plat::ui::kInternetEventClass, plat::ui::kGetURL },
    { kEditorEventClass, kDoScript },
};

THandlerInfo CurrentEvent() { return { plat::ui::Application::shared().currentEvent() }; }

} // namespace

STRAVELLCocoaProcessDelegate::STRAVELLCocoaProcessDelegate(CProcess& process,
                                                           plat::ui::ApplicationDelegate* previous)
    : mProcess(process), mPrevious(previous)
{
}

STRAVELLCocoaProcessDelegate::~STRAVELLCocoaProcessDelegate()
{
    // Before launching has installed the handlers there is nothing to take back, and removing by
    // class and id alone could drop a handler set by someone else.
    if (!mRegistered)
        return;
    plat::ui::AppleEventManager& manager = plat::ui::AppleEventManager::shared();
    for (auto const& [eventClass, eventID] : kHandledEvents)
        manager.removeEventHandler(eventClass, eventID);
}

plat::ui::ApplicationDelegate* STRAVELLCocoaProcessDelegate::Forward() const
{
    // Forwarding to itself would make a hide call recurse without end, so that case counts as
    // having no previous delegate.
    return mPrevious != this ? mPrevious : nullptr;
}

void STRAVELLCocoaProcessDelegate::applicationWillFinishLaunching()
{
    plat::ui::AppleEventManager& manager = plat::ui::AppleEventManager::shared();
    for (auto const& [eventClass, eventID] : kHandledEvents)
        manager.setEventHandler(eventClass, eventID,
                                [this](plat::ui::AEDesc const& event, plat::ui::AEDesc& reply) {
                                    handleAppleEvent(event, reply);
                                });
    mRegistered = true;
}

void STRAVELLCocoaProcessDelegate::handleAppleEvent(plat::ui::AEDesc const& event, plat::ui::AEDesc& reply)
{
    RunReported([&] {
        // The wrappers and the message live on the stack, so a receiver must not keep their
        // addresses after ReceiveApple returns.
        CAppleEvent wrappedEvent(&event);
        CAppleEvent wrappedReply(&reply);
        CAppleEventMessage const message(event.eventClass(), event.eventID(), &wrappedEvent, &wrappedReply);
        // Without a bullseye the event goes no further.
        if (CMessenger* const bullseye = CMessenger::Bullseye())
            bullseye->ReceiveApple(message);
    });
}

void STRAVELLCocoaProcessDelegate::applicationDidBecomeActive()
{
    // CurrentEvent runs inside the body, so an exception from fetching the event is reported as
    // well.
    RunReported([&] { mProcess.HandleAppActivated(CurrentEvent()); });
}

void STRAVELLCocoaProcessDelegate::applicationDidResignActive()
{
    RunReported([&] { mProcess.HandleAppDeactivated(CurrentEvent()); });
}

void STRAVELLCocoaProcessDelegate::applicationWillHide()
{
    if (plat::ui::ApplicationDelegate* const previous = Forward())
        previous->applicationWillHide();
}

void STRAVELLCocoaProcessDelegate::applicationWillUnhide()
{
    if (plat::ui::ApplicationDelegate* const previous = Forward())
        previous->applicationWillUnhide();
}

void STRAVELLCocoaProcessDelegate::applicationDidChangeScreenParameters()
{
    // RunReported absorbs a failure here, so the previous delegate still hears of the change.
    RunReported([] { WindowsLayer().DesktopUpdateMonitors(); });
    if (plat::ui::ApplicationDelegate* const previous = Forward())
        previous->applicationDidChangeScreenParameters();
}

// The request goes to whichever process is active, by its serial number, and
// comes back to this one as a 'quit' event when that is this process.
void STRAVELLCocoaProcessDelegate::handleApplicationQuit()
{
    RunReported([] {
        // For this process the event returns through the kQuitApplication entry in kHandledEvents,
        // and so reaches the bullseye like the other Apple events.
        plat::ui::AEDesc const quit = plat::ui::AEDesc::makeAppleEvent(
            plat::ui::kCoreEventClass, plat::ui::kQuitApplication, plat::ui::ProcessManager::frontProcess());
        plat::ui::AppleEventManager::shared().send(quit);
    });
}

} // namespace Dravon
