/*
 * Runs a drag to its end inside View::dragImage, with the pointer's path, modifiers and ending
 * taken from a script rather than from live events. Each point is tracked as input, matched to a
 * destination view through the front-most window there, and reported to that view as entering,
 * updating or leaving. The end then drops, trashes or cancels, and the source hears which
 * operation came of it. With no script the path is empty and the drag is cancelled.
 */
#include <algorithm>
#include <cstdio>
#include <optional>

#include "loop/ClockControl.h"
#include "loop/LoopGuard.h"
#include "plat/ui/Application.h"
#include "plat/ui/DraggingInfo.h"
#include "plat/ui/Pasteboard.h"
#include "plat/ui/View.h"
#include "plat/ui/Window.h"
#include "ui/InputTracking.h"
#include "ui/ScriptedDrags.h"

namespace plat::ui {

namespace {

// The front-most window on screen at a screen point.
Window* WindowAt(Point where)
{
    for (int const number : Window::windowNumbersFrontToBack()) {
        Window* const window = Window::withNumber(number);
        if (window && window->isVisible() && window->frame().contains(where))
            return window;
    }
    return nullptr;
}

// The content view that takes the drag at a point: the one of the window
// there, when it took a type the pasteboard offers.
View* DestinationAt(Point where, Pasteboard const& pasteboard)
{
    // Only the front-most window counts: if its content view takes none of the types, windows
    // behind it are not tried.
    Window* const window = WindowAt(where);
    View* const view = window ? window->contentView() : nullptr;
    if (!view)
        return nullptr;
    std::vector<std::string> const& taken = view->registeredDraggedTypes();
    bool const takes = std::any_of(taken.begin(), taken.end(),
                                   [&](std::string const& type) { return pasteboard.hasType(type); });
    return takes ? view : nullptr;
}

// What the source allows with the modifiers held.
unsigned AllowedWith(unsigned mask, ModifierFlags modifiers)
{
    bool const command = (modifiers & kModifierCommand) != 0;
    bool const option = (modifiers & kModifierOption) != 0;
    // The pair has to be tested before the single keys, or option alone would catch it. With copy
    // and link allowed, option leaves copy, control leaves link and command leaves nothing.
    if (command && option)
        return mask & (kDragOperationCopy | kDragOperationGeneric);
    if (option)
        return mask & kDragOperationCopy;
    if (modifiers & kModifierControl)
        return mask & kDragOperationLink;
    if (command)
        return mask & kDragOperationGeneric;
    return mask;
}

// The pointer as the platform keeps it while the drag runs.
void Track(EventType type, Point where, ModifierFlags modifiers)
{
    detail::trackInput({ .type = type, .locationInWindow = where, .modifierFlags = modifiers });
}

} // namespace

void View::dragImage(gfx::Image* image, Point at, gfx::Size offset, Event const& event, Pasteboard& pasteboard,
                     View* source, bool slideBack)
{
    // Where the image and the pointer start, on the screen.
    Point imageStart { at.x + offset.width, m_frame.height - (at.y + offset.height) };
    Point pointerStart = event.locationInWindow;
    if (m_window) {
        // Both starts become screen points, the space in which the path is compared with window
        // frames; without a window they stay as they are.
        imageStart
            = m_window->convertBaseToScreen({ m_frame.origin.x + imageStart.x, m_frame.origin.y + imageStart.y });
        pointerStart = m_window->convertBaseToScreen(pointerStart);
    }

    std::optional<detail::DragScript> const script = detail::takeDragScript();
    if (!script && loop::detail::clockIsVirtual())
        loop::detail::failLoop("a drag starts with no drag next in the script");
    // The drag's own pointer events are not the application's.
    Application::shared().discardEvents(eventMaskOf(EventType::LeftMouseDragged)
                                        | eventMaskOf(EventType::LeftMouseUp));

    // Without a source nothing is allowed, so a destination's answer is masked to none and a drop
    // cannot happen.
    unsigned const sourceMask = source ? source->draggingSourceOperationMaskForLocal(true) : kDragOperationNone;
    ModifierFlags const modifiers = script ? script->modifiers : 0;
    unsigned const allowed = AllowedWith(sourceMask, modifiers);
    View* destination = nullptr;
    unsigned operation = kDragOperationNone;
    Point where = pointerStart;
    // Captures where by reference, so each call describes the pointer's present place, in the
    // coordinates of that view's own window.
    auto infoAt = [&](View const& view) {
        Window* const window = view.window();
        return DraggingInfo { window ? window->convertScreenToBase(where) : where, window, allowed };
    };

    for (Point const& point : script ? script->path : std::vector<Point> {}) {
        where = point;
        Track(EventType::LeftMouseDragged, where, modifiers);
        View* const under = DestinationAt(where, pasteboard);
        // The old view is told of the exit before the new one of the entry; a point with no taker
        // clears both destination and operation.
        if (under != destination) {
            if (destination)
                destination->draggingExited(infoAt(*destination));
            destination = under;
            operation = destination ? destination->draggingEntered(infoAt(*destination)) & allowed
                                    : kDragOperationNone;
        } else if (destination) {
            operation = destination->draggingUpdated(infoAt(*destination)) & allowed;
        }
    }

    using End = detail::DragScript::End;
    End const end = script ? script->end : End::Cancel;
    Track(EventType::LeftMouseUp, where, modifiers);
    if (end == End::Drop && destination && operation != kDragOperationNone) {
        DraggingInfo const info = infoAt(*destination);
        // Stops at the first refusal: a false prepare skips perform, and a false from either skips
        // conclude and reports no operation.
        if (!destination->prepareForDragOperation(info) || !destination->performDragOperation(info))
            operation = kDragOperationNone;
        else
            destination->concludeDragOperation(info);
    } else {
        if (destination)
            destination->draggingExited(infoAt(*destination));
        operation = end == End::Trash ? allowed & kDragOperationDelete : kDragOperationNone;
    }
    (void)slideBack;

    // The image has moved as far as the pointer: from (100, 200), with the pointer going (110,
    // 210) to (150, 260), it ends at (140, 250).
    Point const ended { imageStart.x + where.x - pointerStart.x, imageStart.y + where.y - pointerStart.y };
    if (source)
        source->draggedImageEndedAt(image, ended, operation);
    // Leaves the tracked input with no modifiers held.
    Track(EventType::FlagsChanged, where, 0);
    if (!script)
        std::fprintf(stderr, "a drag has no one to move it: ended\n");
}

} // namespace plat::ui
