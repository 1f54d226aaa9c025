/*
 * Compares what status reports about file system entries with the stat tool and with values fixed
 * in advance. A fixture builds a fresh sandbox tree for each of its tests, with plain, hidden,
 * linked and special entries, and the tests look those up by path. An empty result from status
 * means the entry cannot be reached, which is why many tests assert the optional before reading
 * it. Link resolving is checked on the same tree, while the type identifier tests at the end work
 * on names alone and touch no files.
 */
#include "plat/fs/Entry.h"

#include "Shell.h"
#include "plat/testing/FakeVolumes.h"
#include "plat/testing/FileSandbox.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <fstream>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

using namespace plat::fs;
using plat::fs::test::commandOutput;

namespace {

// The unnamed stream is destroyed at the end of the statement, which flushes and closes the file
// before the caller looks at it.
void writeFile(const std::string& path, const std::string& contents)
{
    std::ofstream(path, std::ios::binary) << contents;
}

// A small tree of every kind of entry, with names that need care.
class EntryFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        writeFile(sandbox.path("data.txt"), "hello, world");
        writeFile(sandbox.path(".hidden"), "");
        writeFile(sandbox.path("a#b c%.PNG"), std::string(3000, 'x'));
        // Has to come before dir/inner is written, as opening a file for writing does not create
        // its parent directory.
        ASSERT_EQ(mkdir(sandbox.path("dir").c_str(), 0755), 0);
        writeFile(sandbox.path("dir/inner"), "1234");
        ASSERT_EQ(symlink("dir", sandbox.path("link-to-dir").c_str()), 0);
        // symlink stores its target as text without looking it up, so a link to a missing name can
        // be made. Relative targets are read from the link's own directory.
        ASSERT_EQ(symlink("missing", sandbox.path("dangling").c_str()), 0);
        ASSERT_EQ(mkfifo(sandbox.path("fifo").c_str(), 0644), 0);
    }

    plat::testing::FileSandbox sandbox;
};

// Gives the words stat prints for %F. The size matters just for regular files, because stat names
// empty ones differently. Other can be called a fifo here because that is the one special entry in
// the tree.
std::string kindName(EntryKind kind, std::uint64_t size)
{
    switch (kind) {
    case EntryKind::RegularFile:
        return size ? "regular file" : "regular empty file";
    case EntryKind::Directory:
        return "directory";
    case EntryKind::SymbolicLink:
        return "symbolic link";
    case EntryKind::Other:
        return "fifo";
    }
    return "?";
}

} // namespace

TEST_F(EntryFixture, ValuesAgreeWithTheStatTool)
{
    // One fixed, old modification and access time, so the seconds are known.
    const struct timespec times[2] = {{1200000000, 0}, {1000000000, 500000000}};
    // utimensat takes the access time first and the modification time second.
    ASSERT_EQ(utimensat(AT_FDCWD, sandbox.path("data.txt").c_str(), times, 0), 0);

    for (const char* name : {"data.txt", ".hidden", "a#b c%.PNG", "dir", "dir/inner", "link-to-dir", "dangling", "fifo"}) {
        SCOPED_TRACE(name);
        std::string path = sandbox.path(name);
        std::optional<EntryStatus> entry = status(path);
        ASSERT_TRUE(entry);
        // stat describes the link itself, as the files layer must.
        std::string expected = commandOutput({"stat", "--format=%F|%X|%Y|%W|%d|%i|%s", path});
        // status reports a size of 0 for directories and fifos, while stat prints the size the
        // file system gives a directory. For these kinds stat's own last field is copied, so the
        // comparison covers the other fields and leaves the size to a separate test.
        std::string sizeText = entry->kind == EntryKind::Directory || entry->kind == EntryKind::Other
                                   ? expected.substr(expected.rfind('|') + 1)
                                   : std::to_string(entry->size);
        // The fields must stay in the order of the format string: kind, access, modification and
        // creation time, device, inode, size.
        std::string actual = kindName(entry->kind, entry->size) + "|" + std::to_string(entry->accessTime) + "|"
                             + std::to_string(entry->modificationTime) + "|" + std::to_string(entry->creationTime)
                             + "|" + std::to_string(entry->identity.device) + "|"
                             + std::to_string(entry->identity.inode) + "|" + sizeText;
        EXPECT_EQ(actual, expected);
    }
    // The time set was half a second later; the fraction is dropped, not rounded up.
    EXPECT_EQ(status(sandbox.path("data.txt"))->modificationTime, 1000000000);
    EXPECT_EQ(status(sandbox.path("data.txt"))->accessTime, 1200000000);
}

TEST_F(EntryFixture, LinksAreNeverFollowed)
{
    std::optional<EntryStatus> link = status(sandbox.path("link-to-dir"));
    ASSERT_TRUE(link);
    EXPECT_EQ(link->kind, EntryKind::SymbolicLink);
    EXPECT_EQ(link->size, 3u) << "the size of the link's own text, \"dir\"";
    // A link has an inode of its own, so equal identities would mean that status had gone through
    // the link to the directory.
    EXPECT_NE(link->identity, status(sandbox.path("dir"))->identity);

    std::optional<EntryStatus> dangling = status(sandbox.path("dangling"));
    ASSERT_TRUE(dangling) << "a dangling link is still an entry";
    EXPECT_EQ(dangling->kind, EntryKind::SymbolicLink);
}

TEST_F(EntryFixture, SizesAreOnlyForFilesAndLinks)
{
    EXPECT_EQ(status(sandbox.path("data.txt"))->size, 12u);
    EXPECT_EQ(status(sandbox.path("dir"))->size, 0u);
    EXPECT_EQ(status(sandbox.path("fifo"))->size, 0u);
}

TEST_F(EntryFixture, NamesHiddenAndTypeIdentifiers)
{
    struct Row {
        const char* path;
        const char* name;
        bool hidden;
        const char* identifier;
    };
    // The extension is matched without regard to case, so .PNG gives public.png. The leading dot
    // of .hidden marks a hidden name and starts no extension, which leaves public.data.
    const Row rows[] = {
        {"data.txt", "data.txt", false, "public.plain-text"},
        {".hidden", ".hidden", true, "public.data"},
        {"a#b c%.PNG", "a#b c%.PNG", false, "public.png"},
        {"dir", "dir", false, "public.folder"},
        {"link-to-dir", "link-to-dir", false, "public.symlink"},
        {"fifo", "fifo", false, "public.item"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        std::optional<EntryStatus> entry = status(sandbox.path(row.path));
        ASSERT_TRUE(entry);
        EXPECT_EQ(entry->name, row.name);
        EXPECT_EQ(entry->hidden, row.hidden);
        EXPECT_EQ(entry->typeIdentifier, row.identifier);
    }
    // The root has no last path component to take a name from, so the slash itself is the name.
    std::optional<EntryStatus> root = status("/");
    ASSERT_TRUE(root);
    EXPECT_EQ(root->name, "/");
    EXPECT_FALSE(root->hidden);
}

TEST_F(EntryFixture, MissingEntriesAreUnreachable)
{
    EXPECT_FALSE(status(sandbox.path("nothing")));
    EXPECT_FALSE(status(sandbox.path("data.txt/below"))) << "a file searched as a directory";
    // The link itself has a status, but a path that goes on beyond it needs its target, which does
    // not exist.
    EXPECT_FALSE(status(sandbox.path("dangling/below")));
}

TEST_F(EntryFixture, EntriesOnAnOfflineVolumeAreUnreachable)
{
    // The files stay on disk; what makes them unreachable is that their path is at or below the
    // root of a volume marked offline. The fake lasts until the end of the test.
    plat::testing::FakeVolumes volumes({{.root = sandbox.path("dir"), .online = false}});
    EXPECT_FALSE(status(sandbox.path("dir")));
    EXPECT_FALSE(status(sandbox.path("dir/inner")));
    EXPECT_TRUE(status(sandbox.path("data.txt"))) << "not on that volume";
}

TEST_F(EntryFixture, ImmutableAttribute)
{
    std::string path = sandbox.path("data.txt");
    EXPECT_FALSE(status(path)->immutable);
    int fd = open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    int flags = 0;
    if (ioctl(fd, FS_IOC_GETFLAGS, &flags) != 0) {
        close(fd);
        GTEST_SKIP() << "the file system keeps no attribute flags";
    }
    // Adds one bit to the flags just read, so other attributes are kept, and leaves flags itself
    // unchanged for putting back later.
    int immutable = flags | FS_IMMUTABLE_FL;
    // Linux grants this change to privileged processes, so an ordinary test run is skipped here.
    if (ioctl(fd, FS_IOC_SETFLAGS, &immutable) != 0) {
        close(fd);
        GTEST_SKIP() << "not allowed to set the immutable attribute here";
    }
    // The answer is stored and checked after the old flags are back. An immutable file cannot be
    // deleted, so it must not be left that way.
    bool seen = status(path)->immutable;
    ioctl(fd, FS_IOC_SETFLAGS, &flags);
    close(fd);
    EXPECT_TRUE(seen);
}

TEST_F(EntryFixture, ResolveLinkFindsWhatALinkFinallyNames)
{
    // Resolving this takes two links: chain itself, and link-to-dir in the middle of its target,
    // which ends at dir/inner.
    ASSERT_EQ(symlink("link-to-dir/inner", sandbox.path("chain").c_str()), 0);
    // The two links name each other, so following them reaches no entry and the result must be
    // empty.
    ASSERT_EQ(symlink("loop-b", sandbox.path("loop-a").c_str()), 0);
    ASSERT_EQ(symlink("loop-a", sandbox.path("loop-b").c_str()), 0);

    EXPECT_EQ(resolveLink(sandbox.path("link-to-dir")), sandbox.path("dir"));
    EXPECT_EQ(resolveLink(sandbox.path("chain")), sandbox.path("dir/inner"));
    EXPECT_FALSE(resolveLink(sandbox.path("dangling")));
    EXPECT_FALSE(resolveLink(sandbox.path("loop-a")));
    EXPECT_FALSE(resolveLink(sandbox.path("data.txt"))) << "not a link";
}

TEST(TypeIdentifiers, ByKindAndExtension)
{
    struct Row {
        EntryKind kind;
        const char* name;
        const char* expected;
    };
    // The kind is considered before the name, so a directory called folder.png is still a folder.
    // An extension that is empty or not known falls back to public.data.
    const Row rows[] = {
        {EntryKind::RegularFile, "photo.JPEG", "public.jpeg"},
        {EntryKind::RegularFile, "photo.jpg", "public.jpeg"},
        {EntryKind::RegularFile, "scan.tif", "public.tiff"},
        {EntryKind::RegularFile, "notes.text", "public.plain-text"},
        {EntryKind::RegularFile, "frame.ei", "public.data"},
        {EntryKind::RegularFile, "noextension", "public.data"},
        {EntryKind::RegularFile, ".png", "public.data"},   // a hidden name, not an extension
        {EntryKind::RegularFile, "trailing.", "public.data"},
        {EntryKind::Directory, "folder.png", "public.folder"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(typeIdentifierFor(row.kind, row.name), row.expected);
    }
}

TEST(TypeIdentifiers, Conformance)
{
    struct Row {
        const char* identifier;
        const char* parent;
        bool expected;
    };
    // An identifier conforms to itself even if it is unknown, and otherwise to whatever its chain
    // of parents reaches: public.png gets to public.content by way of public.image. An unknown
    // identifier has no parents, not even public.item.
    const Row rows[] = {
        {"public.png", "public.png", true},
        {"public.png", "public.image", true},
        {"public.png", "public.content", true}, // through public.image
        {"public.png", "public.item", true},
        {"public.plain-text", "public.data", true},
        {"public.folder", "public.directory", true},
        {"public.folder", "public.data", false},
        {"public.image", "public.png", false},   // never downwards
        {"public.symlink", "public.item", true},
        {"com.example.unknown", "public.item", false},
        {"com.example.unknown", "com.example.unknown", true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.identifier) + " < " + row.parent);
        EXPECT_EQ(conformsTo(row.identifier, row.parent), row.expected);
    }
}
