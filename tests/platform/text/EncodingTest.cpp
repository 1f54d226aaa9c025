/*
 * Checks conversion between text encodings: how an encoding number is built, which pairs can be
 * created, and what comes out for good, unmappable, broken or oversized input. The tests convert
 * through Convert, which makes a new converter each time, so no state carries over from one call
 * to the next.
 */
#include <string>

#include <gtest/gtest.h>

#include "plat/text/Encoding.h"

namespace text = plat::text;

namespace {

text::TextEncoding const kUTF8
    = text::CreateTextEncoding(text::kTextEncodingUnicodeV3_0, 0, text::kUnicodeUTF8Format);
// With these flags a character the target lacks becomes a substitute; with 0 it stops the
// conversion with an error.
constexpr std::uint32_t kLoose = text::kUnicodeUseFallbacks | text::kUnicodeLooseMappings;

struct Result {
    int status;
    std::string bytes;
};

Result Convert(text::TextEncoding from, text::TextEncoding to, std::string const& in, std::uint32_t flags,
               std::size_t capacity = 256)
{
    auto converter = text::TextConverter::Create(from, to);
    EXPECT_NE(converter, nullptr);
    // ASSERT can't be used in a function that returns a value, so a missing converter is recorded
    // above and answered with -1 here.
    if (!converter)
        return {-1, {}};
    std::string out(capacity, '\0');
    std::size_t length = 0;
    int const status = converter->Convert(in.data(), in.size(), out.data(), out.size(), flags, length);
    // Cuts the buffer to what was written, on failure too, so callers can check partial output.
    out.resize(length);
    return {status, out};
}

TEST(Encoding, EncodingNumberPacksBaseVariantAndFormat)
{
    // The base fills the low 16 bits, the variant starts at bit 16 and the format at bit 26: 2 <<
    // 26 is 0x08000000, and 3 << 26 plus 1 << 16 is 0x0C010000.
    EXPECT_EQ(text::CreateTextEncoding(0x104, 0, 2), 0x08000104u);
    EXPECT_EQ(text::CreateTextEncoding(0x104, 1, 3), 0x0C010104u);
}

TEST(Encoding, UnknownEncodingsFailToCreate)
{
    EXPECT_EQ(text::TextConverter::Create(0x7777, kUTF8), nullptr);
    EXPECT_EQ(text::TextConverter::Create(kUTF8, text::kTextEncodingMacArabic), nullptr);
    EXPECT_EQ(text::TextConverter::Create(text::CreateTextEncoding(0x104, 0, 7), kUTF8), nullptr);
}

TEST(Encoding, ConvertsBetweenEncodingsAndUnicode)
{
    struct Case {
        char const* name;
        text::TextEncoding from, to;
        std::string in, out;
    } const cases[] = {
        {"Mac Roman e acute", text::kTextEncodingMacRoman, kUTF8, "\x8E", "\xC3\xA9"},
        {"to Mac Roman", kUTF8, text::kTextEncodingMacRoman, "caf\xC3\xA9", "caf\x8E"},
        {"Mac Cyrillic", text::kTextEncodingMacCyrillic, kUTF8, "\x80", "\xD0\x90"},
        {"Shift JIS", text::kTextEncodingShiftJIS, kUTF8, "\x82\xA0", "\xE3\x81\x82"},
        {"UTF-8 to UTF-32 without a mark", kUTF8,
         text::CreateTextEncoding(text::kTextEncodingUnicodeDefault, 0, text::kUnicode32BitFormat), "A",
         std::string("A\0\0\0", 4)},
        {"empty input", text::kTextEncodingMacRoman, kUTF8, "", ""},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        Result const r = Convert(c.from, c.to, c.in, kLoose);
        EXPECT_EQ(r.status, 0);
        EXPECT_EQ(r.bytes, c.out);
    }
}

TEST(Encoding, EveryMacRomanByteSurvivesTheRoundTrip)
{
    std::string all;
    for (int b = 0; b < 256; ++b)
        all.push_back(static_cast<char>(b));
    // The default 256 bytes would be too few, as bytes from 0x80 up need two or three in UTF-8. At
    // most 256 * 3 = 768 are needed. The way back fits the default exactly.
    Result const there = Convert(text::kTextEncodingMacRoman, kUTF8, all, kLoose, 1024);
    ASSERT_EQ(there.status, 0);
    Result const back = Convert(kUTF8, text::kTextEncodingMacRoman, there.bytes, kLoose);
    ASSERT_EQ(back.status, 0);
    EXPECT_EQ(back.bytes, all);
}

TEST(Encoding, FailuresAndFallbacks)
{
    std::string const han = "a\xE4\xB8\xAD"; // a, U+4E2D: no Mac Roman form
    Result strict = Convert(kUTF8, text::kTextEncodingMacRoman, han, 0);
    EXPECT_EQ(strict.status, text::kTextUndefinedElementErr);
    Result loose = Convert(kUTF8, text::kTextEncodingMacRoman, han, kLoose);
    EXPECT_EQ(loose.status, 0);
    // One substitute for the whole character, not one for each of its three bytes.
    EXPECT_EQ(loose.bytes, "a?");

    // 0xC3 opens a two-byte sequence, but the input ends there.
    EXPECT_EQ(Convert(kUTF8, text::kTextEncodingMacRoman, "a\xC3", 0).status, text::kTextMalformedInputErr);
    // Room for two of four letters: the status says the buffer is full, and the two that fit are
    // still delivered.
    Result full = Convert(text::kTextEncodingMacRoman, kUTF8, "abcd", kLoose, 2);
    EXPECT_EQ(full.status, text::kTECOutputBufferFullStatus);
    EXPECT_EQ(full.bytes, "ab");
}

} // namespace
