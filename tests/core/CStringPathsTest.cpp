/*
 * Checks the CString operations that treat a string as a path: joining segments, finding and
 * trimming separators, and splitting off the last segment or the extension. Most tests walk a
 * table of cases, name the row with SCOPED_TRACE, run the operation on a fresh string and compare
 * its text, read back through Text, with the expected bytes. Where an output may also be an input,
 * a separate check after the loop passes the same string in both roles.
 */
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CString.h"
#include "support/StringBytes.h"

namespace Dravon {
namespace {

using test::Text;
using test::UTF8;

std::vector<CString> Strings(std::vector<std::string> const& texts)
{
    std::vector<CString> strings;
    for (auto const& t : texts)
        strings.push_back(UTF8(t));
    return strings;
}

TEST(CStringPaths, SetFromSegments)
{
    struct Case {
        char const* name;
        std::vector<std::string> segments;
        // A code point, not a byte: 0x2192 adds the three bytes E2 86 92 but one character, so "a"
        // and "b" joined by it give 5 bytes and a count of 3.
        unsigned int separator;
        std::string path;
        unsigned int count;
    } const cases[] = {
        {"empty segment keeps its separators", {"a", "", "b"}, '/', "a//b", 4},
        {"one segment", {"only"}, '/', "only", 4},
        {"none", {}, '/', "", 0},
        {"empty segments only", {"", ""}, ':', ":", 1},
        {"multibyte separator", {"a", "b"}, 0x2192, "a\xE2\x86\x92" "b", 3},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // The old text must go even when there are no segments, where the expected path is empty.
        CString path("old");
        path.SetFromSegments(Strings(c.segments), c.separator);
        EXPECT_EQ(Text(path), c.path);
        EXPECT_EQ(path.Count(), c.count);
    }
    std::vector<CString> self = Strings({"x", "y"});
    // self[0] is both the target and the first source. Clearing it before the segments are read
    // would lose the "x" and give "-y".
    self[0].SetFromSegments(self, '-');
    EXPECT_EQ(Text(self[0]), "x-y") << "a segment may be the string built";
}

TEST(CStringPaths, SegmentsToPath)
{
    struct Case {
        char const* name;
        // Only the first character of the drive is used, so "Ddisk" gives "D:\". When server and
        // share are both set they lead the path, and the drive "C" is left out.
        char const *server, *share, *drive;
        std::vector<std::string> directories;
        char const* file;
        std::string path;
    } const cases[] = {
        {"directories and file", "", "", "", {"x", "y"}, "f", "x\\y\\f"},
        {"drive letter first", "", "", "Ddisk", {"x"}, "f", "D:\\x\\f"},
        {"empty file name ends with a backslash", "", "", "", {"x", "y"}, "", "x\\y\\"},
        {"server and share", "srv", "pub", "C", {"d"}, "f", "\\\\srv\\pub\\d\\f"},
        {"share alone", "", "pub", "", {}, "f", "\\pub\\f"},
        {"server without share is ignored", "srv", "", "", {}, "f", "f"},
        {"nothing at all", "", "", "", {}, "", ""},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        CString path;
        CString::SegmentsToPath(CString(c.server), CString(c.share), CString(c.drive), Strings(c.directories),
                                CString(c.file), path);
        EXPECT_EQ(Text(path), c.path);
    }
    // A different letter for each output makes the joined text below show which one changed; the
    // size check catches a directory added behind the first.
    CString server("s"), share("t"), drive("d"), file("f");
    std::vector<CString> directories = Strings({"a"});
    CString::PathToSegments(server, share, drive, directories, file);
    EXPECT_EQ(Text(server) + Text(share) + Text(drive) + Text(directories[0]) + Text(file), "stdaf")
        << "its outputs stay as they were";
    EXPECT_EQ(directories.size(), 1u);
}

TEST(CStringPaths, Separators)
{
    struct Case {
        char const* path;
        // In these rows the splitter is '/' as soon as the path holds one and ':' otherwise, even
        // for an empty path.
        unsigned int splitter;
        // Either separator counts as trailing, whatever the splitter is: "either/way:" has the
        // splitter '/', yet loses its ':' and gets no '/' added. A path that is just one separator
        // keeps it.
        std::string removed, ensured;
    } const cases[] = {
        {"", ':', "", ""},
        {"/", '/', "/", "/"},
        {":", ':', ":", ":"},
        {"Disk:Folder", ':', "Disk:Folder", "Disk:Folder:"},
        {"Disk:Folder:", ':', "Disk:Folder", "Disk:Folder:"},
        {"/a/b/", '/', "/a/b", "/a/b/"},
        {"a/b", '/', "a/b", "a/b/"},
        {"name", ':', "name", "name:"},
        {"mixed/", '/', "mixed", "mixed/"},
        {"mixed:", ':', "mixed", "mixed:"},
        {"either/way:", '/', "either/way", "either/way:"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.path);
        CString const path(c.path);
        EXPECT_EQ(path.GetProperPathSplitter(), c.splitter);
        EXPECT_EQ(Text(CString(path).RemoveTrailingSeparator()), c.removed);
        EXPECT_EQ(Text(CString(path).EnsureTrailingSeparator()), c.ensured);
        // Length alone decides: "name" can be split though it has no separator, while "/" cannot.
        EXPECT_EQ(path.CanSplitPath(), path.Count() > 1);
    }
}

TEST(CStringPaths, LastSegmentAndItsRemoval)
{
    struct Case {
        char const* path;
        // A trailing separator does not make an empty last segment: "/a/b/" gives "b" and the
        // parent "/a/". With no separator, as in "name", both results are the whole path.
        std::string last;
        std::string parent;
    } const cases[] = {
        {"Disk:Folder:File", "File", "Disk:Folder:"},
        {"/a/b/", "b", "/a/"},
        {"/a/b", "b", "/a/"},
        {"/a", "a", "/"},
        {"Disk:Folder", "Folder", "Disk:"},
        {"name", "name", "name"},
        {"x", "x", "x"},
        {"/", "/", "/"},
        {"", "", ""},
        {"//", "/", "/"},
        // The parent keeps the separator the path was split at.
        {"a/b", "b", "a/"},
        {":a", "a", ":"},
        {"/d\xC3\xA9j\xC3\xA0/\xC3\xA9t\xC3\xA9", "\xC3\xA9t\xC3\xA9", "/d\xC3\xA9j\xC3\xA0/"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.path);
        CString const path = UTF8(c.path);
        CString last("stale");
        path.PathGetLastSegment(last);
        EXPECT_EQ(Text(last), c.last);
        CString parent(path);
        parent.RemoveFileOrPathSegment();
        EXPECT_EQ(Text(parent), c.parent);
    }
    CString self("/a/b");
    self.PathGetLastSegment(self);
    EXPECT_EQ(Text(self), "b") << "the output may be the path itself";
}

TEST(CStringPaths, Extensions)
{
    struct Case {
        char const* path;
        // When true, the directories are dropped and the dot is looked for in the last segment.
        // When false, the last dot of the whole path counts, even one in a directory: "/d.x/file"
        // splits into "/d" and "x/file".
        bool lastOnly;
        std::string base, extension;
    } const cases[] = {
        {"/d.x/archive.tar.gz", true, "archive.tar", "gz"},
        {"/d.x/archive.tar.gz", false, "/d.x/archive.tar", "gz"},
        {"/d.x/file", true, "file", ""},
        {"/d.x/file", false, "/d", "x/file"},
        {"Disk:notes.txt", true, "notes", "txt"},
        {".hidden", true, "", "hidden"},
        {"trailing.", true, "trailing", ""},
        {"", true, "", ""},
        // A lead byte cut short is one character of its own: the dot after
        // it used to be found inside the character a forward walk took.
        {"a\xFB\xFB.x", true, "a\xFB\xFB", "x"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.path << (c.lastOnly ? " (last segment)" : " (whole)"));
        CString base("stale"), extension("stale");
        UTF8(c.path).FileNameExtension(base, extension, c.lastOnly);
        EXPECT_EQ(Text(base), c.base);
        EXPECT_EQ(Text(extension), c.extension);
        // GetExtension takes no flag and agrees with the last-segment form, so rows for the whole
        // path are skipped: for "/d.x/file" it gives nothing, not "x/file".
        if (c.lastOnly) {
            CString only("stale");
            UTF8(c.path).GetExtension(only);
            EXPECT_EQ(Text(only), c.extension);
        }
    }
}

TEST(CStringPaths, BadFileNameCharacters)
{
    // Both colons become '-', the last one included, while the '/' stays.
    CString name("a:b/c:");
    name.RemoveBadFileNameCharacters();
    EXPECT_EQ(Text(name), "a-b/c-");
}

} // namespace
} // namespace Dravon
