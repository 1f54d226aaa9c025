#pragma once

#include <memory>
#include <string>

#include "plat/ui/Button.h"

namespace plat::ui {

class Menu;
class MenuItem;

// A popup button: a button that shows the selected entry of its menu and,
// pressed, opens the menu to choose another. The menu is shared (counted):
// several popup buttons may show one menu, each with a selection of its own.
//
// The selection is an index into the menu (-1: none). Entries inserted or
// removed before it move it along, so the same entry stays selected; when
// the selected entry goes, the selection is -1. The object value is the
// selected index.
//
// A press over an enabled popup button opens its menu, at once, as a menu
// from the press (its choice comes from the scripted user, as for a context
// menu, plat/testing/User.h). A choice of an enabled entry selects it and
// sends the action; dismissing the menu, or choosing a separator or a
// disabled entry, changes nothing. The entries' own actions are not run.
//
// It draws itself as a framed face with the selected entry's title at the
// left (none: no title) and an arrow at the right.
class PopUpButton : public Button {
public:
    // A popup button with an empty menu of its own, nothing selected.
    explicit PopUpButton(Rect frame);
    ~PopUpButton() override;

    std::shared_ptr<Menu> const& menu() const { return m_menu; }
    // Shows another menu (null: an empty one of its own), with its first
    // entry selected, when it has one.
    void setMenu(std::shared_ptr<Menu> menu);

    int numberOfItems() const;
    // Null out of range.
    MenuItem* itemAtIndex(int index) const;

    // -1 when nothing is selected.
    int indexOfSelectedItem() const;
    MenuItem* selectedItem() const;
    // An index out of range selects nothing.
    void selectItemAtIndex(int index);
    // The selected entry's title; empty when nothing is selected.
    std::u16string titleOfSelectedItem() const;
    int objectValue() const { return indexOfSelectedItem(); }

    void mouseDown(Event const& event) override;
    void mouseDragged(Event const&) override {}
    void mouseUp(Event const&) override {}
    // A popup button has no key equivalent of its own.
    bool performKeyEquivalent(Event const&) override { return false; }

    void drawRect(Rect dirty) override;

private:
    std::shared_ptr<Menu> m_menu;
    // The selected entry, followed while the menu changes; null: none.
    std::weak_ptr<MenuItem> m_selected;
};

} // namespace plat::ui
