#pragma once

#include "core/CObjID.h"

namespace Dravon {

// The parts of a window's frame, the announcements of its moves and
// resizes, and the closing of a popup.
extern CObjID const kID_CloseBox;
extern CObjID const kID_SizeBox;
extern CObjID const kMsg_WindowMove;
extern CObjID const kMsg_WindowResize;
extern CObjID const kMsg_PopupClosed;

// The buttons of an alert, with the names that share their ids.
extern CObjID const kAlert_OK;
extern CObjID const kAlert_Cancel;
extern CObjID const kAlert_Other;
extern CObjID const kAlert_Other2;
extern CObjID const kAlert_PromptEdit;
extern CObjID const kAlert_DoNotShowAgain;
extern CObjID const& kAlert_Yes;
extern CObjID const& kAlert_Retry;
extern CObjID const& kAlert_Save;
extern CObjID const& kAlert_Apply;
extern CObjID const& kAlert_Abort;
extern CObjID const& kAlert_No;
extern CObjID const& kAlert_Ignore;
extern CObjID const& kAlert_DontSave;
extern CObjID const& kAlert_DontApply;
extern CObjID const& kAlert_All;

} // namespace Dravon
