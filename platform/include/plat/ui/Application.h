#pragma once

#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string_view>
#include <vector>

#include "plat/ui/Event.h"

namespace plat::ui {

class ApplicationDelegate;
class Control;
class Menu;
class Window;

namespace detail {
void resetApplication();
}

// What a modal session answers when it was ended by `stop` rather than by
// `stopModal` with a code of its own.
inline constexpr int kModalResponseStop = -1000;

// The application object: the process's event queue and the loops that take
// events from it.
//
// Loops nest: the main loop (`run`) and modal sessions (`runModal`) may be
// started from inside an event or a callback of an outer one; `stop` and
// `stopModal` end the innermost. Each loop checks for its end after it has
// sent an event, so a stop requested while it waits (from a timer or an
// observer) takes effect with the next event: post one to end the wait.
//
// Events are sent to a replaceable dispatcher; the window layer installs its
// own, and without one the platform routes the event to its window
// (sendEventToWindows: key events to the key window), dropping it when there
// is none.
class Application {
public:
    static Application& shared();

    Application(Application const&) = delete;
    Application& operator=(Application const&) = delete;

    // Not owned.
    void setDelegate(ApplicationDelegate* delegate) { m_delegate = delegate; }
    ApplicationDelegate* delegate() const { return m_delegate; }

    // The main loop, in the default mode, until `stop`. Each event is taken
    // and sent inside an autorelease pool of its own. The first run tells
    // the delegate that launching finishes.
    void run();
    void stop();

    // A modal session in the modal-panel mode, for a window (or none), until
    // `stopModal` or `stop`; answers the code it was stopped with. The
    // session's window is shown and made the key window first. When the
    // window left the screen while the session ran (closed before it was
    // stopped, rather than after), the key and main status it gave up, which
    // the other windows could refuse while the session still named it, are
    // handed on as the session ends, when no window holds them.
    int runModal(Window* window);
    // Ends the innermost modal session with `code`; nothing without one.
    void stopModal(int code);
    // Ends the modal session running for `window` with `code`, wherever it
    // stands among the sessions: those inside it run on until they end, then
    // it returns. False, changing nothing, when none runs for the window.
    bool stopModal(Window const* window, int code);
    // The window of the innermost modal session; null when there is none or
    // it has no window.
    Window* modalWindow() const;
    std::size_t modalDepth() const;

    // Queues an event at the end, or at the head to be taken next. May be
    // called from any thread.
    void postEvent(EventPtr event, bool atStart);

    // The first queued event whose type is in `mask`, waiting for one in the
    // run-loop mode `mode` until the clock reaches `until` (kDistantPast
    // polls: timers due fire but nothing waits). With `dequeue` the event is
    // removed, becomes the current event and updates the live input state;
    // without it, it stays queued. Null when none came in time.
    //
    // Once the application has finished launching (its first run), taking
    // events in the default or the modal-panel mode with `dequeue` also hands
    // the Apple events sent to this process to their handlers
    // (AppleEventManager), before looking at the queue and whenever one
    // arrives while the call waits.
    EventPtr nextEvent(EventMask mask, double until, std::string_view mode, bool dequeue);

    // Removes every queued event whose type is in `mask`.
    void discardEvents(EventMask mask);
    // How many events are queued.
    std::size_t queuedEventCount() const;

    // The event most recently taken from the queue; null before the first.
    EventPtr currentEvent() const { return m_currentEvent; }

    // Hands the event to the dispatcher. A key-down with command or control
    // held is first offered as a key equivalent: to the key window's
    // controls, then to the main menu; the dispatcher sees it only when
    // neither took it.
    void sendEvent(EventPtr const& event);

    using EventDispatcher = std::function<void(EventPtr const&)>;
    // Answers the dispatcher it replaces.
    EventDispatcher setEventDispatcher(EventDispatcher dispatcher);

    // Active while this process is the front process.
    bool isActive() const;
    // Brings this process to the front.
    void activate();

    // Hides all the application's windows, or shows them again; the delegate
    // hears of it first. Nothing when already so.
    void hide();
    void unhide();
    bool isHidden() const { return m_hidden; }

    // The user's request to quit, as the application menu's Quit item makes
    // it: the delegate decides what happens (handleApplicationQuit).
    void requestQuit();
    // Hides the other processes' windows (the stand-in shows none), and
    // shows every process's windows again.
    void hideOtherApplications() {}
    void unhideAllApplications() { unhide(); }

    // The application's menus, null until set: the main menu, whose
    // entries' submenus are the menu bar's titles; the application menu
    // (the first title) and the services menu among them.
    std::shared_ptr<Menu> const& mainMenu() const { return m_mainMenu; }
    void setMainMenu(std::shared_ptr<Menu> menu) { m_mainMenu = std::move(menu); }
    std::shared_ptr<Menu> const& appleMenu() const { return m_appleMenu; }
    void setAppleMenu(std::shared_ptr<Menu> menu) { m_appleMenu = std::move(menu); }
    std::shared_ptr<Menu> const& servicesMenu() const { return m_servicesMenu; }
    void setServicesMenu(std::shared_ptr<Menu> menu) { m_servicesMenu = std::move(menu); }

    // The application's windows, in the order they were made.
    std::vector<Window*> const& windows() const;

    // Sends an action message by name to the target, or without one to the
    // key window's first responder; whether it was performed.
    bool sendAction(std::string_view action, Control* target, void* sender);

private:
    friend void detail::resetApplication();

    struct LoopFrame {
        bool modal;
        Window* window;
        bool stopped;
        int code;
        // The window's number: the window may go while its session runs.
        int number;
    };

    Application() = default;
    int runLoop(bool modal, Window* window, std::string_view mode);
    EventPtr take(EventMask mask, bool dequeue);

    ApplicationDelegate* m_delegate { nullptr };
    bool m_launched { false };
    bool m_hidden { false };
    std::vector<LoopFrame> m_frames; // innermost last
    EventPtr m_currentEvent;
    EventDispatcher m_dispatcher;
    std::shared_ptr<Menu> m_mainMenu;
    std::shared_ptr<Menu> m_appleMenu;
    std::shared_ptr<Menu> m_servicesMenu;

    mutable std::mutex m_queueMutex;
    std::deque<EventPtr> m_queue;
};

} // namespace plat::ui
