#pragma once

#include "controls/CButtonControl.h"
#include "views/CPane.h"

namespace Dravon {

class CFont;
class CKeyboardMod;
class CSystemTime;

// The base of the platform's push, check and radio buttons: a pane that is
// also a button control, whose press becomes ButtonClicked. It stores no
// value; each concrete button keeps its own.
//
// Process-wide it counts the users of the space bar: while a zooming pane
// has the mouse over it, the space bar pans there instead of pressing the
// system button that has the focus.
class CSystemButton : public CPane, public CButtonControl {
public:
    using Inherited = CPane;

    // How many are using the space bar for something else (the zooming
    // panes, while the mouse is over them); nothing here reads it.
    static unsigned int gIgnoreSpacebar;

    // In code: the frame, with the outset (white space) and font the native
    // control will take, options, binding and id, and the button's kind.
    CSystemButton(CView& parent, CRectL const& frame, CRectL const& outset, CFlags<unsigned int> options,
                  CFlags<unsigned int> binding, CObjID id, CFont const& font, EButtonKind kind);

    CObjID ID() const override { return CMessenger::ID(); }
    void ID(CObjID id) override { CMessenger::ID(id); }
    // What a press of the button does; nothing here.
    virtual void ButtonClicked(CKeyboardMod const& modifiers, CSystemTime const& time) {}

    static void StartIgnoringSpacebar() { ++gIgnoreSpacebar; }
    // Never below 0.
    static void StopIgnoringSpacebar();
};

} // namespace Dravon
