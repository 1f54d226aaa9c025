/*
 * Pins down how Url turns paths and text into a normalised absolute path with a directory flag,
 * and how it turns them back. Most tests are tables: a row goes through fromPath or fromText, and
 * describe() reduces the optional result to a string, so refused input and wrong paths are
 * compared in the same way. The later tests check the escaped text, a round trip over random
 * names, parents, the two path styles and the flag itself.
 */
#include "plat/fs/Url.h"

#include <gtest/gtest.h>

#include <optional>
#include <random>
#include <unistd.h>
#include <string>

using plat::fs::Url;

namespace {

// A URL as "path" plus "/" when it has a directory path; "none" for no URL.
std::string describe(const std::optional<Url>& url)
{
    if (!url)
        return "none";
    // The root counts as a directory path even when made without the flag, so it is printed bare
    // and its rows need no suffix.
    return url->path() + (url->hasDirectoryPath() && !url->isRoot() ? " (dir)" : "");
}

// Built on first use and kept until the program ends, so the address the rows pass as their base
// stays valid.
const Url& base()
{
    static const Url url = *Url::fromPath("/base/dir", true);
    return url;
}

} // namespace

TEST(Url, FromPathNormalisesAndKeepsTheDirectoryFlag)
{
    struct Row {
        const char* name;
        const char* path;
        bool directory;
        bool withBase;
        const char* expected;
    };
    // In "/a/b/.." the last component removes b, which leaves "/a", and the result is a directory
    // path although the flag is false. "../other" against "/base/dir" drops dir and gives
    // "/base/other".
    const Row rows[] = {
        {"plain file", "/a/b.txt", false, false, "/a/b.txt"},
        {"directory flag", "/a/b", true, false, "/a/b (dir)"},
        {"trailing slash makes a directory path", "/a/b/", false, false, "/a/b (dir)"},
        {"doubled and dot components go", "//a/./b//c", false, false, "/a/b/c"},
        {"dot-dot climbs by text", "/a/b/../c", false, false, "/a/c"},
        {"dot-dot stops at the root", "/../../x", false, false, "/x"},
        {"ending in dot-dot names a directory", "/a/b/..", false, false, "/a (dir)"},
        {"root", "/", false, false, "/"},
        {"hash, query and percent are name characters", "/a#b?c%20", false, false, "/a#b?c%20"},
        {"relative to the base", "sub/file", false, true, "/base/dir/sub/file"},
        {"relative climbing out of the base", "../other", true, true, "/base/other (dir)"},
        {"absolute ignores the base", "/abs", false, true, "/abs"},
        {"empty path", "", false, false, "none"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(describe(Url::fromPath(row.path, row.directory, row.withBase ? &base() : nullptr)), row.expected);
    }
    // The length is given because a plain literal would end at the NUL and arrive as the valid
    // path "/a".
    EXPECT_EQ(describe(Url::fromPath(std::string("/a\0b", 4), false)), "none") << "a NUL byte";
}

TEST(Url, RelativePathWithoutBaseFollowsTheWorkingDirectory)
{
    char buffer[4096];
    ASSERT_TRUE(getcwd(buffer, sizeof buffer));
    std::optional<Url> url = Url::fromPath("x", false);
    ASSERT_TRUE(url);
    // At the root the working directory already ends in a slash, and adding "/x" would give "//x".
    EXPECT_EQ(url->path(), std::string(buffer) == "/" ? "/x" : std::string(buffer) + "/x");
}

TEST(Url, FromTextTakesFileUrlsAndRelativeReferences)
{
    struct Row {
        const char* name;
        const char* text;
        bool withBase;
        const char* expected;
    };
    // Whether a reference is absolute is decided before escapes are decoded: "%2Fetc" does not
    // begin with a slash, so it lands below the base. "#" and "?" start no fragment or query here
    // but stay part of the name.
    const Row rows[] = {
        {"empty authority", "file:///a/b", false, "/a/b"},
        {"localhost, any case", "file://LocalHost/a", false, "/a"},
        {"scheme in capitals", "FILE:///a", false, "/a"},
        {"no authority", "file:/a/b/", false, "/a/b (dir)"},
        {"escapes decoded", "file:///a%20b/%23c%25", false, "/a b/#c%"},
        {"hash stays in the name", "file:///dir/x#y.png", false, "/dir/x#y.png"},
        {"query mark stays in the name", "file:///dir/x?y", false, "/dir/x?y"},
        {"bare authority is the root", "file://", false, "/"},
        {"directory path", "file:///a/", false, "/a (dir)"},
        {"relative reference", "sub/x%41", true, "/base/dir/sub/xA"},
        {"relative dot-dot", "../y/", true, "/base/y (dir)"},
        {"empty reference is the base", "", true, "/base/dir (dir)"},
        {"absolute-path reference", "/z", true, "/z"},
        {"scheme ignores the base", "file:///q", true, "/q"},
        {"relative reference without base", "sub/x", false, "none"},
        {"escaped slash does not make a reference absolute", "%2Fetc", true, "/base/dir/etc"},
        {"another host", "file://server/a", false, "none"},
        {"another scheme", "http://host/a", false, "none"},
        {"relative path after the scheme", "file:a/b", false, "none"},
        {"truncated escape", "file:///a%2", false, "none"},
        {"bad escape digits", "file:///a%zz", false, "none"},
        {"escaped NUL", "file:///a%00b", false, "none"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        // The base is passed only for rows that ask for it; without one, a relative reference has
        // nothing to stand on and gives no URL.
        EXPECT_EQ(describe(Url::fromText(row.text, row.withBase ? &base() : nullptr)), row.expected);
    }
}

TEST(Url, TextEscapesWhatIsNotAPlainUrlCharacter)
{
    // The percent sign has to be escaped too. Left alone, "%d" at the end would read back as a
    // truncated escape and be refused.
    EXPECT_EQ(Url::fromPath("/a b/#c?%d", false)->text(), "file:///a%20b/%23c%3F%25d");
    // The slash at the end carries the directory flag, and fromText gets the flag back from it.
    EXPECT_EQ(Url::fromPath("/dir", true)->text(), "file:///dir/");
    EXPECT_EQ(Url::fromPath("/", false)->text(), "file:///");
    // Bytes outside ASCII are escaped one at a time with capital digits, so the two bytes of one
    // UTF-8 letter become "%C3%A9".
    EXPECT_EQ(Url::fromPath("/\xc3\xa9t\xc3\xa9", false)->text(), "file:///%C3%A9t%C3%A9");
    EXPECT_EQ(Url::fromPath("/keep-._~!$&'()*+,;=:@", false)->text(), "file:///keep-._~!$&'()*+,;=:@");
}

TEST(Url, TextReadsBackToTheSameUrl)
{
    // Random names from every byte but NUL and "/", from a fixed seed.
    std::mt19937 random(8);
    for (int round = 0; round < 500; ++round) {
        std::string path;
        // Between 1 and 4 components of 1 to 8 bytes each, so the path is never empty and always
        // absolute.
        int components = 1 + int(random() % 4);
        for (int c = 0; c < components; ++c) {
            path += '/';
            int length = 1 + int(random() % 8);
            for (int i = 0; i < length; ++i) {
                char byte;
                // Draws again for the two bytes a name cannot hold: a NUL would make fromPath
                // refuse the path, and a slash would split the component.
                do
                    byte = char(random() % 256);
                while (byte == '\0' || byte == '/');
                path += byte;
            }
        }
        std::optional<Url> url = Url::fromPath(path, random() % 2);
        ASSERT_TRUE(url) << path;
        std::optional<Url> back = Url::fromText(url->text());
        ASSERT_TRUE(back) << url->text();
        // Compares with the URL and not with the random path, since a component such as "." is
        // normalised away before the text is made.
        EXPECT_EQ(*back, *url) << url->text();
    }
}

TEST(Url, ParentAndLastComponent)
{
    Url file = *Url::fromPath("/a/b/c.txt", false);
    EXPECT_EQ(file.lastComponent(), "c.txt");
    EXPECT_EQ(describe(file.parent()), "/a/b (dir)");
    // One step up from a top-level name is the root, which still exists as a parent; only the root
    // itself has none.
    EXPECT_EQ(describe(Url::fromPath("/a", false)->parent()), "/");

    Url root = *Url::fromPath("/", false);
    EXPECT_TRUE(root.isRoot());
    EXPECT_TRUE(root.hasDirectoryPath());
    EXPECT_EQ(root.lastComponent(), "/");
    EXPECT_FALSE(root.parent()) << "the root has no parent";
}

TEST(Url, FileSystemPathInBothStyles)
{
    using plat::fs::PathStyle;
    struct Row {
        const char* path;
        bool directory;
        const char* posix;
        const char* colon;
    };
    // The colon style drops the leading slash, puts ":" between names and marks a directory with
    // one at the end, so "/a/b" as a directory becomes "a:b:". The root is a lone ":". The POSIX
    // style shows no mark for a directory.
    const Row rows[] = {
        {"/", true, "/", ":"},
        {"/a", false, "/a", "a"},
        {"/a/b/c.txt", false, "/a/b/c.txt", "a:b:c.txt"},
        {"/a/b", true, "/a/b", "a:b:"},
        // The separators trade places inside a name.
        {"/dir/2024:01 notes", false, "/dir/2024:01 notes", "dir:2024/01 notes"},
        {"/odd #name?", false, "/odd #name?", "odd #name?"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.path);
        Url url = *Url::fromPath(row.path, row.directory);
        EXPECT_EQ(url.fileSystemPath(PathStyle::Posix), row.posix);
        EXPECT_EQ(url.fileSystemPath(PathStyle::Colon), row.colon);
    }
}

TEST(Url, AsDirectoryAddsOnlyTheFlag)
{
    Url file = *Url::fromPath("/a/b", false);
    EXPECT_FALSE(file.hasDirectoryPath());
    EXPECT_EQ(file.asDirectory().path(), "/a/b");
    EXPECT_TRUE(file.asDirectory().hasDirectoryPath());
    // Equality takes the flag into account: both sides have the path "/a/b" and still differ. It
    // also shows that asDirectory() answers a new value and leaves file as it was.
    EXPECT_NE(file.asDirectory(), file);
}
