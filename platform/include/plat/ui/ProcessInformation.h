#pragma once

#include "plat/ui/ProcessManager.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

namespace plat::ui {

// What the process manager tells of a process: numbers by name. The
// stand-in tells one, "Flavor", the kind of application the process is:
// kFlavorNative for this process and every process it knows, unless a test
// says otherwise (plat/testing/ProcessInformation.h). Processes of the
// platform's older application toolkit have kFlavorCarbon.
using ProcessInformation = std::map<std::string, std::int64_t, std::less<>>;

inline constexpr char kProcessFlavorKey[] = "Flavor";
inline constexpr std::int64_t kFlavorCarbon = 2;
inline constexpr std::int64_t kFlavorNative = 3;

// The information of a process the process manager knows; none for another
// process, or when the information cannot be had.
std::optional<ProcessInformation> processInformation(ProcessSerialNumber const& process);

} // namespace plat::ui
