/*
 * Checks the free functions that find, make, convert and copy files and directories against a real
 * tree on disk, which the fixture builds anew before each of its tests. Calls take full paths or a
 * directory with a name, and what they did is then read back through stat, lstat or plain file
 * streams, so the code under test does not vouch for itself. The last test needs no tree and works
 * on an Apple event descriptor list in memory.
 */
#include "core/FileSystem.h"

#include <gtest/gtest.h>

#include "core/CDirectory.h"
#include "core/CFile.h"
#include "core/FileTestSupport.h"
#include "plat/ui/AppleEvent.h"

namespace Dravon {
namespace {

using FileSystem = test::FileTree;

using test::Exists;
using test::Stat;
using test::Str;
using test::Text;

TEST_F(FileSystem, ExistenceInADirectory)
{
    CDirectory const top(PathStr(""));
    struct Row {
        char const* name;
        bool entry, file, directory;
    };
    // A link is judged as itself, not by what it points to: link-to-dir counts as a file and not
    // as a directory, and dangling exists although its target does not. The name data.txt/x asks
    // for something below a regular file and finds nothing.
    Row const rows[] = {
        {"data.txt", true, true, false},  {"dir", true, false, true},       {"link-to-dir", true, true, false},
        {"dangling", true, true, false},  {"missing", false, false, false}, {"data.txt/x", false, false, false},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(EntryExists(top, CString(row.name)), row.entry);
        EXPECT_EQ(FileExists(top, CString(row.name)), row.file);
        EXPECT_EQ(DirectoryExists(top, CString(row.name)), row.directory);
        // The same answers are expected from the full path as from the directory and name above,
        // so the two families of functions must stay in step.
        EXPECT_EQ(PathIsValid(PathStr(row.name)), row.entry);
        EXPECT_EQ(PathIsFile(PathStr(row.name)), row.file);
        EXPECT_EQ(PathIsDirectory(PathStr(row.name)), row.directory);
    }
    EXPECT_FALSE(EntryExists(CDirectory(), PathStr("data.txt"))) << "no directory, no entry";
    EXPECT_FALSE(PathIsValid(CString())) << "the thrown -50 is swallowed";
}

TEST_F(FileSystem, MakingFilesAndDirectories)
{
    CDirectory const dir(PathStr("dir"));
    CFile file;
    // The last argument allows creation. With it a missing file is made and the CFile is set to
    // it; without it, as for "other" below, a missing name is a failure.
    EXPECT_TRUE(MakeFile(dir, CString("made"), file, true));
    EXPECT_EQ(Text(file.Path()), Path("dir/made"));
    EXPECT_EQ(Stat("%F", Path("dir/made")), "regular empty file");
    EXPECT_FALSE(MakeFile(dir, CString("other"), file, false));
    EXPECT_FALSE(MakeFile(dir, CString("sub"), file, true)) << "a directory is there";

    CDirectory made;
    EXPECT_TRUE(MakeDirectory(dir, CString("new"), made, true));
    EXPECT_EQ(Stat("%F", Path("dir/new")), "directory");
    EXPECT_TRUE(DirectoryIsValid(made));
    EXPECT_FALSE(MakeDirectory(dir, CString("inner"), made, true)) << "a file is there";
    // The refused MakeDirectory must leave the file that held the name in place.
    EXPECT_TRUE(FileIsValid(CFile(PathStr("dir/inner"))));
    EXPECT_FALSE(EntryIsValid(CVolEntry()));
}

TEST_F(FileSystem, PathsToExistingEntries)
{
    CFile file;
    EXPECT_TRUE(PathToFile(PathStr("data.txt"), file, false));
    EXPECT_TRUE(file.IsValid());
    EXPECT_FALSE(PathToFile(PathStr("dir"), file, false)) << "a directory is not a file";
    // Permission to create does not help when the path already holds the wrong kind of entry.
    EXPECT_FALSE(PathToFile(PathStr("dir"), file, true));
    EXPECT_FALSE(PathToFile(PathStr("missing"), file, false));
    EXPECT_FALSE(FileFromPath(PathStr("missing"), false).IsValid());

    CDirectory directory;
    EXPECT_TRUE(PathToDirectory(PathStr("dir"), directory, false));
    // The conversion accepts a link to a directory, although DirectoryExists answers false for the
    // same link in the first test.
    EXPECT_TRUE(PathToDirectory(PathStr("link-to-dir"), directory, false));
    EXPECT_FALSE(PathToDirectory(PathStr("data.txt"), directory, false));
    EXPECT_TRUE(DirectoryFromPath(PathStr("dir/sub"), false).IsValid());

    CVolEntry entry;
    // An entry only has to be there itself, so a link without a target is enough here.
    EXPECT_TRUE(PathToEntry(PathStr("dangling"), entry));
    EXPECT_FALSE(PathToEntry(PathStr("missing"), entry));
    EXPECT_FALSE(EntryFromPath(PathStr("missing")).IsValid());
    EXPECT_TRUE(EntryFromPath(PathStr("dir")).IsDirectory());
}

TEST_F(FileSystem, CastingEntries)
{
    CVolEntry const file(PathStr("data.txt"), kURLUnknown);
    CVolEntry const directory(PathStr("dir"), kURLUnknown);
    EXPECT_TRUE(CastEntryToFile(file, false).IsValid());
    EXPECT_FALSE(CastEntryToFile(directory, false).IsValid());
    EXPECT_TRUE(CastEntryToDirectory(directory, false).IsValid());
    EXPECT_FALSE(CastEntryToDirectory(file, false).IsValid());
    CDirectory cast;
    // The type of the second argument picks the target kind, and passing true does not turn a file
    // into a directory.
    EXPECT_FALSE(CastEntryTo(file, cast, true));
}

TEST_F(FileSystem, ParentsOfReferences)
{
    // From dir/sub/deep one step up is dir/sub and two steps are dir. ParentLevel answers the
    // number of steps it took.
    CFileURLRef const deep(PathStr("dir/sub/deep"), nullptr, kURLUnknown);
    CFileURLRef reached;
    EXPECT_EQ(ParentLevel(deep, 0, &reached), 0u);
    EXPECT_TRUE(reached.Equals(deep)) << "no steps: the start itself";
    EXPECT_EQ(ParentLevel(deep, 2, &reached), 2u);
    EXPECT_EQ(Text(reached.GetFileSystemPath()), Path("dir"));
    // The result pointer is optional: with null the steps are still counted.
    EXPECT_EQ(ParentLevel(deep, 2, nullptr), 2u);
    EXPECT_TRUE(ParentDirectory(deep, &reached));
    EXPECT_EQ(Text(reached.GetFileSystemPath()), Path("dir/sub"));
    // The root has no parent, so this is a failure, again with no place given for a result.
    EXPECT_FALSE(ParentDirectory(CFileURLRef(CString("/"), nullptr, kURLDirectory), nullptr));
}

TEST_F(FileSystem, AliasesAndURLs)
{
    CFile const link(PathStr("link-to-dir"));
    EXPECT_TRUE(IsAlias(link));
    EXPECT_FALSE(IsAlias(CFile(PathStr("data.txt"))));
    CVolEntry target;
    EXPECT_TRUE(ResolveAlias(link, target));
    EXPECT_EQ(Text(target.Path()), Path("dir"));
    // The link exists, but resolving it needs a target that exists too.
    EXPECT_FALSE(ResolveAlias(CFile(PathStr("dangling")), target));

    // The URL of a directory ends in a slash. An entry that is missing gives an empty string and
    // not a URL, as the next check shows.
    EXPECT_EQ(Text(EntryToURL(CVolEntry(PathStr("dir"), kURLUnknown))), "file://" + Path("dir") + "/");
    EXPECT_TRUE(EntryToURL(CVolEntry(PathStr("missing"), kURLUnknown)).IsEmpty());

    plat::fs::Url const* url = nullptr;
    CFile const data(PathStr("data.txt"));
    // The Get form hands back a pointer, which the test never releases, while the Create form
    // further down fills an optional that the caller holds.
    GetEntryCFURLRef(data, url);
    ASSERT_NE(url, nullptr);
    EXPECT_EQ(url->path(), Path("data.txt"));
    std::optional<plat::fs::Url> made;
    CreateEntryCFURLRef(data, made);
    // An empty optional equals no URL, so this also proves that one was made.
    EXPECT_EQ(made, *url);
    CFile back;
    EXPECT_TRUE(CFURLRefToFile(url, back));
    EXPECT_TRUE(back.Equals(data));
    // The URL names a regular file, so only the file and entry conversions accept it.
    EXPECT_FALSE(DirectoryFromCFURLRef(url).IsValid());
    EXPECT_TRUE(EntryFromCFURLRef(url).IsValid());
    EXPECT_FALSE(FileFromCFURLRef(nullptr).IsValid());

    // Unlike the entry forms, this one works from the path text and marks the URL as a directory
    // even for a regular file; path() still shows no trailing slash.
    ASSERT_TRUE(CreateCFURLRefFromPath(PathStr("data.txt"), made));
    EXPECT_TRUE(made->hasDirectoryPath()) << "always as a directory path";
    EXPECT_EQ(made->path(), Path("data.txt"));
    EXPECT_FALSE(CreateCFURLRefFromPath(CString(), made));
}

TEST_F(FileSystem, PathsSplitIntoDirectoryAndName)
{
    struct Row {
        std::string path;
        bool result;
        std::string directory;
        char const* name;
    };
    // Only the directory part has to exist: new-name is accepted though nothing has that name. For
    // missing/name the call fails and leaves the directory empty, yet the name is still filled in.
    Row const rows[] = {
        {Path("dir/inner"), true, Path("dir"), "inner"},
        {Path("dir/sub/"), true, Path("dir"), "sub"}, // one trailing separator is dropped
        {Path("dir/new-name"), true, Path("dir"), "new-name"},
        {Path("missing/name"), false, "", "name"},
        {"/top", true, "/", "top"},
        {"", false, "", ""},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.path);
        // Both results are fresh for each row, so a failing row cannot pass or fail on what the
        // row before it left behind.
        CDirectory directory;
        CString name;
        EXPECT_EQ(PathToDirectoryAndName(Str(row.path), directory, name, false), row.result);
        EXPECT_EQ(Text(directory.Path()), row.directory);
        EXPECT_EQ(Text(name), row.name);
    }
}

TEST_F(FileSystem, MakingAFileMakesTheDirectoriesAboveIt)
{
    CFile file;
    // Neither a nor a/b exists beforehand, so one call has to make both levels and then the empty
    // file.
    ASSERT_TRUE(PathToFile(PathStr("a/b/c.txt"), file, true));
    EXPECT_EQ(Text(file.Path()), Path("a/b/c.txt"));
    EXPECT_EQ(Stat("%F", Path("a")), "directory");
    EXPECT_EQ(Stat("%F", Path("a/b")), "directory");
    EXPECT_EQ(Stat("%F", Path("a/b/c.txt")), "regular empty file");

    CDirectory directory;
    ASSERT_TRUE(PathToDirectory(PathStr("x/y/z"), directory, true));
    EXPECT_EQ(Stat("%F", Path("x/y/z")), "directory");
    EXPECT_FALSE(PathToFile(PathStr("data.txt/below"), file, true)) << "a file is in the way";
}

TEST_F(FileSystem, LocalisationKeysStandForPaths)
{
    // The text after the equals sign is the path that must come out. The slashes in the key itself
    // must not be taken for path separators, so the key has to be resolved before the path is
    // split or looked up.
    CString const key = Str("$$$/Test/Files/Data=" + Path("data.txt"));
    EXPECT_TRUE(PathIsFile(key));
    CFile file;
    EXPECT_TRUE(PathToFile(key, file, false));
    EXPECT_EQ(Text(file.Path()), Path("data.txt"));
    CDirectory directory;
    CString name;
    ASSERT_TRUE(PathToDirectoryAndName(Str("$$$/Test/Files/Inner=" + Path("dir/inner")), directory, name, false));
    EXPECT_EQ(Text(name), "inner");
    // A bare name may be given as a key as well, not only a whole path.
    EXPECT_TRUE(FileExists(directory, CString("$$$/Test/Files/InnerName=inner")));
}

TEST_F(FileSystem, DuplicatingAFileOntoALongerOne)
{
    CFile source(PathStr("dir/inner"));
    // The signatures are set before copying, so that the copy can be checked for them as well as
    // for its bytes.
    source.SetSignatures('EIdi', 'Dvn1');
    // The target is far longer than the four bytes of the source. A copy that overwrote without
    // truncating would leave 4996 bytes of z behind "1234".
    test::WriteFile(Path("outside/copy"), std::string(5000, 'z'));
    CDirectory const outside(PathStr("outside"));

    EXPECT_FALSE(DuplicateEntry(source, outside, false, CString("copy")).IsValid()) << "kept without replace";
    EXPECT_EQ(test::ReadFile(Path("outside/copy")), std::string(5000, 'z'));

    CVolEntry const copy = DuplicateEntry(source, outside, true, CString("copy"));
    EXPECT_TRUE(copy.IsValid());
    EXPECT_EQ(test::ReadFile(Path("outside/copy")), "1234") << "exactly the bytes of the source";
    unsigned int type, creator;
    CFile(PathStr("outside/copy")).GetSignatures(type, creator);
    EXPECT_EQ(type, unsigned('EIdi'));
    EXPECT_EQ(creator, unsigned('Dvn1'));

    // An empty name means the source's own name. Nothing called inner is in outside yet, so this
    // succeeds without replace.
    EXPECT_EQ(Text(DuplicateEntry(source, outside, false, CString()).Path()), Path("outside/inner"));
    EXPECT_EQ(test::ReadFile(Path("outside/inner")), "1234");
}

TEST_F(FileSystem, DuplicatingADirectoryTree)
{
    CVolEntry const copy = DuplicateEntry(CDirectory(PathStr("dir")), CDirectory(PathStr("outside")), false, CString());
    EXPECT_EQ(Text(copy.Path()), Path("outside/dir"));
    EXPECT_EQ(test::ReadFile(Path("outside/dir/inner")), "1234");
    EXPECT_EQ(test::ReadFile(Path("outside/dir/sub/deep")), "abcdef");
    // The file that was already in the target directory must survive the copy.
    EXPECT_EQ(test::ReadFile(Path("outside/keep")), "precious");
}

TEST_F(FileSystem, CopyingADirectoryIntoItselfStops)
{
    CDirectory const dir(PathStr("dir"));
    // Copying a directory into itself or into its own subdirectory could feed on its own output
    // without end, so both calls have to return with nothing copied.
    CopyDirectoryContents(dir, dir);
    CopyDirectoryContents(dir, CDirectory(PathStr("dir/sub")));
    EXPECT_FALSE(Exists(Path("dir/sub/inner"))) << "nothing is copied into the source's own tree";
    CopyDirectoryContents(dir, CDirectory());
    // Contents are copied, not the directory itself: an empty source adds nothing, and no
    // dir/empty appears.
    CopyDirectoryContents(CDirectory(PathStr("empty")), dir);
    EXPECT_FALSE(Exists(Path("dir/empty")));

    // The ordinary case for contrast: sub lands directly under empty, with no dir level between.
    CopyDirectoryContents(dir, CDirectory(PathStr("empty")));
    EXPECT_EQ(test::ReadFile(Path("empty/sub/deep")), "abcdef");
}

TEST(FileSystemAppleEvents, FileURLItemsOfADescriptorList)
{
    using plat::ui::AEDesc;
    // The prefix is 8 bytes long, so 8 + 4088 makes exactly 4096. Adding one y later gives the
    // first length that is refused.
    std::string const longest = "file:///" + std::string(4096 - 8, 'x');
    AEDesc list = AEDesc::makeList();
    std::string const items[] = {
        "file:///photos/a%20b.ei",
        "file://localhost/photos/c.ei",
        longest,
        longest + "y",
        "http://example.invalid/d.ei",
        "relative/e.ei",
        std::string("file:///bad\xC3.ei"),
        "file:///photos/%bei",
        "",
    };
    // Index 0 appends in putItem, so the items keep the order of the array and take positions 0 to
    // 8. The text item and the nested list that follow become 9 and 10.
    for (std::string const& item : items)
        list.putItem(0, AEDesc(plat::ui::kDescFileURL, item));
    list.putItem(0, AEDesc(plat::ui::kDescUTF8Text, "file:///photos/f.ei"));
    list.putItem(0, AEDesc::makeList());

    struct Case {
        char const* name;
        long index;
        std::optional<std::string> path;
    };
    Case const cases[] = {
        { "escapes are decoded", 0, "/photos/a b.ei" },
        { "the local host", 1, "/photos/c.ei" },
        { "4096 bytes fit", 2, longest.substr(7) },
        { "4097 bytes do not", 3, std::nullopt },
        { "another scheme", 4, std::nullopt },
        { "a relative reference", 5, std::nullopt },
        { "bytes that are not UTF-8", 6, std::nullopt },
        { "an escape that decodes to no UTF-8", 7, std::nullopt },
        { "nothing", 8, std::nullopt },
        { "an item of another type", 9, std::nullopt },
        { "an item that is no data", 10, std::nullopt },
        { "past the end", 11, std::nullopt },
        { "before the start", -1, std::nullopt },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        std::optional<plat::fs::Url> url;
        bool const made = CreateCFURLRefFromAEDescList(list, c.index, url);
        EXPECT_EQ(made, c.path.has_value());
        if (made && c.path)
            EXPECT_EQ(url->path(), *c.path);
    }

    std::optional<plat::fs::Url> url;
    EXPECT_FALSE(CreateCFURLRefFromAEDescList(AEDesc::makeList(), 0, url)) << "an empty list";
    // A single descriptor of the right type is still refused, because the function does not treat
    // it as a list of one.
    EXPECT_FALSE(CreateCFURLRefFromAEDescList(AEDesc(plat::ui::kDescFileURL, "file:///a"), 0, url)) << "no list";
    EXPECT_FALSE(url.has_value());
}

} // namespace
} // namespace Dravon
