/*
 * Runs a native control's handler, turns what the handler throws into reports, and passes presses
 * on to views. RunNativeAction closes popups and clears the tip before the handler starts, so a
 * popup or tip that the handler itself opens stays. CurrentModifiers and CurrentEventTime read the
 * platform's state at the moment they are called, not when the handler was made.
 */
#include "controls/NativeAction.h"

#include <exception>

#include "core/CException.h"
#include "core/CReporter.h"
#include "plat/ui/Application.h"
#include "plat/ui/InputState.h"
#include "views/CView.h"
#include "windows/CMouseState.h"
#include "windows/CPopup.h"
#include "windows/CTip.h"

namespace Dravon {

namespace {

void Report(CException const& error)
{
    // With no reporter to be had the error is dropped, and the caller carries on as after a
    // report.
    if (CReporter* const reporter = CReporter::Get(true))
        reporter->ReportError(error);
}

} // namespace

CKeyboardMod CurrentModifiers() { return CKeyboardMod::FromOSFlags(plat::ui::InputState::modifierFlags()); }

CSystemTime CurrentEventTime()
{
    plat::ui::EventPtr const event = plat::ui::Application::shared().currentEvent();
    return event ? CSystemTime(*event) : CSystemTime::Now();
}

void RunNativeAction(std::function<void()> const& handle, bool redrawPopups)
{
    if (CPopup::PopupsAreOpen())
        CPopup::CloseAllPopups(redrawPopups);
    CTip::ClearCurrentTip();
    try {
        handle();
    } catch (CException const& error) {
        Report(error);
    } catch (std::exception const& error) {
        // Report takes framework exceptions only, so the standard one is wrapped in a CError.
        Report(CError(error));
    } catch (...) {
        if (CReporter* const reporter = CReporter::Get(true))
            reporter->ReportUnknown();
    }
}

void TellViewOfMouse(CView* view, ENativeMouse what)
{
    if (!view)
        return;
    CMouseClick const click;
    switch (what) {
    case ENativeMouse::kDown:
        view->Click(click);
        break;
    case ENativeMouse::kUp:
        view->MouseUp(click);
        break;
    case ENativeMouse::kRightDown:
        view->ClickContextual(click);
        break;
    case ENativeMouse::kRightUp:
        view->MouseUpContextual(click);
        break;
    }
}

} // namespace Dravon
