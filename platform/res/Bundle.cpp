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

} // namespace

std::optional<Bundle> Bundle::Containing(const void* address)
{
    if (const auto& path = ExecutableOverride())
        return Bundle(*path);
    Dl_info info {};
    if (::dladdr(address, &info) == 0 || !info.dli_fname || !*info.dli_fname)
        return std::nullopt;
    return Bundle(info.dli_fname);
}

std::optional<Bundle> Bundle::Main()
{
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
    fExecutable = error ? std::move(executable) : path.lexically_normal().string();
}

std::string Bundle::ExecutableDirectory() const
{
    return std::filesystem::path(fExecutable).parent_path().string();
}

std::string Bundle::Path() const
{
    return std::filesystem::path(fExecutable).parent_path().parent_path().parent_path().string();
}

std::string Bundle::ResourcesDirectory() const
{
    return (std::filesystem::path(Path()) / "Contents" / "Resources").string();
}

std::optional<std::string> Bundle::ResourceFile() const
{
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(ResourcesDirectory(), error)) {
        if (entry.path().extension() == ".rsrc" && entry.is_regular_file(error))
            names.push_back(entry.path().filename().string());
    }
    if (names.empty())
        return std::nullopt;
    return (std::filesystem::path(ResourcesDirectory()) / *std::min_element(names.begin(), names.end())).string();
}

} // namespace plat::res

namespace plat::testing {

void SetBundleExecutable(std::optional<std::string> executable)
{
    res::ExecutableOverride() = std::move(executable);
}

} // namespace plat::testing
