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

    // The application is about to hide all its windows, or to show them
    // again.
    virtual void applicationWillHide() { }
    virtual void applicationWillUnhide() { }

    // The screens changed (plat::testing::ScreenConfiguration).
    virtual void applicationDidChangeScreenParameters() { }

    // The user asked to quit (the application menu's Quit item).
    virtual void handleApplicationQuit() { }
};

} // namespace plat::ui
