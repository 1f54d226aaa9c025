// This file implements part of the test-control surface.
#define PLAT_TESTING 1

#include "plat/ui/Menu.h"

#include <cstdio>
#include <stdexcept>
#include <utility>

#include "loop/ClockControl.h"
#include "loop/LoopGuard.h"
#include "plat/testing/Menus.h"
#include "plat/ui/Application.h"
#include "plat/ui/Screen.h"
#include "plat/ui/Window.h"
#include "ui/ScriptedMenus.h"

namespace plat::ui {

namespace {

// The menus opened so far, oldest first. noteMenuOpened appends, Menus::opened copies the list out
// and resetMenus empties it.
std::vector<testing::OpenedMenu> gOpened;

// The modifiers that count when a key equivalent is compared. Others, such as caps lock, are
// masked off on both sides, so they neither help nor prevent a match.
constexpr ModifierFlags kKeyEquivalentFlags = kModifierShift | kModifierControl | kModifierOption | kModifierCommand;

// Folds A to Z only; every other character, accented capitals included, comes back as it is.
char16_t lowered(char16_t c)
{
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

// An upper-case letter in a key equivalent stands for shift; see matchesKeyEquivalent.
bool hasUpperCaseLetter(std::u16string const& text)
{
    for (char16_t const c : text) {
        if (c >= u'A' && c <= u'Z')
            return true;
    }
    return false;
}

// Case is ignored because shift is judged by the modifier flags and not by the letter typed.
bool sameKey(std::u16string const& a, std::u16string const& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lowered(a[i]) != lowered(b[i]))
            return false;
    }
    return true;
}

// Whether the key-down types the entry's key equivalent with exactly the
// modifiers of its mask.
bool matchesKeyEquivalent(MenuItem const& item, Event const& event)
{
    // An entry without a key equivalent has an empty string here, which must not match an event
    // that carries no characters.
    std::u16string const& key = item.keyEquivalent();
    if (key.empty() || !sameKey(key, event.charactersIgnoringModifiers))
        return false;
    ModifierFlags wanted = item.keyEquivalentModifierMask() & kKeyEquivalentFlags;
    // A key of "S" with a mask of command wants command and shift together, the same as "s" with
    // both in the mask. Command alone then fails the comparison below, since the flags must be
    // equal and not merely included.
    if (hasUpperCaseLetter(key))
        wanted |= kModifierShift;
    return (event.modifierFlags & kKeyEquivalentFlags) == wanted;
}

// The limit is itself allowed. Insertion passes the number of entries, so that the end is a valid
// place; access passes one less, which is -1 for an empty menu and makes every index throw.
void checkIndex(int index, int limit)
{
    if (index < 0 || index > limit)
        throw std::out_of_range("menu index out of range");
}

} // namespace

// Opens a menu as the user does and takes the user's choice in it, opening
// the submenu of a chosen entry that has one; closes the menu again and
// answers the entry chosen (in this menu or a submenu), or null.
std::shared_ptr<MenuItem> Menu::track(Menu& menu)
{
    // The delegate's hooks may let go of the menu's last other owner.
    std::shared_ptr<Menu> const keep = menu.weak_from_this().lock();
    if (MenuDelegate* const delegate = menu.delegate())
        delegate->menuNeedsUpdate(menu);
    // This comes after menuNeedsUpdate, so that entries the delegate has just added get their
    // enabled state too.
    menu.update();
    // The delegate is asked for again at each step, because a hook may have replaced or removed
    // it.
    if (MenuDelegate* const delegate = menu.delegate())
        delegate->menuWillOpen(menu);

    // The choice is taken only after the hooks have run, so its index refers to the entries as the
    // delegate left them.
    std::optional<detail::MenuChoice> choice = detail::takeMenuChoice();
    // A click closes the menu as a click outside it does.
    if (!choice && detail::takeClosingClick())
        choice = detail::MenuChoice { -1 };
    std::shared_ptr<MenuItem> chosen;
    // A negative or too large index, a separator and a disabled entry all end with nothing chosen.
    // They still count as a choice, so the failure at the end does not apply to them.
    if (choice && choice->index >= 0 && choice->index < menu.numberOfItems()) {
        MenuItem* const item = menu.itemAtIndex(choice->index);
        if (!item->isSeparatorItem() && item->isEnabled()) {
            if (Menu* const submenu = item->submenu()) {
                // Each level takes an action of its own from the script: choices 2 and then 0 pick
                // the first entry of the third entry's submenu. A submenu is recorded without a
                // place or a window.
                detail::noteMenuOpened(*submenu, {}, 0, false);
                chosen = track(*submenu);
            } else {
                // The shared pointer is copied, so the entry outlives its removal by menuDidClose.
                chosen = menu.m_items[static_cast<std::size_t>(choice->index)];
            }
        }
    }
    // The delegate hears of the closing before a missing choice is reported below.
    if (MenuDelegate* const delegate = menu.delegate())
        delegate->menuDidClose(menu);

    if (!choice) {
        // With the virtual clock a missing choice is a mistake in the script and fails the loop.
        // With the real clock the menu only prints a message and closes with nothing chosen.
        if (loop::detail::clockIsVirtual())
            loop::detail::failLoop("a menu opens with no menu choice next in the script");
        std::fprintf(stderr, "a menu has no one to choose from it: closed\n");
    }
    return chosen;
}

MenuDelegate::~MenuDelegate() = default;

// Items -------------------------------------------------------------------

MenuItem::MenuItem() = default;

MenuItem::MenuItem(std::u16string title, Action action, std::u16string keyEquivalent)
    : m_title(std::move(title))
    , m_action(std::move(action))
    , m_keyEquivalent(std::move(keyEquivalent))
{
}

MenuItem::~MenuItem() = default;

std::shared_ptr<MenuItem> MenuItem::separatorItem()
{
    // A separator is disabled from the start and stays so, because update passes over separators.
    std::shared_ptr<MenuItem> item(new MenuItem);
    item->m_separator = true;
    item->m_enabled = false;
    return item;
}

void MenuItem::setTitle(std::u16string title)
{
    m_title = std::move(title);
    // A plain title drops the font that an earlier setAttributedTitle gave.
    m_titleFont = nullptr;
}

void MenuItem::setAttributedTitle(std::u16string title, font::Font const* font)
{
    m_title = std::move(title);
    m_titleFont = font;
}

void MenuItem::performAction()
{
    // Copies: the action may remove the entry and with it the last owner.
    if (Action const action = m_action)
        action(*this);
}

// Menus -------------------------------------------------------------------

Menu::Menu(std::u16string title)
    : m_title(std::move(title))
{
}

// Entries and submenus may have other owners and live on, so their plain pointers back to this
// menu are cleared. A submenu that names a different supermenu is left alone.
Menu::~Menu()
{
    for (std::shared_ptr<MenuItem> const& item : m_items) {
        item->m_menu = nullptr;
        if (item->m_submenu && item->m_submenu->m_supermenu == this)
            item->m_submenu->m_supermenu = nullptr;
    }
}

// Answers null for an index out of range. The pointer is borrowed: the menu keeps the ownership.
MenuItem* Menu::itemAtIndex(int index) const
{
    return index >= 0 && index < numberOfItems() ? m_items[static_cast<std::size_t>(index)].get() : nullptr;
}

// Compares by identity, so two entries with the same title stay distinct. An entry that is not
// here, or null, gives -1.
int Menu::indexOfItem(MenuItem const* item) const
{
    for (std::size_t i = 0; i < m_items.size(); ++i) {
        if (m_items[i].get() == item)
            return static_cast<int>(i);
    }
    return -1;
}

// An entry is in one menu at a time and must be removed from its old one before it is inserted
// again.
void Menu::insertItem(std::shared_ptr<MenuItem> item, int index)
{
    if (!item)
        throw std::invalid_argument("a menu takes no null entry");
    if (item->m_menu)
        throw std::logic_error("the entry is already in a menu");
    // With three entries, 0 to 3 are valid, and 3 appends.
    checkIndex(index, numberOfItems());
    item->m_menu = this;
    if (item->m_submenu)
        item->m_submenu->setSupermenu(this);
    m_items.insert(m_items.begin() + index, std::move(item));
}

void Menu::addItem(std::shared_ptr<MenuItem> item)
{
    insertItem(std::move(item), numberOfItems());
}

MenuItem& Menu::insertItemWithTitle(std::u16string title, MenuItem::Action action, std::u16string keyEquivalent,
                                    int index)
{
    auto item = std::make_shared<MenuItem>(std::move(title), std::move(action), std::move(keyEquivalent));
    // The reference is taken before the pointer is moved away. It stays valid afterwards because
    // the menu then owns the entry.
    MenuItem& inserted = *item;
    insertItem(std::move(item), index);
    return inserted;
}

MenuItem& Menu::addItemWithTitle(std::u16string title, MenuItem::Action action, std::u16string keyEquivalent)
{
    return insertItemWithTitle(std::move(title), std::move(action), std::move(keyEquivalent), numberOfItems());
}

void Menu::removeItemAtIndex(int index)
{
    checkIndex(index, numberOfItems() - 1);
    // The entry is held here so that it survives the erase while its links to this menu are
    // cleared. It dies at the end if no one else owns it.
    std::shared_ptr<MenuItem> const item = std::move(m_items[static_cast<std::size_t>(index)]);
    m_items.erase(m_items.begin() + index);
    item->m_menu = nullptr;
    if (item->m_submenu && item->m_submenu->m_supermenu == this)
        item->m_submenu->m_supermenu = nullptr;
}

void Menu::removeAllItems()
{
    // Going through removeItemAtIndex clears each entry's links, and starting from the back means
    // no remaining entry has to shift.
    while (!m_items.empty())
        removeItemAtIndex(numberOfItems() - 1);
}

// A null submenu takes the present one away. A submenu that hangs elsewhere is refused, but giving
// an entry the submenu it already has is allowed.
void Menu::setSubmenu(std::shared_ptr<Menu> submenu, MenuItem& item)
{
    if (item.m_menu != this)
        throw std::logic_error("the entry is not in this menu");
    if (submenu && submenu->m_supermenu && submenu.get() != item.m_submenu.get())
        throw std::logic_error("the submenu already has a supermenu");
    // The old submenu is released before the new one is stored, so that it can be attached to
    // another entry later.
    if (item.m_submenu && item.m_submenu->m_supermenu == this)
        item.m_submenu->m_supermenu = nullptr;
    item.m_submenu = std::move(submenu);
    if (item.m_submenu)
        item.m_submenu->m_supermenu = this;
}

void Menu::setSupermenu(Menu* supermenu)
{
    // Clearing the link or setting the same supermenu again is accepted; only a change from one
    // supermenu to another throws.
    if (supermenu && m_supermenu && supermenu != m_supermenu)
        throw std::logic_error("the submenu already has a supermenu");
    m_supermenu = supermenu;
}

// Only the application's main menu has a height, and only while there is at least one screen.
double Menu::menuBarHeight() const
{
    bool const main = Application::shared().mainMenu().get() == this;
    return main && !Screen::screens().empty() ? Screen::kMenuBarHeight : 0.0;
}

void Menu::update()
{
    if (!m_autoenables)
        return;
    for (std::shared_ptr<MenuItem> const& item : m_items) {
        // Replaces whatever state the entry had. Without automatic enabling the method returns
        // earlier and the states stay as they were set.
        if (!item->isSeparatorItem())
            item->m_enabled = item->hasAction() || item->submenu();
    }
}

// Searches depth first in menu order, and the first match ends the search. An entry with a submenu
// is never matched itself; its submenu is searched instead.
bool Menu::performKeyEquivalent(Event const& event)
{
    if (event.type != EventType::KeyDown)
        return false;
    std::shared_ptr<Menu> const keep = weak_from_this().lock();
    update();
    // Copies: an action may change the menu.
    std::vector<std::shared_ptr<MenuItem>> const items = m_items;
    for (std::shared_ptr<MenuItem> const& item : items) {
        // The copy also holds entries that have since left this menu, so membership is checked
        // again before an entry is used.
        if (item->m_menu != this)
            continue;
        if (item->m_submenu) {
            std::shared_ptr<Menu> const submenu = item->m_submenu;
            if (submenu->performKeyEquivalent(event))
                return true;
            continue;
        }
        if (item->isSeparatorItem() || !item->isEnabled() || !matchesKeyEquivalent(*item, event))
            continue;
        // The index is looked up in the present list, since a position in the copy may be out of
        // date.
        performActionForItemAtIndex(indexOfItem(item.get()));
        return true;
    }
    return false;
}

void Menu::performActionForItemAtIndex(int index)
{
    checkIndex(index, numberOfItems() - 1);
    // This copy keeps the entry alive through its own action, even when the action removes it from
    // the menu.
    std::shared_ptr<MenuItem> const item = m_items[static_cast<std::size_t>(index)];
    item->performAction();
}

void Menu::popUpContextMenu(Menu& menu, Event const& event, View*)
{
    Point location = event.locationInWindow;
    // Without a window number, or with one that names no window, the event's location is used
    // unconverted.
    if (Window const* const window = event.windowNumber ? Window::withNumber(event.windowNumber) : nullptr)
        location = window->convertBaseToScreen(location);
    detail::noteMenuOpened(menu, location, event.windowNumber, true);
    std::shared_ptr<MenuItem> const chosen = track(menu);
    if (!chosen)
        return;
    // The entry may come from a submenu, so its own menu performs the action, after the menus have
    // closed. An entry that a hook has taken out of its menu performs nothing.
    if (Menu* const owner = chosen->menu())
        owner->performActionForItemAtIndex(owner->indexOfItem(chosen.get()));
}

namespace detail {

// The title and the number of entries are those at the time of the call. The callers record a menu
// before they track it, so entries added in menuNeedsUpdate are not counted.
void noteMenuOpened(Menu const& menu, Point location, int windowNumber, bool context)
{
    gOpened.push_back({ menu.title(), menu.numberOfItems(), context, location, windowNumber });
}

void resetMenus()
{
    gOpened.clear();
}

} // namespace detail

} // namespace plat::ui

namespace plat::testing {

std::vector<OpenedMenu> Menus::opened()
{
    return ui::gOpened;
}

} // namespace plat::testing
