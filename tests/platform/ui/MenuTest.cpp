/*
 * Drives menus first through direct calls, for their entries, submenus, enabling and key
 * equivalents, and then through the scripted user, whose queued key presses and menu choices are
 * played while the application's loop runs or a context menu is open. Actions and delegates append
 * to one Log, so a single comparison checks both what ran and in which order. Choices have to be
 * queued before the menu opens, because popUpContextMenu returns only after the menu has closed
 * and the chosen action has run.
 */
#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plat/loop/Clock.h"
#include "plat/loop/RunLoop.h"
#include "plat/loop/Timer.h"
#include "plat/testing/Loop.h"
#include "plat/testing/Menus.h"
#include "plat/testing/User.h"
#include "plat/ui/Application.h"
#include "plat/ui/Button.h"
#include "plat/ui/KeyCodes.h"
#include "plat/ui/Menu.h"
#include "plat/ui/Window.h"

namespace {

using namespace plat::ui;
using plat::testing::Menus;
using plat::testing::User;

// Entries that write what happened to them into one log.
struct Log {
    std::vector<std::string> lines;

    // The action keeps a pointer to this Log and a copy of the name, so the Log has to be alive
    // and in place whenever the action runs.
    MenuItem::Action action(std::string name)
    {
        return [this, name](MenuItem&) { lines.push_back(name); };
    }
};

// Menus are given the address of a delegate, and the delegate refers to the Log; both have to live
// for as long as the menu may report to them.
class LoggingDelegate : public MenuDelegate {
public:
    LoggingDelegate(Log& log, std::string name) : m_log(log), m_name(std::move(name)) {}
    void menuNeedsUpdate(Menu&) override { m_log.lines.push_back(m_name + " update"); }
    void menuWillOpen(Menu&) override { m_log.lines.push_back(m_name + " open"); }
    void menuDidClose(Menu&) override { m_log.lines.push_back(m_name + " close"); }

private:
    Log& m_log;
    std::string m_name;
};

// Both character fields get the same text, so it has to be given as shift would leave it: "S", not
// "s". The key code keeps its default; these events are matched by their characters.
Event keyDown(std::u16string characters, ModifierFlags flags, EventType type = EventType::KeyDown)
{
    Event event;
    event.type = type;
    event.characters = characters;
    event.charactersIgnoringModifiers = characters;
    event.modifierFlags = flags;
    return event;
}

std::vector<std::u16string> titlesOf(Menu const& menu)
{
    std::vector<std::u16string> titles;
    for (int i = 0; i < menu.numberOfItems(); ++i)
        titles.push_back(menu.itemAtIndex(i)->isSeparatorItem() ? u"-" : menu.itemAtIndex(i)->title());
    return titles;
}

TEST(Menu, EntriesKeepTheirOrderAndRefuseIndexesOutOfRange)
{
    auto menu = std::make_shared<Menu>(u"File");
    menu->addItemWithTitle(u"Open", nullptr, u"o");
    menu->addItem(MenuItem::separatorItem());
    menu->insertItemWithTitle(u"New", nullptr, u"n", 0);
    EXPECT_EQ(titlesOf(*menu), (std::vector<std::u16string> { u"New", u"Open", u"-" }));
    EXPECT_EQ(menu->itemAtIndex(1)->menu(), menu.get());
    // Reading out of range gives null, while inserting or removing out of range throws and leaves
    // the three entries as they were.
    EXPECT_EQ(menu->itemAtIndex(3), nullptr);
    EXPECT_EQ(menu->itemAtIndex(1)->keyEquivalentModifierMask(), kModifierCommand);
    EXPECT_FALSE(menu->itemAtIndex(2)->isEnabled());

    EXPECT_THROW(menu->insertItemWithTitle(u"Far", nullptr, u"", 4), std::out_of_range);
    EXPECT_THROW(menu->removeItemAtIndex(3), std::out_of_range);
    EXPECT_THROW(menu->removeItemAtIndex(-1), std::out_of_range);
    EXPECT_EQ(menu->numberOfItems(), 3);

    // An entry lives on after its menu lets it go, knowing it is in none.
    std::shared_ptr<MenuItem> kept = std::make_shared<MenuItem>(u"Kept", nullptr, u"");
    menu->addItem(kept);
    EXPECT_THROW(menu->addItem(kept), std::logic_error);
    menu->removeItemAtIndex(3);
    EXPECT_EQ(kept->menu(), nullptr);
    menu->addItem(kept);
    // The test still shares ownership of the entry, so it outlives the menu; its link back to the
    // menu has to be cleared, or it would point at a destroyed one.
    menu.reset();
    EXPECT_EQ(kept->menu(), nullptr);
}

TEST(Menu, ASubmenuHasOneSupermenu)
{
    Menu bar(u"");
    Menu other(u"");
    auto file = std::make_shared<Menu>(u"File");
    MenuItem& entry = bar.addItemWithTitle(u"File", nullptr, u"");
    MenuItem& second = other.addItemWithTitle(u"File", nullptr, u"");
    bar.setSubmenu(file, entry);
    EXPECT_EQ(entry.submenu(), file.get());
    EXPECT_EQ(file->supermenu(), &bar);
    bar.setSubmenu(file, entry); // the same again is no change

    EXPECT_THROW(other.setSubmenu(file, second), std::logic_error);
    EXPECT_EQ(second.submenu(), nullptr);
    // Letting go of the old supermenu first is what allows the next call; while the submenu still
    // hung under bar, the same call threw and left the entry without a submenu.
    file->setSupermenu(nullptr);
    other.setSubmenu(file, second);
    EXPECT_EQ(file->supermenu(), &other);

    // An entry removed takes its submenu out of the supermenu.
    other.removeItemAtIndex(0);
    EXPECT_EQ(file->supermenu(), nullptr);
}

TEST(Menu, AutoenablingFollowsActionsAndSubmenus)
{
    Log log;
    Menu menu(u"Edit");
    MenuItem& acting = menu.addItemWithTitle(u"Copy", log.action("copy"), u"c");
    MenuItem& idle = menu.addItemWithTitle(u"Idle", nullptr, u"");
    MenuItem& parent = menu.addItemWithTitle(u"More", nullptr, u"");
    menu.setSubmenu(std::make_shared<Menu>(u"More"), parent);
    // Each state is set to the opposite of what update() should give, so the checks below cannot
    // pass unless update() changed all three. An action or a submenu enables an entry; one with
    // neither is disabled.
    acting.setEnabled(false);
    idle.setEnabled(true);
    parent.setEnabled(false);

    menu.update();
    EXPECT_TRUE(acting.isEnabled());
    EXPECT_FALSE(idle.isEnabled());
    EXPECT_TRUE(parent.isEnabled());

    // Without autoenabling the owner's states stay.
    menu.setAutoenablesItems(false);
    acting.setEnabled(false);
    idle.setEnabled(true);
    menu.update();
    EXPECT_FALSE(acting.isEnabled());
    EXPECT_TRUE(idle.isEnabled());
}

TEST(Menu, KeyEquivalentsNeedTheirKeyAndExactlyTheirModifiers)
{
    Log log;
    auto bar = std::make_shared<Menu>(u"");
    auto file = std::make_shared<Menu>(u"File");
    // The disabled Print entry has an action, so autoenabling would turn it on again and its row
    // would choose "print".
    file->setAutoenablesItems(false);
    bar->setSubmenu(file, bar->addItemWithTitle(u"File", nullptr, u""));
    file->addItemWithTitle(u"Save", log.action("save"), u"s");
    file->addItemWithTitle(u"Save As", log.action("save as"), u"S");
    file->addItemWithTitle(u"Left", log.action("left"), u"\x1c").setKeyEquivalentModifierMask(kModifierControl);
    file->addItemWithTitle(u"Hide", log.action("hide"), u"h")
        .setKeyEquivalentModifierMask(kModifierCommand | kModifierOption);
    file->addItemWithTitle(u"Print", log.action("print"), u"p").setEnabled(false);

    struct Row {
        char const* name;
        Event event;
        char const* chosen; // null: no entry takes the key
    };
    // Entries have command as their mask unless given another. Save As asks for "S" with command
    // only, yet is chosen with shift held, as shift is already told by the upper-case letter.
    // Control on top of command s matches nothing, whereas caps lock is left out of the
    // comparison. The equivalents sit in the File submenu, so the bar has to search below its own
    // entries.
    Row const rows[] = {
        { "command s", keyDown(u"s", kModifierCommand), "save" },
        { "caps lock does not count", keyDown(u"s", kModifierCommand | kModifierCapsLock), "save" },
        { "shifted typing of an upper-case equivalent", keyDown(u"S", kModifierCommand | kModifierShift),
          "save as" },
        { "the letter without its modifier", keyDown(u"s", 0), nullptr },
        { "a modifier too many", keyDown(u"s", kModifierCommand | kModifierControl), nullptr },
        { "control without command", keyDown(u"\x1c", kModifierControl), "left" },
        { "command and option", keyDown(u"h", kModifierCommand | kModifierOption), "hide" },
        { "command alone where option belongs", keyDown(u"h", kModifierCommand), nullptr },
        { "a disabled entry", keyDown(u"p", kModifierCommand), nullptr },
        { "a key-up", keyDown(u"s", kModifierCommand, EventType::KeyUp), nullptr },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        log.lines.clear();
        bool const taken = bar->performKeyEquivalent(row.event);
        EXPECT_EQ(taken, row.chosen != nullptr);
        EXPECT_EQ(log.lines, row.chosen ? std::vector<std::string> { row.chosen } : std::vector<std::string> {});
    }
}

TEST(Menu, KeysWithCommandOrControlReachTheKeyWindowsControlsThenTheMainMenuThenTheWindow)
{
    Log log;
    auto bar = std::make_shared<Menu>(u"");
    auto file = std::make_shared<Menu>(u"File");
    bar->setSubmenu(file, bar->addItemWithTitle(u"File", nullptr, u""));
    file->addItemWithTitle(u"Save", log.action("menu save"), u"s");
    file->addItemWithTitle(u"Close", log.action("menu close"), u"w");
    // With an empty mask this entry would match a bare x if the menu were asked, so its absence
    // from the log shows that plain typing is not offered to the menu.
    file->addItemWithTitle(u"Plain", log.action("menu plain"), u"x").setKeyEquivalentModifierMask(0);
    Application::shared().setMainMenu(bar);

    Window window({ { 100, 100 }, 200, 100 }, "Dialog");
    auto& button = window.add(std::make_unique<Button>(Rect { { 10, 10 }, 80, 20 }, "Close"));
    // The same equivalent as the menu's Close entry, so the log tells which of the two was asked
    // first.
    button.setKeyEquivalent(u"w", kModifierCommand);
    button.setAction([&](Control&) { log.lines.push_back("button close"); });
    window.makeKeyAndOrderFront();
    std::vector<EventType> dispatched;
    Application::shared().setEventDispatcher([&](EventPtr const& event) { dispatched.push_back(event->type); });

    User::pressKey(kKeyS, kModifierCommand);
    User::pressKey(kKeyW, kModifierCommand);
    User::pressKey(kKeyA, kModifierCommand);
    // Typing goes to the window: only keys with command or control are
    // tried as key equivalents.
    User::typeText("x");
    // run() holds the test until the application is stopped, so a one-shot timer does that a
    // second on, when the scripted keys have been played. The empty event posted after stop()
    // gives the loop something to take.
    auto stopper = plat::loop::Timer::create(1.0, false, [](plat::loop::Timer&) {
        Application::shared().stop();
        Application::shared().postEvent(makeEvent(Event {}), false);
    });
    plat::loop::RunLoop::main().addTimer(stopper, plat::loop::kDefaultMode);
    Application::shared().run();

    EXPECT_EQ(log.lines, (std::vector<std::string> { "menu save", "button close" }));
    // Only command-a and x went on, with the modifier keys and the key-ups.
    EXPECT_EQ(std::count(dispatched.begin(), dispatched.end(), EventType::KeyDown), 2);
}

TEST(Menu, AContextMenuTakesTheScriptedChoiceAndActsAfterClosing)
{
    Log log;
    auto menu = std::make_shared<Menu>(u"Context");
    LoggingDelegate delegate(log, "menu");
    menu->setDelegate(&delegate);
    menu->addItemWithTitle(u"Cut", log.action("cut"), u"");
    menu->addItem(MenuItem::separatorItem());
    menu->addItemWithTitle(u"Paste", log.action("paste"), u"");
    auto more = std::make_shared<Menu>(u"More");
    LoggingDelegate moreDelegate(log, "more");
    more->setDelegate(&moreDelegate);
    more->addItemWithTitle(u"Deep", log.action("deep"), u"");
    menu->setSubmenu(more, menu->addItemWithTitle(u"More", nullptr, u""));

    Window window({ { 300, 200 }, 400, 300 }, "Window");
    Event click;
    click.type = EventType::LeftMouseDown;
    click.windowNumber = window.windowNumber();
    click.locationInWindow = { 10, 20 };

    struct Row {
        char const* name;
        std::vector<int> choices;
        std::vector<std::string> lines;
    };
    // Choices are entry indexes: 0 Cut, 1 the separator, 2 Paste, 3 More. { 3, 0 } therefore opens
    // More and picks Deep in it. A menu is updated before it opens, an inner menu closes before
    // the outer one, and the action comes last, after everything has closed. A choice that hits no
    // usable entry closes the menu without an action.
    Row const rows[] = {
        { "an entry", { 2 }, { "menu update", "menu open", "menu close", "paste" } },
        { "dismissed", { -1 }, { "menu update", "menu open", "menu close" } },
        { "a separator", { 1 }, { "menu update", "menu open", "menu close" } },
        { "past the end", { 9 }, { "menu update", "menu open", "menu close" } },
        { "in a submenu",
          { 3, 0 },
          { "menu update", "menu open", "more update", "more open", "more close", "menu close", "deep" } },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        log.lines.clear();
        for (int const choice : row.choices)
            User::chooseMenuEntry(choice);
        Menu::popUpContextMenu(*menu, click, window.contentView());
        EXPECT_EQ(log.lines, row.lines);
        EXPECT_EQ(User::pendingActions(), 0u);
    }

    // The record runs on over all rows: each of the five opened Context once, and the last opened
    // More as well, which makes six with More at index 5. The location is on the screen: { 10, 20
    // } in a window at { 300, 200 } is { 310, 220 }.
    std::vector<plat::testing::OpenedMenu> const opened = Menus::opened();
    ASSERT_EQ(opened.size(), 6u);
    EXPECT_EQ(opened[0].title, u"Context");
    EXPECT_EQ(opened[0].numberOfItems, 4);
    EXPECT_TRUE(opened[0].context);
    EXPECT_EQ(opened[0].windowNumber, window.windowNumber());
    EXPECT_EQ(opened[0].location, window.convertBaseToScreen({ 10, 20 }));
    EXPECT_EQ(opened[5].title, u"More");
    EXPECT_FALSE(opened[5].context);
}

TEST(Menu, AContextMenuWithoutAChoiceNextFailsTheTestClosed)
{
    Log log;
    Menu menu(u"Context");
    LoggingDelegate delegate(log, "menu");
    menu.setDelegate(&delegate);
    menu.addItemWithTitle(u"Cut", log.action("cut"), u"");
    // The next scripted step is typing, not a menu choice, so the open menu has nothing to go on
    // with. It throws, but only after telling its delegate that it closed, and without running an
    // action.
    User::typeText("x");
    EXPECT_THROW(Menu::popUpContextMenu(menu, Event {}, nullptr), plat::testing::LoopFailure);
    EXPECT_EQ(log.lines, (std::vector<std::string> { "menu update", "menu open", "menu close" }));
    plat::testing::Loop::reset();
}

TEST(Menu, ALoopWaitsForNoMenuChoice)
{
    // No menu is open to use this choice. The loop waits out its second, returns no event and
    // leaves the choice pending.
    User::chooseMenuEntry(0);
    EXPECT_EQ(Application::shared().nextEvent(kEventMaskAny, plat::loop::Clock::now() + 1.0,
                                              plat::loop::kDefaultMode, true),
              nullptr);
    EXPECT_EQ(User::pendingActions(), 1u);
}

} // namespace
