/*
 * Answers alerts without showing a dialog. RunAlert prefers a scripted answer, then the answer of
 * the innermost AlertRecorder, and with neither prints the texts to standard error and chooses the
 * first button. Recorders chain through mOuter, so they must be destroyed in reverse order.
 */
#include "plat/ui/Alert.h"

#include "plat/testing/Alert.h"

#include <algorithm>
#include <cstdio>
#include <optional>

#include "loop/ClockControl.h"
#include "loop/LoopGuard.h"
#include "ui/ScriptedAlerts.h"

namespace plat::testing {

namespace {

AlertRecorder* gRecorder = nullptr;

} // namespace

AlertRecorder::AlertRecorder()
    : mOuter(gRecorder)
{
    gRecorder = this;
}

AlertRecorder::~AlertRecorder()
{
    gRecorder = mOuter;
}

std::vector<std::string> AlertRecorder::Messages() const
{
    std::vector<std::string> messages;
    for (auto const& alert : mAlerts)
        messages.push_back(alert.message);
    return messages;
}

} // namespace plat::testing

namespace plat::ui {

int RunAlert(Alert const& alert)
{
    std::optional<detail::AlertAnswer> const scripted = detail::takeAlertAnswer();
    if (scripted) {
        // An alert that lists no buttons counts as having one.
        int const buttons = std::max(1, static_cast<int>(alert.buttons.size()));
        int const position = scripted->response == kAlertFirstButton ? 1
            : scripted->response == kAlertSecondButton                ? 2
            : scripted->response == kAlertThirdButton                 ? 3
                                                                      : 0;
        // Position 0 is a response that names none of the three buttons. A second-button answer to
        // a one-button alert gives 2 > 1 and fails the loop, but only under the virtual clock.
        if ((position == 0 || position > buttons) && loop::detail::clockIsVirtual())
            loop::detail::failLoop("the script answers an alert with a button it does not have");
    }
    if (testing::gRecorder != nullptr) {
        // Recorded even when a script supplies the answer.
        testing::gRecorder->mAlerts.push_back(alert);
        return scripted ? scripted->response : testing::gRecorder->mAnswer;
    }
    if (scripted)
        return scripted->response;
    for (std::string const* text : { &alert.title, &alert.message, &alert.informativeText }) {
        if (!text->empty())
            std::fprintf(stderr, "%s\n", text->c_str());
    }
    return kAlertFirstButton;
}

} // namespace plat::ui
