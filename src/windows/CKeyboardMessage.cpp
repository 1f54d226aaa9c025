#include "windows/CKeyboardMessage.h"

#include "plat/ui/Event.h"
#include "windows/CKeyboard.h"

namespace Dravon {

CObjID const kMsg_KeyDown("Dravon/Message/KeyDown");
CObjID const kMsg_KeyUp("Dravon/Message/KeyUp");
CObjID const kMsg_KeyChar("Dravon/Message/KeyChar");

CKeyboardKey::CKeyboardKey(plat::ui::Event const& event)
    : mKeyCode(event.keyCode),
      mCharacter(event.charactersIgnoringModifiers.empty() ? 0u : event.charactersIgnoringModifiers.front())
{
}

bool CKeyboardKey::IsOKChar() const { return (mCharacter == 3 && mKeyCode != 8) || (mCharacter == 13 && mKeyCode != 46); }

CKeyboardMessage::CKeyboardMessage(plat::ui::Event const& event)
    : CMessageKind(nullptr, CKeyboardMod::FromOSFlags(event.modifierFlags), CSystemTime(event), CObjID()),
      mKey(event), mCount(1)
{
    if (event.type == plat::ui::EventType::KeyDown) {
        SetID(kMsg_KeyDown);
        if (event.isARepeat)
            mKeyFlags |= kRepeat;
    } else if (event.type == plat::ui::EventType::KeyUp) {
        SetID(kMsg_KeyUp);
    }
}

bool CKeyboardKey::IsCancelChar(CKeyboardMod const& mods) const
{
    return (mCharacter == 27 && mKeyCode != 71 && mKeyCode != 33) || (mCharacter == '.' && mods.IsCommand());
}

bool CKeyboardMessage::IsCancel() const
{
    if (ID() == kMsg_KeyDown)
        return mKey.KeyCode() == 53;
    return ID() == kMsg_KeyChar && mKey.IsCancelChar(Modifiers());
}

bool CKeyboardMessage::MatchesKeyCommand(unsigned int key, CKeyboardMod const& mods, bool repeats) const
{
    if (ID() != kMsg_KeyDown || (!repeats && IsRepeat()))
        return false;
    return mKey.KeyCode() == CKeyboard::KeyCode(key) && mods.CommandKeyMatch(Modifiers());
}

bool CKeyboardMessage::MatchesCharCommand(unsigned int character, CKeyboardMod const& mods, bool repeats) const
{
    if (ID() != kMsg_KeyChar || (!repeats && IsRepeat()) || !mods.CommandKeyMatch(Modifiers()))
        return false;
    auto const folded = [](unsigned int c) { return c >= 'A' && c <= 'Z' ? c + ('a' - 'A') : c; };
    return folded(mKey.Character()) == folded(character);
}

bool CKeyboardMessage::IsOK() const { return (ID() == kMsg_KeyDown || ID() == kMsg_KeyChar) && mKey.IsOKChar(); }

} // namespace Dravon
