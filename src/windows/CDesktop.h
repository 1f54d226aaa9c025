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
    // An installed menu bar is left without a desktop.
    virtual ~CDesktop();
    CDesktop(CDesktop const&) = delete;
    CDesktop& operator=(CDesktop const&) = delete;

    static CDesktop* Get(bool create);

    // Makes `bar` the installed menu bar in place of the one before, and
    // puts each of its menus' titles into the platform menu bar (the bar's
    // Insert at its own index); installing the installed bar again does
    // nothing, and null only takes the old bar away.
    void InstallMenuBar(CMenuBar* bar);
    // Forgets the installed bar, clearing its link to the desktop, and
    // answers it; null when none was.
    CMenuBar* RemoveMenuBar();
    // Brings the application's main menu up to date (the flag is not used).
    void RedrawMenuBar(bool);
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
