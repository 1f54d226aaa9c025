/*
 * Runs the application's event loops and routes the events they take. run and runModal both enter
 * runLoop, which pushes a LoopFrame, then takes events with nextEvent and passes them to sendEvent
 * until a stop call marks its frame. Events wait in a queue under a mutex, and posting one also
 * signals the main run loop to wake a waiting nextEvent. Loops nest like calls, so an outer loop
 * notices its stop flag only after the inner ones have returned.
 */
#include "plat/ui/Application.h"

#include <algorithm>
#include <cassert>
#include <utility>

#include "loop/LoopGuard.h"
#include "plat/loop/AutoreleasePool.h"
#include "plat/loop/Clock.h"
#include "plat/loop/RunLoop.h"
#include "plat/ui/ApplicationDelegate.h"
#include "plat/ui/Control.h"
#include "plat/ui/Menu.h"
#include "plat/ui/MouseCoalescing.h"
#include "plat/ui/ProcessManager.h"
#include "plat/ui/Window.h"
#include "ui/AppleEventDelivery.h"
#include "ui/ApplicationNotices.h"
#include "ui/InputTracking.h"
#include "ui/WindowStatus.h"

namespace plat::ui {

namespace {

// Set by the first call of shared; the notices below test it so that they do not create the
// application themselves.
Application* gApplication = nullptr;
bool gCoalesceMouse = true;

bool IsMouseMove(EventType type)
{
    return type == EventType::MouseMoved || type == EventType::LeftMouseDragged
        || type == EventType::RightMouseDragged || type == EventType::OtherMouseDragged;
}

} // namespace

bool isMouseCoalescingEnabled() { return gCoalesceMouse; }

void setMouseCoalescingEnabled(bool enabled) { gCoalesceMouse = enabled; }

ApplicationDelegate::~ApplicationDelegate() = default;

Application& Application::shared()
{
    static Application application;
    gApplication = &application;
    return application;
}

void Application::run()
{
    if (!m_launched) {
        // Set before the delegate is called, so a nested run from there does not announce the
        // launch again. Later runs skip it as well.
        m_launched = true;
        if (m_delegate)
            m_delegate->applicationWillFinishLaunching();
    }
    runLoop(false, nullptr, loop::kDefaultMode);
}

// Marks only the innermost loop, which ends after its current pass. With no loop running nothing
// is remembered, so a later run is not affected.
void Application::stop()
{
    if (m_frames.empty())
        return;
    LoopFrame& frame = m_frames.back();
    frame.stopped = true;
    if (frame.modal)
        frame.code = kModalResponseStop;
}

std::vector<Window*> const& Application::windows() const { return Window::allWindows(); }

bool Application::sendAction(std::string_view action, Control* target, void*)
{
    // Without a target the action goes to the key window's first responder; with neither, the
    // result is false.
    Responder* responder = target;
    if (!responder)
        if (Window* const key = Window::keyWindow())
            responder = key->firstResponder();
    return responder && responder->tryToPerform(action);
}

int Application::runModal(Window* window)
{
    if (window)
        window->makeKeyAndOrderFront();
    return runLoop(true, window, loop::kModalPanelMode);
}

void Application::stopModal(int code)
{
    // Searched from the back to find the innermost modal session. It may lie under a plain loop,
    // which then has to end before the session can return.
    auto const session = std::find_if(m_frames.rbegin(), m_frames.rend(),
                                      [](LoopFrame const& f) { return f.modal; });
    if (session == m_frames.rend())
        return;
    session->stopped = true;
    session->code = code;
}

// Ends the innermost session of one particular window, and reports whether there was one.
bool Application::stopModal(Window const* window, int code)
{
    int const number = window ? window->windowNumber() : 0;
    auto const session = std::find_if(m_frames.rbegin(), m_frames.rend(), [window, number](LoopFrame const& f) {
        // The number is compared as well as the address, because a new window may be given the
        // address of a destroyed one. A null window matches nothing, not even a session that has
        // no window.
        return f.modal && window && f.window == window && f.number == number;
    });
    if (session == m_frames.rend())
        return false;
    session->stopped = true;
    session->code = code;
    return true;
}

Window* Application::modalWindow() const
{
    auto const session = std::find_if(m_frames.rbegin(), m_frames.rend(),
                                      [](LoopFrame const& f) { return f.modal; });
    return session == m_frames.rend() ? nullptr : session->window;
}

std::size_t Application::modalDepth() const
{
    return static_cast<std::size_t>(
        std::count_if(m_frames.begin(), m_frames.end(), [](LoopFrame const& f) { return f.modal; }));
}

int Application::runLoop(bool modal, Window* window, std::string_view mode)
{
    // Read now, since the window may be destroyed before the loop ends.
    int const number = window ? window->windowNumber() : 0;
    int code = 0;
    {
        m_frames.push_back({ modal, window, false, 0, number });
        // An index and not a reference: a nested loop pushes onto the same vector and may move its
        // elements.
        std::size_t const index = m_frames.size() - 1;
        struct Pop {
            std::vector<LoopFrame>& frames;
            // Runs on an exception too, so m_frames always matches the loops that are really
            // active.
            ~Pop() { frames.pop_back(); }
        } const pop { m_frames };

        do {
            // A pool for each pass, so objects autoreleased while handling one event do not pile
            // up until the loop ends.
            loop::AutoreleasePool pool;
            if (EventPtr const event = nextEvent(kEventMaskAny, loop::kDistantFuture, mode, true))
                sendEvent(event);
        } while (!m_frames[index].stopped);
        // Copied out before Pop removes the frame at the end of this block.
        code = m_frames[index].code;
    }
    // The session's window left the screen while the session still named
    // it: the status it gave up may have found no taker then.
    Window const* const still = window ? Window::withNumber(number) : nullptr;
    if (window && (!still || !still->isVisible()))
        detail::handOnStatus();
    return code;
}

void Application::postEvent(EventPtr event, bool atStart)
{
    if (!event)
        return;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        if (atStart)
            m_queue.push_front(std::move(event));
        else
            m_queue.push_back(std::move(event));
    }
    loop::RunLoop::main().signalInput();
}

// Returns the first event that matches the mask, waiting in the given mode until the time limit.
// With dequeue false the event stays in the queue.
EventPtr Application::nextEvent(EventMask mask, double until, std::string_view mode, bool dequeue)
{
    // Handlers run only after launch, in the two ordinary modes, and when the caller really takes
    // events. A mere look at the queue or a loop in another mode does not set them off.
    bool const appleEvents
        = m_launched && dequeue && (mode == loop::kDefaultMode || mode == loop::kModalPanelMode);
    for (;;) {
        loop::detail::notePass("taking an event");
        // Delivered before the queue is searched, so an event that a handler posts is found in
        // this same pass.
        if (appleEvents)
            detail::deliverAppleEvents();
        if (EventPtr event = take(mask, dequeue))
            return event;
        // Handled input may have brought an event, so the loop looks again. Any other result, such
        // as a timeout, gets one last look without waiting.
        if (loop::RunLoop::main().run(mode, until, true) != loop::RunResult::HandledInput)
            return take(mask, dequeue);
    }
}

EventPtr Application::take(EventMask mask, bool dequeue)
{
    EventPtr event;
    {
        std::lock_guard<std::mutex> lock(m_queueMutex);
        auto const found = std::find_if(m_queue.begin(), m_queue.end(), [mask](EventPtr const& e) {
            return eventMaskMatches(mask, e->type);
        });
        if (found == m_queue.end())
            return nullptr;
        event = *found;
        // Looking does not change the current event or the input tracking.
        if (!dequeue)
            return event;
        auto last = m_queue.erase(found);
        // Joins a run of adjacent moves into one event with the newest position and the summed
        // deltas: deltaX 3 followed by 4 gives one event with 7. The run ends at the first event
        // with another type, window or modifiers, so a click between two moves keeps its place.
        if (gCoalesceMouse && IsMouseMove(event->type)) {
            // A copy, because the queued event is shared and others may hold it. Without a merge
            // the original object is returned.
            Event merged = *event;
            bool mergedAny = false;
            for (; last != m_queue.end(); last = m_queue.erase(last)) {
                Event const& next = **last;
                if (next.type != merged.type || next.windowNumber != merged.windowNumber
                    || next.modifierFlags != merged.modifierFlags)
                    break;
                double const dx = merged.deltaX + next.deltaX;
                double const dy = merged.deltaY + next.deltaY;
                // Assignment overwrites the deltas, so the sums are taken before it and put back
                // after it.
                merged = next;
                merged.deltaX = dx;
                merged.deltaY = dy;
                mergedAny = true;
            }
            if (mergedAny)
                event = makeEvent(std::move(merged));
        }
    }
    m_currentEvent = event;
    // Called after the lock is released, so code that it reaches can use the queue.
    detail::trackInput(*event);
    return event;
}

std::size_t Application::queuedEventCount() const
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    return m_queue.size();
}

void Application::discardEvents(EventMask mask)
{
    std::lock_guard<std::mutex> lock(m_queueMutex);
    std::erase_if(m_queue, [mask](EventPtr const& e) { return eventMaskMatches(mask, e->type); });
}

void Application::sendEvent(EventPtr const& event)
{
    // A copy: the dispatcher may replace itself while it runs.
    EventDispatcher const dispatcher = m_dispatcher;
    if (!event)
        return;
    // A key typed with command or control may be a key equivalent: the key
    // window's controls, then the main menu, may take it first.
    if (event->type == EventType::KeyDown && (event->modifierFlags & (kModifierCommand | kModifierControl))) {
        if (Window* const key = Window::keyWindow(); key && key->performKeyEquivalent(*event))
            return;
        if (std::shared_ptr<Menu> const menu = m_mainMenu; menu && menu->performKeyEquivalent(*event))
            return;
    }
    // A dispatcher takes the place of delivery to the windows, and does not see keys already taken
    // as equivalents.
    if (dispatcher)
        dispatcher(event);
    else
        sendEventToWindows(*event);
}

// Returns the previous dispatcher, so the caller can put it back or pass events on to it.
Application::EventDispatcher Application::setEventDispatcher(EventDispatcher dispatcher)
{
    return std::exchange(m_dispatcher, std::move(dispatcher));
}

bool Application::isActive() const
{
    // Asked from the process manager each time, so no second copy of the state can drift from it.
    return ProcessManager::frontProcess() == ProcessManager::currentProcess();
}

void Application::activate()
{
    ProcessManager::setFrontProcess(ProcessManager::currentProcess());
}

void Application::hide()
{
    if (m_hidden)
        return;
    // The delegate hears of it while m_hidden still has its old value; a repeated call is ignored
    // and not announced.
    if (m_delegate)
        m_delegate->applicationWillHide();
    m_hidden = true;
}

void Application::unhide()
{
    if (!m_hidden)
        return;
    if (m_delegate)
        m_delegate->applicationWillUnhide();
    m_hidden = false;
}

void Application::requestQuit()
{
    if (m_delegate)
        m_delegate->handleApplicationQuit();
}

namespace detail {

void noteActiveChanged(bool active)
{
    if (!gApplication || !gApplication->delegate())
        return;
    if (active)
        gApplication->delegate()->applicationDidBecomeActive();
    else
        gApplication->delegate()->applicationDidResignActive();
}

void noteScreensChanged()
{
    if (gApplication && gApplication->delegate())
        gApplication->delegate()->applicationDidChangeScreenParameters();
}

void resetApplication()
{
    Application& application = Application::shared();
    // A running loop still indexes its frame, so a reset is allowed only when none is active.
    assert(application.m_frames.empty() && "the application is reset while one of its loops runs");
    application.m_delegate = nullptr;
    application.m_launched = false;
    application.m_hidden = false;
    application.m_currentEvent = nullptr;
    application.m_dispatcher = nullptr;
    application.m_mainMenu = nullptr;
    application.m_appleMenu = nullptr;
    application.m_servicesMenu = nullptr;
    gCoalesceMouse = false;
    std::lock_guard<std::mutex> lock(application.m_queueMutex);
    application.m_queue.clear();
}

} // namespace detail

} // namespace plat::ui
