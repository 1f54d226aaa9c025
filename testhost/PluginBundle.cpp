/*
 * Loads a plug-in's executable with dlopen, opens its resource file and looks up its entry points
 * by name. Loaded bundles are kept by executable path, so a repeated Load returns the same object.
 */
#include "testhost/PluginBundle.h"

#include "plat/res/Bundle.h"
#include "plat/res/Resources.h"

#include <dlfcn.h>

#include <map>
#include <optional>
#include <memory>
#include <stdexcept>

namespace testhost {

PluginBundle const& PluginBundle::Load(std::string const& executable)
{
    static std::map<std::string, std::unique_ptr<PluginBundle>> loaded;
    std::string const path = plat::res::Bundle(executable).Executable();
    if (auto const found = loaded.find(path); found != loaded.end())
        return *found->second;

    // RTLD_NOW makes an unresolved function fail here, with a message, instead of at its first
    // call.
    void* const handle = ::dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        char const* const why = ::dlerror();
        throw std::runtime_error(why ? why : "cannot load " + path);
    }
    // The editor opens a plug-in's resources along with its code; the
    // framework inside finds its resource file among the open ones.
    if (std::optional<std::string> const resources = plat::res::Bundle(path).ResourceFile())
        plat::res::OpenResFile(*resources);
    // Recorded only after dlopen succeeded, so a failed load can be tried again.
    auto& bundle = loaded[path];
    bundle.reset(new PluginBundle(path, handle));
    return *bundle;
}

void* PluginBundle::Symbol(char const* name) const
{
    return ::dlsym(mHandle, name);
}

FormatEntryProc PluginBundle::FormatEntry(char const* name) const
{
    return reinterpret_cast<FormatEntryProc>(Symbol(name));
}

} // namespace testhost
