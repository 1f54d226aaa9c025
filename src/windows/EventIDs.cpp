/*
 * Defines the identifiers for keyboard messages, mouse messages and mouse buttons, each built from
 * its own name string. The header has to be included here: its extern declarations give these
 * constants external linkage, which a namespace-scope const otherwise lacks.
 */
#include "windows/EventIDs.h"

namespace Dravon {

CObjID const kMsg_KeyDown("Dravon/Message/KeyDown");
CObjID const kMsg_KeyUp("Dravon/Message/KeyUp");
CObjID const kMsg_KeyChar("Dravon/Message/KeyChar");
CObjID const kMsg_KeyDeadChar("Dravon/Message/KeyDeadChar");
CObjID const kMsg_SysKeyDown("Dravon/Message/SysKeyDown");
CObjID const kMsg_SysKeyUp("Dravon/Message/SysKeyUp");
CObjID const kMsg_SysKeyChar("Dravon/Message/SysKeyChar");
CObjID const kMsg_SysKeyDeadChar("Dravon/Message/SysKeyDeadChar");

CObjID const kMsg_MouseDown("Dravon/Message/MouseDown");
CObjID const kMsg_MouseUp("Dravon/Message/MouseUp");
CObjID const kMsg_MouseMoved("Dravon/Message/MouseMoved");

// Buttons have a prefix of their own, apart from the messages.
CObjID const kID_PrimaryButton("Dravon/MouseButton/Primary");
CObjID const kID_ContextButton("Dravon/MouseButton/Context");
CObjID const kID_TertiaryButton("Dravon/MouseButton/Tertiary");
CObjID const kID_BackwardButton("Dravon/MouseButton/Backward");
CObjID const kID_ForwardButton("Dravon/MouseButton/Forward");

} // namespace Dravon
