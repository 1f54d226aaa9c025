#pragma once

#ifndef PLAT_TESTING
#error "plat/testing/ is the stand-in's test-control surface: only tests, the test host and tools include it"
#endif

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "plat/ui/Event.h"
#include "plat/ui/KeyCodes.h"
#include "plat/ui/Point.h"

namespace plat::gfx {
class BitmapContext;
}

namespace plat::ui {
class Window;
}

namespace plat::testing {

// The scripted user: one queue of actions for tests and for the command-line
// host. Whenever a loop would wait, the next action is turned into events
// and queued in the application, as a real user's input arrives while the
// program waits for it; a scripted pause holds the script while the clock
// moves on. Keys are typed on the current keyboard layout (the US key
// positions while there is none), with the key codes, characters and
// modifier-key events a real keyboard gives.
class User {
public:
    enum class Button { Left, Right, Other };

    // One key press per character (shift where the layout needs it); a line
    // feed presses Return. Throws std::invalid_argument, queueing nothing,
    // for text that is not UTF-8 or has a character the layout cannot type.
    static void typeText(std::string_view utf8);

    // Presses and releases a key with modifiers held (the modifier keys go
    // down before it and up after it, each with its flags-changed event).
    // Holding control turns a letter and [ \ ] into control characters, as
    // a keyboard does.
    static void pressKey(ui::KeyCode code, ui::ModifierFlags modifiers = 0);

    // Moves the pointer to a point on the screen, when it is elsewhere, and
    // clicks a button there `clickCount` times in a row (a double click is
    // 2), with modifiers held.
    static void click(ui::Point where, ui::ModifierFlags modifiers = 0, int clickCount = 1,
                      Button button = Button::Left);

    // Moves the pointer to a point on the screen, when it is elsewhere, with
    // modifiers held (pressed before the move, released after it).
    static void moveTo(ui::Point where, ui::ModifierFlags modifiers = 0);

    // Moves the pointer to a point on the screen, when it is elsewhere, and
    // turns the scroll wheel there by the platform's deltas (dx, dy): a
    // positive dy turns it away from the user, asking to scroll up; with
    // modifiers held.
    static void scrollWheel(ui::Point where, double dx, double dy, ui::ModifierFlags modifiers = 0);

    // Moves the pointer to a point on the screen and presses the left
    // button there, holding it: until release, moveTo drags and wait holds
    // the button down. Release lets it go where the pointer is.
    static void press(ui::Point where);
    static void release();

    // Moves the pointer to `from`, presses the left button there, drags it
    // to `to` in `steps` equal moves (at least one) and releases it there,
    // with modifiers held.
    static void drag(ui::Point from, ui::Point to, ui::ModifierFlags modifiers = 0, int steps = 4);

    // Acts on the frame of a window, by its number, with the left button,
    // where that part of its frame is when the action is fed: clicks its
    // close box; drags its title bar by (dx, dy) (screen coordinates, y
    // up); drags its resize corner so that the frame grows by the width
    // and height given. Under test, a window that is gone or has no such
    // part fails the loop.
    static void clickCloseBox(int window);
    static void moveWindow(int window, double dx, double dy);
    static void resizeWindow(int window, double dWidth, double dHeight);

    // Presses modifier keys and holds them (each with its flags-changed
    // event) across the steps that follow: their keys, clicks, moves and
    // drags carry the held modifiers besides their own, and release only
    // their own. releaseModifiers lets the held ones go. As a person holding
    // option while the pointer travels to a button, and letting go later.
    static void holdModifiers(ui::ModifierFlags modifiers);
    static void releaseModifiers();

    // Hands the key window and its content raster (its content drawn whole) to
    // `look` when the script reaches this step, as a person looks at the
    // screen before the next action. Under test, a step with no key window
    // fails the loop.
    using Look = std::function<void(ui::Window& window, gfx::BitmapContext const& raster)>;
    static void snapshot(Look look);

    // Does nothing for this long, counted from the first time a loop would
    // wait with the pause next in the script.
    static void wait(double seconds);

    // Answers the next file panel (plat::ui::RunFilePanel): OK with these
    // files (paths, taken from the working directory when relative), or
    // Cancel. A panel takes the answer only when it is the script's next
    // action; loops feed no input from it.
    static void chooseFiles(std::vector<std::string> paths);
    static void cancelFilePanel();

    // Chooses entry `index` (from 0) of the next menu that opens: a context
    // menu, or the submenu of the entry chosen before, which opens at once,
    // so that the next choice is made in it. Choosing a separator, a
    // disabled entry or an index past the end closes the menus with no
    // choice, as does a negative index (dismissMenu). A menu takes the
    // choice only when it is the script's next action; loops feed no input
    // from it. A click that is the script's next action when a menu opens
    // closes the menu with no choice, as a click outside a menu does: the
    // menu takes its press and release, which reach no window.
    static void chooseMenuEntry(int index);
    static void dismissMenu();

    // Answers the next alert (plat::ui::RunAlert) by pressing a button, by
    // the platform's code: 1 the first, 0 the second, -1 the third. An
    // alert takes the answer only when it is the script's next action;
    // loops feed no input from it. Under test, an answer that names a
    // button the alert does not have fails the loop.
    static void answerAlert(int response);
    // Moves the next drag (plat::ui::View::dragImage): the pointer visits
    // the points on the screen in order, with modifiers held, and the drag
    // ends at the last (where it started, without points): dropped there,
    // cancelled (as with Escape), or dropped on the trash. A drag takes the
    // moves only when they are the script's next action; loops feed no
    // input from them.
    enum class DragEnd { Drop, Cancel, Trash };
    static void moveDrag(std::vector<ui::Point> path, DragEnd end = DragEnd::Drop, ui::ModifierFlags modifiers = 0);

    static std::size_t pendingActions();
    static void clear();
};

} // namespace plat::testing
