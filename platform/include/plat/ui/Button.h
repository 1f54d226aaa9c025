#pragma once

#include <string>

#include "plat/ui/Control.h"

namespace plat::ui {

// A push button. Clicking it, or typing its key equivalent while its window
// is key, sends its action. A dialog's default button has Return ("\r") as
// its key equivalent, its cancel button Escape ("\x1b").
class Button : public Control {
public:
    Button(Rect frame, std::string title);

    std::string const& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }

    // The characters (as typed without modifiers other than shift) and the
    // command, option, control and shift flags that press the button;
    // empty characters: none.
    std::u16string const& keyEquivalent() const { return m_keyEquivalent; }
    void setKeyEquivalent(std::u16string characters, ModifierFlags modifiers = 0);

    // Presses the button as a click would: the action, when enabled.
    void performClick();

    bool performKeyEquivalent(Event const& event) override;

private:
    std::string m_title;
    std::u16string m_keyEquivalent;
    ModifierFlags m_keyModifiers { 0 };
};

} // namespace plat::ui
