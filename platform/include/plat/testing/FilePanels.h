#pragma once

#ifndef PLAT_TESTING
#error "plat/testing/ is the stand-in's test-control surface: only tests, the test host and tools include it"
#endif

#include <vector>

#include "plat/ui/FilePanel.h"

namespace plat::testing {

// The file panels shown since the last Loop::reset, in order, with the
// settings each was shown with. Answers come from the scripted user
// (User::chooseFiles, User::cancelFilePanel).
class FilePanels {
public:
    static std::vector<ui::FilePanel> shown();
};

} // namespace plat::testing
