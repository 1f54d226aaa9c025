#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace plat::loop {

// What timers and observers share as things a run loop serves: the modes
// they are scheduled in, whether they are still valid, whether their
// callback is running, and whether they repeat or serve once.
class RunLoopItem {
public:
    RunLoopItem(RunLoopItem const&) = delete;
    RunLoopItem& operator=(RunLoopItem const&) = delete;

    bool repeats() const { return m_repeats; }
    bool isValid() const { return m_valid; }

    // Unschedules the item from every mode for good. Safe from inside its
    // own callback.
    void invalidate();

protected:
    explicit RunLoopItem(bool repeats);
    ~RunLoopItem();

private:
    friend class RunLoop;

    bool isScheduledIn(std::string_view mode) const;

    bool m_repeats;
    bool m_valid { true };
    bool m_firing { false };
    std::vector<std::string> m_modes;
};

} // namespace plat::loop
