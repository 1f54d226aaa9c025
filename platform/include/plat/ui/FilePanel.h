#pragma once

#include <optional>
#include <string>
#include <vector>

#include "plat/fs/Url.h"

namespace plat::ui {

// The system's file panel, which asks the user for files to open or for a
// place to save one. It runs outside the application (the application only
// waits for its answer), so nothing of the application's own event handling
// runs meanwhile.
struct FilePanel {
    enum class Kind { Open, Save };

    Kind kind { Kind::Open };
    std::string title;
    // The action button's title; the platform's own when empty.
    std::string prompt;
    std::string cancelTitle;
    std::string message;
    // The application the panel speaks for.
    std::string clientName;
    // File-name extensions that may be chosen (without the dot); any file
    // when empty.
    std::vector<std::string> allowedExtensions;
    std::optional<fs::Url> directory;
    bool allowsMultipleSelection { false };
};

// The platform's answers of a file panel.
inline constexpr int kFilePanelOK = 1;
inline constexpr int kFilePanelCancel = 0;

struct FilePanelResult {
    int response { kFilePanelCancel };
    // The chosen files, for kFilePanelOK.
    std::vector<fs::Url> urls;
};

// Shows the panel and answers what the user chose. There is no screen: the
// answer is the scripted user's next action, which must be a file panel
// answer (plat::testing::User::chooseFiles, cancelFilePanel); under test a
// panel without one fails the test (plat::testing::LoopFailure), and with
// the real clock it answers Cancel after saying so on standard error. The
// panel is recorded (plat::testing::FilePanels).
FilePanelResult RunFilePanel(FilePanel const& panel);

} // namespace plat::ui
