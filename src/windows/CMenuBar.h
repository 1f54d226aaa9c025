#pragma once

namespace Dravon {

// The process's main menu bar. The process owns it and brings it up to date
// (Update) when the focus changes or the process comes to the front.
class CMenuBar {
public:
    CMenuBar() = default;
    virtual ~CMenuBar() = default;
    CMenuBar(CMenuBar const&) = delete;
    CMenuBar& operator=(CMenuBar const&) = delete;

    virtual void Update(bool first, bool second) {}
};

} // namespace Dravon
