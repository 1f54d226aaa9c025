#pragma once

// State of the files layer that the test controls set, shared by its sources.
// Like the rest of the platform it is used from the main thread only.

#include "plat/fs/Error.h"
#include "plat/fs/Volume.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace plat::fs::detail {

struct FakeVolumeEntry {
    Volume volume;
    bool online = true;
};

struct State {
    std::optional<std::string> sandboxRoot;
    // When set, replaces the mount table entirely.
    std::optional<std::vector<FakeVolumeEntry>> fakeVolumes;
    bool refuseExtendedAttributes = false;
};

State& state();

// The fake volume holding `path` (longest root that is a prefix of it by
// whole components); null when the fake table is off or none holds it.
const FakeVolumeEntry* fakeVolumeHolding(const std::string& path);

// Pieces of an absolute path in normal form (Url::path()): its parent's path
// ("/" above a top-level entry; the root is its own parent), its last
// component ("/" for the root), and a name joined onto a directory.
std::string parentOf(const std::string& path);
std::string nameOf(const std::string& path);
std::string joinPath(const std::string& directory, const std::string& name);

// `prefix` is `path` or one of its ancestors, by whole components.
bool isPathPrefix(const std::string& prefix, const std::string& path);

// The file-manager error for a failed call's errno.
Error fileManagerError(int posixCode, bool writing);

// A directory and every missing one above it, new ones made with `mode`
// (less the umask); an existing directory is success.
Error createDirectoriesWithMode(const std::string& path, unsigned mode);

// Forgets the in-process type and creator codes of a removed entry.
void forgetSignatures(std::uint64_t device, std::uint64_t inode);

} // namespace plat::fs::detail
