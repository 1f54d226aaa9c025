#pragma once

#include "host/HostInterface.h"

#include <string>

namespace testhost {

// A plug-in bundle loaded as the editor loads one: the shared object with
// dlopen, the bundle's resource file opened in the resource manager, the
// exported entries resolved by name. A bundle stays loaded for the rest of
// the process, as an editor keeps its plug-ins; loading it again answers the
// same bundle.
class PluginBundle {
public:
    // The bundle whose shared object lies at `executable` (inside
    // NAME.bundle/Contents/Linux/). Throws std::runtime_error, with the
    // loader's message, when it cannot be loaded.
    static PluginBundle const& Load(std::string const& executable);

    std::string const& Executable() const { return mExecutable; }
    // The exported symbol of that name; null when there is none.
    void* Symbol(char const* name) const;
    FormatEntryProc FormatEntry(char const* name) const;

    PluginBundle(PluginBundle const&) = delete;
    PluginBundle& operator=(PluginBundle const&) = delete;

private:
    PluginBundle(std::string executable, void* handle) : mExecutable(std::move(executable)), mHandle(handle) {}

    std::string mExecutable;
    void* mHandle;
};

} // namespace testhost
