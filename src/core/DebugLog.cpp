#include "core/DebugLog.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "core/CException.h"
#include "core/CProcessEvent.h"
#include "core/Framework.h"
#include "plat/fs/Posix.h"

namespace Dravon {
namespace {

namespace posix = plat::fs::posix;

char const kDefaultPath[] = "/tmp/DebugLog.txt";

std::string& LogPath()
{
    static std::string path = kDefaultPath;
    return path;
}

// Whether this process has written its first line to the current path.
bool gStarted = false;

// A descriptor for appending to the log, or -1 when the log must be skipped.
int OpenLog(std::string const& path)
{
    int const append = O_WRONLY | O_APPEND | O_NOFOLLOW | O_CLOEXEC;
    int const create = append | O_CREAT | O_EXCL;
    int fd;
    if (!gStarted) {
        gStarted = true;
        ::unlink(path.c_str());
        fd = posix::open(path.c_str(), create, 0600);
    } else {
        fd = posix::open(path.c_str(), append);
        if (fd < 0 && errno == ENOENT)
            fd = posix::open(path.c_str(), create, 0600);
    }
    if (fd < 0)
        return -1;
    struct stat status;
    if (posix::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid() ||
        status.st_nlink != 1) {
        posix::close(fd);
        return -1;
    }
    return fd;
}

void WriteLine(char const* message, char const* file, int line)
{
    int const fd = OpenLog(LogPath());
    if (fd < 0)
        return;
    char const* const null = "(null)";
    int const length = std::snprintf(nullptr, 0, "%s,%s,%d\n", message ? message : null, file ? file : null, line);
    if (length > 0) {
        std::string text(static_cast<std::size_t>(length), '\0');
        std::snprintf(text.data(), text.size() + 1, "%s,%s,%d\n", message ? message : null, file ? file : null,
                      line);
        posix::writeFully(fd, text.data(), text.size());
    }
    posix::close(fd);
}

} // namespace

void DebugMessage(char const* message, char const* file, int line, bool throwIt)
{
    // Lines of other threads go to the main thread as process events; with
    // no process object to carry them they are dropped.
    if (!IsMainThread()) {
        CDebugEvent::Post(message, file, line, throwIt);
        return;
    }
    CDebugError const error(message, file, line);
    WriteLine(message, file, line);
    if (throwIt)
        throw error;
}

void SetDebugLogPath(char const* path)
{
    LogPath() = path ? path : kDefaultPath;
    gStarted = false;
}

} // namespace Dravon
