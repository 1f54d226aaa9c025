/*
 * Checks positions in a UTF-8 string, which hold a byte offset and a character index that have to
 * move together. Tables put a position somewhere, move it or search from it, and compare both
 * numbers. The later tests feed malformed bytes: AssignUTF8 repairs some of them on storing, and
 * walks from either end must then pass the same places, one step for a character, and stop at the
 * ends. These walks are bounded by the string's byte count, so a step that does not move fails the
 * test instead of hanging it.
 */
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CString.h"

namespace Dravon {
namespace {

CString UTF8(std::string const& bytes)
{
    CString s;
    // The length is passed along, so zero bytes inside the text are kept.
    s.AssignUTF8(reinterpret_cast<unsigned char const*>(bytes.data()), static_cast<unsigned int>(bytes.size()));
    return s;
}

// a, e acute, euro sign: 1 + 2 + 3 bytes.
std::string const kMixed = "a\xC3\xA9\xE2\x82\xAC";

struct Place {
    // Bytes and characters from the start: the euro sign in kMixed is at offset 3, index 2.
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
        // A plain function pointer is enough, as the lambdas capture nothing.
        CStrPos (*make)(CString const&);
        // Targets past the count stop at the end, (6, 3). Going back 5 from index 2 does too: as
        // an unsigned number 2 - 5 is far beyond the count. Going back 2 gives index 0.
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
    // CharInc and CharDec read and then step, IncChar and DecChar step and then read. The position
    // goes from index 0 to 1, to 2, back to 1 and back to 0.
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
    // Index 5 is cut to the count of 0, so begin and end are the same place. No character stands
    // there, so it is neither first nor last.
    EXPECT_EQ(At(e), (Place{0, 0}));
    EXPECT_TRUE(e.IsBegin());
    EXPECT_TRUE(e.IsEnd());
    EXPECT_FALSE(e.IsFirst());
    EXPECT_FALSE(e.IsLast());
    EXPECT_TRUE(e.NotFirst());
    EXPECT_TRUE(e.NotLast());
    // There is no last character; taking 1 from a count of 0 would wrap round.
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
        // Forward searches test the starting place itself, backward ones begin before it: from 3
        // in abcb the backward search for b finds 1. A backward text match has to start before the
        // position but may reach past it, as cb at 2 does from 3. A miss leaves the position at
        // the end the search ran towards, and an empty pattern is a miss.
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
        // Compares with a place worked out from the index alone, which exposes an offset that
        // drifted during the search.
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
    // Literals are split where a letter follows that is also a hex digit; \xE2ab in one piece
    // would read as a single escape.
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
            // This assertion ends the test, so that no further step starts from beyond the bytes.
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
        // Neither this character nor zz is in the texts, so the searches have to cross the
        // malformed bytes and give up at the far end.
        EXPECT_FALSE(CStrPos(s, 0).SearchForward(0x10FFFFu));
        EXPECT_FALSE(s.End().SearchForward(CString("zz")));
        CStrPos back = s.End();
        EXPECT_FALSE(back.SearchBackward(CString("zz")));
    }
}

// The places a walk passes from one end of the string to the other, both ends
// included, in the order of the string. A walk that does not end within one
// step per byte is cut off, and the test then fails on the count.
std::vector<Place> Walk(CString const& s, bool forward)
{
    std::vector<Place> places;
    CStrPos p = forward ? s.First() : s.End();
    places.push_back(At(p));
    // The starting place is already in the list, so a size up to Bytes() allows one step for a
    // byte.
    while ((forward ? p.NotEnd() : p.NotBegin()) && places.size() <= s.Bytes()) {
        if (forward)
            p.Increment();
        else
            p.Decrement();
        places.push_back(At(p));
    }
    if (!forward)
        std::reverse(places.begin(), places.end());
    return places;
}

// Both directions pass the same places, with one step per character.
void ExpectWalksAgree(CString const& s)
{
    std::vector<Place> const forward = Walk(s, true);
    EXPECT_EQ(forward, Walk(s, false));
    // One more than the characters, because both ends are included; an empty string would have 1
    // place.
    EXPECT_EQ(forward.size(), s.Count() + 1u);
    EXPECT_EQ(forward.back(), (Place{s.Bytes(), s.Count()}));
}

TEST(CStrPos, WalksAgreeOnMalformedText)
{
    struct Case {
        char const* name;
        std::string bytes;
        // A continuation byte that belongs to no sequence is replaced by one character: ? for
        // 0x82, 0x80 and 0xBF, c for 0xA9. A lead cut short stays and counts as one character with
        // the continuation bytes it got, so F0 9F 98 and a full stop make 2.
        std::string stored; // after the string's repair
        unsigned int count;
    } const cases[] = {
        // The five-byte lead used to take FB 2E 2E 2E forward, while a
        // backward walk stopped on each 2E.
        {"lead cut short by a lead", std::string("\0\0\xFB\xFB...", 7), std::string("\0\0\xFB\xFB...", 7), 7},
        {"lead cut short by ASCII", "\xE2" "ab\xC3", "\xE2" "ab\xC3", 4},
        {"cut short inside", "\xF0\x9F\x98.", "\xF0\x9F\x98.", 2},
        {"cut short, then a stray byte", "\xE2" "a\x82", "\xE2" "a?", 3},
        {"continuation byte past the length", "\xC3\xA9\x80z", "\xC3\xA9?z", 3},
        {"0xA9 past the length", "\xC3\xA9\xA9", "\xC3\xA9" "c", 2},
        {"truncated at the end", "a\xF0\x9F", "a\xF0\x9F", 2},
        {"six-byte lead, three bytes", "\xFC\x80\x80", "\xFC\x80\x80", 1},
        {"leading continuation bytes", "\x80\xBF" "a", "??a", 3},
        {"valid six-byte form", "\xFD\xBF\xBF\xBF\xBF\xBE", "\xFD\xBF\xBF\xBF\xBF\xBE", 1},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        CString const s = UTF8(c.bytes);
        // The expected bytes are stored the same way, so a row's stored form has to be one the
        // repair leaves alone to mean what it says.
        EXPECT_EQ(testing::PrintToString(s), testing::PrintToString(UTF8(c.stored)));
        EXPECT_EQ(s.Count(), c.count);
        ExpectWalksAgree(s);
    }
}

// Random bytes, mostly from 0x80-0xFF so that sequences are cut short, run
// long and begin with continuation bytes: once stored, every string walks the
// same both ways. A failing string prints as bytes for the table above.
TEST(CStrPos, WalksAgreeOnRandomBytes)
{
    // A fixed seed gives the same engine output on each run, so a failure can be repeated.
    std::mt19937 random(7031);
    // The distributions are over int because the standard does not allow char types there.
    std::uniform_int_distribution<int> length(1, 24), high(0x80, 0xFF), low(0x00, 0x7F), pick(0, 3);
    for (int round = 0; round < 3000; ++round) {
        std::string bytes(static_cast<std::size_t>(length(random)), '\0');
        for (char& b : bytes)
            b = static_cast<char>(pick(random) == 0 ? low(random) : high(random));
        CString const s = UTF8(bytes);
        SCOPED_TRACE(testing::PrintToString(s));
        ExpectWalksAgree(s);
        // Stops at the first bad string instead of reporting thousands.
        if (HasFailure())
            return;
    }
}

} // namespace
} // namespace Dravon
