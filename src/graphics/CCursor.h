#pragma once

namespace Dravon {

// A cursor the mouse can show: Set makes it the platform's current cursor
// (for an animated cursor, its next frame), Reset restarts what it shows.
class CCursor {
public:
    virtual ~CCursor();
    virtual void Set() = 0;
    // Nothing here.
    virtual void Reset();

protected:
    CCursor() = default;
    CCursor(CCursor const&) = delete;
    CCursor& operator=(CCursor const&) = delete;
};

} // namespace Dravon
