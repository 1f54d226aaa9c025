/*
 * Finds the bundle an executable belongs to and derives the bundle's other paths from that
 * executable. Containing, Main and AtPath each find an executable by a different route and hand it
 * to the constructor, which stores it in fExecutable; the path methods then work on that string.
 * Overrides set through plat::testing come first in Containing and Main, while AtPath does not
 * consult them.
 */
#include "plat/res/Bundle.h"

#include <algorithm>
#include <dlfcn.h>
#include <filesystem>
#include <system_error>
#include <utility>
#include <vector>

#include "plat/testing/Resources.h"

namespace plat::res {

namespace {

std::optional<std::string>& ExecutableOverride()
{
    static std::optional<std::string> path;
    return path;
}

std::optional<std::string>& MainExecutableOverride()
{
    static std::optional<std::string> path;
    return path;
}

// The first file of `folder` whose name ends in `extension`, by byte order of
// the names.
std::optional<std::string> FirstFileEndingIn(const std::string& folder, const std::string& extension)
{
    std::vector<std::string> names;
    std::error_code error;
    // With the error argument, a missing or unreadable folder gives an end iterator, so the loop
    // is skipped and the result is nullopt.
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        // Only the part from the last dot counts: "a.b.so" ends in ".so", but "a.so.1" has the
        // extension ".1".
        if (entry.path().extension() == extension && entry.is_regular_file(error))
            names.push_back(entry.path().filename().string());
    }
    if (names.empty())
        return std::nullopt;
    // Directory order is unspecified, so taking the smallest name keeps the choice the same from
    // run to run.
    return (std::filesystem::path(folder) / *std::min_element(names.begin(), names.end())).string();
}

} // namespace

std::optional<Bundle> Bundle::Containing(const void* address)
{
    if (const auto& path = ExecutableOverride())
        return Bundle(*path);
    Dl_info info {};
    // dladdr returns zero on failure, unlike most C calls.
    if (::dladdr(address, &info) == 0 || !info.dli_fname || !*info.dli_fname)
        return std::nullopt;
    return Bundle(info.dli_fname);
}

std::optional<Bundle> Bundle::Main()
{
    if (const auto& path = MainExecutableOverride())
        return Bundle(*path);
    std::error_code error;
    std::filesystem::path const program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error || program.empty())
        return std::nullopt;
    return Bundle(program.string());
}

Bundle::Bundle(std::string executable)
{
    std::error_code error;
    std::filesystem::path path = std::filesystem::absolute(executable, error);
    // lexically_normal removes "." and ".." by text alone and leaves symbolic links unresolved. If
    // no absolute path can be formed, the string is kept as given.
    fExecutable = error ? std::move(executable) : path.lexically_normal().string();
}

std::string Bundle::ExecutableDirectory() const
{
    return std::filesystem::path(fExecutable).parent_path().string();
}

std::string Bundle::Path() const
{
    // Drops the file name and two folders: "/a/B/Contents/Linux/b.so" gives "/a/B".
    return std::filesystem::path(fExecutable).parent_path().parent_path().parent_path().string();
}

std::string Bundle::ResourcesDirectory() const
{
    return (std::filesystem::path(Path()) / "Contents" / "Resources").string();
}

std::optional<std::string> Bundle::ResourceFile() const
{
    return FirstFileEndingIn(ResourcesDirectory(), ".rsrc");
}

std::optional<Bundle> Bundle::AtPath(const std::string& path)
{
    std::optional<std::string> const executable =
        FirstFileEndingIn((std::filesystem::path(path) / "Contents" / "Linux").string(), ".so");
    if (!executable)
        return std::nullopt;
    return Bundle(*executable);
}

std::string Bundle::PrivateFrameworksDirectory() const
{
    return (std::filesystem::path(Path()) / "Contents" / "Frameworks").string();
}

// The handle dlopen gives is never closed: a loaded bundle stays.
bool Bundle::LoadExecutable() const
{
    // RTLD_NOW binds every symbol at once, so an unresolved one fails here and not at a later
    // call.
    return ::dlopen(fExecutable.c_str(), RTLD_NOW | RTLD_LOCAL) != nullptr;
}

bool Bundle::IsExecutableLoaded() const
{
    // RTLD_NOLOAD gives a handle only when the library is already in the process, so asking does
    // not load it.
    void* const handle = ::dlopen(fExecutable.c_str(), RTLD_NOW | RTLD_LOCAL | RTLD_NOLOAD);
    if (!handle)
        return false;
    ::dlclose(handle); // the reference NOLOAD took
    return true;
}

} // namespace plat::res

namespace plat::testing {

void SetBundleExecutable(std::optional<std::string> executable)
{
    res::ExecutableOverride() = std::move(executable);
}

void SetMainBundleExecutable(std::optional<std::string> executable)
{
    res::MainExecutableOverride() = std::move(executable);
}

} // namespace plat::testing
