/*
 * Exercises the UTF-8 routines: the lead-byte table, decoding and encoding of one character,
 * counting with repair, stepping and sizing, and conversion to and from UTF-16, wide cells, code
 * points and ASCII. The form covered is the older one of up to six bytes, with code points up to
 * 0x7FFFFFFE. A sequence cut short decodes as U+FFFD, and counting, stepping and decoding have to
 * agree on how many bytes it covers. The last test compares the results with ICU on valid text.
 */
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unicode/ustring.h>

#include "core/UTF8.h"

namespace Dravon {
namespace {

using Bytes = std::vector<unsigned char>;

TEST(UTF8, TableGivesSequenceLengthByLeadByte)
{
    // The ranges cover 0x00 to 0xFF without a gap. A length of 0 marks continuation bytes, which
    // can't begin a character, and 0xFE and 0xFF count as six-byte leads here.
    struct Row {
        int first, last;
        unsigned char length;
    } const rows[] = {
        {0x00, 0x7F, 1}, {0x80, 0xBF, 0}, {0xC0, 0xDF, 2}, {0xE0, 0xEF, 3},
        {0xF0, 0xF7, 4}, {0xF8, 0xFB, 5}, {0xFC, 0xFF, 6},
    };
    for (auto const& row : rows)
        for (int b = row.first; b <= row.last; ++b)
            EXPECT_EQ(gUTF8Bytes[b], row.length) << std::hex << b;
}

TEST(UTF8, Decode)
{
    // available is the number of bytes the decoder may read, and length the number it reports as
    // taken. A broken sequence takes its lead plus the continuation bytes that follow: E2 82 41
    // takes 2 and leaves 41.
    struct Case {
        char const* name;
        Bytes bytes;
        unsigned int available;
        unsigned int codePoint, length;
    } const cases[] = {
        {"ASCII", {0x41}, 1, 0x41, 1},
        {"two bytes", {0xC3, 0xA9}, 2, 0xE9, 2},
        {"three bytes", {0xE2, 0x82, 0xAC}, 3, 0x20AC, 3},
        {"four bytes", {0xF0, 0x9F, 0x98, 0x80}, 4, 0x1F600, 4},
        {"six bytes, largest", {0xFD, 0xBF, 0xBF, 0xBF, 0xBF, 0xBE}, 6, 0x7FFFFFFE, 6},
        {"overlong form decodes as its value", {0xC0, 0xAF}, 2, 0x2F, 2},
        {"extra continuation bytes are not taken", {0xC3, 0xA9, 0xA9}, 3, 0xE9, 2},
        // Used to decode as 0x81 of two bytes, swallowing the "A" that a
        // backward step finds as a character of its own.
        {"interrupted by ASCII", {0xC3, 0x41}, 2, 0xFFFD, 1},
        {"interrupted after a continuation byte", {0xE2, 0x82, 0x41}, 3, 0xFFFD, 2},
        {"interrupted by a lead byte", {0xFB, 0xFB, 0x2E}, 3, 0xFFFD, 1},
        {"lone continuation byte", {0xA9}, 1, 0xFFFD, 1},
        // Covers the bytes up to the end, as a forward step does (was 1).
        {"truncated by the end", {0xE2, 0x82}, 2, 0xFFFD, 2},
        {"truncated at the lead byte", {0xE2}, 1, 0xFFFD, 1},
        {"nothing available", {0x41}, 0, 0xFFFD, 0},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        // 99 is no row's length, so even the row that expects 0 shows that the call writes it.
        unsigned int length = 99;
        EXPECT_EQ(DecodeUTF8(c.bytes.data(), length, c.available), c.codePoint);
        EXPECT_EQ(length, c.length);
    }
    unsigned int length = 0;
    unsigned char const lone = 0xA9;
    // Without a byte limit a stray byte still reports length 1; a length of 0 would keep a
    // decoding loop in place.
    EXPECT_EQ(DecodeUTF8(&lone, length), 0xFFFDu) << "the unbounded form steps too";
    EXPECT_EQ(length, 1u);
}

TEST(UTF8, Encode)
{
    // Rows sit on both sides of a length change, such as 0x7FF as DF BF and 0x800 as E0 A0 80. The
    // last two lie above the largest value encoded and come out as EF BF BD, which is U+FFFD.
    struct Case {
        unsigned int codePoint;
        Bytes bytes;
    } const cases[] = {
        {0x41, {0x41}},
        {0x7F, {0x7F}},
        {0x80, {0xC2, 0x80}},
        {0x7FF, {0xDF, 0xBF}},
        {0x800, {0xE0, 0xA0, 0x80}},
        {0xFFFF, {0xEF, 0xBF, 0xBF}},
        {0x10000, {0xF0, 0x90, 0x80, 0x80}},
        {0x1FFFFF, {0xF7, 0xBF, 0xBF, 0xBF}},
        {0x200000, {0xF8, 0x88, 0x80, 0x80, 0x80}},
        {0x4000000, {0xFC, 0x84, 0x80, 0x80, 0x80, 0x80}},
        {0x7FFFFFFE, {0xFD, 0xBF, 0xBF, 0xBF, 0xBF, 0xBE}},
        {0x7FFFFFFF, {0xEF, 0xBF, 0xBD}},
        {0xFFFFFFFF, {0xEF, 0xBF, 0xBD}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.codePoint);
        unsigned char out[6] = {};
        unsigned int const length = EncodeUTF8(c.codePoint, out);
        EXPECT_EQ(Bytes(out, out + length), c.bytes);
        EXPECT_EQ(EncodeUTF8Size(c.codePoint), c.bytes.size());
        // The two values above the limit were written as U+FFFD and would decode to that, so they
        // are left out of the round trip.
        if (c.codePoint < 0x7FFFFFFF) {
            unsigned int decodedLength;
            EXPECT_EQ(DecodeUTF8(out, decodedLength, length), c.codePoint);
        }
    }
}

TEST(UTF8, CountAndRepair)
{
    // repair decides what happens at a continuation byte that belongs to no sequence: with it the
    // byte is overwritten and counted, without it the count ends there, so 61 80 62 gives 3 or 1.
    // A stray 0xA9 becomes 'c' in both modes, yet stays as it is inside C3 A9. A sequence cut
    // short counts as one character and isn't changed.
    struct Case {
        char const* name;
        Bytes bytes;
        bool repair;
        unsigned int count;
        Bytes after;
    } const cases[] = {
        {"0xA9 becomes c without repair", {0x61, 0xA9, 0x62}, false, 3, {0x61, 'c', 0x62}},
        {"0xA9 becomes c with repair", {0x61, 0xA9, 0x62}, true, 3, {0x61, 'c', 0x62}},
        {"stray byte ends the count", {0x61, 0x80, 0x62}, false, 1, {0x61, 0x80, 0x62}},
        {"stray byte repaired", {0x61, 0x80, 0x62}, true, 3, {0x61, '?', 0x62}},
        {"multi-byte characters", {0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0x61}, false, 3, {0xC3, 0xA9, 0xE2, 0x82, 0xAC, 0x61}},
        {"truncated tail counts once", {0x61, 0xE2, 0x82}, false, 2, {0x61, 0xE2, 0x82}},
        {"lead bytes cut short by others", {0x00, 0x00, 0xFB, 0xFB, 0x2E, 0x2E, 0x2E}, false, 7,
         {0x00, 0x00, 0xFB, 0xFB, 0x2E, 0x2E, 0x2E}},
        {"sequence cut short, then a stray byte", {0xE2, 0x41, 0x82}, true, 3, {0xE2, 0x41, '?'}},
        {"continuation byte past the length repaired", {0xC3, 0xA9, 0x80}, true, 2, {0xC3, 0xA9, '?'}},
        {"continuation byte past the length ends the count", {0xC3, 0xA9, 0x80}, false, 1, {0xC3, 0xA9, 0x80}},
        {"0xA9 past the length becomes c", {0xC3, 0xA9, 0xA9}, false, 2, {0xC3, 0xA9, 'c'}},
        {"six-byte lead at the end", {0xFC}, true, 1, {0xFC}},
        {"empty", {}, true, 0, {}},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = c.bytes;
        EXPECT_EQ(CountUTF8Chars(bytes.data(), static_cast<unsigned int>(bytes.size()), c.repair, '?'), c.count);
        EXPECT_EQ(bytes, c.after);
    }
}

// A forward step takes the lead byte and only the continuation bytes that
// belong to it; sizing n characters adds such steps.
TEST(UTF8, StepsStopWhereASequenceIsCutShort)
{
    struct Case {
        char const* name;
        Bytes bytes;
        unsigned int step;
    } const cases[] = {
        {"ASCII", {0x41, 0x42}, 1},
        {"whole sequence", {0xE2, 0x82, 0xAC, 0x41}, 3},
        {"six bytes", {0xFD, 0xBF, 0xBF, 0xBF, 0xBF, 0xBE}, 6},
        {"continuation byte", {0x80, 0x80}, 1},
        {"extra continuation byte left for the next step", {0xC3, 0xA9, 0xA9}, 2},
        {"cut by ASCII after the lead", {0xE2, 0x41, 0x41}, 1},
        {"cut by ASCII inside", {0xF0, 0x9F, 0x98, 0x2E}, 3},
        {"cut by a lead byte", {0xFB, 0xFB, 0x2E, 0x2E, 0x2E}, 1},
        {"cut by the end", {0xFC, 0x80, 0x80}, 3},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(StepUTF8(c.bytes.data(), static_cast<unsigned int>(c.bytes.size())), c.step);
    }
    // Each FB announces five bytes but no continuation byte follows, so the seven bytes are seven
    // characters. Going by the announced length would swallow the 2E bytes.
    Bytes const text = {0x00, 0x00, 0xFB, 0xFB, 0x2E, 0x2E, 0x2E};
    EXPECT_EQ(SizeUTF8Range(text.data(), 3, 7), 3u);
    EXPECT_EQ(SizeUTF8Range(text.data(), 7, 7), 7u);
    unsigned int codePoints[7] = {};
    EXPECT_EQ(UTF8_Unicode(text.data(), 7, codePoints, 7), 7u);
    EXPECT_EQ(codePoints[3], 0xFFFDu);
    EXPECT_EQ(codePoints[4], 0x2Eu);
}

TEST(UTF8, RangeSizeAndRepeat)
{
    Bytes const text = {0x61, 0xC3, 0xA9, 0xE2, 0x82, 0xAC};
    EXPECT_EQ(SizeUTF8Range(text.data(), 0), 0u);
    EXPECT_EQ(SizeUTF8Range(text.data(), 2), 3u);
    EXPECT_EQ(SizeUTF8Range(text.data(), 3), 6u);
    EXPECT_EQ(SizeUTF8Range(text.data(), 9, 5), 5u) << "bounded by the bytes available";
    EXPECT_EQ(SizeUTF8Char(text.data() + 3), 3u);

    unsigned char const eAcute[] = {0xC3, 0xA9};
    Bytes out(8, 0);
    RepeatUTF8Char(eAcute, 2, 3, out.data());
    EXPECT_EQ(out, (Bytes{0xC3, 0xA9, 0xC3, 0xA9, 0xC3, 0xA9, 0, 0}));
    Bytes untouched(8, 0);
    // Seven bytes is more than a character can have, and zero repeats ask for nothing, so neither
    // call writes.
    RepeatUTF8Char(eAcute, 7, 3, untouched.data());
    RepeatUTF8Char(eAcute, 2, 0, untouched.data());
    EXPECT_EQ(untouched, Bytes(8, 0));
}

TEST(UTF8, ToUTF16AndBack)
{
    Bytes const smiley = {0xF0, 0x9F, 0x98, 0x80};
    unsigned short units[4] = {};
    // The third argument counts characters and the result counts units. U+1F600 less 0x10000 is
    // 0xF600, whose upper ten bits 0x3D and lower ten 0x200 give D83D and DE00.
    EXPECT_EQ(UTF8_UTF16(smiley.data(), units, 1), 2u);
    EXPECT_EQ(units[0], 0xD83D);
    EXPECT_EQ(units[1], 0xDE00);

    unsigned char out[12] = {};
    // count goes in as units and comes back as characters.
    unsigned int count = 2;
    EXPECT_EQ(UTF16_UTF8(units, out, count), 4u);
    EXPECT_EQ(count, 1u) << "a joined pair is one character";
    EXPECT_EQ(Bytes(out, out + 4), smiley);

    // A surrogate without a partner is encoded like any other 16-bit value, in three bytes, so its
    // value isn't lost.
    unsigned short const lone[] = {0xD83D};
    count = 1;
    EXPECT_EQ(UTF16_UTF8(lone, out, count), 3u);
    EXPECT_EQ(Bytes(out, out + 3), (Bytes{0xED, 0xA0, 0xBD}));
    EXPECT_EQ(count, 1u);

    // Beyond U+10FFFF there is no UTF-16 form.
    Bytes const big = {0xF8, 0x88, 0x80, 0x80, 0x80};
    EXPECT_EQ(UTF8_UTF16(big.data(), units, 1), 1u);
    EXPECT_EQ(units[0], 0xFFFD);
}

TEST(UTF8, WideCellsHoldUTF16Units)
{
    Bytes const text = {0x41, 0xF0, 0x9F, 0x98, 0x80};
    wchar_t cells[4] = {};
    // A pair takes two cells even where wchar_t could hold the whole code point: one cell for 41
    // and two for the next character.
    EXPECT_EQ(UTF8_WChar(text.data(), cells, 2), 3u);
    EXPECT_EQ(cells[1], 0xD83D);
    unsigned char out[24] = {};
    unsigned int count = 3;
    EXPECT_EQ(WChar_UTF8(cells, out, count), 5u);
    EXPECT_EQ(count, 2u);
    // A cell above 0xFFFF is no surrogate, whatever its low bits; it is
    // encoded as it stands.
    wchar_t const wide[] = {0x1D800, 0xDC00};
    // Cut to 16 bits, the first cell would read D800 and join with DC00. Kept apart, they take
    // four and three bytes and count as two characters.
    count = 2;
    EXPECT_EQ(WChar_UTF8(wide, out, count), 4u + 3u);
    EXPECT_EQ(count, 2u);
}

TEST(UTF8, BoundedDecodingStopsAtTheEnd)
{
    // Four characters asked for, the second cut short by the end: it is one
    // character, U+FFFD, as counting takes it, and nothing is read past the
    // three bytes.
    Bytes const text = {0x61, 0xF0, 0x9F};
    unsigned int codePoints[4] = {};
    EXPECT_EQ(UTF8_Unicode(text.data(), 3, codePoints, 4), 2u);
    EXPECT_EQ(codePoints[1], 0xFFFDu);
}

TEST(UTF8, UnicodeAndASCII)
{
    unsigned int const codePoints[] = {0x41, 0xE9, 0x20AC};
    unsigned char out[18] = {};
    EXPECT_EQ(Unicode_UTF8(codePoints, out, 3), 6u);
    EXPECT_EQ(Bytes(out, out + 6), (Bytes{0x41, 0xC3, 0xA9, 0xE2, 0x82, 0xAC}));

    // The literal is split because B is a hex digit and would otherwise be read as part of the
    // escape.
    char text[] = "A\xE9" "B";
    unsigned char ascii[3];
    EXPECT_EQ(ASCII_UTF8(text, ascii, 3), 3u);
    // Each source byte gives one output byte, with '?' for one above 0x7F, so the in-place call
    // below can't overrun bytes it has yet to read.
    EXPECT_EQ(Bytes(ascii, ascii + 3), (Bytes{'A', '?', 'B'}));
    // In place: the destination may overlap the source.
    ASCII_UTF8(text, reinterpret_cast<unsigned char*>(text), 3);
    EXPECT_STREQ(text, "A?B");
}

// ICU is the oracle for valid text: random code points of every plane (no
// surrogates), to UTF-16 through our routines and through ICU, and back.
TEST(UTF8, MatchesICUOnValidText)
{
    std::mt19937 random(20240611);
    std::uniform_int_distribution<unsigned int> plane(0, 3), value(0, 0x10FFFF);
    for (int round = 0; round < 200; ++round) {
        std::vector<unsigned int> codePoints;
        for (int i = 0; i < 40; ++i) {
            unsigned int c = value(random);
            // The masks bring in short characters; unmasked values are mostly above 0xFFFF and
            // would rarely test the one- and two-byte forms.
            switch (plane(random)) {
            case 0: c &= 0x7F; break;
            case 1: c &= 0x7FF; break;
            case 2: c &= 0xFFFF; break;
            default: break;
            }
            // A surrogate code point is not valid text and ICU would refuse it, so it is moved
            // just past the range.
            if (c >= 0xD800 && c <= 0xDFFF)
                c = 0xE000;
            codePoints.push_back(c);
        }
        Bytes utf8(codePoints.size() * 6);
        unsigned int const bytes = Unicode_UTF8(codePoints.data(), utf8.data(), 40);

        std::vector<unsigned short> ours(80);
        unsigned int const units = UTF8_UTF16(utf8.data(), bytes, ours.data(), 40);
        std::vector<UChar> icu(80);
        int32_t icuUnits = 0;
        UErrorCode status = U_ZERO_ERROR;
        u_strFromUTF8(icu.data(), 80, &icuUnits, reinterpret_cast<char const*>(utf8.data()),
                      static_cast<int32_t>(bytes), &status);
        // If forty pairs fill the 80 units, ICU has no room for a terminator, which it reports as
        // a warning that still counts as success.
        ASSERT_TRUE(U_SUCCESS(status));
        ASSERT_EQ(units, static_cast<unsigned int>(icuUnits)) << "round " << round;
        for (unsigned int i = 0; i < units; ++i)
            ASSERT_EQ(ours[i], icu[i]) << "round " << round << " unit " << i;

        // A single unit needs at most three bytes, and a pair four for its two units.
        Bytes back(units * 3);
        unsigned int count = units;
        unsigned int const backBytes = UTF16_UTF8(ours.data(), back.data(), count);
        std::vector<char> icuBack(units * 4);
        int32_t icuBytes = 0;
        u_strToUTF8(icuBack.data(), static_cast<int32_t>(icuBack.size()), &icuBytes, icu.data(), icuUnits, &status);
        ASSERT_TRUE(U_SUCCESS(status));
        ASSERT_EQ(backBytes, static_cast<unsigned int>(icuBytes));
        EXPECT_EQ(std::string(back.begin(), back.begin() + backBytes), std::string(icuBack.data(), icuBytes));
        EXPECT_EQ(count, 40u);
    }
}

} // namespace
} // namespace Dravon
