/*
 * Keeps the radio buttons among a pane's direct children exclusive and steps between its button
 * stops. A radio's command reaches HandleCommand, which has HandleButton switch the whole set and
 * report a changed choice. SetStation makes the switch from code and sends no value message
 * itself. The choice is held in the buttons alone, so each query walks the children again.
 */
#include "views/CGroupPane.h"

#include "controls/CButtonControl.h"
#include "core/CMessage.h"
#include "layout/CExpressView.h"

namespace Dravon {
namespace {

CPaneBuilder<CGroupPane> gBuilder("CGroupPane");

// The child as a radio button, or null.
CButtonControl* RadioOf(CPane* child)
{
    // The cast gives null for a null child, so callers pass the result of GetChild unchecked.
    auto* const button = dynamic_cast<CButtonControl*>(child);
    return button != nullptr && button->IsRadioKind() ? button : nullptr;
}

} // namespace

CPaneBuilder<CGroupPane>* CGroupPane::GetBuilder() { return &gBuilder; }

CGroupPane::CGroupPane(CView& parent, CExpressView& view) : CFramePane(parent, view) {}

CGroupPane::CGroupPane(CView& parent, CExpressView& view, CRectL const& frame, CRectL const& inset,
                       CFlags<unsigned int> options, CFlags<unsigned int> binding, CObjID id, EFrameStyle style)
    : CFramePane(parent, view, frame, inset, options, binding, id, style)
{
}

CGroupPane::CGroupPane(CView& parent, CRectL const& frame, CRectL const& inset, CFlags<unsigned int> options,
                       CFlags<unsigned int> binding, CObjID id, EFrameStyle style)
    : CFramePane(parent, frame, inset, options, binding, id, style)
{
}

CObjID CGroupPane::GetStation() const
{
    for (unsigned int i = 0; i < ChildCount(); ++i) {
        if (CButtonControl* const radio = RadioOf(GetChild(i)); radio != nullptr && radio->IsOn())
            return radio->ID();
    }
    return CObjID();
}

void CGroupPane::SetStation(CObjID id)
{
    for (unsigned int i = 0; i < ChildCount(); ++i) {
        CPane* const child = GetChild(i);
        CButtonControl* const radio = RadioOf(child);
        if (radio == nullptr)
            continue;
        // A radio that is not the chosen one gives up the bullseye before it is set. An id that
        // matches no radio turns them all off.
        if (radio->ID() != id && child->IsBullseye())
            child->RetireBullseye(true);
        radio->Set(radio->ID() == id);
    }
}

CButtonControl* CGroupPane::StopFrom(int start, int step) const
{
    // The index is signed so that a backward walk can end at -1; an empty group asked for its last
    // stop starts there and gets null.
    for (int i = start; i >= 0 && i < static_cast<int>(ChildCount()); i += step) {
        CPane* const child = GetChild(static_cast<unsigned int>(i));
        if (child == nullptr)
            continue;
        auto* const button = dynamic_cast<CButtonControl*>(child);
        if (button != nullptr && child->CanBullseye())
            return button;
    }
    return nullptr;
}

CButtonControl* CGroupPane::FirstButtonStop() { return CanTarget() ? StopFrom(0, 1) : nullptr; }

CButtonControl* CGroupPane::LastButtonStop()
{
    return CanTarget() ? StopFrom(static_cast<int>(ChildCount()) - 1, -1) : nullptr;
}

CButtonControl* CGroupPane::NextButtonStop(CPane* from, bool forward)
{
    if (!CanTarget())
        return nullptr;
    unsigned int const count = ChildCount();
    // A null pane takes the count as its index, which both directions treat as no position and
    // answer with the first or last stop. The search wraps, so it can return the starting button
    // when that is the only stop.
    unsigned int const index = from != nullptr ? GetChildIndex(from) : count;
    if (forward) {
        if (index >= count || index + 1 == count)
            return FirstButtonStop();
        CButtonControl* const next = StopFrom(static_cast<int>(index) + 1, 1);
        return next != nullptr ? next : FirstButtonStop();
    }
    if (index >= count || index == 0)
        return LastButtonStop();
    CButtonControl* const previous = StopFrom(static_cast<int>(index) - 1, -1);
    return previous != nullptr ? previous : LastButtonStop();
}

void CGroupPane::HandleButton(CButtonControl* button)
{
    CObjID previous;
    CObjID pressed;
    for (unsigned int i = 0; i < ChildCount(); ++i) {
        CButtonControl* const radio = RadioOf(GetChild(i));
        if (radio == nullptr)
            continue;
        // The old choice has to be read before SetOn or SetOff changes this radio.
        if (radio->IsOn())
            previous = radio->ID();
        if (radio == button) {
            radio->SetOn();
            pressed = radio->ID();
        } else {
            radio->SetOff();
        }
    }
    InvalidateView();
    // Pressing the radio that is already on sends nothing, and neither does a first choice with
    // none on before. Going from A to B sends B with A as the previous value.
    if (pressed == previous || previous == CObjID())
        return;
    SendValue(CValMsg<CObjID>(this, ID(), 2, pressed, previous, previous));
}

bool CGroupPane::HandleCommand(CCommandMessage const& command)
{
    if (command.ID() != kMsg_DisposePane) {
        auto* const radio = dynamic_cast<CButtonControl*>(command.Sender());
        if (radio != nullptr && radio->IsRadioKind() && radio->ID() == command.ID())
            HandleButton(radio);
    }
    // The base sees the command in either case, after the radios have been switched.
    return CFramePane::HandleCommand(command);
}

// Calls CView directly, past any keyboard handling of the frame pane and the pane.
bool CGroupPane::HandleKeyboard(CKeyboardMessage const& message) { return CView::HandleKeyboard(message); }

} // namespace Dravon
