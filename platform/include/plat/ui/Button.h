#pragma once

#include <string>

#include "plat/ui/Control.h"

namespace plat::ui {

// A push button. Clicking it, or typing its key equivalent while its window
// is key, sends its action. A dialog's default button has Return ("\r") as
// its key equivalent (Window::setDefaultButtonCell gives it), its cancel
// button Escape ("\x1b").
//
// It draws itself as a rounded face with its title centred in its font
// (the system font when it has none): a light face with a grey border, the
// window's default button a blue face with a white title, a disabled button
// a grey title.
class Button : public Control {
public:
    // The button types and bezel styles the system sets, by the platform's
    // numbers.
    enum ButtonType : int {
        kMomentaryLightButton = 0,
        kMomentaryPushInButton = 7,
    };
    enum BezelStyle : int {
        kRoundedBezelStyle = 1,
    };

    Button(Rect frame, std::string title);

    std::string const& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }

    ButtonType buttonType() const { return m_type; }
    virtual void setButtonType(ButtonType type) { m_type = type; }
    BezelStyle bezelStyle() const { return m_bezel; }
    void setBezelStyle(BezelStyle style) { m_bezel = style; }

    // The characters (as typed without modifiers other than shift) and the
    // command, option, control and shift flags that press the button;
    // empty characters: none.
    std::u16string const& keyEquivalent() const { return m_keyEquivalent; }
    void setKeyEquivalent(std::u16string characters, ModifierFlags modifiers = 0);

    // Presses the button as a click would: the action, when enabled.
    void performClick();

    // Not while hidden.
    bool performKeyEquivalent(Event const& event) override;

    void drawRect(Rect dirty) override;

private:
    std::string m_title;
    std::u16string m_keyEquivalent;
    ModifierFlags m_keyModifiers { 0 };
    ButtonType m_type { kMomentaryLightButton };
    BezelStyle m_bezel { kRoundedBezelStyle };
};

} // namespace plat::ui
