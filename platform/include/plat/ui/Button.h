#pragma once

#include <string>

#include "plat/ui/Control.h"

namespace plat::ui {

// A button: a push button, a check box (the switch type) or a radio button,
// by its type. Clicking it, or typing its key equivalent while its window
// is key, sends its action. A dialog's default button has Return ("\r") as
// its key equivalent (Window::setDefaultButtonCell gives it), its cancel
// button Escape ("\x1b").
//
// State. A button holds a state: on (1), off (0) or mixed (-1). Its object
// value is that state as a number, except that a mixed state reads as 2,
// and setting the object value 2 (or -1) makes the state mixed, so that
// off, on and mixed all come back as they were set. A click changes the
// state before the action is sent, by the type:
//   switch   off -> on, on -> off (-> mixed first when mixed states are
//            allowed), mixed -> on
//   radio    on
//   others   unchanged
// A mixed state can always be set; a click reaches it only when allowed.
//
// The mouse. A press over an enabled button highlights it; dragging off it
// and back takes the highlight away and gives it back; releasing it over
// the button takes the highlight away and clicks it (performClick),
// elsewhere it only takes the highlight away.
//
// It draws itself (the system font when it has none): a push button as a
// rounded face with its title centred (the window's default button a blue
// face with a white title, a highlighted button a darker face); a check box
// as a box with a tick or a dash and its title to the right; a radio button
// as a circle with a dot and its title to the right. A disabled button's
// title is grey.
class Button : public Control {
public:
    // The button types and bezel styles the system sets, by the platform's
    // numbers.
    enum ButtonType : int {
        kMomentaryLightButton = 0,
        kSwitchButton = 3,
        kRadioButton = 4,
        kMomentaryPushInButton = 7,
    };
    enum BezelStyle : int {
        kRoundedBezelStyle = 1,
    };
    // The states, by the platform's numbers.
    enum : int {
        kMixedState = -1,
        kOffState = 0,
        kOnState = 1,
    };
    // The object value of the mixed state.
    static constexpr int kMixedObjectValue = 2;

    Button(Rect frame, std::string title);

    std::string const& title() const { return m_title; }
    void setTitle(std::string title) { m_title = std::move(title); }

    ButtonType buttonType() const { return m_type; }
    virtual void setButtonType(ButtonType type) { m_type = type; }
    BezelStyle bezelStyle() const { return m_bezel; }
    void setBezelStyle(BezelStyle style) { m_bezel = style; }

    int state() const { return m_state; }
    // Any value other than on and mixed is off.
    void setState(int state);
    bool allowsMixedState() const { return m_allowsMixed; }
    void setAllowsMixedState(bool allows) { m_allowsMixed = allows; }
    // The state as a number (see above).
    int intValue() const { return m_state == kMixedState ? kMixedObjectValue : m_state; }
    void setObjectValue(int value);

    bool isHighlighted() const { return m_highlighted; }
    // Marks the button for display when the highlight changes.
    void highlight(bool on);

    // The characters (as typed without modifiers other than shift) and the
    // command, option, control and shift flags that press the button;
    // empty characters: none.
    std::u16string const& keyEquivalent() const { return m_keyEquivalent; }
    void setKeyEquivalent(std::u16string characters, ModifierFlags modifiers = 0);

    // Presses the button as a click would, when enabled: the state moves on
    // by the type, then the action.
    void performClick();

    // Not while hidden.
    bool performKeyEquivalent(Event const& event) override;

    void mouseDown(Event const& event) override;
    void mouseDragged(Event const& event) override;
    void mouseUp(Event const& event) override;

    void drawRect(Rect dirty) override;

private:
    // The state a click moves to.
    int nextState() const;
    void drawPushFace(bool isDefault) const;
    void drawMark() const;
    // The title in its font and colour, in the rectangle (the control's
    // own coordinates), aligned as asked and centred from top to bottom.
    void drawTitle(Rect box, bool centred, bool onBlue) const;

    std::string m_title;
    std::u16string m_keyEquivalent;
    ModifierFlags m_keyModifiers { 0 };
    ButtonType m_type { kMomentaryLightButton };
    BezelStyle m_bezel { kRoundedBezelStyle };
    int m_state { kOffState };
    bool m_allowsMixed { false };
    bool m_highlighted { false };
    // A press on the button is under way.
    bool m_tracking { false };
};

} // namespace plat::ui
