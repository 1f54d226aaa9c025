#pragma once

// What the native views of an edit field have in common: the field's
// colours in the platform's terms, and the steps by which they let the
// field decide over the focus, the end of an entry and the keys that are
// commands.

#include <array>
#include <functional>

#include "graphics/CColor.h"
#include "plat/ui/Event.h"

namespace plat::ui {
class Control;
class TextView;
struct Rect;
} // namespace plat::ui

namespace Dravon {

class CEditString;

// A framework colour as the platform's device colour (red, green, blue,
// alpha): each component over 255, alpha (255 - transparency) / 255.
std::array<double, 4> DeviceColor(CColor color);

// The field's text, background and selection colours (GetTextColors).
struct FieldColors {
    std::array<double, 4> text;
    std::array<double, 4> background;
    std::array<double, 4> selection;
};
FieldColors ColorsOf(CEditString const& edit);
// Selected text in the selection colour with the text colour on it, the
// caret in the text colour.
void ApplySelectionColors(plat::ui::TextView& view, FieldColors const& colors);

// The field's text and background colours to a native view (a text field
// or a text view), which draws its background.
template <class View>
void ApplyFieldColors(View& view, FieldColors const& colors)
{
    view.setTextColor(colors.text);
    view.setBackgroundColor(colors.background);
    view.setDrawsBackground(true);
}

// Open popups close and the tip is cleared; then whether the field may take
// the focus: there is one, it is active (when `needsActive`) and its
// messenger agrees to become the bullseye. An exception is reported and
// refuses.
bool FieldTakesFocus(CEditString* edit, bool needsActive);
// A native view of the field asked to become the first responder: the
// field decides (FieldTakesFocus), then the view's own step (`base`).
// Taking the bullseye makes the field edit, which asks again for the view
// to be the first responder: that inner request (`becoming` set) is the
// view's own step alone. After a success by the outer request the field's
// colours (`colour`) and its view is invalidated (unless on the old update
// path).
bool BecomeFieldsResponder(CEditString* edit, bool& becoming, bool needsActive, std::function<bool()> const& base,
                           std::function<void()> const& colour);
// The user changed the text of the field's native view: the field grows and
// hears of it (SyncAutoGrow, Changed). False when the change's handler
// closed the window, and the field with its native view: nothing of either
// is touched then.
bool FieldTextChanged(CEditString* edit);
// The platform editor wants to end editing: the field's Entered; when it
// refuses, the field takes the focus back. True without a field.
bool FieldLetsEditingEnd(CEditString* edit);
// An event of the field's native view (a key the platform would take as a
// command, a press), handed to the field; true when the field consumed it
// (not without a field).
bool FieldTakesEvent(CEditString* edit, plat::ui::Event const& event);

// A native view of the field draws (`draw`, its own drawing of `dirty`,
// the view's coordinates) clipped to the part of the pane that can be seen,
// over the field's background colour there; `frame` is the view's frame in
// the window content. Without a field, `draw` alone; without a current
// context, nothing.
void DrawFieldView(CEditString* edit, plat::ui::Rect const& frame, plat::ui::Rect const& dirty,
                   std::function<void()> const& draw);
// A native view marked for display has its window's content view draw its
// part again.
void AskContentToDisplay(plat::ui::Control& view);
// The entry ended on the platform's side: the field's entered command.
void SendEnteredFromNative(CEditString* edit);

} // namespace Dravon
