#pragma once

#include <cstdint>

namespace plat::ui {

// Names a process for the process manager.
struct ProcessSerialNumber {
    std::uint32_t high { 0 };
    std::uint32_t low { 0 };

    friend bool operator==(ProcessSerialNumber const&, ProcessSerialNumber const&) = default;
};

// The processes the user switches between. This process starts in front;
// tests add others (plat::testing::Processes) to put it behind one.
class ProcessManager {
public:
    // The platform's answer for a process it does not know.
    static constexpr int kProcessNotFound = -600;

    // How a process comes to the front: with all its windows, or with only
    // its front window (the others stay behind other processes' windows).
    enum FrontOptions : unsigned int {
        kAllWindows = 0,
        kFrontWindowOnly = 1,
    };

    static ProcessSerialNumber currentProcess();
    static ProcessSerialNumber frontProcess();
    // This process or one the process manager knows.
    static bool isKnownProcess(ProcessSerialNumber const& process);

    // Brings a process to the front: 0, or kProcessNotFound. When this
    // process comes to the front or leaves it, the application's delegate
    // hears of it before this returns.
    static int setFrontProcess(ProcessSerialNumber const& process, FrontOptions options = kAllWindows);
};

} // namespace plat::ui
