/*
 * Compares the volume functions with the system's own tools first, then with a mount table made up
 * by the tests. The first group asks volumeOf, rootVolume and mountedVolumes about the running
 * machine, so it allows for values that change meanwhile. The second group installs FakeVolumes,
 * which replaces the table for as long as the object lives and gives back the previous one
 * afterwards.
 */
#include "plat/fs/Volume.h"

#include "Shell.h"
#include "plat/fs/Items.h"
#include "plat/testing/FakeVolumes.h"
#include "plat/testing/FileSandbox.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <unistd.h>

using namespace plat::fs;
using plat::fs::test::commandOutput;

namespace {

// Takes the smaller from the larger, because an unsigned 3 - 5 would wrap round to a huge number.
std::uint64_t distance(std::uint64_t a, std::uint64_t b)
{
    return a > b ? a - b : b - a;
}

} // namespace

TEST(Volume, AgreesWithTheStatTool)
{
    plat::testing::FileSandbox sandbox;
    std::string file = sandbox.path("file");
    std::ofstream(file) << "x";

    // Taken once before and once after the call under test, so its answer can be held against
    // both. %S is the unit the block counts %b and %a are given in.
    std::string before = commandOutput({"stat", "--file-system", "--format=%b %a %S", file});
    std::optional<Volume> volume = volumeOf(file);
    std::string after = commandOutput({"stat", "--file-system", "--format=%b %a %S", file});
    ASSERT_TRUE(volume);

    // Without --file-system, %m prints the mount point that holds the file.
    EXPECT_EQ(volume->root, commandOutput({"stat", "--format=%m", file}));
    std::uint64_t blocks, available, blockSize, availableAfter;
    std::istringstream(before) >> blocks >> available >> blockSize;
    std::istringstream(after) >> blocks >> availableAfter >> blockSize;
    EXPECT_EQ(volume->totalBytes, blocks * blockSize);
    // Other processes write to the same disk meanwhile: the answer must lie
    // within what changed between the two readings, give or take 64 MiB.
    std::uint64_t slack = distance(available, availableAfter) * blockSize + (64u << 20);
    EXPECT_LE(distance(volume->availableBytes, available * blockSize), slack);
}

TEST(Volume, LinksInTheLastComponentAreNotFollowed)
{
    // /proc is a volume of its own: a link to it, kept in the sandbox, is on
    // the sandbox's volume.
    plat::testing::FileSandbox sandbox;
    ASSERT_EQ(symlink("/proc/self", sandbox.path("to-proc").c_str()), 0);
    std::optional<Volume> link = volumeOf(sandbox.path("to-proc"));
    ASSERT_TRUE(link);
    // The expected root comes from the sandbox directory and not from the link, so a volumeOf that
    // followed the link would answer "/proc" and fail.
    EXPECT_EQ(link->root, commandOutput({"stat", "--format=%m", sandbox.root()}));

    std::optional<Volume> proc = volumeOf("/proc/self");
    ASSERT_TRUE(proc);
    EXPECT_EQ(proc->root, "/proc");
    // The name is the last component of the mount point when the volume brings no other.
    EXPECT_EQ(proc->name, "proc");
}

TEST(Volume, RootFileSystemIsListed)
{
    std::optional<Volume> root = rootVolume();
    ASSERT_TRUE(root);
    EXPECT_EQ(root->root, "/");
    // The root has no last component to take a name from, so it is called by its path.
    EXPECT_EQ(root->name, "/");
    EXPECT_TRUE(root->rootFileSystem);
    EXPECT_TRUE(root->local);
    EXPECT_GT(root->totalBytes, 0u);

    std::vector<Volume> volumes = mountedVolumes();
    ASSERT_FALSE(volumes.empty());
    EXPECT_EQ(volumes.front().root, "/") << "mount-table order puts the root first";
    for (const Volume& volume : volumes) {
        SCOPED_TRACE(volume.root);
        // These are left out of the list although volumeOf still answers for a path on /proc, as
        // the test above shows.
        EXPECT_NE(volume.root, "/proc");
        EXPECT_NE(volume.root, "/sys");
        // Mounting over a directory that is already a mount point gives the system's table two
        // entries with one path; the list should hold that path once.
        EXPECT_EQ(std::count_if(volumes.begin(), volumes.end(), [&](const Volume& v) { return v.root == volume.root; }), 1);
    }
}

TEST(Volume, MissingEntriesHaveNoVolume)
{
    plat::testing::FileSandbox sandbox;
    EXPECT_FALSE(volumeOf(sandbox.path("missing")));
}

TEST(FakeVolumes, ReplaceTheMountTable)
{
    plat::testing::FileSandbox sandbox;
    for (const char* name : {"big", "big/nested", "offline", "small"})
        ASSERT_EQ(createDirectories(sandbox.path(name)), Error{});
    ASSERT_EQ(createFile(sandbox.path("big/nested/file")), Error{});
    ASSERT_EQ(createFile(sandbox.path("big/file")), Error{});
    // The link lies on small and points into big/nested, so the answer tells whether volumeOf
    // looked at the link or at its target.
    ASSERT_EQ(symlink(sandbox.path("big/nested").c_str(), sandbox.path("small/link-to-nested").c_str()), 0);

    constexpr std::uint64_t GiB = 1ull << 30;
    // Fields left out keep the defaults of the struct, and a volume without a name is called after
    // the last component of its root.
    plat::testing::FakeVolumes fakes({
        {.root = sandbox.path("small"), .totalBytes = 2 * GiB, .availableBytes = GiB, .removable = true},
        {.root = sandbox.path("big"), .name = "Big Disk", .totalBytes = 500 * GiB, .availableBytes = 200 * GiB},
        {.root = sandbox.path("big/nested"), .totalBytes = 10 * GiB, .availableBytes = 3 * GiB, .local = false,
         .internal = false},
        {.root = sandbox.path("offline"), .online = false},
    });

    std::vector<Volume> volumes = mountedVolumes();
    ASSERT_EQ(volumes.size(), 4u);
    // The list keeps the order in which the fakes were given and does not sort them by path.
    EXPECT_EQ(volumes[0].root, sandbox.path("small"));
    EXPECT_EQ(volumes[0].name, "small");
    EXPECT_TRUE(volumes[0].removable);
    // The entry above sets only removable; ejectable comes out true along with it.
    EXPECT_TRUE(volumes[0].ejectable);
    EXPECT_EQ(volumes[1].name, "Big Disk");
    EXPECT_EQ(volumes[1].availableBytes, 200 * GiB);
    EXPECT_FALSE(volumes[2].local);

    struct Row {
        const char* path;
        const char* volume; // name, or "" for none
    };
    // "big/nested/file" lies under both big and big/nested, and the longer root decides. The
    // offline directory does exist on the disk, yet a path on a volume that is not online has no
    // answer.
    const Row rows[] = {
        {"big/file", "Big Disk"},
        {"big", "Big Disk"},
        {"big/nested/file", "nested"}, // the innermost mount holds it
        {"small/link-to-nested", "small"},
        {"offline", ""},                // unreachable
        {"", ""},                       // the sandbox itself: no fake holds it
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        // An empty path in a row stands for the sandbox's own root.
        std::optional<Volume> volume = volumeOf(*row.path ? sandbox.path(row.path) : sandbox.root());
        EXPECT_EQ(volume ? volume->name : "", row.volume);
    }
    EXPECT_FALSE(rootVolume()) << "no fake volume holds the root file system";
}

TEST(FakeVolumes, RootVolumeAndRestore)
{
    plat::testing::FileSandbox sandbox;
    ASSERT_EQ(createDirectories(sandbox.path("system")), Error{});
    // Read before any fake is in place, as the list to compare with at the end.
    std::vector<Volume> real = mountedVolumes();
    {
        plat::testing::FakeVolumes fakes({
            {.root = sandbox.path("system"), .readOnly = true, .rootFileSystem = true},
        });
        std::optional<Volume> root = rootVolume();
        ASSERT_TRUE(root);
        EXPECT_EQ(root->root, sandbox.path("system"));
        EXPECT_TRUE(root->readOnly);
        {
            // An empty table means no volumes at all; it does not fall back to the outer fakes or
            // to the system's table.
            plat::testing::FakeVolumes none({});
            EXPECT_TRUE(mountedVolumes().empty());
            EXPECT_FALSE(rootVolume());
        }
        EXPECT_EQ(mountedVolumes().size(), 1u) << "the outer table is back";
    }
    std::vector<Volume> after = mountedVolumes();
    // Stops the test when the sizes differ, so the loop cannot index past the end of after.
    ASSERT_EQ(after.size(), real.size());
    // Only the roots are compared, because free space may change between the two readings.
    for (size_t i = 0; i < real.size(); ++i)
        EXPECT_EQ(after[i].root, real[i].root);
}
