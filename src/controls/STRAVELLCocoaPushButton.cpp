#include "controls/STRAVELLCocoaPushButton.h"

#include <exception>

#include "controls/CPushButton.h"
#include "core/CException.h"
#include "core/CKeyboardMod.h"
#include "core/CMessenger.h"
#include "core/CReporter.h"
#include "core/CSystemTime.h"
#include "plat/ui/Application.h"
#include "plat/ui/InputState.h"

namespace Dravon {

namespace {

// The time of the event being handled; now when there is none.
CSystemTime CurrentEventTime()
{
    plat::ui::EventPtr const event = plat::ui::Application::shared().currentEvent();
    return event ? CSystemTime(*event) : CSystemTime::Now();
}

void Report(CException const& error)
{
    if (CReporter* const reporter = CReporter::Get(true))
        reporter->ReportError(error);
}

} // namespace

STRAVELLCocoaPushButton::STRAVELLCocoaPushButton(plat::ui::Rect frame) : plat::ui::Button(frame, std::string()) {}

void STRAVELLCocoaPushButton::initButton(CWindow* window, CPushButton* button)
{
    fWindow = window;
    fDravonButton = button;
    plat::ui::Button::setButtonType(kMomentaryPushInButton);
    setBezelStyle(kRoundedBezelStyle);
}

void STRAVELLCocoaPushButton::performAction()
{
    // Popups that are open would close here, and the tip with them; the
    // system has no popups yet.
    if (!fDravonButton)
        return;
    try {
        if (!fDravonButton->DoesSupressSurrenders() && !CMessenger::ConfirmBullseyeSurrender(false))
            return;
        fDravonButton->ButtonClicked(CKeyboardMod::FromOSFlags(plat::ui::InputState::modifierFlags()),
                                     CurrentEventTime());
    } catch (CException const& error) {
        Report(error);
    } catch (std::exception const& error) {
        Report(CError(error));
    } catch (...) {
        if (CReporter* const reporter = CReporter::Get(true))
            reporter->ReportUnknown();
    }
}

} // namespace Dravon
