#pragma once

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

private:
    CMenuBar* mMenuBar = nullptr;
};

} // namespace Dravon
