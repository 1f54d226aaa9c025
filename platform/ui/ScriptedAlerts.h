#pragma once

#include <optional>

namespace plat::ui::detail {

// An alert's answer from the scripted user: the platform's code of the
// button pressed (1 the first, 0 the second, -1 the third).
struct AlertAnswer {
    int response;
};

// Takes the scripted user's next action when it is an alert's answer; none
// otherwise (the script is left as it is).
std::optional<AlertAnswer> takeAlertAnswer();

} // namespace plat::ui::detail
