#pragma once

namespace plat::ui {

// The system's presentation mode: how much of the menu bar and the dock
// shows while this application is in front. The stand-in keeps what it is
// told; it starts in the normal mode with no options.
enum SystemUIMode : unsigned int {
    kUIModeNormal = 0,
    kUIModeContentSuppressed = 1,
    kUIModeContentHidden = 2,
    kUIModeAllHidden = 3,
    kUIModeAllSuppressed = 4,
};

// Answers 0.
int setSystemUIMode(unsigned int mode, unsigned int options);
void getSystemUIMode(unsigned int* mode, unsigned int* options);

} // namespace plat::ui
