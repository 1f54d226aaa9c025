#pragma once

#include "core/CObjID.h"

namespace Dravon {

// The framework's standard commands, item identifiers made from their names
// when the program loads ("dravon/command/about", ...): the process handles
// some and sends others, and the menus' items name them.
extern CItemID const kCmnd_About;
extern CItemID const kCmnd_Help;
extern CItemID const kCmnd_New;
extern CItemID const kCmnd_Open;
extern CItemID const kCmnd_Close;
extern CItemID const kCmnd_Save;
extern CItemID const kCmnd_SaveAs;
extern CItemID const kCmnd_SaveCopyAs;
extern CItemID const kCmnd_Revert;
extern CItemID const kCmnd_Print;
extern CItemID const kCmnd_PageSetup;
extern CItemID const kCmnd_Quit;
extern CItemID const kCmnd_Undo;
extern CItemID const kCmnd_Redo;
extern CItemID const kCmnd_UndoRedo;
extern CItemID const kCmnd_StepBackward;
extern CItemID const kCmnd_StepForward;
extern CItemID const kCmnd_Cut;
extern CItemID const kCmnd_Copy;
extern CItemID const kCmnd_Paste;
extern CItemID const kCmnd_Clear;
extern CItemID const kCmnd_SelectAll;
extern CItemID const kCmnd_SelectNone;
extern CItemID const kCmnd_Preferences;

// No command.
inline CItemID const kCmnd_NULL {};

} // namespace Dravon
