#include "plat/fs/Items.h"

#include "FsState.h"

#include <cerrno>
#include <map>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <utility>

namespace plat::fs {

namespace {

// Eight bytes: the type, then the creator, each most significant byte first,
// so a dump of the attribute reads as the two codes.
constexpr const char* kAttributeName = "user.plat.signatures";
constexpr size_t kAttributeSize = 8;

using Key = std::pair<std::uint64_t, std::uint64_t>; // device, inode

// Codes of entries whose file system refuses extended attributes.
std::map<Key, Signatures>& fallback()
{
    static std::map<Key, Signatures> table;
    return table;
}

// Whether the codes of the entry at `path` live in the process because its
// file system refused the attribute call that failed with `err`: the file
// system lacks support, or the entry is a link or a special file, on which
// Linux keeps no user attributes. Sets `key` to the entry's identity, or
// `err` to what went wrong when the answer is no.
bool keptInProcess(const std::string& path, int& err, Key& key)
{
    if (err != ENOTSUP && err != EPERM)
        return false;
    struct stat s {};
    if (lstat(path.c_str(), &s) != 0) {
        err = errno;
        return false;
    }
    if (err == EPERM && (S_ISREG(s.st_mode) || S_ISDIR(s.st_mode)))
        return false; // an immutable entry, or one we may not change
    key = {s.st_dev, s.st_ino};
    return true;
}

std::uint32_t decode(const unsigned char* bytes)
{
    return std::uint32_t(bytes[0]) << 24 | std::uint32_t(bytes[1]) << 16 | std::uint32_t(bytes[2]) << 8 | bytes[3];
}

void encode(std::uint32_t code, unsigned char* bytes)
{
    bytes[0] = code >> 24;
    bytes[1] = code >> 16;
    bytes[2] = code >> 8;
    bytes[3] = code;
}

} // namespace

namespace detail {

void forgetSignatures(std::uint64_t device, std::uint64_t inode)
{
    fallback().erase({device, inode});
}

} // namespace detail

Error readSignatures(const std::string& path, Signatures& signatures)
{
    signatures = {};
    int err = ENOTSUP;
    if (!detail::state().refuseExtendedAttributes) {
        unsigned char bytes[kAttributeSize];
        ssize_t size = lgetxattr(path.c_str(), kAttributeName, bytes, sizeof bytes);
        if (size == ssize_t(kAttributeSize)) {
            signatures = {decode(bytes), decode(bytes + 4)};
            return {};
        }
        // An attribute of another size was not written by us: no codes.
        if (size >= 0 || errno == ERANGE)
            return {};
        // Links answer that they have no attribute; their codes may still
        // be kept in the process.
        err = errno == ENODATA ? ENOTSUP : errno;
    }
    Key key;
    if (!keptInProcess(path, err, key))
        return detail::fileManagerError(err, false);
    if (auto found = fallback().find(key); found != fallback().end())
        signatures = found->second;
    return {};
}

Error writeSignatures(const std::string& path, Signatures signatures)
{
    bool clear = signatures == Signatures{};
    int err = ENOTSUP;
    if (!detail::state().refuseExtendedAttributes) {
        int result;
        if (clear) {
            result = lremovexattr(path.c_str(), kAttributeName);
            if (result != 0 && errno == ENODATA)
                result = 0;
        } else {
            unsigned char bytes[kAttributeSize];
            encode(signatures.type, bytes);
            encode(signatures.creator, bytes + 4);
            result = lsetxattr(path.c_str(), kAttributeName, bytes, sizeof bytes, 0);
        }
        if (result == 0)
            return {};
        err = errno;
    }
    Key key;
    if (!keptInProcess(path, err, key))
        return detail::fileManagerError(err, true);
    if (clear)
        fallback().erase(key);
    else
        fallback()[key] = signatures;
    return {};
}

} // namespace plat::fs
