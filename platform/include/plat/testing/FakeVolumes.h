#ifndef PLAT_TESTING
#error "plat/testing/ is for tests, the test host and tools only"
#endif
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace plat::testing {

// A volume of the fake mount table.
struct FakeVolume {
    std::string root;           // an existing directory, usually in a FileSandbox
    std::string name;           // empty: the root's last component
    std::uint64_t totalBytes = 0;
    std::uint64_t availableBytes = 0;
    bool online = true;         // false: every entry on it is unreachable
    bool readOnly = false;
    bool removable = false;
    bool local = true;
    bool internal = true;
    bool rootFileSystem = false;
};

// Replaces the mount table with `volumes`, in this order, for the object's
// lifetime: mountedVolumes() answers them, volumeOf() finds an entry's volume
// among them alone (none when no fake root holds it) and rootVolume() is the
// first with rootFileSystem set. The previous table comes back afterwards.
class FakeVolumes {
public:
    explicit FakeVolumes(const std::vector<FakeVolume>& volumes);
    ~FakeVolumes();
    FakeVolumes(const FakeVolumes&) = delete;
    FakeVolumes& operator=(const FakeVolumes&) = delete;

private:
    struct Saved;
    std::unique_ptr<Saved> m_saved;
};

} // namespace plat::testing
