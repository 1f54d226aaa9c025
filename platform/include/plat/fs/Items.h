#pragma once

#include "plat/fs/Error.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// The file manager: making, listing and removing entries, and their type and
// creator codes. Paths are absolute, as Url::path() gives them. Every failure
// is an Error in the file-manager domain (plat/fs/Error.h).

namespace plat::fs {

// One new directory; its parent must exist.
Error createDirectory(const std::string& path);

// A directory and every missing directory above it; an existing directory is
// success.
Error createDirectories(const std::string& path);

// A new, empty regular file; fails with kWriteFileExists when anything is
// already there, a dangling link included.
Error createFile(const std::string& path);

// The names in a directory, in the order the file system lists them, hidden
// names included, "." and ".." left out.
Error listDirectory(const std::string& path, std::vector<std::string>& names);

// Removes the entry; a directory goes with everything in it. Links are never
// followed: a link is removed as a link and what it names stays, wherever it
// is. A failure part-way leaves what could not be removed.
Error removeItem(const std::string& path);

// Puts the entry at `source` in the place of `destination` in one step,
// replacing what is there (a link as a link): whoever looks at `destination`
// finds the old entry or the new one, never neither and never a mixture.
// Both must lie on the same volume; a directory replaces only an empty one.
Error replaceItem(const std::string& source, const std::string& destination);

// Type and creator codes, four-character codes with the first character in
// the most significant byte. They live in an extended attribute of the entry
// (of a link itself, not of what it names); where the file system refuses
// extended attributes they are kept in the process for as long as it runs.
struct Signatures {
    std::uint32_t type = 0;
    std::uint32_t creator = 0;

    bool operator==(const Signatures&) const = default;
};

// An entry without codes answers 0 for both.
Error readSignatures(const std::string& path, Signatures& signatures);

// Both codes at once; two zeros remove the attribute.
Error writeSignatures(const std::string& path, Signatures signatures);

// Attributes the file manager sets on an entry, each one only when given.
// Each lands where Linux keeps it: the permission bits with chmod, the
// modification time with utimensat, type and creator codes where
// readSignatures finds them, the immutable flag as the file system's
// immutable attribute. Linux keeps no creation time that can be set and
// shows an entry hidden only by its name, so those two are refused; so are
// permissions and the immutable flag for a link, which Linux keeps only for
// what a link names. Links are never followed.
struct Attributes {
    std::optional<unsigned> posixPermissions;     // the low twelve bits count
    std::optional<std::int64_t> modificationTime; // seconds since 1970-01-01 UTC
    std::optional<std::int64_t> creationTime;     // refused
    std::optional<std::uint32_t> typeCode;
    std::optional<std::uint32_t> creatorCode;
    std::optional<bool> extensionHidden;          // refused
    std::optional<bool> immutable;
};

// Sets the attributes given. An attribute that cannot be kept fails with
// kFeatureUnsupported before anything changes; a failure part-way leaves
// the attributes set before it.
Error setAttributes(const std::string& path, const Attributes& attributes);

} // namespace plat::fs
