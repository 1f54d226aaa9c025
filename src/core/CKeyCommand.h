#pragma once

#include "core/CKeyboardMod.h"

namespace Dravon {

class CKeyboardMessage;
class CString;

// A keyboard shortcut: a key number of the framework's key table
// (KeyNames.h) and the modifiers held with it. Key 0 is no shortcut. Menu
// messages carry one by value, so the type lives in the core with the key
// table; matching a key message belongs to the window layer.
class CKeyCommand {
public:
    // The menu manager's modifier bits (GetMenuCommand).
    enum : unsigned char {
        kMenuShift = 1,
        kMenuOption = 2,
        kMenuControl = 4,
        kMenuNoCommand = 8,
    };

    CKeyCommand() = default;
    CKeyCommand(unsigned int key, CKeyboardMod modifiers) : mKey(key), mModifiers(modifiers) {}
    // A shortcut written as text: modifier names and a key name joined by
    // "+" ("cmd+shift+z"), any case, resolved as a localisable string first.
    // The last "+" before the last character separates the key, so "cmd++"
    // is command with the "+" key and "+" alone the "+" key. An empty text
    // gives no shortcut; an unknown key name gives key 0.
    explicit CKeyCommand(CString const& text);

    unsigned int Key() const { return mKey; }
    CKeyboardMod Modifiers() const { return mModifiers; }
    bool IsEmpty() const { return mKey == 0; }

    bool Equals(CKeyCommand const& other) const { return mKey == other.mKey && mModifiers == other.mModifiers; }
    friend bool operator==(CKeyCommand const& a, CKeyCommand const& b) { return a.Equals(b); }

    // A key-down of this key with the same command modifiers
    // (CKeyboardMessage::MatchesKeyCommand); never for key 0. Defined with
    // the message, in windows/CKeyboardMessage.h.
    inline bool Matches(CKeyboardMessage const& message, bool repeatAllowed) const;

    // The key equivalent of a menu item showing this shortcut: the key's
    // character, platform key code and glyph (KeyNameRow) and the menu
    // manager's modifier mask (shift 1, option 2, control 4, and 8 when
    // command is not held). A key without a row, and key 0, give 0, 255, 0
    // and 0, and false.
    bool GetMenuCommand(unsigned short& character, unsigned short& keyCode, short& glyph,
                        unsigned char& menuModifiers) const;

private:
    unsigned int mKey = 0;
    CKeyboardMod mModifiers;
};

} // namespace Dravon
