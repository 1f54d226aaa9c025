#include "core/CommandIDs.h"

namespace Dravon {

CObjID const kCmnd_About("dravon/command/about");
CObjID const kCmnd_Preferences("dravon/command/preferences");
CObjID const kCmnd_Close("dravon/command/close");
CObjID const kCmnd_Quit("dravon/command/quit");
CObjID const kCmnd_Undo("dravon/command/undo");
CObjID const kCmnd_Redo("dravon/command/redo");
CObjID const kCmnd_UndoRedo("dravon/command/undoRedo");
CObjID const kCmnd_StepBackward("dravon/command/stepBackward");
CObjID const kCmnd_StepForward("dravon/command/stepForward");
CObjID const kCmnd_Cut("dravon/command/cut");
CObjID const kCmnd_Copy("dravon/command/copy");
CObjID const kCmnd_Paste("dravon/command/paste");
CObjID const kCmnd_Clear("dravon/command/clear");
CObjID const kCmnd_SelectAll("dravon/command/selectAll");

} // namespace Dravon
