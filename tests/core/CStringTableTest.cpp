/*
 * Checks how CStringTable turns UTF-16 dictionaries of key=text lines into entries, and how
 * CString's ConvertYarlet and ConvertEscapeSequences use that table and expand escapes. Dictionary
 * builds the bytes, which reach a table either through Block and AddDictionary or through a
 * resource file that a new table reads; Entry looks the result up. ConvertYarlet works on a shared
 * table that lasts for the run, so the fixture disposes of the framework around each test.
 */
#include "core/CStringTable.h"

#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "core/CBlock.h"
#include "core/CResourcePort.h"
#include "core/Framework.h"
#include "support/ResourceFiles.h"
#include "support/Text.h"

namespace Dravon {
namespace {

using test::Text;

enum class Order { Big, Little };

// A dictionary's bytes: the units of `text` in `order`, after a byte-order
// mark when asked.
std::string Dictionary(std::u16string const& text, Order order, bool mark)
{
    std::string bytes;
    // Splits each unit by shifting, so the bytes do not depend on the machine: U+00C9 is 00 C9 in
    // big-endian order and C9 00 in little-endian. The mark goes through here too and becomes FE
    // FF or FF FE.
    auto const put = [&](char16_t unit) {
        char const high = static_cast<char>(unit >> 8), low = static_cast<char>(unit & 0xFF);
        bytes += order == Order::Big ? std::string{high, low} : std::string{low, high};
    };
    if (mark)
        put(0xFEFF);
    for (char16_t unit : text)
        put(unit);
    return bytes;
}

CObjectBlock Block(std::string const& bytes)
{
    // Passes the length along, since UTF-16 text in ASCII range is half zero bytes, which would
    // end a C string.
    return CObjectBlock(bytes.data(), 0, bytes.size(), 1);
}

// An entry's text; "<absent>" when the table has no entry for the key.
std::string Entry(CStringTable const& table, char const* key)
{
    CString const* value = table.Lookup(key);
    // A null result means no entry; an entry may also hold empty text, which is why the two must
    // look different here.
    return value ? Text(*value) : "<absent>";
}

// A table that starts empty: no resource file holds dictionaries.
class CStringTableTest : public testing::Test {
protected:
    // Drops what an earlier test in the same process left in the shared table, which ConvertYarlet
    // keeps for the run.
    void SetUp() override { DravonDispose(); }
    void TearDown() override { DravonDispose(); }

    // Destroyed after TearDown has run, so the framework is disposed of while this member still
    // exists.
    test::ResourceFiles mFiles;
};

TEST_F(CStringTableTest, DictionaryByteOrders)
{
    std::u16string const text = u"$$$/a/b=\u00C9t\u00E9\n";
    struct Case {
        char const* name;
        // Without a mark, a little-endian '$' (24 00) is read as U+2400, so the key never forms.
        // The short row holds 00 61 00, one unit and a half.
        std::string bytes;
        char const* entry;
    } const cases[] = {
        {"big-endian with mark", Dictionary(text, Order::Big, true), "\u00C9t\u00E9"},
        {"little-endian with mark", Dictionary(text, Order::Little, true), "\u00C9t\u00E9"},
        {"no mark is big-endian", Dictionary(text, Order::Big, false), "\u00C9t\u00E9"},
        {"little-endian without mark is read big-endian", Dictionary(text, Order::Little, false), "<absent>"},
        {"odd length: the last byte is left", Dictionary(text, Order::Big, true) + "\x01", "\u00C9t\u00E9"},
        {"fewer than 4 bytes", Dictionary(u"a=", Order::Big, false).substr(0, 3), "<absent>"},
        {"only a mark", Dictionary(u"", Order::Little, true) + "ab", "<absent>"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        CStringTable table;
        CObjectBlock block = Block(c.bytes);
        table.AddDictionary(block, true);
        EXPECT_EQ(Entry(table, "/a/b"), c.entry);
        // The would-be key of this row is "a", so the missing "/a/b" above would prove nothing by
        // itself.
        if (std::string(c.name) == "fewer than 4 bytes")
            EXPECT_EQ(Entry(table, "a"), "<absent>");
    }
}

TEST_F(CStringTableTest, DictionaryLines)
{
    struct Case {
        char const* name;
        std::u16string text;
        // Stored without the leading dollars and with one byte per unit, the low one: U+0141
        // becomes 0x41, "A".
        char const* key;
        // The line splits at its first '=', so k=a=b gives "a=b". Backslashes are resolved before
        // carets: in \^r the backslash goes and leaves ^r, which then becomes a carriage return.
        char const* entry;
    } const cases[] = {
        {"plain", u"$$$/k=v", "/k", "v"},
        {"quoted", u"\"$$$/k=v\"", "/k", "v"},
        {"quote inside the value stays", u"$$$/k=say \"hi\" now", "/k", "say \"hi\" now"},
        {"equals in the value", u"$$$/k=a=b", "/k", "a=b"},
        {"no equals: empty text", u"$$$/k\n$$$/j=x", "/k", ""},
        {"backslash takes the next unit", u"$$$/k=a\\\\b\\=c", "/k", "a\\b=c"},
        {"an escaped quote at the end still closes", u"$$$/k=q\\\"", "/k", "q"},
        {"carets expand after", u"$$$/k=^^ and ^O", "/k", "^ and Command"},
        {"an escaped caret still escapes", u"$$$/k=\\^r", "/k", "\r"},
        {"CR ends a line", u"$$$/a=1\r$$$/k=2", "/k", "2"},
        {"CR LF", u"$$$/k=1\r\n$$$/j=2\r\n", "/k", "1"},
        {"dollars only lead the key", u"$$$/k$=v", "/k$", "v"},
        {"one-byte key", u"k=v", "k", "v"},
        {"no key", u"=v", "", "<absent>"},
        {"key's low bytes", u"$$$/\u0141=v", "/A", "v"},
        {"trailing backslash", u"$$$/k=v\\", "/k", "v"},
        {"last line unterminated", u"$$$/j=1\n$$$/k=2", "/k", "2"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        CStringTable table;
        CObjectBlock block = Block(Dictionary(c.text, Order::Big, true));
        table.AddDictionary(block, true);
        EXPECT_EQ(Entry(table, c.key), c.entry);
    }
}

TEST_F(CStringTableTest, MalformedDictionaryLoadsWhatIsWellFormed)
{
    // A lone surrogate in one value, an odd byte count and no final line end.
    std::string const bytes =
        Dictionary(u"$$$/good=ok\n$$$/bad=x\xD800y\n$$$/also=fine", Order::Little, true) + "\x7F";
    CStringTable table;
    CObjectBlock block = Block(bytes);
    table.AddDictionary(block, true);
    EXPECT_EQ(Entry(table, "/good"), "ok");
    EXPECT_EQ(Entry(table, "/also"), "fine");
    CString const* bad = table.Lookup("/bad");
    // Stops the test on null, since the lines below dereference the pointer. They check only the
    // neighbours x and y, so what stands for the lone surrogate is left open.
    ASSERT_NE(bad, nullptr);
    EXPECT_EQ(Text(*bad).front(), 'x');
    EXPECT_EQ(Text(*bad).back(), 'y');
}

TEST_F(CStringTableTest, ReplaceFlag)
{
    CStringTable table;
    CObjectBlock first = Block(Dictionary(u"$$$/k=one", Order::Big, true));
    CObjectBlock second = Block(Dictionary(u"$$$/k=two\n$$$/new=yes", Order::Big, true));
    table.AddDictionary(first, true);
    // With the flag false an existing key keeps its text, but a key not yet there is still added.
    table.AddDictionary(second, false);
    EXPECT_EQ(Entry(table, "/k"), "one");
    EXPECT_EQ(Entry(table, "/new"), "yes");
    table.AddDictionary(second, true);
    EXPECT_EQ(Entry(table, "/k"), "two");
    EXPECT_FALSE(table.Insert("/k", CString("three"), false));
    EXPECT_EQ(Entry(table, "/k"), "two");
}

TEST_F(CStringTableTest, LoadsTheFrameworksDictionariesLaterWinning)
{
    plat::res::ResourceWriter framework;
    framework.Add(test::kFrameworkMark, 0, "", test::Bytes("Dravon"));
    std::string const first = Dictionary(u"$$$/a/b=Eins\n$$$/only/first=1", Order::Big, true);
    std::string const second = Dictionary(u"$$$/a/b=Zwei", Order::Little, true);
    // The ids fall, 200 then 100, as the dictionaries are added. "Zwei" comes from 100, so a
    // higher id does not win.
    framework.Add(CStringTable::kDictionaryType, 200, "first", test::Bytes(first));
    framework.Add(CStringTable::kDictionaryType, 100, "second", test::Bytes(second));
    mFiles.Open("framework.rsrc", framework);
    // A dictionary above the framework's file is not the framework's.
    plat::res::ResourceWriter above;
    above.Add(CStringTable::kDictionaryType, 1, "", test::Bytes(Dictionary(u"$$$/a/b=Drei", Order::Big, true)));
    mFiles.Open("above.rsrc", above);

    CStringTable const table;
    EXPECT_EQ(Entry(table, "/a/b"), "Zwei");
    EXPECT_EQ(Entry(table, "/only/first"), "1");

    // The copy holds the same entries.
    CStringTable copy(table);
    EXPECT_EQ(Entry(copy, "/a/b"), "Zwei");
    // The right side is a temporary, so the entries must outlive it.
    copy = CStringTable();
    EXPECT_EQ(Entry(copy, "/only/first"), "1");
}

TEST_F(CStringTableTest, ConvertYarlet)
{
    plat::res::ResourceWriter framework;
    framework.Add(test::kFrameworkMark, 0, "", test::Bytes("Dravon"));
    // ^^ turns into ^ as the dictionary is loaded, leaving x^r. A second expansion on lookup would
    // make a carriage return of the rest.
    framework.Add(CStringTable::kDictionaryType, 1, "",
                  test::Bytes(Dictionary(u"$$$/a/b=Eins\n$$$/esc=x^^r", Order::Big, true)));
    mFiles.Open("framework.rsrc", framework);

    struct Case {
        char const* name;
        // Only text starting with three dollars is taken as a key with a default: "$$/a/b=One"
        // stays as it is although the table holds /a/b.
        char const* text;
        char const* result;
    } const cases[] = {
        {"dictionary entry", "$$$/a/b=One", "Eins"},
        {"dictionary entry, expanded once on loading", "$$$/esc=y", "x^r"},
        {"default text, escapes expanded", "$$$/Dravon/Test=Hello^r", "Hello\r"},
        {"default text after the first equals", "$$$/t/eq=a=b", "a=b"},
        {"only the marker", "$$$", ""},
        {"empty key", "$$$=x", ""},
        {"no equals, no entry", "$$$/t/none", ""},
        {"no marker", "/a/b=One", "/a/b=One"},
        {"two dollars", "$$/a/b=One", "$$/a/b=One"},
        {"short", "$$", "$$"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        CString text(c.text);
        EXPECT_EQ(Text(text.ConvertYarlet()), c.result);
    }

    // Remembered for the run: a second conversion takes the stored text,
    // whatever default it carries, and expands nothing again.
    EXPECT_EQ(Text(CString("$$$/t/once=a^^r").ConvertYarlet()), "a^r");
    EXPECT_EQ(Text(CString("$$$/t/once=other").ConvertYarlet()), "a^r");
    // The loop above converted this key with no default and no entry. What it remembered is an
    // empty text, not a missing entry.
    EXPECT_EQ(Entry(*CStringTable::Get(false), "/t/none"), "");

    // Shutdown forgets what was remembered.
    DravonDispose();
    // Null shows that the old table is gone and that Get(false) does not make a new one; the next
    // conversion therefore takes its own default.
    EXPECT_EQ(CStringTable::Get(false), nullptr);
    EXPECT_EQ(Text(CString("$$$/t/once=other").ConvertYarlet()), "other");
}

TEST_F(CStringTableTest, KeysWithPlaceholders)
{
    // ^0 and ^1 pass through the conversion as they are, while ^r expands, so the parameters can
    // be filled in afterwards.
    CString text("$$$/t/copy=Copy ^0 to^r^1");
    text.ConvertYarlet();
    text.ReplaceHatParam(0, CString("a")).ReplaceHatParam(1, CString("b"));
    EXPECT_EQ(Text(text), "Copy a to\rb");
}

TEST(CStringEscapes, Expansions)
{
    struct Case {
        char const* name;
        char const* text;
        // Expansion is one pass from the left: in ^\n the unknown caret takes the backslash with
        // it, so no line feed results. After ^+ come four hex digits; if the text ends early, the
        // digits read get one 0 behind them, so ^+4 is 0x40, "@", and ^+002 is 0x20, a space. A
        // code of 0 adds nothing.
        char const* result;
    } const cases[] = {
        {"empty", "", ""},
        {"none", "plain", "plain"},
        {"caret caret", "a^^b", "a^b"},
        {"trailing caret", "a^", "a^"},
        {"trailing backslash", "a\\", "a\\"},
        {"unknown caret", "^z", "^z"},
        {"unknown caret consumes its character", "^z^r", "^z\r"},
        {"unknown backslash", "\\q\\n", "\\q\n"},
        {"backslashes", "\\\\ \\r\\t\\\"", "\\ \r\t\""},
        {"caret then backslash", "^\\n", "^\\n"},
        {"words", "^O^o^P^p", "CommandcommandOptionoption"},
        {"symbols", "^!^#^*^B^C^D^E^I^R^S^T^e", "\u00AC\u2318\u2605\u2022\u00A9\u00B0\u00EA\u2206\u00AE\u2211\u2122\u00E9"},
        {"punctuation", "^\"^A^F^L^l^Q^U^V^`", "\"'/\\\\?\"|`"},
        {"quotes", "^[^]^{^}", "\u201C\u201D\u2018\u2019"},
        {"controls", "^N^r^n^t^b", "\r\r\n\t\b"},
        {"hex", "^+20AC", "\u20AC"},
        {"hex, lower case", "^+00e9!", "\u00E9!"},
        {"hex zero", "^+0000x", "x"},
        {"hex cut short after one digit", "^+4", "@"},
        {"hex cut short after three", "^+002", "\u0020"},
        {"hex at the end", "ab^+", "ab"},
        {"hex, other characters count as 0", "^+z041", "A"},
        {"hex takes four characters", "^+00411", "A1"},
        {"non-ASCII kept", "\u00E9^t\u20AC", "\u00E9\t\u20AC"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        CString text;
        // Assigned as UTF-8 because some rows hold non-ASCII text, whose bytes the 7-bit
        // constructor would turn into '?'.
        text.AssignUTF8(reinterpret_cast<unsigned char const*>(c.text), static_cast<unsigned int>(std::strlen(c.text)));
        EXPECT_EQ(Text(text.ConvertEscapeSequences()), c.result);
    }
}

} // namespace
} // namespace Dravon
