#pragma once

#include "core/CObjID.h"

namespace Dravon {

// The framework's standard commands that the process handles or sends;
// the window layer's menus name the same commands.
extern CObjID const kCmnd_About;
extern CObjID const kCmnd_Preferences;
extern CObjID const kCmnd_Close;
extern CObjID const kCmnd_Quit;
extern CObjID const kCmnd_Undo;
extern CObjID const kCmnd_Redo;
extern CObjID const kCmnd_UndoRedo;
extern CObjID const kCmnd_StepBackward;
extern CObjID const kCmnd_StepForward;
extern CObjID const kCmnd_Cut;
extern CObjID const kCmnd_Copy;
extern CObjID const kCmnd_Paste;
extern CObjID const kCmnd_Clear;
extern CObjID const kCmnd_SelectAll;

} // namespace Dravon
