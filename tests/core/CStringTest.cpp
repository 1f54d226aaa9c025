/*
 * Checks the text and the storage of CString: building it from each kind of source, sharing data
 * between copies until one changes, editing, comparing, hashing, and its behaviour under threads
 * and failed allocations. Text goes in through UTF8 and comes out through BytesOf, so the
 * expectations are exact bytes. The storage tests read the heap counters of plat::testing before
 * and after an operation, which shows whether a block was shared, reused or replaced even where
 * the text looks the same.
 */
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include "core/CException.h"
#include "core/CStrData.h"
#include "core/CString.h"
#include "plat/testing/Memory.h"

namespace Dravon {
namespace {

namespace pt = plat::testing;

std::string BytesOf(CString const& s)
{
    // GetUTF8 delivers a size, so zero bytes inside the string are kept and the zero-termination
    // test can check them.
    CArray<unsigned char, CObjectBlock> out;
    s.GetUTF8(out);
    return std::string(reinterpret_cast<char const*>(out.Data()), out.Size());
}

CString UTF8(std::string const& bytes)
{
    CString s;
    s.AssignUTF8(reinterpret_cast<unsigned char const*>(bytes.data()), static_cast<unsigned int>(bytes.size()));
    return s;
}

std::size_t HeapCalls()
{
    auto const calls = pt::GetHeapCalls();
    // Frees count too, so an unchanged sum also rules out giving back a block.
    return calls.allocs + calls.resizes + calls.frees;
}

TEST(CString, AssignmentFromEverySourceKind)
{
    CString const source = UTF8("h\xC3\xA9llo");
    struct Case {
        char const* name;
        CString string;
        // A code point beyond the six-byte form becomes U+FFFD (EF BF BD), while the wide cell
        // 0x7FFFFFFE still gets six bytes. Two wide cells holding a surrogate pair join into one
        // character, U+1F600.
        std::string bytes;
        // Characters, not bytes: the source has 5 characters in 6 bytes, and positions 1 to 3 cut
        // out two characters in 3 bytes. A count past the end is clipped, so 99 from index 3 gives
        // "lo".
        unsigned int count;
    };
    Case const cases[] = {
        {"default", CString(), "", 0},
        {"code point", CString(0xE9u), "\xC3\xA9", 1},
        {"code point repeated", CString(0x20ACu, 2), "\xE2\x82\xAC\xE2\x82\xAC", 2},
        {"code point repeated 0 times", CString(0x41u, 0), "", 0},
        {"code point above the six-byte range", CString(0xFFFFFFFFu), "\xEF\xBF\xBD", 1},
        {"copy", CString(source), "h\xC3\xA9llo", 5},
        {"concatenation", CString(source, CString("!")), "h\xC3\xA9llo!", 6},
        {"between positions", CString(source, CStrPos(source, 1), CStrPos(source, 3)), "\xC3\xA9l", 2},
        {"positions reversed", CString(source, CStrPos(source, 3), CStrPos(source, 1)), "", 0},
        {"count from a position", CString(source, CStrPos(source, 1), 2u), "\xC3\xA9l", 2},
        {"count from an index", CString(source, 3u, 99u), "lo", 2},
        {"index past the end", CString(source, 9u, 1u), "", 0},
        {"7-bit text", CString("abc"), "abc", 3},
        {"7-bit text, high byte", CString("a\xE9z"), "a?z", 3},
        {"null text", CString(static_cast<char const*>(nullptr)), "", 0},
        {"first bytes", CString("abcdef", 2u), "ab", 2},
        {"bytes from an offset", CString("abcdef", 2u, 3u), "cde", 3},
        {"wide text", CString(L"h\u00E9"), "h\xC3\xA9", 2},
        {"wide surrogate pair", CString(L"\xD83D\xDE00", 2u), "\xF0\x9F\x98\x80", 1},
        {"wide cell above 0xFFFF", CString(L"\x10000", 1u), "\xF0\x90\x80\x80", 1},
        {"wide cell at the six-byte limit", CString(L"\x7FFFFFFE", 1u), "\xFD\xBF\xBF\xBF\xBF\xBE", 1},
        {"wide from an offset", CString(L"abcd", 1u, 2u), "bc", 2},
        {"wide null", CString(static_cast<wchar_t const*>(nullptr)), "", 0},
        {"std::wstring", CString(std::wstring(L"xy")), "xy", 2},
        {"UTF-8 repaired", UTF8("a\x80" "b\xA9"), "a?bc", 4},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(BytesOf(c.string), c.bytes);
        EXPECT_EQ(c.string.Count(), c.count);
        EXPECT_EQ(c.string.Bytes(), c.bytes.size());
        EXPECT_EQ(c.string.IsEmpty(), c.count == 0);
        if (c.bytes.empty()) {
            EXPECT_TRUE(c.string.Equals(CString())) << "an empty result holds no data";
        }
    }
}

TEST(CString, AssignmentOperatorsEmptyTheString)
{
    CString s("text");
    s = "";
    EXPECT_TRUE(s.Equals(CString()));
    s = "more";
    s = static_cast<char const*>(nullptr);
    EXPECT_TRUE(s.IsEmpty());
    s = L"wide";
    EXPECT_EQ(BytesOf(s), "wide");
    s = L"";
    EXPECT_TRUE(s.Equals(EmptyString));
    s.SetWString(L"abc");
    // Repeating a character 0 times empties the string instead of leaving "abc".
    s.Assign(0x41u, 0);
    EXPECT_TRUE(s.Equals(EmptyString));
}

TEST(CString, CopiesShareUntilOneChanges)
{
    pt::ScopedMemoryControls controls;
    CString original("shared text");
    // Taken once the first string exists, so only the copying is measured.
    std::size_t const before = HeapCalls();
    CString copy(original);
    CString assigned;
    assigned = copy;
    EXPECT_EQ(HeapCalls(), before) << "copying costs no allocation";

    // Made before the second count is taken, so that count covers nothing but the second Append.
    CString const bang("!"), bangs("!!");
    copy.Append(bang);
    EXPECT_EQ(BytesOf(copy), "shared text!");
    EXPECT_EQ(BytesOf(original), "shared text");
    EXPECT_EQ(BytesOf(assigned), "shared text");

    // The only holder changes in place, without the allocator while the
    // length stays in its 16-byte granule.
    std::size_t const alone = HeapCalls();
    // 12 bytes grow to 14, still within the first 16.
    copy.Append(bangs);
    EXPECT_EQ(HeapCalls(), alone);
    EXPECT_EQ(BytesOf(copy), "shared text!!!");
}

// The pointer lasts only as long as the text it points into, so the text passed must outlive its
// use; the case below passes a static one.
unsigned char const* UTF8Bytes(std::string const& text) { return reinterpret_cast<unsigned char const*>(text.c_str()); }

// A string that alone holds data made here, so the test sees its bytes.
CString SoleHolder(std::string const& text, CStrData*& data)
{
    data = new CStrData;
    data->Reallocate(static_cast<unsigned int>(text.size()));
    std::memcpy(data->mData, text.data(), text.size());
    // The byte count serves as the character count, which holds for 7-bit text alone.
    data->mChars = static_cast<unsigned int>(text.size());
    CString s;
    // Hands the new data over to the string: nothing is released here, and the test later expects
    // a reference count of 1. The caller's pointer is only a view and may dangle once the string
    // takes other storage.
    s.ReplaceData(data);
    return s;
}

// Assigning text to the only holder reallocates its data in place: within
// the 16-byte granule the allocator is not called at all. Only a source that
// lies in the string's own bytes makes it take new storage (the checker sees
// a read of freed bytes otherwise).
TEST(CString, AssigningToTheOnlyHolderReusesItsStorage)
{
    std::size_t const kUncounted = SIZE_MAX;
    std::string const old(40, 'o');              // 48 bytes of storage
    // Static, because the cases hold plain function pointers, and a lambda that captures does not
    // convert to one.
    static std::string const letters(38, 'l');  // the same granule
    static std::string const euros = [] { // twelve three-byte characters, the same granule
        std::string text;
        for (int i = 0; i < 12; ++i)
            text += "\xE2\x82\xAC";
        return text;
    }();
    static std::u16string const units(40, u'u');
    struct Case {
        char const* name;
        void (*assign)(CString&, unsigned char const* own);
        // Storage is rounded up to 16 bytes: 36, 38 and 40 bytes of text all need 48, as the old
        // text does, while 3 need 16 and 50 need 64, which costs one call.
        std::string text;
        std::size_t heapCalls; // around the assignment
        // False also where the old data may be gone after the assignment, so that it is not read.
        bool inPlace;
    } const cases[] = {
        {"7-bit text", [](CString& s, unsigned char const*) { s.Assign(letters.c_str()); }, letters, 0, true},
        {"UTF-8", [](CString& s, unsigned char const*) { s.AssignUTF8(UTF8Bytes(euros)); }, euros, 0, true},
        {"converted text",
         [](CString& s, unsigned char const*) {
             s.AssignUTF16(reinterpret_cast<unsigned short const*>(units.data()), 40u);
         },
         std::string(40, 'u'), 1, true}, // its scratch block
        {"fewer granules", [](CString& s, unsigned char const*) { s.Assign("xyz"); }, "xyz", 1, false},
        {"more granules", [](CString& s, unsigned char const*) { s.Assign(std::string(50, 'm').c_str()); },
         std::string(50, 'm'), 1, false},
        {"a part of its own text", [](CString& s, unsigned char const* own) { s.AssignUTF8(own, 2u, 4u); }, "oooo",
         kUncounted, false},
        {"a part of its own text as 7-bit text",
         [](CString& s, unsigned char const* own) { s.Assign(reinterpret_cast<char const*>(own), 30u, 3u); }, "ooo",
         kUncounted, false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        pt::ScopedMemoryControls controls;
        CStrData* data = nullptr;
        CString s = SoleHolder(old, data);
        unsigned char const* const storage = data->mData;
        auto const before = pt::GetHeapCalls();
        c.assign(s, storage);
        auto const after = pt::GetHeapCalls();
        EXPECT_EQ(BytesOf(s), c.text);
        if (c.heapCalls != kUncounted)
            EXPECT_EQ(after.allocs + after.resizes - before.allocs - before.resizes, c.heapCalls);
        // The data is read only when it must still be the string's own. HasFailure covers earlier
        // rows as well, so after one failure this check is skipped for the rest.
        if (c.inPlace && !HasFailure()) {
            // Still the string's own data, so still alive.
            EXPECT_EQ(data->mData, storage);
            EXPECT_EQ(data->mRefCount, 1);
        }
    }
}

TEST(CString, MakeCopyAndCopyUnshare)
{
    CString const original("abc");
    CString s;
    s.MakeCopy(original);
    s.AdjustData(0, 1, 1);
    s.Copy(); // already alone: nothing
    EXPECT_TRUE(s.Equals(original));
    CString t(original);
    // t shares the data of original, so the resize must give t its own before shortening it.
    t.ResizeData(2);
    t.SetWString(L"");
    EXPECT_EQ(BytesOf(original), "abc");
}

TEST(CString, DataManagementKeepsSharingRules)
{
    CString const original("abcdefgh");
    struct Case {
        char const* name;
        void (*op)(CString&);
        // AdjustData takes an offset, the bytes to remove and the bytes to add: 2, 3, 0 turns
        // abcdefgh into abfgh, and 2, 0, 2 opens a gap of two unwritten bytes, shown here as '?'.
        std::string after;
    } const cases[] = {
        {"reallocate shared: fresh data, old untouched", [](CString& s) { s.ReallocateData(3); }, "???"},
        {"resize shared keeps the prefix", [](CString& s) { s.ResizeData(3); }, "abc"},
        {"resize to 0 empties", [](CString& s) { s.ResizeData(0); }, ""},
        {"adjust grows a gap", [](CString& s) { s.AdjustData(2, 0, 2); }, "ab??cdefgh"},
        {"adjust removes", [](CString& s) { s.AdjustData(2, 3, 0); }, "abfgh"},
        {"adjust removing all empties", [](CString& s) { s.AdjustData(0, 8, 0); }, ""},
        {"isolate drops the reference", [](CString& s) { s.IsolateData(); }, ""},
        {"clone copies", [](CString& s) { s.CloneData(); }, "abcdefgh"},
        {"replace with other data", [](CString& s) { CString o("xy"); s.ClearData(); s.Assign(o); }, "xy"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case starts on shared data, so an operation that wrote in place would show in
        // original at the end of the loop.
        CString s(original);
        c.op(s);
        std::string bytes = BytesOf(s);
        // Bytes the caller has not written yet are unspecified.
        for (std::size_t i = 0; i < bytes.size() && i < c.after.size(); ++i)
            if (c.after[i] == '?')
                bytes[i] = '?';
        EXPECT_EQ(bytes, c.after);
        EXPECT_EQ(BytesOf(original), "abcdefgh");
    }
}

TEST(CString, AdjustOutsideTheTextIsRefused)
{
    CString s("abc");
    // 2 + 5 goes past the 3 bytes. The refusal must leave the text whole, with nothing removed up
    // to the end.
    EXPECT_THROW(s.AdjustData(2, 5, 0), CSystemError);
    EXPECT_EQ(BytesOf(s), "abc");
}

TEST(CString, ZeroTermination)
{
    CString s("ab");
    s.ZeroTerminate();
    // The explicit 3 keeps the zero byte in the expected text; it counts as a character of the
    // string.
    EXPECT_EQ(BytesOf(s), std::string("ab\0", 3));
    EXPECT_EQ(s.Count(), 3u);
    s.ZeroTerminate();
    EXPECT_EQ(s.Count(), 3u) << "already terminated";
    s.UnZeroTerminate();
    EXPECT_EQ(BytesOf(s), "ab");
    EXPECT_EQ(s.Count(), 2u);
    s.UnZeroTerminate();
    EXPECT_EQ(BytesOf(s), "ab");

    CString e;
    e.ZeroTerminate();
    EXPECT_EQ(e.Count(), 1u);
    // The zero was the string's only character, so removing it must lead back to the state of a
    // default string.
    e.UnZeroTerminate();
    EXPECT_TRUE(e.Equals(CString()));
}

TEST(CString, InsertIntoItself)
{
    CString s("ab");
    // Source and target are the same bytes, so the insert must not read "ab" after its own tail
    // has moved. a + ab + b gives "aabb".
    s.Insert(CStrPos(s, 1), s);
    EXPECT_EQ(BytesOf(s), "aabb");
    EXPECT_EQ(s.Count(), 4u);
    CString t("xy");
    t.Append(t);
    EXPECT_EQ(BytesOf(t), "xyxy");
}

TEST(CString, Queries)
{
    // Six ASCII characters and one of two bytes: 7 characters, 8 bytes, the last one starting at
    // offset 6.
    CString const s = UTF8("$$$/a=\xC3\xA9");
    EXPECT_TRUE(s.IsYarlet());
    EXPECT_FALSE(CString("$$").IsYarlet());
    // Three dollars in all, but not at the front.
    EXPECT_FALSE(CString("$x$$").IsYarlet());
    EXPECT_EQ(s.Count(), 7u);
    EXPECT_EQ(s.Bytes(), 8u);
    EXPECT_EQ(s.First().ByteOffset(), 0u);
    EXPECT_EQ(s.End().ByteOffset(), 8u);
    EXPECT_EQ(s.Last().ByteOffset(), 6u);
    EXPECT_TRUE(s.NotEmpty());
}

TEST(CString, Equality)
{
    CString const abc("abc");
    struct Case {
        char const* name;
        CString a, b;
        bool equal;
    } const cases[] = {
        {"both empty", CString(), CString(), true},
        {"same data", abc, abc, true},
        {"equal text", CString("abc"), CString("abc"), true},
        {"one empty", CString(), abc, false},
        {"different length", CString("ab"), abc, false},
        {"last byte differs", CString("abd"), abc, false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a.Equals(c.b), c.equal);
        EXPECT_EQ(c.a.NotEquals(c.b), !c.equal);
    }
}

TEST(CString, EqualsASCII)
{
    struct Case {
        char const* name;
        CString string;
        char const* text;
        bool equal;
    } const cases[] = {
        {"equal", CString("abc"), "abc", true},
        {"the text is longer", CString("abc"), "abcd", false},
        {"the text is shorter", CString("abc"), "ab", false},
        {"a null text", CString("abc"), nullptr, false},
        {"both null", CString(), nullptr, true},
        // The empty string's handle is null, an empty text is not.
        {"a null handle and an empty text", CString(), "", false},
        {"an empty text against text", CString("a"), "", false},
        // A zero byte in the string: the text ends there, the string does not.
        {"a zero byte in the string", CString("a\0b", 3u), "a", false},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.string.EqualsASCII(static_cast<void const*>(c.text)), c.equal);
    }

    CString const abc("abc");
    EXPECT_TRUE(abc.EqualsASCII(CString("abc")));
    EXPECT_TRUE(CString().EqualsASCII(CString()));
    EXPECT_FALSE(abc.EqualsASCII(CString("ab")));
    // Between two strings a zero byte ends the comparison with x and y unread, whereas the pointer
    // form above finds "a\0b" and "a" different.
    EXPECT_TRUE(CString("a\0x", 3u).EqualsASCII(CString("a\0y", 3u))) << "stops at the first zero byte";
}

TEST(CString, CompareFlags)
{
    struct Case {
        char const* name;
        CString a, b;
        bool caseSensitive, diacriticSensitive, localeAware;
        // Exactly -1, 0 or 1. Capitals come after small letters here, against the order of their
        // bytes (0x41 and 0x61), and an accented letter equals its base letter plus combining
        // accent even with both flags on.
        int result;
    } const cases[] = {
        {"both empty", CString(), CString(), true, true, false, 0},
        {"empty first", CString(), CString("a"), true, true, false, -1},
        {"empty second", CString("a"), CString(), true, true, false, 1},
        {"case counts", CString("ABC"), CString("abc"), true, true, false, 1},
        {"case ignored", CString("ABC"), CString("abc"), false, true, false, 0},
        {"accent counts", UTF8("\xC3\xA9"), CString("e"), true, true, false, 1},
        {"accent ignored", UTF8("\xC3\xA9"), CString("e"), true, false, false, 0},
        {"locale aware", CString("a"), CString("b"), true, true, true, -1},
        {"composed equals decomposed", UTF8("\xC3\xA9"), UTF8("e\xCC\x81"), true, true, false, 0},
        {"order", CString("apple"), CString("banana"), true, true, false, -1},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.a.Compare(c.b, c.caseSensitive, c.diacriticSensitive, c.localeAware), c.result);
    }
    CString const upper("ABC"), lower("abc");
    EXPECT_FALSE(upper.LessThan(lower));
    EXPECT_TRUE(upper.GreaterThan(lower));
    EXPECT_TRUE(upper.GreaterOrEquals(upper));
    EXPECT_TRUE(lower.LessOrEquals(upper));
}

TEST(CString, HashCode32)
{
    EXPECT_EQ(CString().HashCode32(), 0u);
    EXPECT_EQ(CString("a").HashCode32(), 97u);
    EXPECT_EQ(CString("abcd").HashCode32(), 2987074u);
    EXPECT_EQ(CString("abcde").HashCode32(), 92599374u);
    EXPECT_EQ(CString("\xFF", 1u).HashCode32(), CString("?").HashCode32()) << "7-bit assignment";
    // 195 * 31 + 169 = 6214. Taken as signed, the bytes would enter as -61 and -87 and give
    // another value.
    EXPECT_EQ(UTF8("\xC3\xA9").HashCode32(), 0xC3u * 31 + 0xA9u) << "bytes enter unsigned";

    // From 32 bytes on, the first half (rounded down to 16) is XOR-folded in
    // 4-byte words, so swapping two of its words keeps the hash; below 32
    // every byte goes through the multiply steps.
    for (unsigned int length : {31u, 32u, 33u, 47u, 64u}) {
        SCOPED_TRACE(length);
        std::string text(length, 'x');
        for (unsigned int i = 0; i < length; ++i)
            text[i] = static_cast<char>('a' + i % 26);
        // Exchanges "abcd" and "efgh". Both lie in the first 16 bytes, which are folded for each
        // tested length from 32 on, and XOR does not see their order; at 31 the hashes must
        // differ.
        std::string swapped = text;
        std::swap_ranges(swapped.begin(), swapped.begin() + 4, swapped.begin() + 4);
        bool const folded = length >= 32;
        EXPECT_EQ(CString(text.c_str()).HashCode32() == CString(swapped.c_str()).HashCode32(), folded);
    }
}

TEST(CString, ReferenceCountsSurviveManyThreads)
{
    CString const shared("text shared by every thread");
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            // Each round takes and gives back two references, 40000 over the four threads. A lost
            // update would free the text too early or leave the count too high.
            for (int i = 0; i < 5000; ++i) {
                CString copy(shared);
                CString other;
                other = copy;
            }
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(BytesOf(shared), "text shared by every thread");
    CString last(shared);
    // With two holders the append must unshare. A count that had dropped too low would let it
    // write into the text of shared.
    last.Append(CString("."));
    EXPECT_EQ(BytesOf(shared), "text shared by every thread") << "the count came back to one holder";
}

TEST(CString, AllocationFailureLeavesTheStringAlone)
{
    pt::ScopedMemoryControls controls;
    CString s("abc");
    CString const more("defghijklmnopqrstuvwxyz");
    // Set after both strings exist, so the failure hits the append. 3 + 23 bytes exceed the
    // 16-byte granule, which forces a call to the allocator.
    pt::FailAllocation(1);
    EXPECT_THROW(s.Append(more), CSystemError);
    EXPECT_EQ(BytesOf(s), "abc");
    EXPECT_EQ(s.Count(), 3u);
}

TEST(CString, PrintsForTestFailures)
{
    // The bytes other than the plain letter come out as hex. Escaping the quote keeps it apart
    // from the closing one, and the accented letter shows as its two bytes.
    EXPECT_EQ(testing::PrintToString(UTF8("a\"\xC3\xA9")), "\"a\\x22\\xC3\\xA9\"");
}

} // namespace
} // namespace Dravon
