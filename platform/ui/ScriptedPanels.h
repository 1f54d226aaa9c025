#pragma once

#include <optional>
#include <string>
#include <vector>

namespace plat::ui::detail {

// A file panel answer from the scripted user: the paths chosen, or none for
// Cancel.
struct PanelAnswer {
    std::optional<std::vector<std::string>> paths;
};

// Takes the scripted user's next action when it is a file panel answer;
// none otherwise (the script is left as it is).
std::optional<PanelAnswer> takePanelAnswer();

void resetFilePanels();

} // namespace plat::ui::detail
