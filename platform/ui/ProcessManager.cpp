// This file implements part of the test-control surface.
#define PLAT_TESTING 1

#include "plat/ui/ProcessManager.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "plat/testing/ProcessInformation.h"
#include "plat/testing/Processes.h"
#include "ui/ApplicationNotices.h"
#include "ui/ProcessTracking.h"

namespace plat::ui {

namespace {

// Fixed numbers, so that tests see the same ones on every run.
constexpr ProcessSerialNumber kThisProcess { 0, 0x1000 };

// The processes that tests have launched. This process is never in the list; isKnown checks for it
// separately.
std::vector<ProcessSerialNumber> gOthers;
// The first launched process gets 0x1001.
std::uint32_t gNextOther = kThisProcess.low + 1;
ProcessSerialNumber gFront = kThisProcess;
ProcessManager::FrontOptions gLastOptions = ProcessManager::kAllWindows;

bool isKnown(ProcessSerialNumber const& process)
{
    return process == kThisProcess || std::find(gOthers.begin(), gOthers.end(), process) != gOthers.end();
}

} // namespace

ProcessSerialNumber ProcessManager::currentProcess()
{
    return kThisProcess;
}

ProcessSerialNumber ProcessManager::frontProcess()
{
    return gFront;
}

bool ProcessManager::isKnownProcess(ProcessSerialNumber const& process)
{
    return isKnown(process);
}

// An unknown process is refused before anything changes, so the front process and the recorded
// options stay as they were.
int ProcessManager::setFrontProcess(ProcessSerialNumber const& process, FrontOptions options)
{
    if (!isKnown(process))
        return kProcessNotFound;
    // Recorded even when the process is already in front.
    gLastOptions = options;
    bool const wasActive = gFront == kThisProcess;
    // The front process is set before the notice goes out, so a listener that asks for it gets the
    // new one.
    gFront = process;
    bool const isActive = gFront == kThisProcess;
    // Only this process gaining or losing the front is announced. A switch between two launched
    // processes is silent.
    if (wasActive != isActive)
        detail::noteActiveChanged(isActive);
    return 0;
}

namespace detail {

void resetProcesses()
{
    gOthers.clear();
    // Numbering starts over, so the next launch gets 0x1001 again.
    gNextOther = kThisProcess.low + 1;
    gFront = kThisProcess;
    gLastOptions = ProcessManager::kAllWindows;
}

} // namespace detail

} // namespace plat::ui

namespace plat::testing {

// The new process is known at once but does not come to the front. Numbers keep rising after a
// quit, so none is reused before a reset.
ui::ProcessSerialNumber Processes::launch()
{
    ui::ProcessSerialNumber const process { 0, ui::gNextOther++ };
    ui::gOthers.push_back(process);
    return process;
}

ui::ProcessManager::FrontOptions Processes::lastFrontOptions()
{
    return ui::gLastOptions;
}

// Quitting an unknown process does nothing, and neither does quitting this one, which is not in
// the list.
void Processes::quit(ui::ProcessSerialNumber const& process)
{
    auto const found = std::find(ui::gOthers.begin(), ui::gOthers.end(), process);
    if (found == ui::gOthers.end())
        return;
    ui::gOthers.erase(found);
    // When the front process quits, this one takes its place through setFrontProcess, so it is
    // told that it became active and the recorded options change too.
    if (ui::gFront == process)
        ui::ProcessManager::setFrontProcess(ui::kThisProcess);
}

} // namespace plat::testing

// Process information.

namespace plat::ui {

namespace {

ProcessInformation nativeProcess()
{
    return { { kProcessFlavorKey, kFlavorNative } };
}

// What this process reports about itself. ProcessInformationOverride replaces it, and an empty
// value means there is no information.
std::optional<ProcessInformation>& thisProcessInformation()
{
    static std::optional<ProcessInformation> information = nativeProcess();
    return information;
}

} // namespace

// Only this process can report something other than native. Launched ones are always native, and
// unknown ones give none.
std::optional<ProcessInformation> processInformation(ProcessSerialNumber const& process)
{
    if (process == kThisProcess)
        return thisProcessInformation();
    if (!isKnown(process))
        return std::nullopt;
    return nativeProcess();
}

} // namespace plat::ui

namespace plat::testing {

// The old information is kept in the override, so overrides can nest; they have to end in the
// reverse order for each to put back the right value.
ProcessInformationOverride::ProcessInformationOverride(std::optional<ui::ProcessInformation> information)
    : m_previous(std::exchange(ui::thisProcessInformation(), std::move(information)))
{
}

ProcessInformationOverride::~ProcessInformationOverride()
{
    ui::thisProcessInformation() = std::move(m_previous);
}

} // namespace plat::testing
