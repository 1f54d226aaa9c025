#pragma once

#include <utility>
#include <vector>

#include "windows/CMenuBar.h"

namespace Dravon::test {

// A menu bar that keeps the flags of each update it is given.
class CountingBar : public CMenuBar {
public:
    void Update(bool first, bool second) override { updates.push_back({ first, second }); }
    std::vector<std::pair<bool, bool>> updates;
};

} // namespace Dravon::test
