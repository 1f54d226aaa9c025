#pragma once

namespace plat::ui {

// Receives the application's notifications; every hook does nothing unless
// overridden. Called synchronously, on the main thread, from inside whatever
// caused the change.
class ApplicationDelegate {
public:
    virtual ~ApplicationDelegate();

    // Before the first run of the application's main loop.
    virtual void applicationWillFinishLaunching() { }

    // This process came to the front, or another one did.
    virtual void applicationDidBecomeActive() { }
    virtual void applicationDidResignActive() { }
};

} // namespace plat::ui
