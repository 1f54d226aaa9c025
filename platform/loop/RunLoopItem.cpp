/*
 * Ends an item for good, at most once, and tells whether it is scheduled in a mode.
 */
#include "plat/loop/RunLoopItem.h"

#include <algorithm>

#include "plat/loop/RunLoop.h"

namespace plat::loop {

RunLoopItem::RunLoopItem(bool repeats)
    : m_repeats(repeats)
{
}

RunLoopItem::~RunLoopItem() = default;

void RunLoopItem::invalidate()
{
    if (!m_valid)
        return;
    m_valid = false;
    m_modes.clear();
    // Comes last: the loop's list may hold the final reference, so nothing may touch the item
    // after this.
    RunLoop::main().forget(this);
}

bool RunLoopItem::isScheduledIn(std::string_view mode) const
{
    return std::find(m_modes.begin(), m_modes.end(), mode) != m_modes.end();
}

} // namespace plat::loop
