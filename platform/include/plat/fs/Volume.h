#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat::fs {

// A mounted volume, as the mount table and statvfs describe it at the moment
// of the call. A volume is online while its root is reachable (status()).
struct Volume {
    std::string root; // absolute path of the mount point
    std::string name; // last component of the root; "/" for the root itself
    std::uint64_t totalBytes = 0;
    std::uint64_t availableBytes = 0; // what an unprivileged writer may still use
    bool readOnly = false;
    bool removable = false; // the block device says so
    bool ejectable = false; // Linux does not tell this apart from removable
    bool internal = false;  // local, not removable and not attached by USB
    bool local = true;      // not a network file system
    bool rootFileSystem = false;

    bool operator==(const Volume&) const = default;
};

// The volume holding the entry at `path`: the mount whose point is the longest
// prefix of the entry's real location (links in the last component are not
// followed). None when the entry is unreachable.
std::optional<Volume> volumeOf(const std::string& path);

// The mounted volumes that hold files, in mount-table order: kernel and memory
// file systems (proc, sysfs, cgroup, tmpfs and their kind) are left out, so
// are mounts of single files, and each device appears once.
std::vector<Volume> mountedVolumes();

// The volume holding the root file system; none when there is no such volume.
std::optional<Volume> rootVolume();

} // namespace plat::fs
