/*
 * Defines the standard command identifiers, each built from its own string. The string and not the
 * constant's name goes into the identifier, so renaming a constant leaves its identifier alone,
 * while editing the string changes what it is made from. C++ leaves the order of dynamic
 * initialisation between source files open, so a global elsewhere should not count on these during
 * its own construction.
 */
#include "core/CommandIDs.h"

namespace Dravon {

CItemID const kCmnd_About("dravon/command/about");
CItemID const kCmnd_Help("dravon/command/help");
CItemID const kCmnd_New("dravon/command/new");
CItemID const kCmnd_Open("dravon/command/open");
CItemID const kCmnd_Close("dravon/command/close");
CItemID const kCmnd_Save("dravon/command/save");
CItemID const kCmnd_SaveAs("dravon/command/saveAs");
CItemID const kCmnd_SaveCopyAs("dravon/command/saveCopyAs");
CItemID const kCmnd_Revert("dravon/command/revert");
CItemID const kCmnd_Print("dravon/command/print");
CItemID const kCmnd_PageSetup("dravon/command/pageSetup");
CItemID const kCmnd_Quit("dravon/command/quit");
CItemID const kCmnd_Undo("dravon/command/undo");
CItemID const kCmnd_Redo("dravon/command/redo");
CItemID const kCmnd_UndoRedo("dravon/command/undoRedo");
CItemID const kCmnd_StepBackward("dravon/command/stepBackward");
CItemID const kCmnd_StepForward("dravon/command/stepForward");
CItemID const kCmnd_Cut("dravon/command/cut");
CItemID const kCmnd_Copy("dravon/command/copy");
CItemID const kCmnd_Paste("dravon/command/paste");
CItemID const kCmnd_Clear("dravon/command/clear");
CItemID const kCmnd_SelectAll("dravon/command/selectAll");
CItemID const kCmnd_SelectNone("dravon/command/selectNone");
CItemID const kCmnd_Preferences("dravon/command/preferences");

} // namespace Dravon
