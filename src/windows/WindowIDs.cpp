/*
 * Defines the ids of window parts, window messages and alert buttons, each made from its own
 * string. The further alert names are references to four of the button ids, not ids of their own.
 */
#include "windows/WindowIDs.h"

namespace Dravon {

CObjID const kID_CloseBox("Dravon/Window/CloseBox");
CObjID const kID_SizeBox("Dravon/Window/SizeBox");
CObjID const kMsg_WindowMove("Dravon/Message/WindowMove");
CObjID const kMsg_WindowResize("Dravon/Message/WindowResize");
CObjID const kMsg_PopupClosed("Dravon/Message/PopupClosed");

CObjID const kAlert_OK("Dravon/Alert/Ok");
CObjID const kAlert_Cancel("Dravon/Alert/Cancel");
CObjID const kAlert_Other("Dravon/Alert/Other");
CObjID const kAlert_Other2("Dravon/Alert/Other2");
CObjID const kAlert_PromptEdit("Dravon/Alert/Prompt");
CObjID const kAlert_DoNotShowAgain("Dravon/Alert/DNSA");
// An alias is the very same object as its target, so a test for kAlert_Yes also matches Save,
// Retry and Apply, and code cannot tell them apart by id.
CObjID const& kAlert_Yes = kAlert_OK;
CObjID const& kAlert_Retry = kAlert_OK;
CObjID const& kAlert_Save = kAlert_OK;
CObjID const& kAlert_Apply = kAlert_OK;
CObjID const& kAlert_Abort = kAlert_Cancel;
CObjID const& kAlert_No = kAlert_Other;
CObjID const& kAlert_Ignore = kAlert_Other;
CObjID const& kAlert_DontSave = kAlert_Other;
CObjID const& kAlert_DontApply = kAlert_Other;
CObjID const& kAlert_All = kAlert_Other2;

} // namespace Dravon
