#pragma once

#include <optional>
#include <string>
#include <vector>

#include "plat/ui/KeyCodes.h"

namespace plat::ui {

// A keyboard layout: what the keys of the main block (letters, digits and
// signs) type, plain and with shift. The other keys (space, Return, Tab,
// Delete, Escape, the keypad, the arrows, the editing and function keys)
// type the same on every layout; the platform answers for them itself.
//
// The system has one current layout, the US layout unless a test installs
// another or none (plat/testing/KeyboardLayouts.h). Key events carry what
// the current layout types, and programs translate key codes through it.
class KeyboardLayout {
public:
    struct Key {
        KeyCode code;
        char16_t plain;
        char16_t shifted;
    };

    KeyboardLayout(std::string name, std::vector<Key> keys);

    std::string const& name() const { return m_name; }
    // The main block's keys, in the layout's order.
    std::vector<Key> const& keys() const { return m_keys; }

    // What the key types with shift held or not, as the platform's key
    // translation gives it with dead keys off: one character for a key that
    // types one, empty for a key that types nothing (a modifier key, a code
    // no key of the keyboard has); none for a code past the keyboard's
    // codes (above 127).
    std::optional<std::u16string> translate(KeyCode code, bool shift) const;

    // The US layout.
    static KeyboardLayout const& us();
    // The current layout; null while the system has none.
    static KeyboardLayout const* current();

private:
    std::string m_name;
    std::vector<Key> m_keys;
};

} // namespace plat::ui
