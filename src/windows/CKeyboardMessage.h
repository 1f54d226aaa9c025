#pragma once

#include "core/CKeyCommand.h"
#include "core/CMessage.h"
#include "windows/CKeyboardKey.h"
#include "windows/EventIDs.h"

namespace plat::ui {
struct Event;
}

namespace Dravon {

// Key input on its way up the messenger chain. The identifier is the kind:
// kMsg_KeyDown, kMsg_KeyUp, kMsg_KeyChar, kMsg_KeyDeadChar (standard keys)
// or their kMsg_SysKey... forms (system keys); a message of no kind matches
// nothing. Besides the base fields it carries the key, a count (1 for a
// message of a platform event, 0 for an empty one) and key flags.
//
// Key numbers in the tests below are the framework's (KeyNames.h), turned
// into platform key codes with CKeyboard::KeyCode; modifiers match when the
// command modifiers are equal (CKeyboardMod::CommandKeyMatch). Where a test
// takes `repeatAllowed` and it is false, an auto-repeated key never matches.
class CKeyboardMessage : public CMessageKind<CKeyboardMessage, CMessage> {
public:
    enum : unsigned int { kRepeat = 1 };

    // No kind, no key, count 0, stamped now.
    CKeyboardMessage();
    // A key-down (repeats flagged) or key-up message of a platform key
    // event, with its modifiers, time stamp and key; other events give a
    // message without a kind. Code that turns the key into text makes the
    // other kinds from it (SetID).
    explicit CKeyboardMessage(plat::ui::Event const& event);
    // A message made by the program itself, count 1.
    CKeyboardMessage(CObjID kind, CKeyboardKey const& key, CKeyboardMod const& modifiers, CSystemTime const& time,
                     unsigned int keyFlags = 0);

    CKeyboardKey const& Key() const { return mKey; }
    unsigned int Count() const { return mCount; }
    unsigned int KeyFlags() const { return mKeyFlags; }
    bool IsRepeat() const { return (mKeyFlags & kRepeat) != 0; }

    bool StandardKey() const;
    bool SystemKey() const;

    // A character message typing exactly `character`.
    bool MatchesChar(unsigned int character) const;
    // A key-down (standard or system) of the key.
    bool MatchesKey(unsigned int key) const;
    // A key-down (standard or system) of the key with the modifiers.
    bool MatchesKeyCommand(unsigned int key, CKeyboardMod const& mods, bool repeatAllowed) const;
    bool MatchesKeyCommand(CKeyCommand const& command, bool repeatAllowed) const;
    // A system key-down or a character message of the key, with the
    // modifiers.
    bool MatchesKeyCharCommand(unsigned int key, CKeyboardMod const& mods, bool repeatAllowed) const;
    // A character message (standard or system) with the modifiers whose key
    // types `character` (MatchesTranslatedLetterCommand).
    bool MatchesCharCommand(unsigned int character, CKeyboardMod const& mods, bool repeatAllowed) const;
    // A key-down or character message, standard or system, with the
    // modifiers, whose key types `character` on the current keyboard layout
    // without modifiers (any case, diacritics counting). So a shortcut letter
    // matches by what the key types on any layout, and a shifted or
    // option-modified character does not hide the letter. With no layout the
    // message's own character counts.
    bool MatchesTranslatedLetterCommand(unsigned int character, CKeyboardMod const& mods, bool repeatAllowed) const;
    // A character message typing the letter with none of command, option and
    // control held; no repeats.
    bool MatchesLetter(unsigned int character) const;
    // A character message (and with `includeKeyDown` a key-down), standard or
    // system, with the modifiers, whose key types the letter.
    bool MatchesLetterCommand(unsigned int character, CKeyboardMod const& mods, bool repeatAllowed,
                              bool includeKeyDown) const;
    // A character message, standard or system, typing the letter with
    // neither command nor control held (option may be); no repeats.
    bool MatchesHotKey(unsigned int character) const;

    // A key-down or character message of an OK key (CKeyboardKey::IsOKChar).
    bool IsOK() const;
    // A key-down of Escape (code 53), or a character message of a cancel
    // character (CKeyboardKey::IsCancelChar).
    bool IsCancel() const;

private:
    bool IsKind(std::initializer_list<CObjID> kinds) const;
    bool KeyIs(unsigned int key) const;

    CKeyboardKey mKey;
    unsigned int mCount = 0;
    unsigned int mKeyFlags = 0;
};

inline bool CKeyCommand::Matches(CKeyboardMessage const& message, bool repeatAllowed) const
{
    return message.MatchesKeyCommand(*this, repeatAllowed);
}

} // namespace Dravon
