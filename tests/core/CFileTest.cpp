/*
 * Checks how file objects are made from a directory and a name or from a path, and what they
 * report about signatures and type. Construction either succeeds or throws a code, and the disk is
 * looked at afterwards to see what was made or left alone. The signatures are tested with extended
 * attributes available and with them refused.
 */
#include "core/CFile.h"

#include <gtest/gtest.h>

#include "core/CDirectory.h"
#include "core/FileTestSupport.h"
#include "plat/testing/ExtendedAttributes.h"

namespace Dravon {
namespace {

using File = test::FileTree;

using test::Exists;
using test::Stat;
using test::ThrownCode;
using test::Text;

TEST_F(File, FileInADirectory)
{
    CDirectory const dir(PathStr("dir"));
    // As with directories, a row holds name, create flag, code and the entry found afterwards.
    // Creating never replaces a directory: "sub" gives -1302 and stays one. A missing parent gives
    // -43, and "new" must fail once before the row that makes it.
    test::ExpectMade(Path("dir"),
                     {
                         {"inner", false, 0, "regular file"},
                         {"inner", true, 0, "regular file"},
                         {"new", false, -1302, ""},
                         {"new", true, 0, "regular empty file"},
                         {"sub", false, -1302, "directory"},
                         {"sub", true, -1302, "directory"},
                         {"none/below", true, -43, ""},
                     },
                     [&](CString const& name, bool create) { CFile(dir, name, create); });
    EXPECT_EQ(test::ReadFile(Path("dir/inner")), "1234") << "an existing file is left as it was";
}

TEST_F(File, FileFromAPath)
{
    EXPECT_TRUE(CFile(PathStr("data.txt")).IsValid());
    // The link itself is what counts; its target does not have to exist.
    EXPECT_TRUE(CFile(PathStr("dangling")).IsValid()) << "a link is a file";
    EXPECT_EQ(ThrownCode([&] { CFile(PathStr("dir")); }), -1302);
    EXPECT_EQ(ThrownCode([&] { CFile(PathStr("missing")); }), -1302);
    EXPECT_FALSE(CFile().IsValid());
    CFile const file(PathStr("data.txt"));
    EXPECT_TRUE(file.IsFile());
    EXPECT_FALSE(file.IsDirectory());
}

TEST_F(File, FileSignaturesAndTypeIdentifier)
{
    for (bool refuse : {false, true}) {
        SCOPED_TRACE(refuse ? "kept in the process" : "kept in an extended attribute");
        // Lives for one round of the loop, so the refusal ends with that round.
        std::optional<plat::testing::RefuseExtendedAttributes> refusal;
        if (refuse)
            refusal.emplace();
        // Each round takes its own file, so the second starts without the signatures set in the
        // first.
        CFile file(PathStr(refuse ? "dir/inner" : "data.txt"));
        // Start at 1 so that the zeros below must have been written by the call.
        unsigned int type = 1, creator = 1;
        file.GetSignatures(type, creator);
        EXPECT_EQ(type, 0u);
        EXPECT_EQ(creator, 0u);
        file.SetSignatures('EIdi', 'Dvn1');
        file.GetSignatures(type, creator);
        EXPECT_EQ(type, unsigned('EIdi'));
        EXPECT_EQ(creator, unsigned('Dvn1'));
        EXPECT_EQ(file.GetType(), unsigned('EIdi'));
        // Changes the creator alone; the type set before has to survive.
        file.SetCreator('8BIM');
        EXPECT_EQ(file.GetCreator(), unsigned('8BIM'));
        EXPECT_EQ(file.GetType(), unsigned('EIdi'));
    }
    CFile const text(PathStr("data.txt"));
    EXPECT_EQ(Text(text.GetFileUTI()), "public.plain-text");
    // Conformance also covers more general types: plain text counts as text, but not as an image.
    EXPECT_TRUE(text.FileUTIConformsTo(CString("public.text")));
    EXPECT_FALSE(text.FileUTIConformsTo(CString("public.image")));
}

} // namespace
} // namespace Dravon
