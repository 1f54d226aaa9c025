/*
 * Exercises CFileURLRef and its helper functions against real files, directories and links in a
 * test tree, with the stat tool as an independent witness for many results. Tests build a
 * reference from text with At or from a platform URL with Entry; its kind is then settled by
 * looking at the disk, and later calls depend on that kind and on whether the entry can be
 * reached. Failures surface as classic negative codes, either in an error argument or as an
 * exception whose code ThrownCode returns, with 0 when nothing is thrown. Volume tests put a
 * FakeVolumes list in place first, so drive numbers and properties are known.
 */
#include "core/CFileURLRef.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <ctime>
#include <fcntl.h>
#include <sys/stat.h>

#include "core/CException.h"
#include "core/CMemoryContainer.h"
#include "core/CVolEntry.h"
#include "core/CVolEntryInfo.h"
#include "core/FileTestSupport.h"
#include "plat/fs/Items.h"
#include "plat/sys/Process.h"
#include "plat/testing/FakeVolumes.h"

namespace Dravon {
namespace {

using FileURLRef = test::FileTree;

using test::Exists;
using test::Stat;
using test::Str;
using test::ThrownCode;
using test::Text;

// From text, as callers make references: a path for kinds 0 and 1, URL text
// for kind 2.
CFileURLRef At(std::string const& path, EURLType kind = kURLUnknown) { return CFileURLRef(Str(path), nullptr, kind); }

// From the platform's URL of the path, the kind found on disk.
CFileURLRef Entry(std::string const& path)
{
    // The flag is false for directories as well, so the path itself does not announce its kind.
    std::optional<plat::fs::Url> const url = plat::fs::Url::fromPath(path, false);
    // The optional is dereferenced without a check, so pass only paths that form a URL. The URL is
    // a local, so the constructor must take what it needs during the call.
    return CFileURLRef(&*url);
}

TEST(FileErrorMapping, EveryDomainToClassicCodes)
{
    using plat::fs::Error;
    using plat::fs::ErrorDomain;
    struct Row {
        ErrorDomain domain;
        int code;
        int expected;
    };
    // Code 260 is an exception inside the reading range 256 to 264: it gives -43 like code 4, not
    // -19. The fallback depends on the domain, -36 for POSIX codes and -4960 for File manager
    // codes.
    Row const rows[] = {
        {ErrorDomain::None, 0, 0},
        // POSIX: the six causes the table names, everything else an I/O error.
        {ErrorDomain::Posix, 2, -43},
        {ErrorDomain::Posix, 12, -41},
        {ErrorDomain::Posix, 13, -54},
        {ErrorDomain::Posix, 17, -48},
        {ErrorDomain::Posix, 22, -37},
        {ErrorDomain::Posix, 28, -34},
        {ErrorDomain::Posix, 5, -36},  // EIO
        {ErrorDomain::Posix, 1, -36},  // EPERM is not EACCES
        {ErrorDomain::Posix, 0, -36},
        {ErrorDomain::Posix, 30, -36}, // EROFS
        // File manager (Cocoa) codes.
        {ErrorDomain::FileManager, 4, -43},
        {ErrorDomain::FileManager, 260, -43},
        {ErrorDomain::FileManager, 256, -19},
        {ErrorDomain::FileManager, 257, -19},
        {ErrorDomain::FileManager, 259, -19},
        {ErrorDomain::FileManager, 264, -19},
        {ErrorDomain::FileManager, 255, -4960}, // just below the reading range
        {ErrorDomain::FileManager, 265, -4960}, // just above it
        {ErrorDomain::FileManager, 512, -20},
        {ErrorDomain::FileManager, 513, -61},
        {ErrorDomain::FileManager, 514, -20},
        {ErrorDomain::FileManager, 515, -4960}, // a gap in the writing codes
        {ErrorDomain::FileManager, 516, -20},
        {ErrorDomain::FileManager, 517, -20},
        {ErrorDomain::FileManager, 518, -20},
        {ErrorDomain::FileManager, 519, -4960},
        {ErrorDomain::FileManager, 640, -34},
        {ErrorDomain::FileManager, 642, -61},
        {ErrorDomain::FileManager, 769, -1311},
        {ErrorDomain::FileManager, 3072, -128},
        {ErrorDomain::FileManager, 0, -4960},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(testing::Message() << int(row.domain) << " " << row.code);
        // The third field stays 0 throughout, so the result depends on the domain and the code
        // alone.
        EXPECT_EQ(MapCFErrorToOSStatus(Error{row.domain, row.code, 0}), row.expected);
    }
}

TEST(FileErrorMapping, FileManagerFailuresOfRealCalls)
{
    plat::testing::FileSandbox sandbox;
    test::WriteFile(sandbox.path("file"), "");
    // Making what exists, making below a missing directory, listing a file.
    EXPECT_EQ(MapCFErrorToOSStatus(plat::fs::createFile(sandbox.path("file"))), -20);
    // The parent directory is not made along the way; its absence is reported with the same code
    // as a missing file.
    EXPECT_EQ(MapCFErrorToOSStatus(plat::fs::createDirectory(sandbox.path("missing/dir"))), -43);
    std::vector<std::string> names;
    EXPECT_EQ(MapCFErrorToOSStatus(plat::fs::listDirectory(sandbox.path("missing"), names)), -43);
}

TEST_F(FileURLRef, KindsAreDeterminedFromTheDisk)
{
    struct Row {
        char const* path;
        EURLType given;
        EURLType expected;
        bool reachable;
    };
    // A given kind is checked against the disk and drops to kURLUnknown when the entry cannot be
    // reached in that form. Directory kind adds a "/" to the path, and a final "/" makes the
    // system follow a link. That is why "link-to-dir" is a file without it and a directory with
    // it, and why "dangling" is reachable only without it.
    Row const rows[] = {
        {"dir", kURLUnknown, kURLDirectory, true},
        {"dir", kURLDirectory, kURLDirectory, true},
        {"dir", kURLFile, kURLFile, true}, // what the caller says of a file stays
        {"data.txt", kURLUnknown, kURLFile, true},
        {"data.txt", kURLFile, kURLFile, true},
        {"data.txt", kURLDirectory, kURLUnknown, false}, // "data.txt/" names nothing
        {"link-to-dir", kURLUnknown, kURLFile, true},    // a link is not a directory
        {"link-to-dir", kURLDirectory, kURLDirectory, true},
        {"dangling", kURLUnknown, kURLFile, true},
        {"dangling", kURLDirectory, kURLUnknown, false},
        {"missing", kURLUnknown, kURLUnknown, false},
        {"missing", kURLDirectory, kURLUnknown, false},
        {"missing", kURLFile, kURLUnknown, false},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(testing::Message() << row.path << " given " << row.given);
        CFileURLRef const reference = At(Path(row.path), row.given);
        EXPECT_EQ(reference.GetType(), row.expected);
        EXPECT_EQ(reference.IsReachable(), row.reachable);
        std::string const text = Text(reference.GetPath());
        // The slash follows the kind that was given, even when the lookup then fails: "missing"
        // given as a directory keeps its "/" although its type is unknown. back() needs text that
        // is not empty, so a null reference has no place in this table.
        EXPECT_EQ(text.back() == '/', row.expected == kURLDirectory || row.given == kURLDirectory) << text;
    }
}

TEST_F(FileURLRef, NullReference)
{
    CFileURLRef const null;
    EXPECT_TRUE(null.IsNull());
    EXPECT_EQ(null.GetType(), kURLUnknown);
    EXPECT_FALSE(null.IsValid());
    EXPECT_FALSE(null.IsDirectory());
    EXPECT_TRUE(null.GetPath().IsEmpty());
    EXPECT_TRUE(null.GetFileSystemPath().IsEmpty());
    EXPECT_EQ(null.GetSize(), 0u);
    EXPECT_TRUE(null.GetChildren().empty());
    // The parent starts as a real reference, so the check after the failed call proves that the
    // result is cleared and not just left alone.
    CFileURLRef parent = At(Path("dir"));
    EXPECT_FALSE(null.GetParentDirectory(parent));
    EXPECT_TRUE(parent.IsNull());
    // 7 is a marker that no outcome here produces; finding it again shows that the argument was
    // not written.
    short error = 7;
    EXPECT_FALSE(null.CreateOnDisk(false, error));
    EXPECT_EQ(error, 7) << "no code for a null URL";
}

TEST_F(FileURLRef, HashInANameIsPartOfThePath)
{
    CFileURLRef const byPath = At(Path("x#y z%.PNG"), kURLFile);
    ASSERT_TRUE(byPath.IsValid());
    EXPECT_EQ(Text(byPath.GetName()), "x#y z%.PNG");
    EXPECT_EQ(Text(byPath.GetFileSystemPath()), Path("x#y z%.PNG"));
    std::string const text = Text(byPath.GetPath());
    // In URL text "#", the space and "%" become %23, %20 and %25. The comparison puts the tree's
    // own path in unescaped, so that path must hold no character that needs escaping.
    EXPECT_EQ(text, "file://" + Path("") + "x%23y%20z%25.PNG");
    EXPECT_EQ(byPath.GetSize(), 3000u);

    // The URL text reads back to the same entry, not cut at the "#".
    CFileURLRef const byText(byPath.GetPath(), nullptr, kURLUnknown);
    // The kind was not given for this one, so the text had to be decoded as a URL to reach the
    // same entry.
    EXPECT_TRUE(byText.Equals(byPath));
    EXPECT_EQ(byText.GetSize(), 3000u);

    // Nor is the "#" of a path given as URL text a fragment.
    test::WriteFile(Path("a#b"), "12");
    CFileURLRef const raw = At(Path("a#b"));
    EXPECT_TRUE(raw.IsValid());
    // Two bytes is the size of "a#b" itself. A name cut at the "#" would look for "a", which this
    // test has not made.
    EXPECT_EQ(raw.GetSize(), 2u);
}

TEST_F(FileURLRef, TextOfUnknownKindIsURLText)
{
    // Without a base a path gets the scheme put in front.
    CFileURLRef const plain = At(Path("data.txt"));
    EXPECT_TRUE(plain.IsValid());
    EXPECT_EQ(Text(plain.GetPath()), "file://" + Path("data.txt"));

    // With a directory as base, relative text is resolved against it, with or
    // without the directory's trailing "/".
    CFileURLRef const directory = At(Path("dir"));
    CFileURLRef const inner(CString("sub/deep"), &directory, kURLUnknown);
    EXPECT_EQ(Text(inner.GetFileSystemPath()), Path("dir/sub/deep"));
    EXPECT_EQ(inner.GetSize(), 6u);
    // Neither a base of file kind nor a file is a directory to resolve against.
    CFileURLRef const heldAsFile = At(Path("dir"), kURLFile);
    // Only the kind the reference holds counts here: "dir" is a directory on disk, but held as a
    // file it is refused as a base.
    EXPECT_EQ(ThrownCode([&] { CFileURLRef(CString("sub/deep"), &heldAsFile, kURLUnknown); }), -50);
    CFileURLRef const file = At(Path("data.txt"));
    EXPECT_EQ(ThrownCode([&] { CFileURLRef(CString("inner"), &file, kURLUnknown); }), -50);

    // A path is not taken from the working directory in place of a base that
    // is no directory.
    EXPECT_EQ(ThrownCode([&] { CFileURLRef(CString("inner"), &file, kURLFile); }), -50);
    CFileURLRef const missing = At(Path("missing"));
    EXPECT_EQ(ThrownCode([&] { CFileURLRef(CString("inner"), &missing, kURLDirectory); }), -50);
    CFileURLRef const null;
    // A null reference used as a base is refused like a file or a missing entry.
    EXPECT_EQ(ThrownCode([&] { CFileURLRef(CString("inner"), &null, kURLFile); }), -50);
    // The same unusable base does no harm to a full path, so the base is examined only when the
    // text is relative.
    EXPECT_EQ(Text(CFileURLRef(PathStr("dir/inner"), &file, kURLFile).GetName()), "inner") << "a full path needs none";

    // Paths are resolved against a base as well.
    CFileURLRef const path(CString("sub/deep"), &directory, kURLFile);
    EXPECT_EQ(Text(path.GetFileSystemPath()), Path("dir/sub/deep"));
}

TEST_F(FileURLRef, NoURLThrowsParameterError)
{
    // Each text fails for its own reason: there is no path at all, the scheme is not a file
    // scheme, and "zz" is not a pair of hexadecimal digits. The constructor throws in each case
    // and does not leave a null reference behind.
    EXPECT_EQ(ThrownCode([] { CFileURLRef(CString(), nullptr, kURLFile); }), -50);
    EXPECT_EQ(ThrownCode([] { CFileURLRef(CString("http://host/x"), nullptr, kURLUnknown); }), -50);
    EXPECT_EQ(ThrownCode([] { CFileURLRef(CString("file:///bad%zzescape"), nullptr, kURLUnknown); }), -50);
}

TEST_F(FileURLRef, ValuesAgreeWithTheStatTool)
{
    // utimensat takes the access time first and the modification time second. The two values
    // differ so that swapped getters would show.
    struct timespec const times[2] = {{1200000000, 0}, {1000000000, 0}};
    ASSERT_EQ(utimensat(AT_FDCWD, Path("data.txt").c_str(), times, AT_SYMLINK_NOFOLLOW), 0);
    for (char const* name : {"data.txt", ".hidden", "x#y z%.PNG", "dir", "dir/inner", "link-to-dir", "dangling"}) {
        SCOPED_TRACE(name);
        CFileURLRef const reference = Entry(Path(name));
        ASSERT_TRUE(reference.IsReachable());
        // The order of these questions matters. A directory's GetSize is the sum of a tree and can
        // be 0, and a link has a size of its own, so both must be ruled out before the size tells
        // empty from filled files.
        std::string kind = reference.IsDirectory()        ? "directory"
                           : reference.IsSymbolicLink()   ? "symbolic link"
                           : reference.GetSize() == 0     ? "regular empty file"
                                                          : "regular file";
        std::string const actual = kind + "|" + std::to_string(reference.GetContentAccessTime()) + "|"
                                   + std::to_string(reference.GetContentModificationTime()) + "|"
                                   + std::to_string(reference.GetCreationTime());
        // The format asks for kind, access, modification and birth time, in the order in which the
        // text above was joined, so one comparison covers all four.
        EXPECT_EQ(actual, Stat("%F|%X|%Y|%W", Path(name)));
        // stat reports the size of the directory entry itself, while GetSize adds up what lies
        // below it, so the two cannot be compared for directories.
        if (!reference.IsDirectory())
            EXPECT_EQ(std::to_string(reference.GetSize()), Stat("%s", Path(name)));
        EXPECT_EQ(reference.IsHidden(), name[0] == '.');
        // Symbolic links are what count as aliases here, so both questions must give the same
        // answer.
        EXPECT_EQ(reference.IsAlias(), reference.IsSymbolicLink());
    }
    EXPECT_EQ(At(Path("data.txt")).GetContentModificationTime(), 1000000000u);
}

TEST_F(FileURLRef, SizeOfATreeSumsItsFilesAndNeverFollowsLinks)
{
    // Links that loop, and one that leads out of the tree and back above it.
    ASSERT_EQ(symlink("loop-b", Path("dir/loop-a").c_str()), 0);
    ASSERT_EQ(symlink("loop-a", Path("dir/loop-b").c_str()), 0);
    ASSERT_EQ(symlink("..", Path("dir/sub/up").c_str()), 0);
    ASSERT_EQ(symlink(Path("outside").c_str(), Path("dir/out").c_str()), 0);

    // What the stat tool says of every file and link below, never entering links.
    std::string const listing = plat::fs::test::commandOutput(
        {"find", Path("dir"), "(", "-type", "f", "-o", "-type", "l", ")", "-exec", "stat", "--format=%s", "{}", "+"});
    unsigned long expected = 0;
    // The listing holds one number to a line. When the last line has no newline, its end is taken
    // as the end of the text, and start then moves past the size and stops the loop.
    for (size_t start = 0; start < listing.size();) {
        size_t end = listing.find('\n', start);
        if (end == std::string::npos)
            end = listing.size();
        expected += std::stoul(listing.substr(start, end - start));
        start = end + 1;
    }
    EXPECT_EQ(At(Path("dir")).GetSize(), expected);
    // This guards against a listing that is itself wrong. The link texts "loop-b" and "loop-a"
    // count 6 each, ".." counts 2, and the link to "outside" counts the length of that full path.
    // The other 4 and 6 are files already in the tree.
    EXPECT_EQ(expected, 4u + 6u + 6u + 6u + 2u + Path("outside").size());
    EXPECT_EQ(At(Path("empty")).GetSize(), 0u);
    // Directory kind alone must not start a tree sum here, because the starting entry is a link
    // and is not entered either.
    EXPECT_EQ(At(Path("link-to-dir"), kURLDirectory).GetSize(), 3u) << "the link's own size";
}

TEST_F(FileURLRef, ChildrenInListingOrderWithKinds)
{
    // The new link leads to a directory but has to appear among the children as a file, since
    // children are not followed.
    ASSERT_EQ(symlink("..", Path("dir/up").c_str()), 0);
    std::vector<std::string> names;
    ASSERT_FALSE(plat::fs::listDirectory(Path("dir"), names));
    std::vector<CFileURLRef> const children = At(Path("dir")).GetChildren();
    // The loop indexes both lists together, so a difference in size has to end the test here.
    ASSERT_EQ(children.size(), names.size());
    for (size_t i = 0; i < names.size(); ++i) {
        SCOPED_TRACE(names[i]);
        EXPECT_EQ(Text(children[i].GetName()), names[i]);
        EXPECT_EQ(children[i].GetType(), names[i] == "sub" ? kURLDirectory : kURLFile);
    }
    EXPECT_TRUE(At(Path("missing")).GetChildren().empty());
    // A missing directory gives an empty list, but an entry that exists and is no directory
    // throws. An empty result therefore does not prove that there was a directory.
    EXPECT_EQ(ThrownCode([&] { At(Path("data.txt")).GetChildren(); }), -19) << "a file cannot be listed";

    EXPECT_TRUE(At(Path("empty")).IsEmptyDirectory());
    EXPECT_FALSE(At(Path("dir")).IsEmptyDirectory());
    EXPECT_FALSE(At(Path("data.txt")).IsEmptyDirectory());
    EXPECT_FALSE(At(Path("empty"), kURLFile).IsEmptyDirectory()) << "a reference of file kind is no directory";
}

TEST_F(FileURLRef, CreateOnDiskOutcomes)
{
    ASSERT_EQ(chmod(Path("outside").c_str(), 0555), 0);
    // A privileged user can write in spite of the mode 0555, so the outcome expected for
    // "outside/locked" is chosen from what access reports, not from the mode.
    bool const privileged = access(Path("outside").c_str(), W_OK) == 0;
    struct Row {
        char const* name;
        EURLType kind;
        bool directory;
        bool result;
        short error;
        char const* after; // the stat tool's kind afterwards, "" when nothing is there
    };
    // An existing entry of the wanted kind counts as success with error 0. One of the other kind
    // gives -1302 when a file was asked for and a directory is there, and -1407 the other way
    // round. The dangling link counts as an existing file, and its target is not made.
    Row const rows[] = {
        {"dir", kURLDirectory, true, true, 0, "directory"},
        {"dir", kURLUnknown, true, true, 0, "directory"},
        {"dir", kURLUnknown, false, false, -1302, "directory"},
        {"data.txt", kURLFile, false, true, 0, "regular file"},
        {"data.txt", kURLFile, true, false, -1407, "regular file"},
        {"data.txt", kURLDirectory, true, false, -20, "regular file"}, // "data.txt/" cannot be made
        {"dangling", kURLFile, false, true, 0, "symbolic link"},
        {"new-file", kURLFile, false, true, 0, "regular empty file"},
        {"new-dir", kURLDirectory, true, true, 0, "directory"},
        {"no/parent", kURLFile, false, false, -43, ""},
        {"no/parent", kURLDirectory, true, false, -43, ""},
        {"outside/locked", kURLFile, false, privileged, short(privileged ? 0 : -61), privileged ? "regular empty file" : ""},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(testing::Message() << row.name << (row.directory ? " as directory" : " as file"));
        // Inode, modification time and size are noted before the call. Replacing the entry would
        // change the inode, and writing to it would change the time or the size.
        std::string const before = Exists(Path(row.name)) ? Stat("%i %Y %s", Path(row.name)) : "";
        short error = 0;
        EXPECT_EQ(At(Path(row.name), row.kind).CreateOnDisk(row.directory, error), row.result);
        EXPECT_EQ(error, row.error);
        EXPECT_EQ(test::KindOnDisk(Path(row.name)), row.after);
        if (!before.empty())
            EXPECT_EQ(Stat("%i %Y %s", Path(row.name)), before) << "an existing entry is left as it was";
    }
    // Gives back write permission on the directory, which removing anything inside it needs.
    chmod(Path("outside").c_str(), 0755);
}

TEST_F(FileURLRef, ParentDirectories)
{
    CFileURLRef parent;
    ASSERT_TRUE(At(Path("dir/inner")).GetParentDirectory(parent));
    EXPECT_EQ(parent.GetType(), kURLDirectory);
    EXPECT_EQ(Text(parent.GetPath()), "file://" + Path("dir") + "/");

    CFileURLRef const root = At("/");
    EXPECT_EQ(root.GetType(), kURLDirectory);
    // The root has no parent. The argument still held the parent found above, so the next check
    // shows that failure clears it.
    EXPECT_FALSE(root.GetParentDirectory(parent));
    EXPECT_TRUE(parent.IsNull());

    // Climbing stops at the root; the result is only set when it is reachable.
    CFileURLRef const deep = At(Path("dir/sub/deep"));
    CFileURLRef ancestor = At(Path("data.txt"));
    EXPECT_EQ(deep.GetParentLevel(0, ancestor), 0u);
    EXPECT_EQ(Text(ancestor.GetName()), "data.txt") << "untouched for 0 levels";
    // Two steps lead from "deep" over "sub" to "dir", and the return value is the number of steps
    // really taken.
    EXPECT_EQ(deep.GetParentLevel(2, ancestor), 2u);
    EXPECT_EQ(Text(ancestor.GetFileSystemPath()), Path("dir"));
    std::string const deepPath = Path("dir/sub/deep");
    // Each "/" in a full path stands for one step up: "/a/b" has two, and two steps lead to the
    // root. This gives the limit that a request for 1000 levels must stop at.
    auto const depth = static_cast<unsigned int>(std::count(deepPath.begin(), deepPath.end(), '/'));
    EXPECT_EQ(deep.GetParentLevel(1000, ancestor), depth);
    EXPECT_EQ(Text(ancestor.GetFileSystemPath()), "/");

    CFileURLRef const missing = At(Path("missing/below"));
    ancestor = CFileURLRef();
    // The step is counted although the place it leads to does not exist, so a caller must look at
    // the reference as well as at the count.
    EXPECT_EQ(missing.GetParentLevel(1, ancestor), 1u);
    EXPECT_TRUE(ancestor.IsNull()) << "\"missing\" cannot be reached";
}

TEST_F(FileURLRef, EqualityIsIdentityOnDisk)
{
    ASSERT_EQ(link(Path("data.txt").c_str(), Path("hard").c_str()), 0);
    EXPECT_TRUE(At(Path("data.txt")).Equals(At(Path("dir/../data.txt"))));
    // A hard link is a second name for the same file, so different paths compare as equal.
    EXPECT_TRUE(At(Path("data.txt")).Equals(At(Path("hard"))));
    EXPECT_TRUE(At(Path("dir")).Equals(At(Path("dir"), kURLDirectory)));
    EXPECT_FALSE(At(Path("link-to-dir")).Equals(At(Path("dir")))) << "a link is an entry of its own";
    // An entry that is not there has no identity on disk, so it is not even equal to itself. Two
    // null references, in contrast, are equal.
    EXPECT_FALSE(At(Path("missing")).Equals(At(Path("missing"))));
    EXPECT_TRUE(CFileURLRef::IsEqualCFURLs(CFileURLRef(), CFileURLRef()));
    EXPECT_FALSE(CFileURLRef().Equals(At(Path("dir"))));
    EXPECT_FALSE(At(Path("dir")).Equals(CFileURLRef()));
}

TEST_F(FileURLRef, UnsafeDeleteRemovesOnlyFilesLinksAndEmptyDirectories)
{
    // The refusals are tried before the deletions, while the tree is still complete, so each of
    // them meets an entry that could have been removed.
    EXPECT_EQ(ThrownCode([&] { At(Path("dir")).UnsafeDeleteItem(); }), -50);
    EXPECT_EQ(Stat("%F", Path("dir/sub/deep")), "regular file") << "nothing deleted";
    EXPECT_EQ(ThrownCode([&] { At(Path("empty"), kURLFile).UnsafeDeleteItem(); }), -50)
        << "a directory held as a file is neither";
    EXPECT_EQ(ThrownCode([&] { At(Path("missing")).UnsafeDeleteItem(); }), -50);

    EXPECT_EQ(ThrownCode([&] { At(Path("empty")).UnsafeDeleteItem(); }), 0);
    EXPECT_EQ(ThrownCode([&] { At(Path("data.txt")).UnsafeDeleteItem(); }), 0);
    // Held as a directory, the link's path ends in "/" and would lead to its target. The deletion
    // has to remove the link itself.
    EXPECT_EQ(ThrownCode([&] { At(Path("link-to-dir"), kURLDirectory).UnsafeDeleteItem(); }), 0);
    EXPECT_FALSE(Exists(Path("empty")));
    EXPECT_FALSE(Exists(Path("data.txt")));
    EXPECT_FALSE(Exists(Path("link-to-dir")));
    EXPECT_EQ(Stat("%F", Path("dir")), "directory") << "the link's target stays";
}

TEST_F(FileURLRef, DeleteItemTakesTheTreeButNotWhatLinksName)
{
    // The link leads out of the tree to a directory with content, so a deletion that followed it
    // would take "outside/keep" along.
    ASSERT_EQ(symlink(Path("outside").c_str(), Path("dir/out").c_str()), 0);
    CFileURLRef tree = At(Path("dir"));
    tree.DeleteItem();
    EXPECT_FALSE(Exists(Path("dir")));
    EXPECT_EQ(test::ReadFile(Path("outside/keep")), "precious");
    // The reference still holds its path after the deletion, but the path is no longer reachable,
    // and a second deletion is an error, not a silent success.
    EXPECT_EQ(ThrownCode([&] { tree.DeleteItem(); }), -50) << "nothing left to reach";
}

TEST_F(FileURLRef, TypeAndCreatorCodes)
{
    CFileURLRef file = At(Path("data.txt"));
    // A file that was never given a code reads as 0, which is the same answer as for a directory
    // or a missing entry below.
    EXPECT_EQ(file.GetFileType(), 0u);
    file.SetFileType('TEXT');
    file.SetFileCreator('Dvn1');
    EXPECT_EQ(file.GetFileType(), unsigned('TEXT'));
    EXPECT_EQ(file.GetFileCreator(), unsigned('Dvn1'));
    file.SetFileType('EIdi');
    EXPECT_EQ(file.GetFileCreator(), unsigned('Dvn1')) << "the other code stays";

    CFileURLRef directory = At(Path("dir"));
    // Setting a code on a directory neither throws nor stores anything; only reading it back shows
    // that it had no effect.
    directory.SetFileType('TEXT');
    EXPECT_EQ(directory.GetFileType(), 0u);
    EXPECT_EQ(At(Path("missing")).GetFileCreator(), 0u);
}

TEST_F(FileURLRef, EntryAttributesRoundTripThroughTheEntry)
{
    std::optional<plat::fs::Url> const url = plat::fs::Url::fromPath(Path("data.txt"), false);
    plat::fs::Attributes attributes;
    attributes.posixPermissions = 0600;
    attributes.modificationTime = 1000000000;
    attributes.typeCode = 'TEXT';
    attributes.creatorCode = 'Dvn1';
    attributes.immutable = false;
    SetEntryAttributes(&*url, attributes);
    // The result is read through CVolEntryInfo and the stat tool, not through the class that the
    // other tests use, so the attributes must really have reached the entry.
    CVolEntryInfo const info(CVolEntry(PathStr("data.txt"), kURLFile));
    EXPECT_EQ(info.modifyTime, 1000000000u);
    EXPECT_EQ(info.fileType, unsigned('TEXT'));
    EXPECT_EQ(info.fileCreator, unsigned('Dvn1'));
    EXPECT_FALSE(info.locked);
    EXPECT_EQ(Stat("%a", Path("data.txt")), "600");

    // Linux keeps no "hidden" apart from the name: refused, and nothing else
    // asked with it is done.
    plat::fs::Attributes refused;
    refused.extensionHidden = true;
    refused.modificationTime = 2000000000;
    refused.posixPermissions = 0644;
    // The refusal has to come before the first change is made. The time and the mode set by the
    // earlier call are still there afterwards.
    EXPECT_EQ(ThrownCode([&] { SetEntryAttributes(&*url, refused); }), -4960);
    CVolEntryInfo const after(CVolEntry(PathStr("data.txt"), kURLFile));
    EXPECT_EQ(after.modifyTime, 1000000000u);
    EXPECT_TRUE(after.visible);
    EXPECT_EQ(Stat("%a", Path("data.txt")), "600");

    // Nothing to set on: nothing happens.
    std::optional<plat::fs::Url> const missing = plat::fs::Url::fromPath(Path("missing"), false);
    EXPECT_EQ(ThrownCode([&] { SetEntryAttributes(&*missing, attributes); }), 0);
    EXPECT_EQ(ThrownCode([&] { SetEntryAttributes(nullptr, attributes); }), 0);
    EXPECT_FALSE(Exists(Path("missing")));
}

TEST_F(FileURLRef, FileSystemPathInBothStyles)
{
    using plat::fs::PathStyle;
    // The entries below "/a" are not made here, so the trailing ":" of the directory has to come
    // from the form of the URL, not from the disk.
    struct Row {
        char const* name;
        CFileURLRef reference;
        char const* posix;
        char const* colon;
    } const rows[] = {
        {"the root", At("/", kURLDirectory), "/", ":"},
        {"a file", At("/a/b.txt", kURLFile), "/a/b.txt", "a:b.txt"},
        {"a directory", At("/a/b", kURLDirectory), "/a/b", "a:b:"},
        {"a name with a colon", At("/a/12:30 notes", kURLFile), "/a/12:30 notes", "a:12/30 notes"},
        {"a null reference", CFileURLRef(), "", ""},
    };
    // In colon style the leading "/" is dropped and the first name comes first, so "/a/b.txt"
    // becomes "a:b.txt". As ":" separates names there, a colon inside a name turns into "/", which
    // gives "a:12/30 notes".
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(Text(CFileURLRef::CopyFileSystemPath(row.reference, PathStyle::Posix)), row.posix);
        EXPECT_EQ(Text(CFileURLRef::CopyFileSystemPath(row.reference, PathStyle::Colon)), row.colon);
    }
}

TEST_F(FileURLRef, TypeIdentifiers)
{
    EXPECT_EQ(Text(Entry(Path("x#y z%.PNG")).GetUTI()), "public.png");
    // The identifier is "public.png" and the question is about "public.image", so conformance has
    // to accept a more general type and not only an equal one.
    EXPECT_TRUE(Entry(Path("x#y z%.PNG")).UTIConformsTo(CString("public.image")));
    EXPECT_FALSE(At(Path("data.txt")).UTIConformsTo(CString("public.image")));
    EXPECT_FALSE(At(Path("data.txt")).UTIConformsTo(CString()));
    // The extension alone would suggest an image, but an entry that cannot be reached conforms to
    // nothing.
    EXPECT_FALSE(At(Path("missing.png")).UTIConformsTo(CString("public.image")));
}

TEST_F(FileURLRef, AliasesResolveToWhatTheyName)
{
    CFileURLRef target;
    ASSERT_TRUE(At(Path("link-to-dir")).ResolveAlias(target));
    // Equality is decided on disk, so this holds however the resolved path is spelled.
    EXPECT_TRUE(target.Equals(At(Path("dir"))));
    EXPECT_EQ(target.GetType(), kURLDirectory);
    EXPECT_FALSE(At(Path("dangling")).ResolveAlias(target));
    EXPECT_FALSE(At(Path("data.txt")).ResolveAlias(target));
}

TEST_F(FileURLRef, SpecialDirectoriesLieInTheSandbox)
{
    struct Row {
        EDirectory which;
        std::string path;
        bool made;
    };
    std::string const name = plat::sys::ProcessName();
    // Where made is false, the constructor still gives the path but does not create the directory,
    // so the reference has kind kURLUnknown until somebody makes it.
    Row const rows[] = {
        {kDocumentsDirectory, "home/Documents", true},
        {kTemporaryDirectory, "tmp/" + name, true},
        {kDesktopDirectory, "home/Desktop", true},
        {kUserDocumentsDirectory, "home/Documents", true},
        // The platform always has one, so the stand-in makes it.
        {kPreferencesDirectory, "home/.config", true},
        {kFontsDirectory, "home/.local/share/fonts", false},
        {kTrashDirectory, "home/.local/share/Trash/files", true},
        {kApplicationSupportDirectory, "home/.local/share", true},
        {kLocalApplicationSupportDirectory, "usr/local/share", true},
        {kCachesDirectory, "home/.cache", true},
        {kApplicationsDirectory, "opt", false},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.which);
        // Each row gets a sandbox of its own. Otherwise a directory made for an earlier row, such
        // as "home/Documents", would already exist and the check for creation would prove nothing.
        plat::testing::FileSandbox fresh;
        CFileURLRef const directory(row.which, nullptr);
        EXPECT_EQ(Text(directory.GetFileSystemPath()), fresh.path(row.path));
        EXPECT_EQ(Exists(fresh.path(row.path)), row.made);
        EXPECT_EQ(directory.GetType(), row.made ? kURLDirectory : kURLUnknown);
        EXPECT_FALSE(IsDirectoryPathDeprecated(row.which));
    }
    EXPECT_EQ(ThrownCode([] { CFileURLRef(EDirectory(11), nullptr); }), -120);
    EXPECT_EQ(ThrownCode([] { CFileURLRef(EDirectory(-1), nullptr); }), -120);
    // For a value that names no directory the constructor throws -120, while this question can be
    // asked without an exception and answers true.
    EXPECT_TRUE(IsDirectoryPathDeprecated(EDirectory(11)));
}

TEST_F(FileURLRef, SpecialDirectoryForAVolume)
{
    plat::testing::FakeVolumes volumes({{.root = "/", .rootFileSystem = true}, {.root = Path("dir")}});
    // Volumes are numbered from 0 in the order of the list, so 1 is the one rooted at "dir".
    CFileURLRef const volume(kMountedVolume, 1);
    CFileURLRef const trash(kTrashDirectory, &volume);
    // The trash of a volume other than the root lies on that volume and carries the user's number,
    // so users do not share one. IsValid then shows that it is reachable.
    EXPECT_EQ(Text(trash.GetFileSystemPath()), Path("dir/.Trash-" + std::to_string(getuid()) + "/files"));
    EXPECT_TRUE(trash.IsValid());
}

TEST_F(FileURLRef, Volumes)
{
    // The root file system stands last on purpose of the lookup: kRootFileSystemVolume finds it by
    // its flag and not by its position, while kMountedVolume follows the order, with 1 as
    // "outside".
    plat::testing::FakeVolumes volumes({
        {.root = Path("dir"), .totalBytes = 1474560, .availableBytes = 1000, .removable = true, .internal = false},
        {.root = Path("outside"), .online = false, .readOnly = true, .local = false},
        {.root = "/", .totalBytes = 1 << 30, .rootFileSystem = true},
    });
    EXPECT_EQ(CFileURLRef::CountDrives(), 3u);
    EXPECT_EQ(Text(CFileURLRef(kRootFileSystemVolume, 0).GetFileSystemPath()), "/");
    EXPECT_EQ(Text(CFileURLRef(kMountedVolume, 1).GetFileSystemPath()), Path("outside"));
    // Three volumes have the numbers 0 to 2, so 3 is the first one out of range.
    EXPECT_EQ(ThrownCode([] { CFileURLRef(kMountedVolume, 3); }), -35);
    EXPECT_EQ(ThrownCode([] { CFileURLRef(EVolume(0), 0); }), -35);

    CFileURLRef const inner = At(Path("dir/sub/deep"));
    // The entry lies below both "/" and "dir". The nearest root has to win, or the properties
    // checked next would be those of the wrong volume.
    CFileURLRef const volume = inner.GetVolumeRef();
    EXPECT_EQ(Text(volume.GetFileSystemPath()), Path("dir"));
    EXPECT_EQ(volume.GetType(), kURLDirectory);
    EXPECT_TRUE(inner.IsRemovableVolume());
    EXPECT_FALSE(inner.IsInternalVolume());
    EXPECT_TRUE(inner.IsLocalVolume());
    EXPECT_EQ(inner.GetTotalSize(), 1474560u);
    EXPECT_EQ(inner.GetFreeSpace(), 1000u);
    EXPECT_FALSE(At(Path("data.txt")).IsRemovableVolume());
    // No other listed root contains "data.txt", so it falls to the root file system.
    EXPECT_TRUE(At(Path("data.txt")).IsRootFileSystemVolume());

    // Entries on an offline volume cannot be reached.
    EXPECT_FALSE(At(Path("outside/keep")).IsReachable());
    EXPECT_EQ(ThrownCode([&] { At(Path("outside/keep")).GetVolumeRef(); }), -50);
}

TEST_F(FileURLRef, StreamFormRoundTrips)
{
    struct Row {
        char const* name;
        CFileURLRef reference;
        int storedKind;
        EURLType readKind;
    };
    // The kind is stored as 0 for a directory, 1 for a file and 2 for neither. The missing
    // directory is stored as 0 although its type is already unknown, because its path was given in
    // directory form; reading it back looks at the disk again.
    Row const rows[] = {
        {"directory", At(Path("dir")), 0, kURLDirectory},
        {"file", At(Path("data.txt")), 1, kURLFile},
        {"directory held as file", At(Path("dir"), kURLFile), 1, kURLFile},
        {"missing directory path", At(Path("missing"), kURLDirectory), 0, kURLUnknown},
        {"null", CFileURLRef(), 2, kURLUnknown},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        CMemoryContainer container(64);
        row.reference.PutStream(container);
        std::string const path = Text(row.reference.GetFileSystemPath());
        // The path's byte and character counts and bytes, then the kind.
        ASSERT_EQ(container.GetLength(), (path.empty() ? 4 : 8 + path.size()) + 4);
        int kind = -1;
        // The kind takes the last four bytes. A path of 20 bytes gives 8 + 20 + 4 = 32 bytes in
        // all, with the kind at offset 28; a null reference gives 8 bytes, with the kind at offset
        // 4.
        container.GetAt(&kind, 4, container.GetLength() - 4);
        EXPECT_EQ(kind, row.storedKind);

        container.SetReadPosition(0);
        // Reading starts from a reference that already names something, so the row with a null
        // reference shows that GetStream replaces the old value.
        CFileURLRef back = At(Path("outside"));
        back.GetStream(container);
        EXPECT_EQ(Text(back.GetFileSystemPath()), path);
        EXPECT_EQ(back.GetType(), row.readKind);
        EXPECT_EQ(back.IsNull(), row.reference.IsNull());
    }

    // A kind the stream should not hold reads as unknown, to be found on disk.
    CMemoryContainer container(64);
    // The path and the kind are written by hand in the order that GetStream reads them, since
    // PutStream of a reference would store only its own kinds.
    PathStr("dir").PutStream(container);
    container.Put_num32(7);
    container.SetReadPosition(0);
    CFileURLRef back;
    back.GetStream(container);
    EXPECT_EQ(back.GetType(), kURLDirectory);
}

TEST(FileTime, CountsSecondsFrom1904)
{
    // Read from the same clock: time() follows a coarser one, which may still
    // show the last second just after the clock has passed into the next.
    auto const secondsSince1904 = [] {
        auto const sinceEpoch = std::chrono::system_clock::now().time_since_epoch();
        // The constant is the number of seconds from 1904 to 1970: 66 years with 17 leap days are
        // 24107 days, times 86400. Rounding down keeps whole seconds that can be compared.
        return static_cast<unsigned long>(std::chrono::floor<std::chrono::seconds>(sinceEpoch).count()) + 2082844800;
    };
    unsigned long const before = secondsSince1904();
    // The reading has to lie between the two others, so that a second passing during the test
    // cannot make it fail.
    unsigned long const now = CFileURLRef::CurrentFileTime();
    unsigned long const after = secondsSince1904();
    // The whole seconds start at bit 16 of the file time, so the shift drops the lower bits before
    // comparing. The value needs more than 32 bits.
    EXPECT_GE(now >> 16, before);
    EXPECT_LE(now >> 16, after);
}

} // namespace
} // namespace Dravon
