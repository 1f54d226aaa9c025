/*
 * Checks a place in a directory where a file or folder may or may not exist. The tests build such
 * places from a directory and a name, from a path, from a file reference and from an existing
 * entry, then compare the path, the kind and the parts of the name. They work in the file tree of
 * the shared fixture.
 */
#include "core/COptVolEntry.h"

#include <gtest/gtest.h>

#include "core/FileTestSupport.h"

namespace Dravon {
namespace {

using OptVolEntry = test::FileTree;

using test::Str;
using test::Text;

TEST_F(OptVolEntry, OptionalEntryBeforeAndAfterItExists)
{
    COptVolEntry const future(CDirectory(PathStr("dir")), CString("future.txt"));
    EXPECT_FALSE(future.Exists());
    EXPECT_EQ(Text(future.Path()), Path("dir/future.txt"));
    EXPECT_TRUE(future.IsFile()) << "either kind while missing";
    EXPECT_TRUE(future.IsDirectory());

    // The entry was built before the file, yet its answers change once the file is there, so
    // existence and kind are looked up when asked and not kept from construction.
    test::WriteFile(Path("dir/future.txt"), "now");
    EXPECT_TRUE(future.Exists());
    EXPECT_TRUE(future.IsFile());
    EXPECT_FALSE(future.IsDirectory());

    COptVolEntry const sub(CDirectory(PathStr("dir")), CString("sub"));
    EXPECT_TRUE(sub.IsDirectory());
    EXPECT_FALSE(sub.IsFile());
}

TEST_F(OptVolEntry, OptionalEntryNames)
{
    struct Row {
        char const* name;
        char const* base;
        char const* extension;
    };
    // The name is split at its last dot: "a.b.c" gives "a.b" and "c".
    Row const rows[] = {
        {"photo.jpeg", "photo", "jpeg"},
        {"noext", "", ""}, // no base without a dot, unlike an entry's
        {".hidden", "", ""},
        {"a.b.c", "a.b", "c"},
        {"trailing.", "trailing", ""},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        COptVolEntry const entry(CDirectory(PathStr("dir")), CString(row.name));
        EXPECT_EQ(Text(entry.NameBase()), row.base);
        EXPECT_EQ(Text(entry.NameExtension()), row.extension);
    }
}

TEST_F(OptVolEntry, OptionalEntryFromReferencesAndEntries)
{
    COptVolEntry const missing(CFileURLRef(PathStr("dir/missing.txt"), nullptr, kURLFile));
    EXPECT_EQ(Text(missing.Path()), Path("dir/missing.txt"));
    EXPECT_FALSE(missing.Exists());

    COptVolEntry const existing(CVolEntry(PathStr("dir/inner"), kURLUnknown));
    EXPECT_EQ(Text(existing.Path()), Path("dir/inner"));
    EXPECT_TRUE(existing.Exists());

    // Here "dir/sub" exists and just the last part is missing, which is enough for a full path.
    COptVolEntry const byPath(PathStr("dir/sub/later.txt"));
    EXPECT_EQ(Text(byPath.Path()), Path("dir/sub/later.txt"));
    EXPECT_EQ(Text(byPath.NameExtension()), "txt");
    COptVolEntry const noParent(PathStr("missing/later.txt"));
    EXPECT_TRUE(noParent.GetURLRef().IsNull()) << "a parent that does not exist gives an empty place";

    // Unlike the file reference above, which keeps its path while the file is missing, a missing
    // CVolEntry has no place to hand on.
    COptVolEntry const none(CVolEntry(PathStr("dir/missing.txt"), kURLUnknown));
    EXPECT_FALSE(none.Exists());
    EXPECT_TRUE(none.GetURLRef().IsNull()) << "an entry that does not exist gives an empty place";
}

} // namespace
} // namespace Dravon
