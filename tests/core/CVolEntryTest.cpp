/*
 * Checks how CVolEntry splits names, tells kinds of entries apart, finds parents, reads times and
 * deletes, on a small tree of files, directories and links. Results are compared with fixed
 * values, with the stat tool or with the paths the test built. Entries describe a link itself and
 * do not follow it, and errors are checked by the code they throw.
 */
#include "core/CVolEntry.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fcntl.h>

#include "core/CDirectory.h"
#include "core/FileTestSupport.h"

namespace Dravon {
namespace {

using VolEntry = test::FileTree;

using test::Exists;
using test::Stat;
using test::Str;
using test::ThrownCode;
using test::Text;

TEST_F(VolEntry, EntryNamesBasesAndExtensions)
{
    struct Row {
        char const* name;
        char const* base;
        char const* extension;
        unsigned int code;
    };
    // The name is split at its last dot, unless that dot is the first character. An extension of
    // one to four characters is packed into a code from the high byte down, with zeros behind it.
    // In the last row the accented letter is two bytes but one character: it leaves the high byte
    // 0, and 't' goes in the next one, hence the shift by 16.
    Row const rows[] = {
        {"photo.jpeg", "photo", "jpeg", 'jpeg'},
        {"archive.tar.gz", "archive.tar", "gz", 'gz\0\0'}, // the letters in the high bytes
        {"frame.ei", "frame", "ei", 'ei\0\0'},
        {"x.b", "x", "b", 'b\0\0\0'},
        {"movie.tiff5", "movie", "tiff5", 0}, // five characters are no code
        {"noext", "noext", "", 0},
        {".jpeg", ".jpeg", "", 0},  // the only dot is the first character
        {".a.png", ".a", "png", 'png\0'},
        {"trailing.", "trailing", "", 0},
        {"acc.\xC3\xA9t", "acc", "\xC3\xA9t", 't' << 16}, // a character outside 32-126 leaves its byte 0
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // The file has to exist, because an entry that does not exist gives an empty name.
        test::WriteFile(Path(row.name), "");
        CVolEntry const entry(PathStr(row.name), kURLUnknown);
        EXPECT_EQ(Text(entry.Name()), row.name);
        EXPECT_EQ(Text(entry.NameBase()), row.base);
        EXPECT_EQ(Text(entry.NameExtension()), row.extension);
        EXPECT_EQ(entry.GetExtension(), row.code);
    }
    CVolEntry const missing(PathStr("missing.txt"), kURLUnknown);
    EXPECT_TRUE(missing.Name().IsEmpty()) << "the name is a value of an entry that exists";
    EXPECT_EQ(missing.GetExtension(), 0u);
}

TEST_F(VolEntry, EntryKindsAndValidity)
{
    struct Row {
        char const* name;
        bool valid, file, directory;
    };
    // A link to a directory counts as a file, and a dangling link is valid, since the link itself
    // exists.
    Row const rows[] = {
        {"data.txt", true, true, false},
        {"dir", true, false, true},
        {"link-to-dir", true, true, false},
        {"dangling", true, true, false},
        {"missing", false, false, false},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        CVolEntry const entry(PathStr(row.name), kURLUnknown);
        EXPECT_EQ(entry.IsValid(), row.valid);
        EXPECT_EQ(entry.IsFile(), row.file);
        EXPECT_EQ(entry.IsDirectory(), row.directory);
    }
    // An entry without a path can be had by default construction, but passing an empty path
    // throws.
    CVolEntry const empty;
    EXPECT_FALSE(empty.IsValid());
    EXPECT_TRUE(empty.Path().IsEmpty());
    EXPECT_EQ(ThrownCode([] { CVolEntry(CString(), kURLUnknown); }), -50);
}

TEST_F(VolEntry, EntryInADirectory)
{
    CDirectory const dir(PathStr("dir"));
    CVolEntry const inner(dir, CString("inner"), kURLUnknown);
    EXPECT_EQ(Text(inner.Path()), Path("dir/inner"));
    // Equality holds although the path is spelled with ".." and the URL kind differs.
    EXPECT_TRUE(inner.Equals(CVolEntry(PathStr("dir/sub/../inner"), kURLFile)));
    EXPECT_FALSE(inner.Equals(CVolEntry(PathStr("data.txt"), kURLFile)));
}

TEST_F(VolEntry, DisplayPathsAndParents)
{
    CVolEntry const file(PathStr("dir/sub/deep"), kURLUnknown);
    EXPECT_EQ(Text(file.DisplayPath()), Path("dir/sub/deep"));
    EXPECT_EQ(Text(file.DisplayName()), "deep");
    CVolEntry const directory(PathStr("dir/sub"), kURLUnknown);
    // Directories get a trailing slash for display; the root, already a slash, does not get a
    // second one.
    EXPECT_EQ(Text(directory.DisplayPath()), Path("dir/sub") + "/");
    CVolEntry const root(CString("/"), kURLUnknown);
    EXPECT_EQ(Text(root.DisplayPath()), "/");

    std::string const path = Path("dir/sub/deep");
    // In an absolute path each slash ends one parent: /a/b/c has three, which are /a/b, /a and the
    // root.
    EXPECT_EQ(file.ParentCount(), unsigned(std::count(path.begin(), path.end(), '/')));
    EXPECT_EQ(root.ParentCount(), 0u);
    EXPECT_EQ(Text(file.Parent().Path()), Path("dir/sub"));
    CDirectory parent;
    // The root has no parent, which is reported by the return value and not by an exception.
    EXPECT_FALSE(root.GetParent(parent));
    EXPECT_TRUE(file.GetParent(parent));
    EXPECT_TRUE(parent.IsValid());
}

TEST_F(VolEntry, EntryTimesAgreeWithTheStatTool)
{
    // utimensat takes the access time first and the modify time second. The two values differ so
    // that mixing them up would show. The create time cannot be set this way, so it is compared
    // with stat alone.
    struct timespec const times[2] = {{1300000000, 0}, {1100000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, Path("data.txt").c_str(), times, 0), 0);
    CVolEntry const entry(PathStr("data.txt"), kURLUnknown);
    unsigned long create, modify, access;
    entry.GetTimes(create, modify, access);
    EXPECT_EQ(std::to_string(create) + " " + std::to_string(modify) + " " + std::to_string(access),
              Stat("%W %Y %X", Path("data.txt")));
    EXPECT_EQ(entry.GetModifyTime(), 1100000000u);
    EXPECT_EQ(entry.GetAccessTime(), 1300000000u);
    EXPECT_EQ(entry.GetCreateTime(), create);
}

TEST_F(VolEntry, DeletingAnEntry)
{
    // A directory goes with its contents; a link goes as a link.
    CVolEntry(PathStr("dir"), kURLUnknown).Delete();
    EXPECT_FALSE(Exists(Path("dir")));
    CVolEntry(PathStr("dangling"), kURLUnknown).Delete();
    EXPECT_FALSE(Exists(Path("dangling")));
    CVolEntry(PathStr("data.txt"), kURLUnknown).Delete();
    EXPECT_FALSE(Exists(Path("data.txt")));
    EXPECT_EQ(ThrownCode([&] { CVolEntry(PathStr("missing"), kURLUnknown).Delete(); }), -50);
    CVolEntry outside(PathStr("outside"), kURLUnknown);
    // UnsafeDelete refuses a directory that has contents, whereas Delete above removes one
    // together with them. The file inside must still be there afterwards.
    EXPECT_EQ(ThrownCode([&] { outside.UnsafeDelete(); }), -50) << "not empty";
    EXPECT_TRUE(Exists(Path("outside/keep")));
}

} // namespace
} // namespace Dravon
