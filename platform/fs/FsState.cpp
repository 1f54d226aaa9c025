/*
 * Holds the one shared state, built on first use, and the helpers that split, join and compare
 * absolute paths. The helpers work on the text alone and never consult the disk.
 */
#include "FsState.h"

namespace plat::fs::detail {

State& state()
{
    static State instance;
    return instance;
}

std::string parentOf(const std::string& path)
{
    size_t slash = path.rfind('/');
    // "/usr/lib" gives "/usr", while "/usr" gives "/" rather than an empty string.
    return slash == 0 || slash == std::string::npos ? std::string("/") : path.substr(0, slash);
}

std::string nameOf(const std::string& path)
{
    if (path.size() <= 1)
        return path;
    return path.substr(path.rfind('/') + 1);
}

std::string joinPath(const std::string& directory, const std::string& name)
{
    return directory == "/" ? "/" + name : directory + "/" + name;
}

bool isPathPrefix(const std::string& prefix, const std::string& path)
{
    if (prefix == "/")
        return !path.empty() && path.front() == '/';
    // The character after the prefix must end a component: "/a/b" holds "/a/b/c" but not "/a/bc".
    return path.compare(0, prefix.size(), prefix) == 0
           && (path.size() == prefix.size() || path[prefix.size()] == '/');
}

} // namespace plat::fs::detail
