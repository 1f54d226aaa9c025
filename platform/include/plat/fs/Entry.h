#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace plat::fs {

enum class EntryKind {
    RegularFile,
    Directory,
    SymbolicLink,
    Other, // devices, pipes, sockets
};

// What makes an entry the same entry, whatever path names it.
struct Identity {
    std::uint64_t device = 0;
    std::uint64_t inode = 0;

    bool operator==(const Identity&) const = default;
};

// An entry's resource values, read fresh on every call.
struct EntryStatus {
    EntryKind kind = EntryKind::Other;
    std::string name;           // the last path component; "/" for the root
    bool hidden = false;        // the name begins with "."
    bool immutable = false;     // the file system's immutable attribute
    std::string typeIdentifier; // see typeIdentifierFor
    // Seconds since 1970-01-01 UTC, whole seconds rounded down; a creation
    // time the file system does not record is 0.
    std::int64_t creationTime = 0;
    std::int64_t modificationTime = 0;
    std::int64_t accessTime = 0;
    // Bytes of a regular file, or of a link's own text; 0 for everything else
    // (a directory's size is the sum its owner computes over its children).
    std::uint64_t size = 0;
    Identity identity;
};

// The entry at `path` (an absolute path as Url::path() gives it), never
// following a link in the last component: a link to a directory is a link.
// None when nothing is there, when the path cannot be searched, or when it
// lies on a volume that is offline. Linux has one immutable attribute, so the
// caller's user- and system-immutable both answer `immutable`.
std::optional<EntryStatus> status(const std::string& path);

// A symbolic link stands for the platform's alias file: for a link, the
// absolute path of what it finally names when that exists; none otherwise
// (not a link, a dangling link, a loop).
std::optional<std::string> resolveLink(const std::string& path);

// The type identifier of an entry of that kind and name: "public.folder",
// "public.symlink", "public.item" for other kinds, and for regular files one
// by extension (ignoring case) or "public.data".
std::string typeIdentifierFor(EntryKind kind, std::string_view name);

// `identifier` is `parent` or one of its descendants in the identifier tree.
// Unknown identifiers conform only to themselves.
bool conformsTo(std::string_view identifier, std::string_view parent);

} // namespace plat::fs
