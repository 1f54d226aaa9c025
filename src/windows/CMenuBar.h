#pragma once

namespace Dravon {

class CDesktop;
class CMenu;

// The process's main menu bar. The process owns it and brings it up to date
// (Update) when the focus changes or the process comes to the front. The
// desktop that installs it tells it so (SetDesktop) and puts its menus in
// again, each at its index (Insert).
class CMenuBar {
public:
    CMenuBar() = default;
    virtual ~CMenuBar() = default;
    CMenuBar(CMenuBar const&) = delete;
    CMenuBar& operator=(CMenuBar const&) = delete;

    virtual void Update(bool first, bool second) {}

    // The bar's menus; none here.
    virtual unsigned int MenuCount() const { return 0; }
    virtual CMenu* GetMenu(unsigned int index) const { return nullptr; }
    // Puts the menu into the bar at the index; nothing here.
    virtual void Insert(unsigned int index, CMenu* menu, bool flag) {}

    // The desktop the bar is installed in; null when none.
    CDesktop* GetDesktop() const { return mDesktop; }
    void SetDesktop(CDesktop* desktop) { mDesktop = desktop; }

private:
    CDesktop* mDesktop = nullptr;
};

} // namespace Dravon
