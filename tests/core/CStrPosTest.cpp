#include <string>

#include <gtest/gtest.h>

#include "core/CString.h"

namespace Dravon {
namespace {

CString UTF8(std::string const& bytes)
{
    CString s;
    s.AssignUTF8(reinterpret_cast<unsigned char const*>(bytes.data()), static_cast<unsigned int>(bytes.size()));
    return s;
}

// a, e acute, euro sign: 1 + 2 + 3 bytes.
std::string const kMixed = "a\xC3\xA9\xE2\x82\xAC";

struct Place {
    unsigned int offset, index;
    friend bool operator==(Place const&, Place const&) = default;
    friend std::ostream& operator<<(std::ostream& out, Place const& p)
    {
        return out << "(" << p.offset << ", " << p.index << ")";
    }
};

Place At(CStrPos const& p) { return {p.ByteOffset(), p.Index()}; }

TEST(CStrPos, MovesKeepOffsetAndIndexInStep)
{
    CString const s = UTF8(kMixed);
    ASSERT_EQ(s.Count(), 3u);
    struct Case {
        char const* name;
        CStrPos (*make)(CString const&);
        Place place;
    } const cases[] = {
        {"index 0", [](CString const& s) { return CStrPos(s, 0); }, {0, 0}},
        {"index 2", [](CString const& s) { return CStrPos(s, 2); }, {3, 2}},
        {"past the count", [](CString const& s) { return CStrPos(s, 3 + 7); }, {6, 3}},
        {"move forward", [](CString const& s) { return CStrPos(s, 0).MoveTo(2); }, {3, 2}},
        {"move back", [](CString const& s) { return CStrPos(s, 2).MoveTo(1); }, {1, 1}},
        {"move to 0", [](CString const& s) { return CStrPos(s, 2).MoveTo(0); }, {0, 0}},
        {"move past the count", [](CString const& s) { return CStrPos(s, 1).MoveTo(10); }, {6, 3}},
        {"offset -5 from 2 wraps to the end", [](CString const& s) { return CStrPos(CStrPos(s, 2), -5); }, {6, 3}},
        {"offset -2 from 2", [](CString const& s) { return CStrPos(s, 2).Offset(-2); }, {0, 0}},
        {"offset +1", [](CString const& s) { return CStrPos(s, 1).Offset(1); }, {3, 2}},
        {"decrement from the end", [](CString const& s) { auto p = s.End(); p.Decrement(); return p; }, {3, 2}},
        {"set last", [](CString const& s) { auto p = s.First(); p.SetLast(); return p; }, {3, 2}},
        {"last", [](CString const& s) { return s.Last(); }, {3, 2}},
        {"increment at the end stays", [](CString const& s) { auto p = s.End(); p.Increment(); return p; }, {6, 3}},
        {"decrement at the start stays", [](CString const& s) { auto p = s.First(); p.Decrement(); return p; },
         {0, 0}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(At(c.make(s)), c.place);
    }
}

TEST(CStrPos, ReadsCharactersWhileStepping)
{
    CString const s = UTF8(kMixed);
    CStrPos p = s.First();
    EXPECT_EQ(p.CharInc(), 'a');
    EXPECT_EQ(p.Character(), 0xE9u);
    EXPECT_EQ(p.IncChar(), 0x20ACu);
    EXPECT_EQ(p.CharDec(), 0x20ACu);
    EXPECT_EQ(At(p), (Place{1, 1}));
    EXPECT_EQ(p.DecChar(), 'a');
    EXPECT_EQ(s.End().Character(), 0u) << "nothing at the end";
}

TEST(CStrPos, BoundaryQueries)
{
    CString const empty;
    CStrPos e(empty, 5);
    EXPECT_EQ(At(e), (Place{0, 0}));
    EXPECT_TRUE(e.IsBegin());
    EXPECT_TRUE(e.IsEnd());
    EXPECT_FALSE(e.IsFirst());
    EXPECT_FALSE(e.IsLast());
    EXPECT_TRUE(e.NotFirst());
    EXPECT_TRUE(e.NotLast());
    e.SetLast();
    EXPECT_EQ(At(e), (Place{0, 0}));

    CString const s = UTF8("ab");
    CStrPos p(s, 1);
    EXPECT_TRUE(p.IsLast());
    EXPECT_TRUE(p.NotBegin());
    EXPECT_TRUE(p.NotEnd());
    EXPECT_EQ(p.Count(), 2u);
    p.SetFirst();
    EXPECT_TRUE(p.IsFirst());
}

TEST(CStrPos, Searches)
{
    enum Kind { CharForward, CharBackward, TextForward, TextBackward };
    struct Case {
        char const* name;
        char const* text;
        unsigned int start; // character index; 99 = the end
        Kind kind;
        char const* pattern; // one character for the character searches
        bool found;
        unsigned int index;
    } const cases[] = {
        {"char forward finds", "abc", 0, CharForward, "b", true, 1},
        {"char forward at the match", "abc", 1, CharForward, "b", true, 1},
        {"char forward misses, ends at the end", "abc", 0, CharForward, "z", false, 3},
        {"char forward from the end does nothing", "abc", 99, CharForward, "a", false, 3},
        {"char backward finds before", "abcb", 3, CharBackward, "b", true, 1},
        {"char backward misses, ends at the start", "abc", 99, CharBackward, "z", false, 0},
        {"char backward from the start does nothing", "abc", 0, CharBackward, "a", false, 0},
        {"text forward from 2", "abcbc", 2, TextForward, "bc", true, 3},
        {"text forward finds at the start place", "abcbc", 1, TextForward, "bc", true, 1},
        {"text forward with one byte left", "abcbc", 4, TextForward, "bc", false, 5},
        {"text forward empty pattern", "abc", 0, TextForward, "", false, 3},
        {"text backward from the end", "abcbc", 99, TextBackward, "bc", true, 3},
        {"text backward from 3", "abcbc", 3, TextBackward, "bc", true, 1},
        {"text backward from 1", "abcbc", 1, TextBackward, "bc", false, 0},
        {"text backward match runs past the start", "abcb", 3, TextBackward, "cb", true, 2},
        {"text backward longer pattern", "ab", 99, TextBackward, "abc", false, 0},
        {"text backward empty pattern", "ab", 99, TextBackward, "", false, 0},
        {"multi-byte", "a\xC3\xA9\xE2\x82\xAC\xC3\xA9", 0, TextForward, "\xC3\xA9", true, 1},
        {"multi-byte backward", "a\xC3\xA9\xE2\x82\xAC\xC3\xA9", 99, TextBackward, "\xC3\xA9", true, 3},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        CString const s = UTF8(c.text);
        CString const pattern = UTF8(c.pattern);
        CStrPos p(s, c.start);
        bool found = false;
        switch (c.kind) {
        case CharForward: found = p.SearchForward(pattern.First().Character()); break;
        case CharBackward: found = p.SearchBackward(pattern.First().Character()); break;
        case TextForward: found = p.SearchForward(pattern); break;
        case TextBackward: found = p.SearchBackward(pattern); break;
        }
        EXPECT_EQ(found, c.found);
        EXPECT_EQ(p.Index(), c.index);
        EXPECT_EQ(p.ByteOffset(), CStrPos(s, p.Index()).ByteOffset()) << "offset and index agree";
    }
}

TEST(CStrPos, SearchesOnTheEmptyString)
{
    CString const empty;
    CString const pattern("a");
    CStrPos p(empty, 0);
    EXPECT_FALSE(p.SearchForward('a'));
    EXPECT_FALSE(p.SearchForward(pattern));
    EXPECT_FALSE(p.SearchBackward('a'));
    EXPECT_FALSE(p.SearchBackward(pattern));
    EXPECT_EQ(At(p), (Place{0, 0}));
}

// Malformed text: every walk ends, and no offset leaves the bytes.
TEST(CStrPos, WalksOverMalformedTextStayInside)
{
    std::string const texts[] = {
        "\xE2",                     // lead byte alone
        "a\xF0\x9F",                // truncated at the end
        "\xFC\x80\x80",             // six-byte lead, three bytes
        "\xE2" "ab\xC3",            // lead swallowing ASCII
        "\x80\x80\x80",             // continuation bytes (repaired to ?)
        "\xFD\xBF\xBF\xBF\xBF\xBE", // largest six-byte form: valid
    };
    for (auto const& text : texts) {
        SCOPED_TRACE(testing::PrintToString(UTF8(text)));
        CString const s = UTF8(text);
        CStrPos p = s.First();
        unsigned int steps = 0;
        while (p.NotEnd() && steps <= s.Bytes()) {
            p.Increment();
            ASSERT_LE(p.ByteOffset(), s.Bytes());
            ++steps;
        }
        EXPECT_EQ(At(p), At(s.End()));
        steps = 0;
        while (p.NotBegin() && steps <= s.Bytes()) {
            p.Decrement();
            ++steps;
        }
        EXPECT_EQ(p.Index(), 0u);
        EXPECT_FALSE(CStrPos(s, 0).SearchForward(0x10FFFFu));
        EXPECT_FALSE(s.End().SearchForward(CString("zz")));
        CStrPos back = s.End();
        EXPECT_FALSE(back.SearchBackward(CString("zz")));
    }
}

} // namespace
} // namespace Dravon
