/*
 * Describes an entry without following a link at the end of its path, and resolves links to real
 * paths. status() asks statx and falls back to lstat, copying the result into the same structure
 * so that one piece of code fills the EntryStatus either way. An entry on a fake volume that is
 * offline is answered as if it could not be found, before the disk is asked.
 */
#include "plat/fs/Entry.h"

#include "FsState.h"

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

namespace plat::fs {

namespace {

EntryKind kindOf(mode_t mode)
{
    if (S_ISREG(mode))
        return EntryKind::RegularFile;
    if (S_ISDIR(mode))
        return EntryKind::Directory;
    if (S_ISLNK(mode))
        return EntryKind::SymbolicLink;
    return EntryKind::Other;
}

} // namespace

std::optional<EntryStatus> status(const std::string& path)
{
    if (const detail::FakeVolumeEntry* fake = detail::fakeVolumeHolding(path); fake && !fake->online)
        return std::nullopt;

    struct statx x {};
    unsigned mask = STATX_BASIC_STATS | STATX_BTIME;
    if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW | AT_NO_AUTOMOUNT, mask, &x) != 0) {
        // Other errors, such as ENOENT, are about the entry itself, and lstat would only repeat
        // them.
        if (errno != ENOSYS && errno != EPERM)
            return std::nullopt;
        // Kernels or filters without statx: the basic values from lstat.
        struct stat s {};
        if (lstat(path.c_str(), &s) != 0)
            return std::nullopt;
        x = {};
        // The mask leaves out STATX_BTIME and the attribute fields stay zero, so after the
        // fallback the creation time is 0 and the entry is never reported immutable.
        x.stx_mask = STATX_BASIC_STATS;
        x.stx_mode = s.st_mode;
        x.stx_size = s.st_size;
        x.stx_ino = s.st_ino;
        x.stx_dev_major = major(s.st_dev);
        x.stx_dev_minor = minor(s.st_dev);
        x.stx_atime.tv_sec = s.st_atim.tv_sec;
        x.stx_mtime.tv_sec = s.st_mtim.tv_sec;
    }

    EntryStatus result;
    result.kind = kindOf(x.stx_mode);
    result.name = detail::nameOf(path);
    result.hidden = result.name.size() > 1 && result.name.front() == '.';
    // The attribute bit means something only where the file system also sets it in the mask of
    // attributes it supports.
    result.immutable = (x.stx_attributes_mask & x.stx_attributes & STATX_ATTR_IMMUTABLE) != 0;
    result.typeIdentifier = typeIdentifierFor(result.kind, result.name);
    result.creationTime = (x.stx_mask & STATX_BTIME) ? x.stx_btime.tv_sec : 0;
    result.modificationTime = x.stx_mtime.tv_sec;
    result.accessTime = x.stx_atime.tv_sec;
    if (result.kind == EntryKind::RegularFile || result.kind == EntryKind::SymbolicLink)
        result.size = x.stx_size;
    result.identity.device = makedev(x.stx_dev_major, x.stx_dev_minor);
    result.identity.inode = x.stx_ino;
    return result;
}

// Gives the end of the whole chain of links. An entry that is not a link, or a link whose target
// is missing, gives nullopt, because realpath needs every component to exist.
std::optional<std::string> resolveLink(const std::string& path)
{
    struct stat s {};
    if (lstat(path.c_str(), &s) != 0 || !S_ISLNK(s.st_mode))
        return std::nullopt;
    char resolved[PATH_MAX];
    if (!realpath(path.c_str(), resolved))
        return std::nullopt;
    return std::string(resolved);
}

} // namespace plat::fs
