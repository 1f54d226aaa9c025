#pragma once

#include "core/CObjID.h"

namespace Dravon {

// The kinds of keyboard message: standard keys and system keys, each down,
// up, as a character and as a dead (composing) character.
extern CObjID const kMsg_KeyDown;
extern CObjID const kMsg_KeyUp;
extern CObjID const kMsg_KeyChar;
extern CObjID const kMsg_KeyDeadChar;
extern CObjID const kMsg_SysKeyDown;
extern CObjID const kMsg_SysKeyUp;
extern CObjID const kMsg_SysKeyChar;
extern CObjID const kMsg_SysKeyDeadChar;

// The kinds of mouse click (CMouseClick's click id).
extern CObjID const kMsg_MouseDown;
extern CObjID const kMsg_MouseUp;
extern CObjID const kMsg_MouseMoved;

// The mouse buttons (CMouseClick's button id).
extern CObjID const kID_PrimaryButton;
extern CObjID const kID_ContextButton;
extern CObjID const kID_TertiaryButton;
extern CObjID const kID_BackwardButton;
extern CObjID const kID_ForwardButton;

} // namespace Dravon
