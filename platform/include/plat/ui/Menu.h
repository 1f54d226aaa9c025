#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "plat/gfx/Image.h"
#include "plat/ui/Event.h"

namespace plat::font {
class Font;
}

namespace plat::ui {

class Menu;
class PopUpButton;
class View;

// The states of a menu item's mark, with the platform's numbers.
inline constexpr int kMenuItemStateOff = 0;
inline constexpr int kMenuItemStateOn = 1;

// What a menu tells its delegate, each hook doing nothing unless
// overridden. Before a menu opens it asks for an update, then says it
// opens; it says when it has closed, before the chosen entry's action runs.
class MenuDelegate {
public:
    virtual ~MenuDelegate();

    virtual void menuNeedsUpdate(Menu& menu) {}
    virtual void menuWillOpen(Menu& menu) {}
    virtual void menuDidClose(Menu& menu) {}
};

// An entry of a menu: a title (or a separator line), an action, a key
// equivalent with its modifier mask, an enabled state, a mark state, an
// image, and a submenu. Entries are shared: the menu that holds one keeps
// it alive, and whoever else holds it (shared_from_this) keeps it too.
class MenuItem : public std::enable_shared_from_this<MenuItem> {
public:
    // Called with the entry as the sender.
    using Action = std::function<void(MenuItem& sender)>;

    // The modifier mask an entry starts with: command.
    static constexpr ModifierFlags kDefaultKeyEquivalentMask = kModifierCommand;

    MenuItem(std::u16string title, Action action, std::u16string keyEquivalent);
    virtual ~MenuItem();
    MenuItem(MenuItem const&) = delete;
    MenuItem& operator=(MenuItem const&) = delete;

    // A separator line: no title, never enabled, matches no key.
    static std::shared_ptr<MenuItem> separatorItem();
    bool isSeparatorItem() const { return m_separator; }

    std::u16string const& title() const { return m_title; }
    void setTitle(std::u16string title);
    // The title drawn in one font over its whole length; null (the menu's
    // font) until set. Sets the title too.
    void setAttributedTitle(std::u16string title, font::Font const* font);
    font::Font const* titleFont() const { return m_titleFont; }

    bool hasAction() const { return static_cast<bool>(m_action); }
    void setAction(Action action) { m_action = std::move(action); }
    // Calls the action, when there is one, with this entry as the sender.
    // The action may remove the entry from its menu: the entry stays alive
    // until the call returns.
    void performAction();

    std::u16string const& keyEquivalent() const { return m_keyEquivalent; }
    void setKeyEquivalent(std::u16string key) { m_keyEquivalent = std::move(key); }
    ModifierFlags keyEquivalentModifierMask() const { return m_keyMask; }
    void setKeyEquivalentModifierMask(ModifierFlags mask) { m_keyMask = mask; }

    bool isEnabled() const { return m_enabled; }
    virtual void setEnabled(bool enabled) { m_enabled = enabled; }

    int state() const { return m_state; }
    void setState(int state) { m_state = state; }

    gfx::Image* image() const { return m_image.Get(); }
    void setImage(gfx::Ref<gfx::Image> image) { m_image = std::move(image); }

    // The submenu the entry opens (Menu::setSubmenu); null when none.
    Menu* submenu() const { return m_submenu.get(); }
    // The menu that holds the entry; null when none.
    Menu* menu() const { return m_menu; }

private:
    friend class Menu;
    MenuItem();

    bool m_separator { false };
    std::u16string m_title;
    font::Font const* m_titleFont { nullptr };
    Action m_action;
    std::u16string m_keyEquivalent;
    ModifierFlags m_keyMask { kDefaultKeyEquivalentMask };
    bool m_enabled { true };
    int m_state { kMenuItemStateOff };
    gfx::Ref<gfx::Image> m_image;
    std::shared_ptr<Menu> m_submenu;
    Menu* m_menu { nullptr };
};

// A menu: a title and an ordered list of entries, a delegate, and whether
// it enables its entries itself.
//
// A menu that autoenables its entries (the default) sets each entry's
// enabled state before it opens and before it matches a key: an entry is
// enabled when it has an action or a submenu. A menu that does not leaves
// the states to its owner.
//
// A submenu has one supermenu: giving it to an entry of a second menu
// without taking it from the first (setSupermenu with null) raises
// std::logic_error, as the platform does. Indexes out of range raise
// std::out_of_range.
//
// Menus are shared as entries are: an entry keeps its submenu alive.
class Menu : public std::enable_shared_from_this<Menu> {
public:
    explicit Menu(std::u16string title);
    virtual ~Menu();
    Menu(Menu const&) = delete;
    Menu& operator=(Menu const&) = delete;

    std::u16string const& title() const { return m_title; }
    void setTitle(std::u16string title) { m_title = std::move(title); }

    int numberOfItems() const { return static_cast<int>(m_items.size()); }
    // Null out of range.
    MenuItem* itemAtIndex(int index) const;
    // -1 when the entry is not in this menu.
    int indexOfItem(MenuItem const* item) const;
    // An entry already in a menu raises std::logic_error.
    void insertItem(std::shared_ptr<MenuItem> item, int index);
    void addItem(std::shared_ptr<MenuItem> item);
    // A new entry, inserted or added, and answered.
    MenuItem& insertItemWithTitle(std::u16string title, MenuItem::Action action, std::u16string keyEquivalent,
                                  int index);
    MenuItem& addItemWithTitle(std::u16string title, MenuItem::Action action, std::u16string keyEquivalent);
    void removeItemAtIndex(int index);
    void removeAllItems();

    // Makes `submenu` the submenu of `item`, an entry of this menu, and
    // this menu its supermenu; null takes the entry's submenu away.
    void setSubmenu(std::shared_ptr<Menu> submenu, MenuItem& item);
    Menu* supermenu() const { return m_supermenu; }
    // Only null or the menu of the entry that holds this one.
    void setSupermenu(Menu* supermenu);

    // Not owned.
    void setDelegate(MenuDelegate* delegate) { m_delegate = delegate; }
    MenuDelegate* delegate() const { return m_delegate; }

    bool autoenablesItems() const { return m_autoenables; }
    void setAutoenablesItems(bool autoenables) { m_autoenables = autoenables; }
    bool allowsContextMenuPlugIns() const { return m_allowsPlugIns; }
    void setAllowsContextMenuPlugIns(bool allows) { m_allowsPlugIns = allows; }

    // Sets the entries' enabled states when the menu autoenables them.
    void update();
    // The menu bar's height while this is the application's main menu and
    // there is a screen; 0 otherwise.
    double menuBarHeight() const;

    // Offers a key-down to the entries in order, submenus included: the
    // first enabled entry whose key equivalent is the key typed (letters
    // compared without case; an upper-case equivalent asks for shift) with
    // exactly the shift, control, option and command keys of its mask runs
    // its action through its menu's performActionForItemAtIndex. Answers
    // whether one did.
    virtual bool performKeyEquivalent(Event const& event);
    // Runs the action of entry `index`, when it has one.
    virtual void performActionForItemAtIndex(int index);

    // Shows the menu as a context menu at the event's location (in the
    // window of the event's window number; on the screen without one) and
    // returns when it has closed, after the chosen entry's action has run.
    // The choice comes from the scripted user (plat/testing/User.h); under
    // the virtual clock a menu with no choice next in the script fails the
    // loop, with the real clock it closes with none. The view is not used.
    static void popUpContextMenu(Menu& menu, Event const& event, View* view);

private:
    friend class PopUpButton;
    // Opens the menu and answers the entry chosen in it (or in a submenu),
    // without running its action; null when none was.
    static std::shared_ptr<MenuItem> track(Menu& menu);

    std::u16string m_title;
    std::vector<std::shared_ptr<MenuItem>> m_items;
    Menu* m_supermenu { nullptr };
    MenuDelegate* m_delegate { nullptr };
    bool m_autoenables { true };
    bool m_allowsPlugIns { true };
};

} // namespace plat::ui
