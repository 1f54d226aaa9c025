/*
 * Checks how a CFileType keeps its lists of four-byte type, creator and extension codes, how it
 * matches a file's codes against them, and how extension codes turn into text and back. Tests fill
 * an object through its constructor or the Add methods, then ask the Matches methods. The last two
 * tests read the reference count of the record behind the object: copies point to one record, so a
 * change through one shows in the others until CloneData separates them.
 */
#include "core/CFileType.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "support/Text.h"

namespace Dravon {
namespace {

using test::Text;

// Passed to the three-code constructor, a zero leaves that list empty, so a test can fill just the
// list it needs.
constexpr unsigned int kNoCode = 0;

TEST(CFileType, MadeFromCodesKeepsTheNonZeroOnes)
{
    CFileType const type(CString("Electric Image"), 'EIDI', kNoCode, 'ei  ');
    EXPECT_EQ(Text(type.Description()), "Electric Image");
    EXPECT_EQ(type.CountTypes(), 1u);
    EXPECT_FALSE(type.HasCreator());
    EXPECT_EQ(type.GetPrimaryType(), 'EIDI');
    EXPECT_EQ(type.GetPrimaryExtension(), 'ei  ');
    // There is one type, at index 0. Index 1 is past the end and gives 0 instead of failing.
    EXPECT_EQ(type.GetType(1), 0u);

    CFileType const empty;
    // With empty lists the primary type and creator come back as placeholder codes, and only the
    // extension as 0, so comparing the primary type with 0 does not reveal an empty list.
    EXPECT_EQ(empty.GetPrimaryType(), 0x3F3F3F3Fu);
    EXPECT_EQ(empty.GetPrimaryCreator(), 0x002A2A2Au);
    EXPECT_EQ(empty.GetPrimaryExtension(), 0u);
    EXPECT_EQ(empty.GetExtension(0), 0u);
}

TEST(CFileType, MatchingTable)
{
    struct Case {
        char const* name;
        std::vector<unsigned int> types, creators, extensions;
        unsigned int type, creator, extension;
        bool matches;
    };
    // Codes are compared after folding. 'jpg ' folds to the bytes 4A 50 47 plus padding, which
    // equals 0x4A504700. In the last row the byte 0x7F is 127, just above the range, so 0x4A50477F
    // compares as 0x4A504700 too.
    Case const cases[] = {
        { "the extension alone is enough", { 'TEXT' }, { 'ttxt' }, { 'jpg ' }, 'PICT', 'xxxx', 'JPG ', true },
        // 'JPG' and a zero byte.
        { "space and zero padding are the same", {}, {}, { 'jpg ' }, 0, 0, 0x4A504700, true },
        { "case does not matter", {}, {}, { 'TIFF' }, 0, 0, 'tiff', true },
        { "an extension that differs falls back to the type", { 'TEXT' }, {}, { 'txt ' }, 'TEXT', 'abcd', 'doc ',
          true },
        { "no extension asked: type and creator decide", { 'TEXT' }, { 'ttxt' }, { 'txt ' }, 'TEXT', 'ttxt', 0,
          true },
        { "no extension asked, the creator differs", { 'TEXT' }, { 'ttxt' }, { 'txt ' }, 'TEXT', 'MSWD', 0,
          false },
        { "'****' matches every type without creators", { '****' }, {}, {}, 'ABCD', 'EFGH', 0, true },
        { "a 0 type entry matches nothing, not even 0", { 0 }, {}, {}, 0, 0, 0, false },
        { "no types match nothing", {}, {}, {}, 'TEXT', 0, 0, false },
        { "creator 0 is a wildcard", { 'TEXT' }, { 0 }, {}, 'TEXT', 'MSWD', 0, true },
        { "creator 0x003F3F3F is a wildcard", { 'TEXT' }, { 0x003F3F3F }, {}, 'TEXT', 'MSWD', 0, true },
        { "creator 0x3F3F3F3F (four '?') is not", { 'TEXT' }, { 0x3F3F3F3F }, {}, 'TEXT', 'MSWD', 0, false },
        { "extension 0 never matches an extension", {}, {}, { 0 }, 0, 0, 0, false },
        { "bytes outside 33-126 count as 0", {}, {}, { 0x4A50477F }, 0, 0, 0x4A504700, true },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        CFileType type;
        // The Add methods take one code at a time, so a row can give several codes, none, or an
        // explicit 0.
        for (unsigned int t : c.types)
            type.AddType(t);
        for (unsigned int k : c.creators)
            type.AddCreator(k);
        for (unsigned int e : c.extensions)
            type.AddExtension(e);
        EXPECT_EQ(type.Matches(c.type, c.creator, c.extension), c.matches);
    }
}

TEST(CFileType, SingleListTests)
{
    CFileType type;
    // An empty creator list accepts any creator, while empty type and extension lists accept
    // nothing. The first AddCreator therefore narrows what matches.
    EXPECT_TRUE(type.MatchesCreator('ANYC'));
    EXPECT_FALSE(type.MatchesType('TEXT'));
    EXPECT_FALSE(type.MatchesExtension('txt '));
    type.AddCreator('ttxt');
    EXPECT_FALSE(type.MatchesCreator('MSWD'));
    EXPECT_TRUE(type.MatchesCreator('ttxt'));
    type.AddExtension('txt ');
    EXPECT_FALSE(type.MatchesExtension(0));
    EXPECT_TRUE(type.MatchesExtension(0x54585400)); // 'TXT' and a zero byte
}

TEST(CFileType, ExtensionTextRoundTrips)
{
    struct Case {
        char const* name;
        unsigned int code;
        std::string text;
    };
    // The two letters of 'ab' sit in the low bytes, so the shift by 16 moves them to the front and
    // leaves 0x61620000.
    Case const toString[] = {
        { "four letters", 'jpeg', "jpeg" },
        { "two letters and zero bytes", 'ab' << 16, "ab" },
        { "a space ends the text", 'a b ', "a" },
        { "a first byte below 33 gives nothing", ' abc', "" },
        { "zero", 0, "" },
    };
    for (Case const& c : toString) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Text(CFileType::ExtToString(c.code)), c.text);
    }

    struct Back {
        char const* name;
        std::string text;
        bool uppercase;
        unsigned int code;
    };
    Back const toCode[] = {
        { "padded with spaces", "ei", false, 'ei  ' },
        { "the empty text is four spaces", "", false, '    ' },
        { "six characters keep the first four", "abcdef", false, 'abcd' },
        { "upper-cased when asked", "tif", true, 'TIF ' },
        { "left as is otherwise", "Tif", false, 'Tif ' },
    };
    for (Back const& c : toCode) {
        SCOPED_TRACE(c.name);
        unsigned int const code = CFileType::StringToExt(CString(c.text.c_str()), c.uppercase);
        EXPECT_EQ(code, c.code);
        // Back to text and the same code again (the space padding comes back).
        EXPECT_EQ(CFileType::StringToExt(CFileType::ExtToString(code), c.uppercase), code);
    }
}

TEST(CFileType, EqualExtensionsFoldsCaseAndPadding)
{
    EXPECT_TRUE(CFileType::EqualExtensions('jpg ', 0x4A504700));
    EXPECT_TRUE(CFileType::EqualExtensions(0, '    '));
    EXPECT_FALSE(CFileType::EqualExtensions('jpg ', 'jpe '));
    // '[' and '{' differ by 0x20, just as 'A' and 'a' do. Folding by clearing that bit would make
    // them equal, so only letters may be folded.
    EXPECT_FALSE(CFileType::EqualExtensions('[pg ', '{pg '));
}

TEST(CFileType, CopiesShareTheirRecordUntilCloned)
{
    CFileType first(kNoCode, kNoCode, 'png ');
    CFileType copy(first);
    EXPECT_EQ(first.Data(), copy.Data());
    EXPECT_EQ(first.Data()->refCount, 2u);

    copy.AddExtension('apng');
    copy.SetDescription(CString("Images"));
    // The additions went through the copy, yet the first object shows them. Call CloneData before
    // a change that must stay private.
    EXPECT_EQ(GetExtensionSet(first), (std::vector<unsigned int> { 'png ', 'apng' }));
    EXPECT_EQ(Text(first.Description()), "Images");

    copy.CloneData();
    EXPECT_NE(first.Data(), copy.Data());
    EXPECT_EQ(first.Data()->refCount, 1u);
    // A code that is already listed is added again, not merged, so order and duplicates are part
    // of the result.
    copy.AddExtension('png ');
    copy.RemoveTypes();
    EXPECT_EQ(GetExtensionSet(first), (std::vector<unsigned int> { 'png ', 'apng' }));
    EXPECT_EQ(GetExtensionSet(copy), (std::vector<unsigned int> { 'png ', 'apng', 'png ' }));

    // Cloning an unshared record keeps it.
    CFileTypeData const* const own = copy.Data();
    copy.CloneData();
    EXPECT_EQ(copy.Data(), own);
}

TEST(CFileType, AssignmentSharesAndReleases)
{
    CFileType a(kNoCode, kNoCode, 'gif ');
    CFileType b('TEXT', kNoCode, kNoCode);
    CFileTypeData const* const recordOfA = a.Data();
    b = a;
    EXPECT_EQ(b.Data(), recordOfA);
    EXPECT_EQ(recordOfA->refCount, 2u);
    CFileType& same = b;
    // Self-assignment must not release the record before taking it again; the count stays at 2.
    b = same;
    EXPECT_EQ(recordOfA->refCount, 2u);
    {
        // The inner scope ends the life of the third sharer, which must bring the count back from
        // 3 to 2.
        CFileType c(a);
        EXPECT_EQ(recordOfA->refCount, 3u);
    }
    EXPECT_EQ(recordOfA->refCount, 2u);
    b.RemoveExtensions();
    b.RemoveCreators();
    // The removal went through b, but a shares the record and loses its extension as well.
    EXPECT_FALSE(a.HasExtension());
}

} // namespace
} // namespace Dravon
