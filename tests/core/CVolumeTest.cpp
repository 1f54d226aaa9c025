/*
 * Checks how CVolume classifies and describes a volume, using fake volumes in place of mounted
 * ones. A FakeVolumes object supplies the list, and a CVolume built afterwards picks from it by
 * position, as the root file system, or through an entry that lies on it. The list therefore has
 * to be in place before a CVolume is constructed.
 */
#include "core/CVolume.h"

#include <gtest/gtest.h>

#include "core/CDirectory.h"
#include "core/FileTestSupport.h"
#include "plat/testing/FakeVolumes.h"

namespace Dravon {
namespace {

using Volume = test::FileTree;

using test::ThrownCode;
using test::Text;

TEST_F(Volume, VolumeKinds)
{
    // Kinds can overlap: a local, removable volume that is not internal counts as a CD-ROM even at
    // a floppy size, so the first row is both. Floppies go by exact size, so 1474561 bytes fails
    // where 1474560 passes, and a fixed disk of that size does not count.
    struct Row {
        char const* name;
        plat::testing::FakeVolume volume;
        bool floppy, cdrom, fixed, remote, external;
    };
    Row const rows[] = {
        {"1.44M floppy", {.totalBytes = 1474560, .removable = true, .internal = false}, true, true, false, false, true},
        {"one byte more", {.totalBytes = 1474561, .removable = true, .internal = false}, false, true, false, false, true},
        {"400K floppy", {.totalBytes = 409600, .removable = true}, true, false, false, false, false},
        {"720K floppy", {.totalBytes = 737280, .removable = true}, true, false, false, false, false},
        {"800K floppy", {.totalBytes = 819200, .removable = true}, true, false, false, false, false},
        {"fixed disk of floppy size", {.totalBytes = 1474560}, false, false, true, false, false},
        {"network share", {.totalBytes = 1 << 30, .local = false, .internal = false}, false, false, false, true, true},
        {"removable network share", {.removable = true, .local = false, .internal = false}, false, false, false, true, true},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // The table is const and leaves the root out, so a copy receives the fixture's path.
        plat::testing::FakeVolume fake = row.volume;
        fake.root = Path("dir");
        plat::testing::FakeVolumes volumes({fake});
        CVolume const volume(kMountedVolume, 0);
        EXPECT_TRUE(volume.IsOnline());
        EXPECT_EQ(volume.IsFloppy(), row.floppy);
        EXPECT_EQ(volume.IsCDROM(), row.cdrom);
        EXPECT_EQ(volume.IsFixed(), row.fixed);
        EXPECT_EQ(volume.IsRemote(), row.remote);
        EXPECT_EQ(volume.IsExternal(), row.external);
        EXPECT_EQ(volume.TotalSize(), row.volume.totalBytes);
    }
}

TEST_F(Volume, VolumeOfAnEntry)
{
    plat::testing::FakeVolumes volumes({
        {.root = "/", .rootFileSystem = true},
        {.root = Path("dir"), .availableBytes = 4096, .readOnly = true},
        {.root = Path("outside"), .online = false},
    });
    // Both "/" and "dir" contain this entry; the deeper root, at index 1, must win over index 0.
    CVolume const volume(CVolEntry(PathStr("dir/sub/deep"), kURLUnknown));
    EXPECT_TRUE(volume.Equals(CVolume(kMountedVolume, 1)));
    EXPECT_FALSE(volume.Equals(CVolume(kRootFileSystemVolume, 0)));
    EXPECT_EQ(Text(volume.Name()), "dir");
    EXPECT_EQ(Text(volume.Root().Path()), Path("dir"));
    EXPECT_TRUE(volume.IsReadOnly());
    EXPECT_EQ(volume.FreeSpace(), 4096u);
    EXPECT_EQ(Text(CVolume(kRootFileSystemVolume, 0).Name()), "/");

    CVolume const offline(kMountedVolume, 2);
    EXPECT_FALSE(offline.IsOnline());
    EXPECT_EQ(offline.TotalSize(), 0u);
    // The constructor itself throws. Three volumes occupy indexes 0 to 2, so 3 is the first one
    // out of range, while the offline volume at 2 still constructs.
    EXPECT_EQ(ThrownCode([&] { CVolume(CVolEntry(PathStr("missing"), kURLUnknown)); }), -50);
    EXPECT_EQ(ThrownCode([] { CVolume(kMountedVolume, 3); }), -35);
}

} // namespace
} // namespace Dravon
