#pragma once

// What every native control's action has in common: the platform calls it
// from a click or a key, and it must never hand an exception back to the
// platform.

#include <functional>

#include "core/CKeyboardMod.h"
#include "core/CSystemTime.h"

namespace Dravon {

class CView;

// The live modifier keys, and the time of the event being handled (now
// when there is none).
CKeyboardMod CurrentModifiers();
CSystemTime CurrentEventTime();

// Closes the open popup windows (redrawing what they covered when asked)
// and clears the current tip, then runs the handling. A framework exception
// is reported through the error reporter, a standard one as a framework
// error, anything else as an unknown error; none escapes.
void RunNativeAction(std::function<void()> const& handle, bool redrawPopups = false);

// What a native button tells its pane of a press or a release before the
// platform handles it: an empty click to the view's Click, MouseUp,
// ClickContextual or MouseUpContextual. Nothing without a view.
enum class ENativeMouse { kDown, kUp, kRightDown, kRightUp };
void TellViewOfMouse(CView* view, ENativeMouse what);

} // namespace Dravon
