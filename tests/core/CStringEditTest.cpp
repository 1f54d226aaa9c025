/*
 * Checks the CString operations that change, search, compare and split text. Most edits are rows
 * of a table run by RunEdits, which applies a lambda to a fresh string and compares bytes,
 * character count and an earlier copy. Operations that return a value have their own tables or
 * direct checks. Positions are CStrPos objects that count characters, so many rows use multibyte
 * text to tell a character index from a byte offset.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CString.h"
#include "support/StringBytes.h"

namespace Dravon {
namespace {

using test::Text;
using test::UTF8;

// before and after are std::string so that they can contain zero bytes, and count is in
// characters. The edit may hold expectations of its own, which is how return values get checked.
struct EditCase {
    char const* name;
    std::string before;
    std::function<void(CString&)> edit;
    std::string after;
    unsigned int count;
};

// Runs each row on its own string, so the rows do not affect one another. The trace stays active
// during the edit, so a failure inside the lambda also reports the row's name.
void RunEdits(std::vector<EditCase> const& cases)
{
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        CString s = UTF8(c.before);
        // Taken before the edit to catch an operation that writes into data shared between copies.
        CString const original(s);
        c.edit(s);
        EXPECT_EQ(Text(s), c.after);
        EXPECT_EQ(s.Count(), c.count);
        EXPECT_EQ(Text(original), c.before) << "a copy taken before the edit changed with it";
        // Matching bytes are not enough for an empty result; it must also equal a
        // default-constructed string.
        if (c.after.empty())
            EXPECT_TRUE(s.Equals(CString())) << "an empty result holds no data";
    }
}

TEST(CStringEdit, EditingByPosition)
{
    // Index 1 in "éz" lies after two bytes, so the inserted dashes must not split the é. Rows that
    // pass the string as its own argument need the old text to be read in full: inserting "abc"
    // into itself at 1 gives a, abc, bc. Counts past the end are cut there. Literals such as
    // "\xC2\xBB" "b" are split because 'b' would otherwise join the hex escape.
    RunEdits({
        {"insert copies of a code point", "abcdef", [](CString& s) { s.Insert(CStrPos(s, 2), 'X', 3); },
         "abXXXcdef", 9},
        {"insert 0 copies", "abc", [](CString& s) { s.Insert(CStrPos(s, 1), 'X', 0); }, "abc", 3},
        {"insert text after a two-byte character", "\xC3\xA9z",
         [](CString& s) { s.Insert(CStrPos(s, 1), CString("--")); },
         "\xC3\xA9--z", 4},
        {"insert into the empty string", "", [](CString& s) { s.Insert(s.First(), CString("ab")); }, "ab", 2},
        {"insert a string into itself", "abc", [](CString& s) { s.Insert(CStrPos(s, 1), s); }, "aabcbc", 6},
        {"append code points", "a", [](CString& s) { s.Append(0x20ACu, 2); }, "a\xE2\x82\xAC\xE2\x82\xAC", 3},
        {"prepend text", "b", [](CString& s) { s.Prepend(UTF8("\xC2\xBB")); }, "\xC2\xBB" "b", 2},
        {"prepend a code point", "b", [](CString& s) { s.Prepend('a', 1); }, "ab", 2},
        {"remove in the middle", "abcdef", [](CString& s) { s.Remove(CStrPos(s, 1), 2); }, "adef", 4},
        {"remove 0 characters", "abc", [](CString& s) { s.Remove(CStrPos(s, 1), 0); }, "abc", 3},
        {"remove past the end stops there", "abc", [](CString& s) { s.Remove(CStrPos(s, 1), 99); }, "a", 1},
        {"remove everything", "\xE2\x82\xAC" "a", [](CString& s) { s.Remove(s.First(), 2); }, "", 0},
        {"truncate", "h\xC3\xA9llo", [](CString& s) { s.TruncateToLength(2); }, "h\xC3\xA9", 2},
        {"truncate to more than there is", "abc", [](CString& s) { s.TruncateToLength(9); }, "abc", 3},
        {"truncate to 0", "abc", [](CString& s) { s.TruncateToLength(0); }, "", 0},
        {"replace 0 characters inserts", "ac", [](CString& s) { s.Replace(CStrPos(s, 1), 0, CString("b")); }, "abc", 3},
        {"replace by empty text removes", "abc", [](CString& s) { s.Replace(CStrPos(s, 1), 1, CString()); }, "ac", 2},
        {"replace by longer text", "abc",
         [](CString& s) { s.Replace(CStrPos(s, 1), 1, UTF8("\xE2\x82\xAC\xE2\x82\xAC")); },
         "a\xE2\x82\xAC\xE2\x82\xAC" "c", 4},
        {"replace by code points", "abcd", [](CString& s) { s.Replace(CStrPos(s, 1), 2, 0xE9u, 3); },
         "a\xC3\xA9\xC3\xA9\xC3\xA9" "d", 5},
        {"replace by 0 code points removes", "abcd", [](CString& s) { s.Replace(CStrPos(s, 1), 2, 'x', 0); }, "ad", 2},
        {"replace itself by itself", "ab", [](CString& s) { s.Replace(CStrPos(s, 1), 1, s); }, "aab", 3},
        {"position of another string counts by index", "abcd",
         [](CString& s) {
             // The position belongs to a different string, yet only its index matters: index 2
             // removes the 'c' of "abcd".
             CString const other("xyz");
             s.Remove(CStrPos(other, 2), 1);
         },
         "abd", 3},
    });
}

TEST(CStringEdit, ExtractTakesTheCharactersOut)
{
    // Extract returns the three characters from index 2 and closes the gap, leaving "ab" and "f".
    CString s("abcdef");
    EXPECT_EQ(Text(s.Extract(CStrPos(s, 2), 3)), "cde");
    EXPECT_EQ(Text(s), "abf");

    CString euro = UTF8("a\xE2\x82\xAC");
    EXPECT_EQ(euro.ExtractChar(CStrPos(euro, 1)), 0x20ACu);
    EXPECT_EQ(Text(euro), "a");
    // The position at the end yields 0 and the string stays as it was. As 0 can also be a
    // character, the result alone does not identify the end in text with zeros.
    EXPECT_EQ(euro.ExtractChar(euro.End()), 0u) << "nothing to take at the end";
    EXPECT_EQ(Text(euro), "a");
}

TEST(CStringEdit, SubstringsByPosition)
{
    CString const s = UTF8("h\xC3\xA9llo");
    // With a number the second argument is a count; with a position, as on the next line, it is an
    // exclusive end. From 1, a count of 2 gives "él", while the end position 4 gives "éll".
    EXPECT_EQ(Text(s.GetString(CStrPos(s, 1), 2u)), "\xC3\xA9l");
    EXPECT_EQ(Text(s.GetString(CStrPos(s, 1), CStrPos(s, 4))), "\xC3\xA9ll");
    // The character at the position belongs to the part after it and not to the part before, so
    // the two calls at one position divide the text without overlap.
    EXPECT_EQ(Text(s.GetStringAfter(CStrPos(s, 3))), "lo");
    EXPECT_EQ(Text(s.GetStringBefore(CStrPos(s, 2))), "h\xC3\xA9");
    EXPECT_EQ(s.GetStringAfter(s.End()).Count(), 0u);
}

TEST(CStringEdit, CaseConversion)
{
    // The ASCII forms change only plain letters, so é keeps its bytes. The full forms may change
    // the length: "straße" grows from 6 characters to 7, and U+0130 becomes an i with a combining
    // dot. In the last row the whole text is left alone, even its ordinary 'a', because it holds a
    // code point past U+10FFFF.
    RunEdits({
        {"ASCII upper leaves other bytes", "a\xC3\xA9z!", [](CString& s) { s.SetUppercaseASCII(); }, "A\xC3\xA9Z!", 4},
        {"ASCII lower", "AbC\xC3\x89", [](CString& s) { s.SetLowercaseASCII(); }, "abc\xC3\x89", 4},
        {"ASCII on the empty string", "", [](CString& s) { s.SetUppercaseASCII(); }, "", 0},
        {"upper maps accents", "\xC3\xA9t\xC3\xA9", [](CString& s) { s.SetUppercase(); }, "\xC3\x89T\xC3\x89", 3},
        {"sharp s becomes two letters", "stra\xC3\x9F" "e", [](CString& s) { s.SetUppercase(); }, "STRASSE", 7},
        {"dotted capital I lowers to two characters", "\xC4\xB0", [](CString& s) { s.SetLowercase(); },
         "i\xCC\x87", 2},
        {"outside the BMP", "\xF0\x90\x90\x80", [](CString& s) { s.SetLowercase(); }, "\xF0\x90\x90\xA8", 1},
        // Regression: text the platform refuses used to come back empty.
        {"a code point past U+10FFFF is kept", "a\xF8\x88\x80\x80\x80", [](CString& s) { s.SetUppercase(); },
         "a\xF8\x88\x80\x80\x80", 2},
    });
}

TEST(CStringEdit, CollationTests)
{
    // An empty pattern is not found anywhere, unlike with std::string::find, which reports it at
    // 0. Ignoring case does not ignore accents: "re" does not match the start of "Résumé".
    struct Case {
        char const* name;
        char const* text;
        char const* pattern;
        bool caseSensitive;
        bool starts, ends, contains;
    } const cases[] = {
        {"exact", "Hello", "Hello", true, true, true, true},
        {"case differs, sensitive", "Hello", "he", true, false, false, false},
        {"case differs, insensitive", "Hello", "he", false, true, false, true},
        {"suffix without case", "Hello", "LO", false, false, true, true},
        {"inside", "abcdef", "cd", true, false, false, true},
        {"diacritics always count", "R\xC3\xA9sum\xC3\xA9", "re", false, false, false, false},
        {"empty pattern", "abc", "", true, false, false, false},
        {"pattern longer than the text", "ab", "abc", true, false, false, false},
        {"empty text", "", "a", true, false, false, false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        CString const s = UTF8(c.text);
        CString const p = UTF8(c.pattern);
        EXPECT_EQ(s.StartsWith(p, c.caseSensitive), c.starts);
        EXPECT_EQ(s.EndsWith(p, c.caseSensitive), c.ends);
        EXPECT_EQ(s.Contains(p, c.caseSensitive), c.contains);
    }
}

TEST(CStringEdit, ByteComparison)
{
    // The rules follow strcmp, with results of exactly -1, 0 or 1. A zero byte ends both texts, so
    // "a", zero, "x" equals "a", zero, "y", and a text that starts with zero equals the empty one.
    // Bytes compare unsigned: 0xC3 is 195 and sorts after 'z' at 122, whereas a signed char would
    // make it negative and turn the order round.
    struct Case {
        char const* name;
        std::string text, other;
        bool caseSensitive;
        int result;
    } const cases[] = {
        {"both empty", "", "", true, 0},
        {"this empty", "", "a", true, -1},
        {"other empty", "a", "", true, 1},
        {"other empty, this starts with a zero", std::string("\0a", 2), "", true, 0},
        {"equal", "abc", "abc", true, 0},
        {"case folded", "ABC", "abc", false, 0},
        {"case kept", "ABC", "abc", true, -1},
        {"first difference decides", "abd", "abc", true, 1},
        {"bytes compare unsigned", "\xC3\xA9", "z", true, 1},
        {"shorter is less", "ab", "abc", true, -1},
        {"longer is more", "abc", "ab", false, 1},
        {"an equal zero byte ends the comparison", std::string("a\0x", 3), std::string("a\0y", 3), true, 0},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        CString const s = UTF8(c.text);
        EXPECT_EQ(s.CompareASCII(UTF8(c.other), c.caseSensitive), c.result);
        // A C string ends at its first zero byte, so the char const* overload is tried only with
        // text that has none.
        if (c.other.find('\0') == std::string::npos)
            EXPECT_EQ(s.CompareASCII(c.other.c_str(), c.caseSensitive), c.result);
    }
    // A null pointer compares like the empty string, so any text with a first byte other than zero
    // is greater.
    EXPECT_EQ(CString("a").CompareASCII(static_cast<char const*>(nullptr), true), 1);
}

TEST(CStringEdit, ByteTests)
{
    CString const s("File.TXT");
    EXPECT_TRUE(s.StartsWithASCII("file", false));
    EXPECT_FALSE(s.StartsWithASCII("file", true));
    EXPECT_TRUE(s.StartsWithASCII(CString("File"), true));
    EXPECT_TRUE(s.EndsWithASCII(".txt", false));
    EXPECT_FALSE(s.EndsWithASCII(".txt", true));
    EXPECT_TRUE(s.ContainsASCII("E.t", false));
    EXPECT_FALSE(s.ContainsASCII("E.t", true));
    // Empty, null and one byte longer than the text: none of them may match, not even at the
    // start.
    for (char const* none : {"", static_cast<char const*>(nullptr), "File.TXT!"}) {
        SCOPED_TRACE(none ? none : "null");
        EXPECT_FALSE(s.StartsWithASCII(none, true));
        EXPECT_FALSE(s.EndsWithASCII(none, true));
        EXPECT_FALSE(s.ContainsASCII(none, true));
    }
    // Only the space counts as white space here. The empty string passes because nothing in it
    // contradicts the test, and a single tab makes the result false.
    EXPECT_TRUE(CString().IsAllWhiteSpace());
    EXPECT_TRUE(CString("   ").IsAllWhiteSpace());
    EXPECT_FALSE(CString(" \t ").IsAllWhiteSpace());
}

TEST(CStringEdit, FindAndReplace)
{
    // The search goes on behind the inserted text; otherwise replacing "a" by "aa" would not end.
    // The result is the number of replacements. One row passes the string as its own pattern, so
    // the pattern has to survive the edit.
    RunEdits({
        {"replacements are not searched again", "aa",
         [](CString& s) { EXPECT_EQ(s.FindAndReplaceAll(CString("a"), CString("aa")), 2u); }, "aaaa", 4},
        {"by empty text", "a-b-c", [](CString& s) { EXPECT_EQ(s.FindAndReplaceAll(CString("-"), CString()), 2u); },
         "abc", 3},
        {"multibyte pattern", "\xE2\x82\xAC" "1\xE2\x82\xAC",
         [](CString& s) { EXPECT_EQ(s.FindAndReplaceAll(UTF8("\xE2\x82\xAC"), CString("EUR")), 2u); }, "EUR1EUR", 7},
        {"empty pattern finds nothing", "abc",
         [](CString& s) { EXPECT_EQ(s.FindAndReplaceAll(CString(), CString("x")), 0u); }, "abc", 3},
        {"the whole text by nothing", "abc",
         [](CString& s) { EXPECT_EQ(s.FindAndReplaceAll(s, CString()), 1u); }, "", 0},
        {"the next one only, position moves past", "xaxa",
         [](CString& s) {
             // Starting at 1 skips the 'x' at 0 and finds the one at 2. Two characters replace it,
             // so the position moves to 2 + 2 = 4, just behind them. No 'x' follows, and the
             // failed second call leaves the position at the end.
             CStrPos p = CStrPos(s, 1);
             EXPECT_TRUE(s.FindAndReplaceNext(p, CString("x"), CString("yy")));
             EXPECT_EQ(p.Index(), 4u);
             EXPECT_EQ(p.ByteOffset(), 4u);
             EXPECT_FALSE(s.FindAndReplaceNext(p, CString("x"), CString("yy")));
             EXPECT_TRUE(p.IsEnd());
         },
         "xayya", 5},
    });
    // This form works on a copy, so it can be called on a const string, which keeps its text.
    CString const s("a.b");
    EXPECT_EQ(Text(s.FindAndReplaceAllString(CString("."), CString("::"))), "a::b");
    EXPECT_EQ(Text(s), "a.b");
}

TEST(CStringEdit, Counting)
{
    CString const aaa("aaa");
    // Matches start at 0 and at 1, so the search advances by one character and not by the
    // pattern's length.
    EXPECT_EQ(aaa.CountAll(CString("aa")), 2u) << "overlapping matches count";
    EXPECT_EQ(aaa.CountAll('a'), 3u);
    EXPECT_EQ(aaa.CountAll(CString()), 0u);
    // The characters are a b c b c é b c, at indexes 0 to 7, and "bc" starts at 1, 3 and 6.
    // Counting forward from 2 sees the starts 3 and 6.
    CString const s = UTF8("abcbc\xC3\xA9" "bc");
    EXPECT_EQ(s.CountNext(CStrPos(s, 2), CString("bc")), 2u);
    EXPECT_EQ(s.CountNext(CStrPos(s, 2), 'b'), 2u);
    EXPECT_EQ(s.CountPrev(s.End(), CString("bc")), 3u);
    // What matters is where a match starts: the one at 3 comes before position 4 and counts,
    // though it covers index 4 as well.
    EXPECT_EQ(s.CountPrev(CStrPos(s, 4), CString("bc")), 2u) << "a match may end past the position";
    // The é is at index 5. Position 6 has it behind, while position 5 stands right on it, and the
    // character at the position itself is not counted.
    EXPECT_EQ(s.CountPrev(CStrPos(s, 6), 0xE9u), 1u);
    EXPECT_EQ(s.CountPrev(CStrPos(s, 5), 0xE9u), 0u);
}

TEST(CStringEdit, Placeholders)
{
    // The digits are matched as plain text with no check for a further digit, so index 1 also hits
    // the start of ^10 and turns it into "y0". One call replaces one occurrence and does not look
    // at the inserted text, which lets "<^0>" be put into itself. An argument that starts with $$$
    // is inserted as its translated text and not as the key.
    RunEdits({
        {"the first occurrence only", "^0 and ^0", [](CString& s) { s.ReplaceHatParam(0, CString("x")); }, "x and ^0",
         8},
        {"^1 also matches the start of ^10", "^10 ^1", [](CString& s) { s.ReplaceHatParam(1, CString("y")); },
         "y0 ^1", 5},
        {"higher index first", "^10 ^1",
         [](CString& s) {
             // Index 10 goes first. In the other order, index 1 would take the start of ^10 and
             // leave its 0 behind.
             s.ReplaceHatParam(10, CString("t"));
             s.ReplaceHatParam(1, CString("o"));
         },
         "t o", 3},
        {"no placeholder", "plain", [](CString& s) { s.ReplaceHatParam(2, CString("x")); }, "plain", 5},
        {"by empty text", "a^3b", [](CString& s) { s.ReplaceHatParam(3, CString()); }, "ab", 2},
        {"by itself", "<^0>", [](CString& s) { s.ReplaceHatParam(0, s); }, "<<^0>>", 6},
        {"by a key, translated", "Undo ^0",
         [](CString& s) { s.ReplaceHatParam(0, CString("$$$/Test/Edit/Typing=Typing")); }, "Undo Typing", 11},
    });
    EXPECT_TRUE(CString("a ^12").WillReplace(12));
    // True by the same prefix rule: ^12 begins with ^1. A caller cannot conclude from this that a
    // separate ^1 exists.
    EXPECT_TRUE(CString("a ^12").WillReplace(1));
    EXPECT_FALSE(CString("a ^12").WillReplace(2));
}

TEST(CStringEdit, Accelerators)
{
    // A marker is a single '&' with a character after it, so the last one in "A&" stays. A doubled
    // marker becomes one '&' and does not count as the accelerator, which is why "A && &B" still
    // loses the marker before B. The parentheses go only if they enclose marker and letter
    // completely. Later markers remain, as in "&a&b". Hiding doubles each marker, even those
    // already doubled: three in "a&b&&" become six.
    RunEdits({
        {"marker removed", "&Open", [](CString& s) { s.RemoveAccelerator(); }, "Open", 4},
        {"doubled marker stands for one", "Save && Quit", [](CString& s) { s.RemoveAccelerator(); }, "Save & Quit", 11},
        {"doubled, then a marker", "A && &B", [](CString& s) { s.RemoveAccelerator(); }, "A & B", 5},
        {"group in parentheses goes", "File(&F)", [](CString& s) { s.RemoveAccelerator(); }, "File", 4},
        {"parentheses not around it stay", "(&F", [](CString& s) { s.RemoveAccelerator(); }, "(F", 2},
        {"final marker stays", "A&", [](CString& s) { s.RemoveAccelerator(); }, "A&", 2},
        {"only the first accelerator", "&a&b", [](CString& s) { s.RemoveAccelerator(); }, "a&b", 3},
        {"none", "Quit", [](CString& s) { s.RemoveAccelerator(); }, "Quit", 4},
        {"hide doubles every marker", "a&b&&", [](CString& s) { s.HideAccelerator(); }, "a&&b&&&&", 8},
    });
    // The result is a code point with its case kept, so é gives 0xE9 and not its first byte. 0
    // means no accelerator: no text, no marker, a doubled marker or one with nothing after it.
    struct Case {
        char const* text;
        unsigned int accelerator;
    } const cases[] = {
        {"Tom && &Jerry", 'J'}, {"&Open", 'O'}, {"A&", 0}, {"&&", 0}, {"none", 0}, {"", 0}, {"x&\xC3\xA9", 0xE9},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(UTF8(c.text).ExtractAccelerator(), c.accelerator);
    }
}

TEST(CStringEdit, Cleaning)
{
    // Strings with zero bytes are built with an explicit length, since the literal alone would end
    // at the first zero. TrimWhitespace also removes control characters and zeros at the ends,
    // while TrimBlanks takes spaces only and stops at a tab. RemoveTrailingNulls keeps a zero
    // inside the text. AddLineFeeds does not look at what follows a return, so "\r\n" ends up with
    // two line feeds.
    RunEdits({
        {"tabs and spaces only", "\t  \t", [](CString& s) { s.TrimWhitespace(true, true); }, "", 0},
        {"both ends, control characters too", std::string("\n\x01 a b\r\0", 8),
         [](CString& s) { s.TrimWhitespace(true, true); },
         "a b", 3},
        {"front only", " a ", [](CString& s) { s.TrimWhitespace(true, false); }, "a ", 2},
        {"back only", " a ", [](CString& s) { s.TrimWhitespace(false, true); }, " a", 2},
        {"characters above U+FFFF stay", " \xF0\x9F\x98\x80 ", [](CString& s) { s.TrimWhitespace(true, true); },
         "\xF0\x9F\x98\x80", 1},
        {"blanks leave tabs", " \ta\t ", [](CString& s) { s.TrimBlanks(true, true); }, "\ta\t", 3},
        {"ellipsis character", "Open\xE2\x80\xA6", [](CString& s) { s.TrimEllipsis(); }, "Open", 4},
        {"three dots", "Open...", [](CString& s) { s.TrimEllipsis(); }, "Open", 4},
        {"two dots stay", "Open..", [](CString& s) { s.TrimEllipsis(); }, "Open..", 6},
        {"trailing nulls", std::string("a\0b\0\0", 5), [](CString& s) { s.RemoveTrailingNulls(); },
         std::string("a\0b", 3), 3},
        {"nulls only", std::string("\0\0", 2), [](CString& s) { s.RemoveTrailingNulls(); }, "", 0},
        {"line feed after every return", "\r\na\rb", [](CString& s) { s.AddLineFeeds(); }, "\r\n\na\r\nb", 7},
        {"final return", "a\r", [](CString& s) { s.AddLineFeeds(); }, "a\r\n", 3},
    });
}

TEST(CStringEdit, ReplaceCharacters)
{
    // The two arrays run in parallel, and the call's last argument is the number of pairs. ':'
    // appears twice and the first pair decides, giving '-' and not '+'. A target of 0 leaves the
    // character as it is, so 'x' is kept.
    unsigned int const from[] = {':', 'x', 'e', ':'};
    unsigned int const to[] = {'-', 0, 0xE9, '+'};
    RunEdits({
        {"first entry wins, 0 keeps", "a:x:e", [&](CString& s) { s.ReplaceCharacters(from, to, 4); },
         "a-x-\xC3\xA9", 5},
        {"empty table", "a:b", [&](CString& s) { s.ReplaceCharacters(from, to, 0); }, "a:b", 3},
        {"multibyte to ASCII", "\xC3\xA9t\xC3\xA9",
         [](CString& s) {
             // Each é shrinks from two bytes to one, so the text goes from five bytes to three
             // while the count stays at 3.
             unsigned int const f[] = {0xE9};
             unsigned int const t[] = {'e'};
             s.ReplaceCharacters(f, t, 1);
         },
         "ete", 3},
    });
}

TEST(CStringEdit, Segments)
{
    // A separator closes the segment before it. Hence "a,,b," has an empty segment in the middle
    // but none at the end, "," alone gives one empty segment, and the empty string gives none.
    struct Case {
        char const* name;
        char const* text;
        std::vector<std::string> segments;
    } const cases[] = {
        {"consecutive and final separators", "a,,b,", {"a", "", "b"}},
        {"leading separator", ",a", {"", "a"}},
        {"no separator", "abc", {"abc"}},
        {"separator only", ",", {""}},
        {"empty string", "", {}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // The vector starts with an element to show that GetSegments appends and does not clear
        // what the caller already has.
        std::vector<CString> out{CString("kept")};
        UTF8(c.text).GetSegments(out, ',');
        std::vector<std::string> bytes;
        for (auto const& s : out)
            bytes.push_back(Text(s));
        // The same first element heads the expected list, so its place in front is checked along
        // with the segments.
        std::vector<std::string> expected{"kept"};
        expected.insert(expected.end(), c.segments.begin(), c.segments.end());
        EXPECT_EQ(bytes, expected);
    }
}

} // namespace
} // namespace Dravon
