/*
 * Answers questions about one key message: is it a given key, character or command, an OK or a
 * cancel. The tests first narrow the message's kind with IsKind, then compare either the key code
 * (KeyIs) or the text of the key. Letter tests end in MatchesTranslatedLetterCommand, which asks
 * the current keyboard layout what the bare key types, so held modifiers do not change the letter.
 * The tests are const and read only the message and the layout, so they can be asked in any order.
 */
#include "windows/CKeyboardMessage.h"

#include <initializer_list>
#include <optional>
#include <string>

#include "core/CString.h"
#include "core/KeyNames.h"
#include "plat/ui/Event.h"
#include "plat/ui/KeyboardLayout.h"
#include "windows/CKeyboard.h"

namespace Dravon {
namespace {

// What the key types on the current layout with no modifier held, when the
// layout says one character; else the character the message carries.
unsigned int TranslatedCharacter(CKeyboardKey const& key)
{
    plat::ui::KeyboardLayout const* const layout = plat::ui::KeyboardLayout::current();
    // A code above 0xFFFF skips the layout, so the cast to the platform's key code is made only
    // for values that fit 16 bits.
    if (layout && key.KeyCode() <= 0xFFFF) {
        std::optional<std::u16string> const typed
            = layout->translate(static_cast<plat::ui::KeyCode>(key.KeyCode()), false);
        // A key that types nothing by itself, or more than one UTF-16 unit, has no single
        // character to compare; the message's own is used then.
        if (typed && typed->size() == 1)
            return typed->front();
    }
    return key.Character();
}

} // namespace

CKeyboardMessage::CKeyboardMessage() : CMessageKind(CKeyboardMod(), CSystemTime::Now(), CObjID()) {}

CKeyboardMessage::CKeyboardMessage(plat::ui::Event const& event)
    : CMessageKind(nullptr, CKeyboardMod(event), CSystemTime(event), CObjID()), mKey(event), mCount(1)
{
    // The base starts with an empty id, so an event that is neither key-down nor key-up leaves it
    // empty and IsKind refuses it. Only a key-down can be flagged as a repeat here.
    if (event.type == plat::ui::EventType::KeyDown) {
        SetID(kMsg_KeyDown);
        if (event.isARepeat)
            mKeyFlags |= kRepeat;
    } else if (event.type == plat::ui::EventType::KeyUp) {
        SetID(kMsg_KeyUp);
    }
}

CKeyboardMessage::CKeyboardMessage(CObjID kind, CKeyboardKey const& key, CKeyboardMod const& modifiers,
                                   CSystemTime const& time, unsigned int keyFlags)
    : CMessageKind(nullptr, modifiers, time, kind), mKey(key), mCount(1), mKeyFlags(keyFlags)
{
}

bool CKeyboardMessage::IsKind(std::initializer_list<CObjID> kinds) const
{
    // A message of no kind is of none, even before the kinds' ids are made.
    if (ID() == CObjID())
        return false;
    for (CObjID const kind : kinds)
        if (ID() == kind)
            return true;
    return false;
}

// A key number that names no key matches no key code, not even the one
// KeyCode answers for it.
bool CKeyboardMessage::KeyIs(unsigned int key) const
{
    unsigned int const code = CKeyboard::KeyCode(key);
    return code != kNoKeyCode && mKey.KeyCode() == code;
}

bool CKeyboardMessage::StandardKey() const
{
    return IsKind({ kMsg_KeyDown, kMsg_KeyUp, kMsg_KeyChar, kMsg_KeyDeadChar });
}

bool CKeyboardMessage::SystemKey() const
{
    return IsKind({ kMsg_SysKeyDown, kMsg_SysKeyUp, kMsg_SysKeyChar, kMsg_SysKeyDeadChar });
}

bool CKeyboardMessage::MatchesChar(unsigned int character) const
{
    return IsKind({ kMsg_KeyChar }) && mKey.Character() == character;
}

bool CKeyboardMessage::MatchesKey(unsigned int key) const
{
    return IsKind({ kMsg_KeyDown, kMsg_SysKeyDown }) && KeyIs(key);
}

bool CKeyboardMessage::MatchesKeyCommand(unsigned int key, CKeyboardMod const& mods, bool repeatAllowed) const
{
    if (!repeatAllowed && IsRepeat())
        return false;
    return IsKind({ kMsg_KeyDown, kMsg_SysKeyDown }) && KeyIs(key) && mods.CommandKeyMatch(Modifiers());
}

bool CKeyboardMessage::MatchesKeyCommand(CKeyCommand const& command, bool repeatAllowed) const
{
    // A command without a key (0) matches nothing, whatever its modifiers are.
    return command.Key() != 0 && MatchesKeyCommand(command.Key(), command.Modifiers(), repeatAllowed);
}

bool CKeyboardMessage::MatchesKeyCharCommand(unsigned int key, CKeyboardMod const& mods, bool repeatAllowed) const
{
    if (!repeatAllowed && IsRepeat())
        return false;
    // A standard key-down is left out on purpose of the kinds: a standard key matches with its
    // character message, a system key with its key-down.
    return IsKind({ kMsg_SysKeyDown, kMsg_KeyChar }) && KeyIs(key) && mods.CommandKeyMatch(Modifiers());
}

bool CKeyboardMessage::MatchesCharCommand(unsigned int character, CKeyboardMod const& mods,
                                          bool repeatAllowed) const
{
    // The kinds are narrowed here because the translated test would accept key-downs too.
    return IsKind({ kMsg_KeyChar, kMsg_SysKeyChar }) && mods.CommandKeyMatch(Modifiers())
        && MatchesTranslatedLetterCommand(character, mods, repeatAllowed);
}

bool CKeyboardMessage::MatchesTranslatedLetterCommand(unsigned int character, CKeyboardMod const& mods,
                                                      bool repeatAllowed) const
{
    if (!repeatAllowed && IsRepeat())
        return false;
    if (!IsKind({ kMsg_KeyChar, kMsg_KeyDown, kMsg_SysKeyChar, kMsg_SysKeyDown }))
        return false;
    if (!mods.CommandKeyMatch(Modifiers()))
        return false;
    // With Control+C the message may carry character 3, but a layout that gives "c" makes typed
    // 99, so a command for "C" matches. Without a layout typed stays 3, and as 3 is below 32 the
    // comparison does without the collation.
    unsigned int const typed = TranslatedCharacter(mKey);
    // Case never counts, diacritics do; the locale's collation decides for
    // printing characters only.
    return CString(typed).Compare(CString(character), false, true, typed >= 32) == 0;
}

bool CKeyboardMessage::MatchesLetter(unsigned int character) const
{
    constexpr unsigned int kHeld = CKeyboardMod::kCommand | CKeyboardMod::kOption | CKeyboardMod::kControl;
    // Passing the message's own modifiers makes the modifier test inside succeed, so shift stays
    // free and only the mask above restricts what is held.
    return IsKind({ kMsg_KeyChar }) && (Modifiers().Get() & kHeld) == 0
        && MatchesTranslatedLetterCommand(character, Modifiers(), false);
}

bool CKeyboardMessage::MatchesLetterCommand(unsigned int character, CKeyboardMod const& mods, bool repeatAllowed,
                                            bool includeKeyDown) const
{
    bool const kind = IsKind({ kMsg_KeyChar, kMsg_SysKeyChar })
        || (includeKeyDown && IsKind({ kMsg_KeyDown, kMsg_SysKeyDown }));
    return kind && mods.CommandKeyMatch(Modifiers()) && MatchesTranslatedLetterCommand(character, mods, repeatAllowed);
}

bool CKeyboardMessage::MatchesHotKey(unsigned int character) const
{
    constexpr unsigned int kHeld = CKeyboardMod::kCommand | CKeyboardMod::kControl;
    // Option is missing from the mask because it may be held to type the character; the layout is
    // still asked for the bare key.
    return IsKind({ kMsg_KeyChar, kMsg_SysKeyChar }) && (Modifiers().Get() & kHeld) == 0
        && MatchesTranslatedLetterCommand(character, Modifiers(), false);
}

bool CKeyboardMessage::IsOK() const { return IsKind({ kMsg_KeyChar, kMsg_KeyDown }) && mKey.IsOKChar(Modifiers()); }

bool CKeyboardMessage::IsCancel() const
{
    // A key-down is decided here by its key code alone, so another cancel character has to wait
    // for the character message. System kinds match neither branch.
    if (IsKind({ kMsg_KeyDown }))
        return mKey.KeyCode() == 53;
    return IsKind({ kMsg_KeyChar }) && mKey.IsCancelChar(Modifiers());
}

} // namespace Dravon
