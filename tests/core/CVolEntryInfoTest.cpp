/*
 * Compares the details CVolEntryInfo collects about a file, a hidden file, a directory and a link
 * with the output of the stat tool, then checks the values of an info built without an entry.
 */
#include "core/CVolEntryInfo.h"

#include <gtest/gtest.h>

#include "core/CFile.h"
#include "core/FileTestSupport.h"

namespace Dravon {
namespace {

using VolEntryInfo = test::FileTree;

using test::Stat;
using test::Text;

TEST_F(VolEntryInfo, EntryInfoAgreesWithTheStatTool)
{
    // Stores the two codes that the first row and the creator check below read back.
    CFile(PathStr("data.txt")).SetSignatures('TEXT', 'ttxt');
    struct Row {
        char const* name;
        bool visible;
        unsigned int type;
        char const* uti;
    };
    Row const rows[] = {
        {"data.txt", true, 'TEXT', "public.plain-text"},
        {".hidden", false, 0, "public.data"},
        {"dir", true, 0, "public.folder"},
        {"link-to-dir", true, 0, "public.symlink"},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        CVolEntryInfo const info(CVolEntry(PathStr(row.name), kURLUnknown));
        // A directory reports size 0, whatever stat gives for it. The link is described as a link,
        // not as the directory it leads to.
        std::string const kind = info.isDirectory ? "directory" : Stat("%F", Path(row.name));
        EXPECT_EQ(kind + " " + std::to_string(info.size) + " " + std::to_string(info.modifyTime) + " "
                      + std::to_string(info.accessTime) + " " + std::to_string(info.createTime),
                  Stat("%F", Path(row.name)) + " " + (info.isDirectory ? "0" : Stat("%s", Path(row.name))) + " "
                      + Stat("%Y %X %W", Path(row.name)));
        EXPECT_EQ(info.visible, row.visible);
        EXPECT_FALSE(info.locked);
        EXPECT_EQ(info.fileType, row.type);
        EXPECT_EQ(Text(info.uti), row.uti);
    }
    EXPECT_EQ(CVolEntryInfo(CVolEntry(PathStr("data.txt"), kURLUnknown)).fileCreator, unsigned('ttxt'));

    CVolEntryInfo const defaults;
    EXPECT_TRUE(defaults.visible);
    EXPECT_EQ(defaults.size, 0u);
    EXPECT_TRUE(defaults.uti.IsEmpty());
}

} // namespace
} // namespace Dravon
