#pragma once

#include <vector>

#include "core/CRectL.h"
#include "plat/ui/Screen.h"

namespace Dravon {

class CMenuBar;

// The desktop: the screens and what lies on all of them, among it the menu
// bar that is installed. A service, made on first need.
class CDesktop {
public:
    CDesktop() = default;
    virtual ~CDesktop() = default;
    CDesktop(CDesktop const&) = delete;
    CDesktop& operator=(CDesktop const&) = delete;

    static CDesktop* Get(bool create);

    // Makes `bar` the installed menu bar in place of the one before;
    // installing the installed bar again does nothing, and null only takes
    // the old bar away.
    void InstallMenuBar(CMenuBar* bar);
    // Forgets the installed bar and answers it; null when none was.
    CMenuBar* RemoveMenuBar();
    CMenuBar* GetMenuBar() const { return mMenuBar; }
    // Hands the flags to the installed bar's update; nothing without one.
    void UpdateMenuBar(bool first, bool second);

    // The modal state nests. Entering its first level begins it
    // (BeginModalState) and updates the menu bar; leaving its last level
    // ends it (EndModalState) and updates the menu bar; leaving at level 0
    // does nothing.
    void EnterModalState();
    void LeaveModalState();
    bool InModalState() const { return mModalDepth > 0; }

    // Reads the screens again.
    void UpdateMonitors();
    unsigned int MonitorCount() const { return static_cast<unsigned int>(mMonitors.size()); }
    // The union of the monitors' rectangles in screen coordinates (top left
    // of the main screen, y down); all 0 without a monitor.
    void GetMonitorsBounds(CRectL& bounds) const;

protected:
    virtual void BeginModalState() {}
    virtual void EndModalState() {}

private:
    CMenuBar* mMenuBar = nullptr;
    unsigned int mModalDepth = 0;
    std::vector<plat::ui::Screen> mMonitors = plat::ui::Screen::screens();
};

} // namespace Dravon
