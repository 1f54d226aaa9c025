/*
 * Runs directory objects against a real file tree supplied by the FileTree fixture, then checks
 * the outcome on disk as well as through the object. Failures are compared as numeric codes caught
 * by ThrownCode, and what is left behind is read with stat or by path. The tests depend on entries
 * the fixture provides, such as dir/sub/deep, empty, outside/keep and link-to-dir, and several of
 * them delete or relink those entries.
 */
#include "core/CDirectory.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "core/CFile.h"
#include "core/CVolume.h"
#include "core/FileTestSupport.h"
#include "plat/testing/FakeVolumes.h"

namespace Dravon {
namespace {

using Directory = test::FileTree;

using test::Exists;
using test::Stat;
using test::ThrownCode;
using test::Text;

TEST_F(Directory, DirectoryInADirectory)
{
    CDirectory const top(PathStr(""));
    // A row gives the name, whether to create, the expected code (0 for no throw) and the kind of
    // entry found there afterwards, empty for none. Row order matters: "new" must first fail
    // without the create flag, because the next row leaves a directory of that name behind.
    test::ExpectMade(sandbox.root(),
                     {
                         {"dir", false, 0, "directory"},
                         {"dir", true, 0, "directory"},
                         {"new", false, -1407, ""},
                         {"new", true, 0, "directory"},
                         {"data.txt", false, -1407, "regular file"},
                         {"data.txt", true, -20, "regular file"}, // "data.txt/" cannot be made
                         {"none/below", true, -43, ""},
                         {"link-to-dir", false, 0, "symbolic link"},
                     },
                     [&](CString const& name, bool create) { CDirectory(top, name, create); });
    EXPECT_EQ(ThrownCode([&] { CDirectory(PathStr("data.txt")); }), -1407);
    EXPECT_EQ(ThrownCode([&] { CDirectory(PathStr("missing")); }), -1407);
}

TEST_F(Directory, NothingIsMadeInTheWorkingDirectoryForAMissingParent)
{
    // The fonts directory is not made when missing; a folder asked for in it
    // must not appear wherever the process stands instead.
    char buffer[4096];
    // The working directory belongs to the whole process, so it is remembered here and put back
    // below.
    ASSERT_NE(getcwd(buffer, sizeof buffer), nullptr);
    std::string const previous = buffer;
    ASSERT_EQ(chdir(Path("outside").c_str()), 0);
    CDirectory const fonts(kFontsDirectory);
    EXPECT_FALSE(fonts.IsValid());
    // The checks made before the chdir back are EXPECTs: a failed ASSERT would return early and
    // leave later tests running inside "outside".
    int const thrown = ThrownCode([&] { CDirectory(fonts, CString("Settings"), true); });
    EXPECT_EQ(thrown, -50);
    EXPECT_EQ(ThrownCode([&] { CFile(CDirectory(), CString("loose"), true); }), -50);
    EXPECT_EQ(chdir(previous.c_str()), 0);
    EXPECT_FALSE(Exists(Path("outside/Settings")));
    EXPECT_FALSE(Exists(Path("outside/loose")));
}

TEST_F(Directory, DirectoriesAboveEntries)
{
    CFile const deep(PathStr("dir/sub/deep"));
    EXPECT_EQ(Text(CDirectory(deep).Path()), Path("dir/sub"));
    // One step up is the default, so dir/sub/deep gives dir/sub, and two steps give dir.
    EXPECT_EQ(Text(CDirectory(deep, 2).Path()), Path("dir"));
    EXPECT_EQ(Text(CDirectory(deep, 0).Path()), Path("dir/sub/deep")) << "no steps: the entry itself";
    // Far more steps than the path has levels: the climb stops at "/" instead of failing.
    CDirectory const root(deep, 1000);
    EXPECT_EQ(Text(root.Path()), "/");
    EXPECT_TRUE(root.IsRoot());
    EXPECT_FALSE(CDirectory(deep).IsRoot());
}

TEST_F(Directory, ChildrenOfADirectory)
{
    std::vector<std::string> names;
    for (CVolEntry const& child : CDirectory(PathStr("dir")).GetChildren())
        names.push_back(Text(child.Name()));
    // Sorted so that the test does not depend on the order of the listing. Only direct children
    // count, so "deep" inside "sub" is absent.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"inner", "sub"}));
    EXPECT_TRUE(CDirectory().GetChildren().empty());
    // The object has to be made while the folder still exists, since constructing it from a
    // missing path throws -1407. Listing it after the removal gives an empty list, not an error.
    CDirectory const gone(PathStr("empty"));
    ASSERT_EQ(rmdir(Path("empty").c_str()), 0);
    EXPECT_TRUE(gone.GetChildren().empty());
}

TEST_F(Directory, DeletingATreeKeepsWhatItsLinksName)
{
    // Links to a directory and a file outside, a link loop, and a link back up.
    ASSERT_EQ(symlink(Path("outside").c_str(), Path("dir/sub/to-outside").c_str()), 0);
    ASSERT_EQ(symlink(Path("outside/keep").c_str(), Path("dir/to-keep").c_str()), 0);
    // These two name each other, so resolving either one fails; the deletion has to remove the
    // link entries themselves.
    ASSERT_EQ(symlink("loop-b", Path("dir/loop-a").c_str()), 0);
    ASSERT_EQ(symlink("loop-a", Path("dir/loop-b").c_str()), 0);
    // The target is read from dir/sub, so this link names dir, the very tree being deleted.
    ASSERT_EQ(symlink("..", Path("dir/sub/up").c_str()), 0);
    ASSERT_EQ(mkdir(Path("dir/sub/empty").c_str(), 0755), 0);

    CDirectory(PathStr("dir")).Delete();
    EXPECT_FALSE(Exists(Path("dir")));
    EXPECT_EQ(test::ReadFile(Path("outside/keep")), "precious");
    EXPECT_EQ(Stat("%F", Path("outside")), "directory");
    EXPECT_TRUE(Exists(Path("data.txt"))) << "the link back up was not followed";

    CDirectory(PathStr("empty")).Delete();
    EXPECT_FALSE(Exists(Path("empty")));
}

TEST_F(Directory, DeletingADirectoryHeldThroughALinkRemovesTheLink)
{
    CDirectory through(PathStr("link-to-dir"));
    ASSERT_TRUE(through.IsValid());
    // The object keeps the link's own path, not the target's, so the link goes and dir keeps its
    // contents.
    through.Delete();
    EXPECT_FALSE(Exists(Path("link-to-dir")));
    EXPECT_EQ(test::ReadFile(Path("dir/sub/deep")), "abcdef");
}

TEST_F(Directory, SpecialDirectoriesAndVolumeRoots)
{
    EXPECT_EQ(Text(CDirectory(kDesktopDirectory).Path()), Path("home/Desktop"));
    EXPECT_TRUE(CDirectory(kDesktopDirectory).IsValid());

    plat::testing::FakeVolumes volumes({{.root = "/", .rootFileSystem = true}, {.root = Path("dir")}});
    CVolume const volume(kMountedVolume, 1);
    // Index 1 picks the second fake volume, whose root is the sandbox's dir.
    EXPECT_EQ(Text(CDirectory(volume).Path()), Path("dir"));
    std::string const temporary = Text(CDirectory(volume, kTemporaryDirectory).Path());
    // rfind with position 0 is a prefix test; what follows ".tmp-" is left open.
    EXPECT_EQ(temporary.rfind(Path("dir/.tmp-"), 0), 0u) << temporary;
    EXPECT_EQ(Text(CDirectory(CVolume(kRootFileSystemVolume, 0), kTemporaryDirectory).Parent().Path()), Path("tmp"));
}

} // namespace
} // namespace Dravon
