/*
 * Replaces the mount table with a made-up list of volumes while the object lives. The constructor
 * builds the whole list before swapping it into the shared state, and the destructor moves the
 * earlier one back. Overlapping objects must therefore end in the reverse order of their creation.
 */
#include "plat/testing/FakeVolumes.h"

#include "FsState.h"

#include <climits>
#include <cstdlib>

namespace plat::testing {

struct FakeVolumes::Saved {
    std::optional<std::vector<fs::detail::FakeVolumeEntry>> table;
};

FakeVolumes::FakeVolumes(const std::vector<FakeVolume>& volumes)
    : m_saved(std::make_unique<Saved>())
{
    std::vector<fs::detail::FakeVolumeEntry> table;
    for (const FakeVolume& fake : volumes) {
        fs::detail::FakeVolumeEntry entry;
        // Entries are matched by where they really are, so the roots are too.
        char resolved[PATH_MAX];
        // A root that cannot be resolved, for instance because it does not exist, is kept as
        // given.
        entry.volume.root = realpath(fake.root.c_str(), resolved) ? resolved : fake.root;
        entry.volume.name = fake.name;
        if (entry.volume.name.empty())
            entry.volume.name = fs::detail::nameOf(entry.volume.root);
        entry.volume.totalBytes = fake.totalBytes;
        entry.volume.availableBytes = fake.availableBytes;
        entry.volume.readOnly = fake.readOnly;
        entry.volume.removable = fake.removable;
        entry.volume.ejectable = fake.removable;
        entry.volume.internal = fake.internal;
        entry.volume.local = fake.local;
        entry.volume.rootFileSystem = fake.rootFileSystem;
        entry.online = fake.online;
        table.push_back(std::move(entry));
    }
    auto& current = fs::detail::state().fakeVolumes;
    // The earlier value may be an empty optional, which on return switches the real mount table
    // back on. An empty `volumes` still installs a table, one with no volumes.
    m_saved->table = std::move(current);
    current = std::move(table);
}

FakeVolumes::~FakeVolumes()
{
    fs::detail::state().fakeVolumes = std::move(m_saved->table);
}

} // namespace plat::testing
