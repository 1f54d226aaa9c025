#pragma once

#include "core/CMessage.h"

namespace plat::ui {
struct Event;
}

namespace Dravon {

// The kinds of keyboard message.
extern CObjID const kMsg_KeyDown;
extern CObjID const kMsg_KeyUp;
extern CObjID const kMsg_KeyChar;

// A key: the platform's virtual key code and the character it types
// (one UTF-16 unit, 0 for none).
class CKeyboardKey {
public:
    CKeyboardKey() = default;
    CKeyboardKey(unsigned int keyCode, unsigned int character) : mKeyCode(keyCode), mCharacter(character) {}
    explicit CKeyboardKey(plat::ui::Event const& event);

    unsigned int KeyCode() const { return mKeyCode; }
    unsigned int Character() const { return mCharacter; }
    bool Equals(CKeyboardKey const& other) const
    {
        return mKeyCode == other.mKeyCode && mCharacter == other.mCharacter;
    }

    // Return or Enter, but not the control keys that type the same
    // characters (control-c gives 3 on key code 8, control-m 13 on 46).
    bool IsOKChar() const;
    // Escape, but not the keypad Clear key (code 71) nor control with the
    // left bracket (code 33); or a period while `mods` holds command.
    bool IsCancelChar(CKeyboardMod const& mods) const;

private:
    unsigned int mKeyCode = 0;
    unsigned int mCharacter = 0;
};

// Key input on its way up the messenger chain; the identifier is the kind
// (kMsg_KeyDown, kMsg_KeyUp, kMsg_KeyChar).
class CKeyboardMessage : public CMessageKind<CKeyboardMessage, CMessage> {
public:
    enum : unsigned int { kRepeat = 1 };

    CKeyboardMessage() = default;
    // A key-down (repeats flagged) or key-up message of a native key event;
    // other events give a message without a kind.
    explicit CKeyboardMessage(plat::ui::Event const& event);

    CKeyboardKey const& Key() const { return mKey; }
    unsigned int Count() const { return mCount; }
    unsigned int KeyFlags() const { return mKeyFlags; }
    bool IsRepeat() const { return (mKeyFlags & kRepeat) != 0; }

    // A key-down or character message of an OK key.
    bool IsOK() const;
    // A key-down of Escape, or a character message of a cancel character.
    bool IsCancel() const;

    // A key-down of the framework key number `key` with the command
    // modifiers `mods`; a repeat only when `repeats` allows it.
    bool MatchesKeyCommand(unsigned int key, CKeyboardMod const& mods, bool repeats) const;
    // A character message typing `character` (letters in either case) with
    // the command modifiers `mods`; a repeat only when `repeats` allows it.
    // The character is the one the key typed; the stand-in platform has no
    // layout to translate the key code with.
    bool MatchesCharCommand(unsigned int character, CKeyboardMod const& mods, bool repeats) const;

private:
    CKeyboardKey mKey;
    unsigned int mCount = 0;
    unsigned int mKeyFlags = 0;
};

} // namespace Dravon
