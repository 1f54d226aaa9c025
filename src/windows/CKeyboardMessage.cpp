#include "windows/CKeyboardMessage.h"

#include "plat/ui/Event.h"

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

bool CKeyboardMessage::IsOK() const { return (ID() == kMsg_KeyDown || ID() == kMsg_KeyChar) && mKey.IsOKChar(); }

} // namespace Dravon
