#pragma once

#ifndef PLAT_TESTING
#error "plat/testing/ is the stand-in's test-control surface: only tests, the test host and tools include it"
#endif

#include "plat/ui/KeyboardLayout.h"

namespace plat::testing {

// While one lives the system's current keyboard layout is the one given (not
// owned; it must outlive this object), or none for null: key translation
// then has no layout to ask, and the scripted user types on the US key
// positions. The layout before comes back when it goes.
class KeyboardLayoutOverride {
public:
    explicit KeyboardLayoutOverride(ui::KeyboardLayout const* layout);
    ~KeyboardLayoutOverride();
    KeyboardLayoutOverride(KeyboardLayoutOverride const&) = delete;
    KeyboardLayoutOverride& operator=(KeyboardLayoutOverride const&) = delete;

private:
    ui::KeyboardLayout const* m_previous;
};

} // namespace plat::testing
