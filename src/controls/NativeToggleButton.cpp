/*
 * Puts a pane in front of a platform button's presses, hit tests and drawing, with the base class
 * doing the rest. Until bindPane gives it a pane, TellViewOfMouse does nothing and IsSeenAt
 * answers true, so presses go straight to the base class.
 */
#include "controls/NativeToggleButton.h"

#include "controls/NativeAction.h"
#include "controls/NativeSeenPart.h"
#include "views/CView.h"

namespace Dravon {

NativeToggleButton::NativeToggleButton(plat::ui::Rect frame) : plat::ui::Button(frame, std::string()) {}

void NativeToggleButton::bindPane(CView* pane, ButtonType type)
{
    mPane = pane;
    if (pane && !pane->IsUsingLegacyUIUpdatePath())
        setWantsLayer(true);
    // The override of setButtonType ignores its argument, so the base version is called by name;
    // kMomentaryLightButton leaves the type as it was.
    if (type != kMomentaryLightButton)
        plat::ui::Button::setButtonType(type);
    setFocusRingType(kFocusRingTypeNone);
}

void NativeToggleButton::mouseDown(plat::ui::Event const& event)
{
    TellViewOfMouse(mPane, ENativeMouse::kDown);
    plat::ui::Button::mouseDown(event);
}

void NativeToggleButton::mouseUp(plat::ui::Event const& event)
{
    TellViewOfMouse(mPane, ENativeMouse::kUp);
    plat::ui::Button::mouseUp(event);
}

void NativeToggleButton::rightMouseDown(plat::ui::Event const& event)
{
    TellViewOfMouse(mPane, ENativeMouse::kRightDown);
    plat::ui::Button::rightMouseDown(event);
}

void NativeToggleButton::rightMouseUp(plat::ui::Event const& event)
{
    TellViewOfMouse(mPane, ENativeMouse::kRightUp);
    plat::ui::Button::rightMouseUp(event);
}

plat::ui::Responder* NativeToggleButton::hitTest(plat::ui::Point local)
{
    return IsSeenAt(mPane, *this, local) ? plat::ui::Button::hitTest(local) : nullptr;
}

void NativeToggleButton::drawRect(plat::ui::Rect dirty)
{
    // drawByFramework draws as well as answers: after true the base must not paint over the
    // result.
    if (!drawByFramework())
        plat::ui::Button::drawRect(dirty);
}

} // namespace Dravon
