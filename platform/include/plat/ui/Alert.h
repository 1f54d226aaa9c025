#pragma once

#include <string>
#include <vector>

namespace plat::ui {

// The platform's alert styles (its warning style is 0).
enum class AlertStyle : int {
    Warning = 0,
    Informational = 1,
    Critical = 2,
};

struct Alert {
    AlertStyle style = AlertStyle::Warning;
    std::string title;
    std::string message;
    std::string informativeText;
    std::vector<std::string> buttons; // first is the default; none means one OK button
};

// The platform's answers: the first button 1, the second 0, the third -1.
constexpr int kAlertFirstButton = 1;
constexpr int kAlertSecondButton = 0;
constexpr int kAlertThirdButton = -1;

// Shows the alert, up to three buttons (none means one OK button), and
// answers the button pressed: the scripted user's answer when it is next in
// the script (plat/testing/User.h). There is no screen: the title, message
// and informative text go to standard error, one line each, and without a
// scripted answer the default button answers. Under test an AlertRecorder
// (plat/testing/Alert.h) takes them instead, and answers as it is told
// unless the script answers.
int RunAlert(Alert const& alert);

} // namespace plat::ui
