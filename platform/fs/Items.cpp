/*
 * Creates, lists, removes, replaces and alters file-system entries, turning the errno of a failed
 * call into a file-manager error. Directory trees are removed depth first through open
 * descriptors. Type and creator codes are remembered by device and inode, so removing or replacing
 * an entry also forgets its codes; otherwise a new file given the same inode number could inherit
 * them. Attribute changes run in a fixed order, and a failure part way leaves the earlier ones in
 * place.
 */
#include "plat/fs/Items.h"

#include "FsState.h"
#include "plat/fs/Entry.h"
#include "plat/fs/Posix.h"

#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace plat::fs {

namespace detail {

// The file manager answers a failed call with a code that says whether it
// was reading or writing and, for the causes callers tell apart, why.
Error fileManagerError(int posixCode, bool writing)
{
    namespace fm = filemanager;
    int code;
    // Some causes are told apart only when writing: ENOSPC becomes kWriteOutOfSpace there but
    // kReadUnknown when reading. The errno travels along in the error either way.
    switch (posixCode) {
    case ENOENT:
        code = writing ? fm::kNoSuchFile : fm::kReadNoSuchFile;
        break;
    case EACCES:
    case EPERM:
        code = writing ? fm::kWriteNoPermission : fm::kReadNoPermission;
        break;
    case ENAMETOOLONG:
        code = writing ? fm::kWriteInvalidFileName : fm::kReadInvalidFileName;
        break;
    case EEXIST:
    case ENOTEMPTY:
        code = writing ? fm::kWriteFileExists : fm::kReadUnknown;
        break;
    case ENOSPC:
    case EDQUOT:
        code = writing ? fm::kWriteOutOfSpace : fm::kReadUnknown;
        break;
    case EROFS:
        code = writing ? fm::kWriteVolumeReadOnly : fm::kReadUnknown;
        break;
    default:
        code = writing ? fm::kWriteUnknown : fm::kReadUnknown;
        break;
    }
    return Error{ErrorDomain::FileManager, code, posixCode};
}

Error createDirectoriesWithMode(const std::string& path, unsigned mode)
{
    struct stat s {};
    // stat follows links, so a link to a directory counts as an existing directory.
    if (stat(path.c_str(), &s) == 0)
        return S_ISDIR(s.st_mode) ? Error{} : fileManagerError(ENOTDIR, true);
    std::string parent = parentOf(path);
    // The root is its own parent, which ends the recursion. For /a/b/c with only /a present, the
    // calls go up to /a, find it, then make b and c on the way back.
    if (parent != path) {
        if (Error error = createDirectoriesWithMode(parent, mode))
            return error;
    }
    if (mkdir(path.c_str(), mode) != 0 && errno != EEXIST)
        return fileManagerError(errno, true);
    return {};
}

} // namespace detail

namespace {

Error writeFailure(int posixCode)
{
    return detail::fileManagerError(posixCode, true);
}

// Empties the directory open at `fd` (which it takes over) and everything in
// it, depth first. Every directory is opened relative to its parent with
// O_NOFOLLOW, so a link swapped in for a directory is never entered.
int emptyDirectory(int fd)
{
    DIR* stream = fdopendir(fd);
    if (!stream) {
        // A failed fdopendir has not taken the descriptor, so it is closed here, with errno saved
        // first because close may change it.
        int err = errno;
        posix::close(fd);
        return err;
    }
    int failure = 0;
    while (true) {
        // readdir returns null both at the end and on failure; only errno tells them apart, so it
        // is cleared before each call.
        errno = 0;
        struct dirent* entry = readdir(stream);
        if (!entry) {
            if (errno)
                failure = errno;
            break;
        }
        std::string_view name = entry->d_name;
        if (name == "." || name == "..")
            continue;
        struct stat s {};
        if (fstatat(dirfd(stream), entry->d_name, &s, AT_SYMLINK_NOFOLLOW) != 0) {
            // An entry that has vanished since it was listed is already gone, which is the result
            // wanted.
            if (errno != ENOENT)
                failure = errno;
            continue;
        }
        if (S_ISDIR(s.st_mode)) {
            int child = posix::openat(dirfd(stream), entry->d_name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
            // The recursive call takes over `child` and closes it, so each level of nesting holds
            // one descriptor open.
            int err = child < 0 ? errno : emptyDirectory(child);
            if (err) {
                failure = err;
                // A failure does not stop the walk: the remaining entries are still removed and
                // the last failure is reported. The rmdir is left out for a directory that could
                // not be emptied, as its ENOTEMPTY would hide the real cause.
                continue;
            }
        }
        if (unlinkat(dirfd(stream), entry->d_name, S_ISDIR(s.st_mode) ? AT_REMOVEDIR : 0) != 0) {
            if (errno != ENOENT)
                failure = errno;
            continue;
        }
        // Uses the identity read before the unlink, since the name can no longer be looked up.
        detail::forgetSignatures(s.st_dev, s.st_ino);
    }
    // Closes the descriptor as well, which the stream has owned since fdopendir.
    closedir(stream);
    return failure;
}

Error unsupported()
{
    return {ErrorDomain::FileManager, filemanager::kFeatureUnsupported, 0};
}

// Turns the file system's immutable attribute of the entry on or off.
Error setImmutable(const std::string& path, bool on)
{
    // O_NONBLOCK keeps the open from waiting for a writer when the entry is a FIFO.
    int fd = posix::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return writeFailure(errno);
    int flags = 0;
    int failure = 0;
    // The present flags are read first so that changing one bit keeps the others.
    if (ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
        failure = errno;
    } else {
        flags = on ? flags | FS_IMMUTABLE_FL : flags & ~FS_IMMUTABLE_FL;
        if (ioctl(fd, FS_IOC_SETFLAGS, &flags) != 0)
            failure = errno;
    }
    posix::close(fd);
    // These two errors mean that the entry's file system or driver has no such flags, which is
    // reported as an unsupported feature rather than a failed write.
    if (failure == ENOTTY || failure == EOPNOTSUPP)
        return unsupported();
    return failure ? writeFailure(failure) : Error{};
}

} // namespace

Error createDirectory(const std::string& path)
{
    if (mkdir(path.c_str(), 0777) != 0)
        return writeFailure(errno);
    return {};
}

Error createDirectories(const std::string& path)
{
    return detail::createDirectoriesWithMode(path, 0777);
}

Error createFile(const std::string& path)
{
    // O_EXCL makes an existing name, even a dangling link, an error, so no present file is opened
    // or changed.
    int fd = posix::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW, 0666);
    if (fd < 0)
        return writeFailure(errno);
    posix::close(fd);
    return {};
}

// `names` holds the complete listing on success and is empty on every failure, including one met
// half way through.
Error listDirectory(const std::string& path, std::vector<std::string>& names)
{
    names.clear();
    int fd = posix::open(path.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0)
        return detail::fileManagerError(errno, false);
    DIR* stream = fdopendir(fd);
    if (!stream) {
        int err = errno;
        posix::close(fd);
        return detail::fileManagerError(err, false);
    }
    int failure = 0;
    while (true) {
        errno = 0;
        struct dirent* entry = readdir(stream);
        if (!entry) {
            failure = errno;
            break;
        }
        std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            names.emplace_back(name);
    }
    closedir(stream);
    if (failure) {
        names.clear();
        return detail::fileManagerError(failure, false);
    }
    return {};
}

Error removeItem(const std::string& path)
{
    struct stat s {};
    // lstat looks at the entry itself, so a link to a directory takes the unlink branch and its
    // target is left alone.
    if (lstat(path.c_str(), &s) != 0)
        return writeFailure(errno);
    if (S_ISDIR(s.st_mode)) {
        int fd = posix::open(path.c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW);
        if (fd < 0)
            return writeFailure(errno);
        // The descriptor belongs to emptyDirectory from here on and must not be closed again.
        if (int err = emptyDirectory(fd))
            return writeFailure(err);
        if (rmdir(path.c_str()) != 0)
            return writeFailure(errno);
    } else if (unlink(path.c_str()) != 0) {
        return writeFailure(errno);
    }
    detail::forgetSignatures(s.st_dev, s.st_ino);
    return {};
}

Error replaceItem(const std::string& source, const std::string& destination)
{
    struct stat replaced {};
    // The old entry's identity has to be read before the rename, which takes its name away. A
    // failed lstat just means that there are no codes to forget.
    bool const hadDestination = lstat(destination.c_str(), &replaced) == 0;
    if (rename(source.c_str(), destination.c_str()) != 0)
        return writeFailure(errno);
    if (hadDestination)
        detail::forgetSignatures(replaced.st_dev, replaced.st_ino);
    return {};
}

// An immutable entry takes no other change: the flag goes off first and on
// last.
Error setAttributes(const std::string& path, const Attributes& attributes)
{
    struct stat s {};
    if (lstat(path.c_str(), &s) != 0)
        return writeFailure(errno);
    bool const link = S_ISLNK(s.st_mode);
    // Checked before any change, so an unsupported request leaves the entry as it was. A link can
    // still be given a modification time or codes.
    if (attributes.creationTime || attributes.extensionHidden ||
        (link && (attributes.posixPermissions || attributes.immutable)))
        return unsupported();

    std::optional<EntryStatus> const entry = status(path);
    bool const immutable = entry && entry->immutable;
    // The requested flag is optional: only an explicit false clears it, and leaving it unset keeps
    // the entry as it is.
    if (attributes.immutable == false && immutable) {
        if (Error failed = setImmutable(path, false))
            return failed;
    }
    if (attributes.typeCode || attributes.creatorCode) {
        Signatures signatures;
        if (Error failed = readSignatures(path, signatures))
            return failed;
        // The codes are written as a pair, so the one not given keeps the value just read. Setting
        // only the type leaves the creator unchanged.
        signatures.type = attributes.typeCode.value_or(signatures.type);
        signatures.creator = attributes.creatorCode.value_or(signatures.creator);
        if (Error failed = writeSignatures(path, signatures))
            return failed;
    }
    // The mask keeps the permission, set-id and sticky bits and drops any file-type bits: 0100644
    // becomes 0644.
    if (attributes.posixPermissions && fchmodat(AT_FDCWD, path.c_str(), *attributes.posixPermissions & 07777, 0) != 0)
        return writeFailure(errno);
    if (attributes.modificationTime) {
        // UTIME_OMIT leaves the access time alone; the new modification time has whole seconds
        // only.
        struct timespec const times[2] = {{0, UTIME_OMIT}, {*attributes.modificationTime, 0}};
        if (utimensat(AT_FDCWD, path.c_str(), times, AT_SYMLINK_NOFOLLOW) != 0)
            return writeFailure(errno);
    }
    // An entry that already has the flag is left alone, so repeating the request needs no further
    // ioctl.
    if (attributes.immutable == true && !immutable)
        return setImmutable(path, true);
    return {};
}

} // namespace plat::fs
