// This file implements part of the test-control surface.
#define PLAT_TESTING 1

#include "plat/testing/User.h"

#include <algorithm>
#include <cstdio>
#include <deque>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <variant>
#include <vector>

#include "loop/ClockControl.h"
#include "loop/LoopGuard.h"
#include "loop/WaitFeed.h"
#include "plat/gfx/BitmapContext.h"
#include "plat/ui/Application.h"
#include "plat/ui/InputState.h"
#include "plat/ui/Window.h"
#include "ui/Keyboard.h"
#include "ui/ScriptedAlerts.h"
#include "ui/ScriptedDrags.h"
#include "ui/ScriptedMenus.h"
#include "ui/ScriptedPanels.h"

namespace plat::testing {

namespace {

using ui::Event;
using ui::EventType;
using ui::ModifierFlags;

// One key going down and up; the modifiers are pressed before it and let go after it, except those
// the script already holds.
struct KeyPress {
    ui::KeyCode code;
    ModifierFlags modifiers;
};

// User::click raises count to at least 1, so a queued click has at least one press and release
// pair.
struct Click {
    ui::Point where;
    ModifierFlags modifiers;
    int count;
    User::Button button;
};

// Moves the pointer with the modifiers down; when the pointer is already there, only the modifier
// events come out.
struct Move {
    ui::Point where;
    ModifierFlags modifiers;
};

// The left button going down where the pointer is moved to, or up where
// the pointer is.
struct Hold {
    ui::Point where;
    bool down;
};

// The pointer is brought to `where` first, then one scroll event carries both deltas.
struct Wheel {
    ui::Point where;
    double dx;
    double dy;
    ModifierFlags modifiers;
};

// `steps` is the divisor in EventSequence::drag and must stay at 1 or more; User::drag sees to
// that.
struct Drag {
    ui::Point from;
    ui::Point to;
    ModifierFlags modifiers;
    int steps;
};

// A press on a part of a window's frame: its close box, its title bar
// moved by a delta, its resize corner moved by a delta; where the part is
// is read when the action is fed.
struct FrameAction {
    // CloseBox is clicked and ignores the delta; the other two parts are dragged by it.
    enum class Part { CloseBox, TitleBar, ResizeCorner };
    int window;
    Part part;
    ui::Point delta;
};

// Modifier keys going down and staying held, or the held ones going up.
struct HoldModifiers {
    ModifierFlags modifiers;
    bool down;
};

struct Snapshot {
    User::Look look;
};

// The end time is fixed when feed first reaches the pause, not when it is queued, so time spent on
// earlier actions does not shorten it.
struct Pause {
    double seconds;
    bool started { false };
    double until { 0.0 };
};

using ui::detail::AlertAnswer;
using ui::detail::DragScript;
using ui::detail::MenuChoice;
using ui::detail::PanelAnswer;

using Action
    = std::variant<KeyPress, Click, Move, Hold, HoldModifiers, Snapshot, Wheel, Drag, FrameAction, Pause, PanelAnswer,
                   MenuChoice, AlertAnswer, DragScript>;

// The queued actions, oldest first. Input and pauses leave the front through feed; answers for
// panels, menus, alerts and drags leave it through takeNext. Only the front is looked at, so order
// decides what may happen next.
std::deque<Action> gScript;
// Whether the script holds the left button down (User::press) now.
bool gHeld = false;
// The modifiers the script holds across steps (User::holdModifiers).
ModifierFlags gHeldModifiers = 0;

// Builds the events of one action, stamped with the time it is fed. The
// modifiers the script holds across steps are held from the start and are
// not released at the end.
class EventSequence {
public:
    // m_kept remembers what was held at the start, which is how releaseModifiers tells the
    // script's keys from those pressed for this action.
    explicit EventSequence(double now)
        : m_now(now)
        , m_held(gHeldModifiers)
        , m_kept(gHeldModifiers)
    {
    }

    // Adds one FlagsChanged event for each asked modifier that is not down yet. With shift held by
    // the script, asking for shift and control adds an event for control alone.
    void pressModifiers(ModifierFlags modifiers)
    {
        for (ui::detail::ModifierKey const& m : ui::detail::kModifierKeys) {
            if ((modifiers & m.flag) && !(m_held & m.flag))
                flagsChanged(m.code, m_held | m.flag);
        }
    }

    // Releases what this sequence pressed; with `kept` also what the
    // script held before.
    void releaseModifiers(bool kept = false)
    {
        // Walks the table backwards, so modifiers pressed in one call go up in the reverse of the
        // order they went down.
        for (auto m = std::rbegin(ui::detail::kModifierKeys); m != std::rend(ui::detail::kModifierKeys); ++m) {
            if ((m_held & m->flag) && (kept || !(m_kept & m->flag)))
                flagsChanged(m->code, m_held & ~m->flag);
        }
    }

    // What is down after the events built so far; eventsOf(HoldModifiers) stores it for the
    // sequences that follow.
    ModifierFlags held() const { return m_held; }

    // Adds a KeyDown and a KeyUp with the same characters, read from the modifiers held at this
    // moment; pressModifiers therefore has to run first.
    void key(ui::KeyCode code)
    {
        bool const shift = (m_held & ui::kModifierShift) != 0;
        char16_t const plain = ui::detail::characterOf(code, shift);
        // A key without a character gives a zero here, and both strings stay empty rather than
        // holding a NUL.
        std::u16string const ignoringModifiers = plain ? std::u16string(1, plain) : std::u16string();
        std::u16string characters = ignoringModifiers;
        // Control changes `characters` only. Control with c gives 0x03 there, while
        // charactersIgnoringModifiers stays "c".
        if ((m_held & ui::kModifierControl) && plain)
            characters.assign(1, controlCharacter(plain));

        for (EventType const type : { EventType::KeyDown, EventType::KeyUp }) {
            // The reference is good until the next add, which may move the vector's storage; each
            // pass takes a new one.
            Event& event = add(type);
            event.modifierFlags |= ui::detail::flagsOfKey(code);
            event.keyCode = code;
            event.characters = characters;
            event.charactersIgnoringModifiers = ignoringModifiers;
        }
    }

    // Clicks are numbered from 1: a count of 2 gives down 1, up 1, down 2, up 2, all at one place
    // and with one timestamp.
    void click(ui::Point where, int count, User::Button button)
    {
        moveTo(where);
        for (int n = 1; n <= count; ++n) {
            press(where, button, n);
            release(where, button, n);
        }
    }

    void move(ui::Point where) { moveTo(where); }

    // A release has no place of its own: it happens where the pointer is when the action is fed.
    void hold(ui::Point where, bool down)
    {
        if (down) {
            moveTo(where);
            press(where, User::Button::Left, 1);
        } else {
            release(ui::InputState::mouseLocation(), User::Button::Left, 1);
        }
    }

    void wheel(ui::Point where, double dx, double dy)
    {
        moveTo(where);
        Event& turn = add(EventType::ScrollWheel);
        turn.locationInWindow = where;
        turn.deltaX = dx;
        turn.deltaY = dy;
    }

    void drag(ui::Point from, ui::Point to, int steps)
    {
        moveTo(from);
        press(from, User::Button::Left, 1);
        for (int n = 1; n <= steps; ++n) {
            // Runs from 1/steps up to 1, so the press point is not repeated. From x 0 to x 40 in 4
            // steps the drags are at 10, 20, 30 and 40.
            double const t = double(n) / steps;
            add(EventType::LeftMouseDragged).locationInWindow
                = { from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t };
        }
        release(to, User::Button::Left, 1);
    }

    std::vector<Event>& events() { return m_events; }

private:
    // The character that control makes of a plain one. For letters the low five bits are kept, so
    // c (0x63) and C (0x43) both give 0x03; characters without a case here come back unchanged.
    static char16_t controlCharacter(char16_t c)
    {
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
            return static_cast<char16_t>(c & 0x1F);
        switch (c) {
        case u'[':
            return 0x1B;
        case u'\\':
            return 0x1C;
        case u']':
            return 0x1D;
        default:
            return c;
        }
    }

    // Adds nothing when the pointer is already there. The comparison is with the current input
    // state; events of this sequence are not posted yet and do not count.
    void moveTo(ui::Point where)
    {
        // While the script holds the button, a move drags.
        if (ui::InputState::mouseLocation() != where)
            add(gHeld ? EventType::LeftMouseDragged : EventType::MouseMoved).locationInWindow = where;
    }

    // The press and release events of a button.
    static std::pair<EventType, EventType> buttonTypes(User::Button button)
    {
        switch (button) {
        case User::Button::Left:
            return { EventType::LeftMouseDown, EventType::LeftMouseUp };
        case User::Button::Right:
            return { EventType::RightMouseDown, EventType::RightMouseUp };
        case User::Button::Other:
            // Leaves the switch for the shared return below, which also serves any value outside
            // the enumeration.
            break;
        }
        return { EventType::OtherMouseDown, EventType::OtherMouseUp };
    }

    void press(ui::Point where, User::Button button, int clickCount)
    {
        Event& down = add(buttonTypes(button).first);
        down.locationInWindow = where;
        down.clickCount = clickCount;
        down.pressure = 1.0f;
    }

    void release(ui::Point where, User::Button button, int clickCount)
    {
        Event& up = add(buttonTypes(button).second);
        up.locationInWindow = where;
        up.clickCount = clickCount;
    }

    // Stamps a new event with the feed time and the modifiers down now. The returned reference
    // must not be used after another add.
    Event& add(EventType type)
    {
        Event& event = m_events.emplace_back();
        event.type = type;
        event.timestamp = m_now;
        event.modifierFlags = m_held;
        return event;
    }

    void flagsChanged(ui::KeyCode code, ModifierFlags held)
    {
        // Set before add, so the event carries the flags as they are after the change.
        m_held = held;
        add(EventType::FlagsChanged).keyCode = code;
    }

    double m_now;
    // The modifiers down at this point of the sequence.
    ModifierFlags m_held;
    // The modifiers held before the sequence began; a plain releaseModifiers leaves them down.
    ModifierFlags m_kept;
    std::vector<Event> m_events;
};

std::vector<Event> eventsOf(KeyPress const& press, double now)
{
    EventSequence sequence(now);
    // A modifier key pressed by itself only changes the flags.
    ModifierFlags const own = ui::detail::modifierOfKey(press.code);
    sequence.pressModifiers(press.modifiers);
    if (own) {
        // Adds no second event when the same modifier was already among press.modifiers or held by
        // the script.
        sequence.pressModifiers(own);
    } else {
        sequence.key(press.code);
    }
    sequence.releaseModifiers();
    // events() returns a reference to the member, so the move hands the vector over where a plain
    // return would copy it.
    return std::move(sequence.events());
}

std::vector<Event> eventsOf(Click const& click, double now)
{
    EventSequence sequence(now);
    sequence.pressModifiers(click.modifiers);
    sequence.click(click.where, click.count, click.button);
    sequence.releaseModifiers();
    return std::move(sequence.events());
}

std::vector<Event> eventsOf(Move const& move, double now)
{
    EventSequence sequence(now);
    sequence.pressModifiers(move.modifiers);
    sequence.move(move.where);
    sequence.releaseModifiers();
    return std::move(sequence.events());
}

std::vector<Event> eventsOf(Hold const& hold, double now)
{
    EventSequence sequence(now);
    sequence.hold(hold.where, hold.down);
    // Changed only after the events are built: the move that leads up to a first press must still
    // be a plain MouseMoved, and moveTo reads gHeld to decide.
    gHeld = hold.down;
    return std::move(sequence.events());
}

std::vector<Event> eventsOf(HoldModifiers const& hold, double now)
{
    EventSequence sequence(now);
    if (hold.down)
        sequence.pressModifiers(hold.modifiers);
    else
        sequence.releaseModifiers(true);
    // Later sequences start from this. Holds add up: shift and then control leaves both held until
    // one release lets go of all of them.
    gHeldModifiers = sequence.held();
    return std::move(sequence.events());
}

// Runs the look at the key window, its content drawn whole now; no events.
std::vector<Event> eventsOf(Snapshot const& snapshot, double)
{
    // The key window is looked up when the action is fed, so it may be one that earlier actions
    // opened or made key.
    ui::Window* const window = ui::Window::keyWindow();
    ui::View* const content = window ? window->contentView() : nullptr;
    if (!content) {
        // On a virtual clock a missing window or content view fails the loop; otherwise the look
        // is skipped.
        if (loop::detail::clockIsVirtual())
            loop::detail::failLoop("the script looks at the key window, and there is none");
        return {};
    }
    // Marking the whole view first makes displayIfNeeded draw all of it, whatever was marked
    // before.
    content->setNeedsDisplay(true);
    content->displayIfNeeded();
    // A view of no size or one too large to be backed has no raster, and then the look is not
    // called.
    if (gfx::BitmapContext const* const raster = content->backing())
        snapshot.look(*window, *raster);
    return {};
}

std::vector<Event> eventsOf(Wheel const& wheel, double now)
{
    EventSequence sequence(now);
    sequence.pressModifiers(wheel.modifiers);
    sequence.wheel(wheel.where, wheel.dx, wheel.dy);
    sequence.releaseModifiers();
    return std::move(sequence.events());
}

std::vector<Event> eventsOf(Drag const& drag, double now)
{
    EventSequence sequence(now);
    sequence.pressModifiers(drag.modifiers);
    sequence.drag(drag.from, drag.to, drag.steps);
    sequence.releaseModifiers();
    return std::move(sequence.events());
}

std::vector<Event> eventsOf(FrameAction const& action, double now)
{
    // Found by number at feed time, so a window that has been destroyed gives null instead of a
    // dangling pointer.
    ui::Window const* const window = ui::Window::withNumber(action.window);
    std::optional<ui::Rect> part;
    if (window) {
        ui::Rect const frame = window->frame();
        double const bar = window->titleBarHeight();
        switch (action.part) {
        case FrameAction::Part::CloseBox:
            part = window->closeBoxFrame();
            break;
        case FrameAction::Part::TitleBar:
            // The middle of the title bar as a rectangle of no size, so the centre computed below
            // is the point itself. Without a title bar the part stays unset.
            if (bar > 0)
                part = ui::Rect { { frame.origin.x + frame.width / 2, frame.origin.y + frame.height - bar / 2 }, 0, 0 };
            break;
        case FrameAction::Part::ResizeCorner:
            part = window->resizeCornerFrame();
            break;
        }
    }
    // Reached for an unknown window as well as for one whose style lacks the part.
    if (!part) {
        if (loop::detail::clockIsVirtual())
            loop::detail::failLoop("the script acts on a part of a window that is not there");
        return {};
    }
    // Aims at the centre of the part, in the coordinates of the window's frame.
    ui::Point const at { part->origin.x + part->width / 2, part->origin.y + part->height / 2 };
    EventSequence sequence(now);
    if (action.part == FrameAction::Part::CloseBox)
        sequence.click(at, 1, User::Button::Left);
    else
        sequence.drag(at, { at.x + action.delta.x, at.y + action.delta.y }, 4);
    return std::move(sequence.events());
}

// The loop's source of scripted input. Takes at most one input action per call and returns true
// when it took one, even if that built no events, as a snapshot does. False means nothing can be
// fed now: the script is empty, a pause is running or an answer waits for its asker.
bool feed(double now, double& holdUntil)
{
    while (!gScript.empty()) {
        // A file panel answer waits for its panel, a menu choice for its
        // menu, an alert's answer for the alert, a drag's moves for the
        // drag; none is input for a loop.
        if (std::holds_alternative<PanelAnswer>(gScript.front()) || std::holds_alternative<MenuChoice>(gScript.front())
            || std::holds_alternative<AlertAnswer>(gScript.front())
            || std::holds_alternative<DragScript>(gScript.front()))
            return false;
        if (auto* pause = std::get_if<Pause>(&gScript.front())) {
            // The first visit starts the pause: 2 seconds reached at 10 run until 12, and a call
            // at 12 goes on to the next action at once.
            if (!pause->started) {
                pause->started = true;
                pause->until = now + pause->seconds;
            }
            if (now < pause->until) {
                // Lowered, never raised, so an earlier time the caller already has is kept.
                holdUntil = std::min(holdUntil, pause->until);
                return false;
            }
            gScript.pop_front();
            continue;
        }
        std::vector<Event> const events = std::visit(
            [now](auto const& action) -> std::vector<Event> {
                using Kind = std::decay_t<decltype(action)>;
                // These kinds are dealt with above and do not get here, but std::visit needs the
                // lambda to compile for every alternative, and they have no eventsOf.
                if constexpr (std::is_same_v<Kind, Pause> || std::is_same_v<Kind, PanelAnswer>
                              || std::is_same_v<Kind, MenuChoice> || std::is_same_v<Kind, AlertAnswer>
                              || std::is_same_v<Kind, DragScript>)
                    return {};
                else
                    return eventsOf(action, now);
            },
            gScript.front());
        // The action leaves the script before its events are posted.
        gScript.pop_front();
        for (Event const& event : events)
            ui::Application::shared().postEvent(ui::makeEvent(event), false);
        return true;
    }
    return false;
}

// Every User action is queued through here, so feed is registered by the time the script has
// something to give.
void append(Action action)
{
    loop::detail::setWaitFeed(&feed);
    gScript.push_back(std::move(action));
}

// Decodes UTF-8 into UTF-16 code units; characters past the basic plane
// come out as surrogates, which no key types.
std::u16string decodeUtf8(std::string_view text)
{
    std::u16string out;
    std::size_t i = 0;
    while (i < text.size()) {
        auto const lead = static_cast<unsigned char>(text[i]);
        // The lead byte's top bits give the length; 0 marks a byte that cannot start a character,
        // such as a continuation byte.
        int const length = lead < 0x80 ? 1 : (lead >> 5) == 0x6 ? 2 : (lead >> 4) == 0xE ? 3 : (lead >> 3) == 0x1E ? 4 : 0;
        if (length == 0 || i + static_cast<std::size_t>(length) > text.size())
            throw std::invalid_argument("scripted text is not UTF-8");
        // Keeps the lead byte's payload bits: five, four or three for lengths 2, 3 and 4. The
        // bytes C3 A9 give 3, then (3 << 6) | 0x29 = 0xE9.
        char32_t c = length == 1 ? lead : lead & (0x7F >> length);
        for (int k = 1; k < length; ++k) {
            auto const next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80)
                throw std::invalid_argument("scripted text is not UTF-8");
            c = (c << 6) | (next & 0x3F);
        }
        i += static_cast<std::size_t>(length);
        if (c >= 0x10000) {
            // Splits the remaining 20 bits in two halves: U+1F600 leaves 0xF600, which gives D83D
            // and DE00.
            c -= 0x10000;
            out += static_cast<char16_t>(0xD800 + (c >> 10));
            out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            out += static_cast<char16_t>(c);
        }
    }
    return out;
}

} // namespace

// Every character is looked up before any press is queued, so text that is malformed or cannot be
// typed throws and leaves the script as it was.
void User::typeText(std::string_view utf8)
{
    std::vector<Action> presses;
    for (char16_t const c : decodeUtf8(utf8)) {
        auto const stroke = ui::detail::keyStrokeFor(c);
        if (!stroke) {
            char message[64];
            std::snprintf(message, sizeof message, "the keyboard layout cannot type U+%04X", unsigned(c));
            throw std::invalid_argument(message);
        }
        presses.emplace_back(KeyPress { stroke->code, stroke->shift ? ui::kModifierShift : 0 });
    }
    for (Action& press : presses)
        append(std::move(press));
}

void User::pressKey(ui::KeyCode code, ui::ModifierFlags modifiers)
{
    append(KeyPress { code, modifiers });
}

// A count below 1 is taken as 1.
void User::click(ui::Point where, ui::ModifierFlags modifiers, int clickCount, Button button)
{
    append(Click { where, modifiers, std::max(clickCount, 1), button });
}

void User::moveTo(ui::Point where, ui::ModifierFlags modifiers)
{
    append(Move { where, modifiers });
}

// Stays down across the following actions until release; moves in between arrive as drags.
void User::press(ui::Point where) { append(Hold { where, true }); }

// The point is left empty because the button goes up where the pointer then is.
void User::release() { append(Hold { {}, false }); }

void User::scrollWheel(ui::Point where, double dx, double dy, ModifierFlags modifiers)
{
    append(Wheel { where, dx, dy, modifiers });
}

// Fewer than one step becomes 1, which keeps the division in EventSequence::drag away from zero.
void User::drag(ui::Point from, ui::Point to, ui::ModifierFlags modifiers, int steps)
{
    append(Drag { from, to, modifiers, std::max(steps, 1) });
}

void User::clickCloseBox(int window)
{
    append(FrameAction { window, FrameAction::Part::CloseBox, {} });
}

void User::moveWindow(int window, double dx, double dy)
{
    append(FrameAction { window, FrameAction::Part::TitleBar, { dx, dy } });
}

// Vertical coordinates grow upwards and the corner is at the bottom, so growing by 20 drags it by
// -20.
void User::resizeWindow(int window, double dWidth, double dHeight)
{
    append(FrameAction { window, FrameAction::Part::ResizeCorner, { dWidth, -dHeight } });
}

// Adds to what is already held; actions fed later carry these flags until releaseModifiers.
void User::holdModifiers(ui::ModifierFlags modifiers)
{
    append(HoldModifiers { modifiers, true });
}

void User::releaseModifiers()
{
    append(HoldModifiers { 0, false });
}

void User::snapshot(Look look)
{
    append(Snapshot { std::move(look) });
}

// Holds back everything queued after it, answers included, since they cannot reach the front
// before the pause is over.
void User::wait(double seconds)
{
    append(Pause { seconds });
}

void User::chooseFiles(std::vector<std::string> paths)
{
    append(PanelAnswer { std::move(paths) });
}

// No list at all stands for cancelling, as distinct from an empty list of paths.
void User::cancelFilePanel()
{
    append(PanelAnswer { std::nullopt });
}

// Any negative index becomes -1, the same choice dismissMenu queues.
void User::chooseMenuEntry(int index)
{
    append(MenuChoice { index < 0 ? -1 : index });
}

void User::dismissMenu()
{
    append(MenuChoice { -1 });
}

void User::answerAlert(int response)
{
    append(AlertAnswer { response });
}

void User::moveDrag(std::vector<ui::Point> path, DragEnd end, ui::ModifierFlags modifiers)
{
    // Indexed by the value of DragEnd, so the entries must stay in the order of that enumeration.
    DragScript::End const ends[] = { DragScript::End::Drop, DragScript::End::Cancel, DragScript::End::Trash };
    append(DragScript { std::move(path), ends[static_cast<int>(end)], modifiers });
}

// Counts what is still queued, including a pause that is running and answers not asked for yet.
std::size_t User::pendingActions()
{
    return gScript.size();
}

// Forgets held buttons and modifiers without posting their release events.
void User::clear()
{
    gScript.clear();
    gHeld = false;
    gHeldModifiers = 0;
}

} // namespace plat::testing

namespace plat::ui::detail {

namespace {

// The script's next action when it is of that kind, taken off the script.
template <class Answer>
std::optional<Answer> takeNext()
{
    using testing::gScript;
    // Only the front counts: an answer behind another action is not found until that action has
    // gone.
    if (gScript.empty() || !std::holds_alternative<Answer>(gScript.front()))
        return std::nullopt;
    // Moved out before the pop destroys the element.
    Answer answer = std::get<Answer>(std::move(gScript.front()));
    gScript.pop_front();
    return answer;
}

} // namespace

std::optional<PanelAnswer> takePanelAnswer() { return takeNext<PanelAnswer>(); }

std::optional<AlertAnswer> takeAlertAnswer() { return takeNext<AlertAnswer>(); }

std::optional<MenuChoice> takeMenuChoice() { return takeNext<MenuChoice>(); }

// Uses up a whole queued click without making events from it; its place, count and modifiers are
// dropped.
bool takeClosingClick() { return takeNext<testing::Click>().has_value(); }

std::optional<DragScript> takeDragScript() { return takeNext<DragScript>(); }

} // namespace plat::ui::detail
