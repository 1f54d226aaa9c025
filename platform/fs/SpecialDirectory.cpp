#include "plat/fs/SpecialDirectory.h"

#include "FsState.h"
#include "plat/fs/Entry.h"
#include "plat/fs/Items.h"
#include "plat/fs/Url.h"
#include "plat/fs/Volume.h"

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <pwd.h>
#include <unistd.h>

namespace plat::fs {

namespace {

struct Places {
    std::string home;
    std::string configHome;
    std::string dataHome;
    std::string cacheHome;
    std::string temporary;
    std::string sharedTemporary; // survives reboots, usually on the root volume
    std::string localShare;
    std::string applications;
};

std::string normalised(const std::string& path)
{
    std::optional<Url> url = Url::fromPath(path, true);
    return url ? url->path() : path;
}

// An environment variable holding an absolute path, else `fallback`.
std::string absoluteFromEnvironment(const char* name, const std::string& fallback)
{
    const char* value = std::getenv(name);
    if (value && value[0] == '/')
        return normalised(value);
    return fallback;
}

Places currentPlaces()
{
    Places places;
    if (const std::optional<std::string>& root = detail::state().sandboxRoot) {
        places.home = *root + "/home";
        places.configHome = places.home + "/.config";
        places.dataHome = places.home + "/.local/share";
        places.cacheHome = places.home + "/.cache";
        places.temporary = *root + "/tmp";
        places.sharedTemporary = *root + "/var/tmp";
        places.localShare = *root + "/usr/local/share";
        places.applications = *root + "/opt";
        return places;
    }
    std::string passwordHome;
    if (const struct passwd* user = getpwuid(getuid()); user && user->pw_dir)
        passwordHome = user->pw_dir;
    places.home = absoluteFromEnvironment("HOME", normalised(passwordHome.empty() ? "/" : passwordHome));
    places.configHome = absoluteFromEnvironment("XDG_CONFIG_HOME", places.home + "/.config");
    places.dataHome = absoluteFromEnvironment("XDG_DATA_HOME", places.home + "/.local/share");
    places.cacheHome = absoluteFromEnvironment("XDG_CACHE_HOME", places.home + "/.cache");
    places.temporary = absoluteFromEnvironment("TMPDIR", "/tmp");
    places.sharedTemporary = "/var/tmp";
    places.localShare = "/usr/local/share";
    places.applications = "/opt";
    return places;
}

// A value of "user-dirs.dirs": a shell-quoted string that is "$HOME", or
// begins with "$HOME/" or "/". Anything else is ignored, as the file's own
// readers do.
std::optional<std::string> userDirectoryValue(std::string_view value, const std::string& home)
{
    std::string text;
    if (!value.empty() && value.front() == '"') {
        bool closed = false;
        for (size_t i = 1; i < value.size(); ++i) {
            if (value[i] == '\\' && i + 1 < value.size()) {
                text += value[++i];
            } else if (value[i] == '"') {
                closed = true;
                break;
            } else {
                text += value[i];
            }
        }
        if (!closed)
            return std::nullopt;
    } else {
        text = value;
    }
    if (text == "$HOME")
        return home;
    if (text.rfind("$HOME/", 0) == 0)
        return normalised(home + text.substr(5));
    if (!text.empty() && text.front() == '/')
        return normalised(text);
    return std::nullopt;
}

// The user directory `key` ("XDG_DOCUMENTS_DIR") from the configuration home's
// "user-dirs.dirs", else `fallback` under the home.
std::string userDirectory(const Places& places, std::string_view key, const char* fallback)
{
    std::ifstream file(places.configHome + "/user-dirs.dirs");
    std::string line;
    std::optional<std::string> found;
    while (std::getline(file, line)) {
        size_t start = line.find_first_not_of(" \t");
        if (start == std::string::npos || line[start] == '#')
            continue;
        std::string_view entry = std::string_view(line).substr(start);
        if (entry.substr(0, key.size()) != key || entry.substr(key.size(), 1) != "=")
            continue;
        // The last assignment wins, as in the shell.
        if (std::optional<std::string> value = userDirectoryValue(entry.substr(key.size() + 1), places.home))
            found = value;
    }
    return found ? *found : places.home + "/" + fallback;
}

// The nearest existing ancestor of `path` (or itself) is on the volume whose
// root is `volumeRoot`.
bool liesOnVolume(std::string path, const std::string& volumeRoot)
{
    while (!status(path)) {
        std::optional<Url> url = Url::fromPath(path, true);
        std::optional<Url> parent = url ? url->parent() : std::nullopt;
        if (!parent)
            return false;
        path = parent->path();
    }
    std::optional<Volume> volume = volumeOf(path);
    return volume && volume->root == normalised(volumeRoot);
}

} // namespace

Error specialDirectory(SpecialDirectory which, const std::string* volumeRoot, bool create, std::string& path)
{
    Places places = currentPlaces();
    bool privateToUser = false;
    switch (which) {
    case SpecialDirectory::Documents:
        path = userDirectory(places, "XDG_DOCUMENTS_DIR", "Documents");
        break;
    case SpecialDirectory::Desktop:
        path = userDirectory(places, "XDG_DESKTOP_DIR", "Desktop");
        break;
    case SpecialDirectory::Temporary:
        path = places.temporary;
        if (volumeRoot && !liesOnVolume(path, *volumeRoot)) {
            path = places.sharedTemporary;
            if (!liesOnVolume(path, *volumeRoot) || !status(path)) {
                path = detail::joinPath(normalised(*volumeRoot), ".tmp-" + std::to_string(getuid()));
                privateToUser = true;
            }
        }
        break;
    case SpecialDirectory::Preferences:
        // The desktop platform always has a preferences folder, and callers
        // make their own folders inside it without intermediate ones; a fresh
        // Linux account may have no configuration folder yet, so it is made
        // here, private to the user as the XDG rules ask.
        path = places.configHome;
        create = true;
        privateToUser = true;
        break;
    case SpecialDirectory::Fonts:
        path = places.dataHome + "/fonts";
        break;
    case SpecialDirectory::Trash:
        path = places.dataHome + "/Trash/files";
        if (volumeRoot && !liesOnVolume(path, *volumeRoot)) {
            path = detail::joinPath(normalised(*volumeRoot), ".Trash-" + std::to_string(getuid())) + "/files";
            privateToUser = true;
        }
        break;
    case SpecialDirectory::ApplicationSupport:
        path = places.dataHome;
        break;
    case SpecialDirectory::LocalApplicationSupport:
        path = places.localShare;
        break;
    case SpecialDirectory::Caches:
        path = places.cacheHome;
        break;
    case SpecialDirectory::Applications:
        path = places.applications;
        break;
    }
    if (!create)
        return {};
    return detail::createDirectoriesWithMode(path, privateToUser ? 0700 : 0777);
}

} // namespace plat::fs
