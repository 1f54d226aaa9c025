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

// Shows the alert and answers the button pressed. There is no screen: the
// title, message and informative text go to standard error, one line each,
// and the default button answers. Under test an AlertRecorder
// (plat/testing/Alert.h) takes them instead.
int RunAlert(Alert const& alert);

} // namespace plat::ui
