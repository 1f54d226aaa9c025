/*
 * Checks how option bits change text comparison, and which arguments are refused. The table runs
 * every pair through both the locale-aware and the locale-free function, which must agree on these
 * texts. The return value only reports success; the outcome arrives through the two output
 * pointers.
 */
#include <string>

#include <gtest/gtest.h>

#include "plat/text/Collation.h"

namespace text = plat::text;

namespace {

// The options the string comparison of the framework starts from.
constexpr std::uint32_t kBase = text::kCollatePunctuationSignificant | text::kCollateComposeInsensitive
    | text::kCollateWidthInsensitive;
constexpr std::uint32_t kNoCase = text::kCollateCaseInsensitive;
constexpr std::uint32_t kNoAccent = text::kCollateDiacritInsensitive;

TEST(Collation, OptionBitsDecideWhatCounts)
{
    // The order must be exactly -1, 0 or 1, not just have the right sign. For a-b against ab the
    // second character decides: the hyphen sorts before b, hence -1, and without the punctuation
    // bit it is skipped, hence 0.
    struct Case {
        char const* name;
        std::u16string a, b;
        std::uint32_t options;
        int order; // 0 means equivalent
    } const cases[] = {
        {"plain order", u"a", u"b", kBase, -1},
        {"plain order reversed", u"b", u"a", kBase, 1},
        {"equal texts", u"abc", u"abc", kBase, 0},
        {"case counts: upper after lower", u"ABC", u"abc", kBase, 1},
        {"case ignored", u"ABC", u"abc", kBase | kNoCase, 0},
        {"accent counts", u"\u00E9", u"e", kBase, 1},
        {"accent ignored", u"\u00E9", u"e", kBase | kNoAccent, 0},
        {"accent ignored, case still counts", u"\u00C9", u"e", kBase | kNoAccent, 1},
        {"accent ignored, same case", u"\u00C9", u"E", kBase | kNoAccent, 0},
        {"both ignored", u"\u00C9", u"e", kBase | kNoAccent | kNoCase, 0},
        {"composed equals decomposed", u"e\u0301", u"\u00E9", kBase, 0},
        {"full width folded", u"\uFF21", u"A", kBase, 0},
        {"full width counts without the bit", u"\uFF21", u"A", text::kCollatePunctuationSignificant, 1},
        {"punctuation counts", u"a-b", u"ab", kBase, -1},
        {"punctuation ignored without the bit", u"a-b", u"ab", text::kCollateComposeInsensitive, 0},
        {"empty before text", u"", u"a", kBase, -1},
        {"shorter prefix first", u"ab", u"abc", kBase, -1},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        for (bool localeAware : {false, true}) {
            bool equivalent = false;
            // No row expects 99, so a call that leaves the order unset fails.
            std::int32_t order = 99;
            auto* compare = localeAware ? text::CompareTextDefault : text::CompareTextNoLocale;
            // Lengths count 16-bit units, not bytes.
            ASSERT_EQ(compare(c.options, reinterpret_cast<std::uint16_t const*>(c.a.data()), c.a.size(),
                              reinterpret_cast<std::uint16_t const*>(c.b.data()), c.b.size(), &equivalent, &order),
                      0);
            EXPECT_EQ(order, c.order);
            EXPECT_EQ(equivalent, c.order == 0);
        }
    }
}

TEST(Collation, CollationTypeInTopByteIsLocaleIndependent)
{
    std::u16string const a = u"ABC", b = u"abc";
    // Both outputs start at the opposite of what is expected, so the call must set them.
    bool equivalent = true;
    std::int32_t order = 0;
    // The type bits sit above the option bits and must not disturb them: case still counts, and
    // ABC sorts after abc.
    EXPECT_EQ(text::CompareTextDefault(kBase | (1u << text::kCollateTypeShift),
                                       reinterpret_cast<std::uint16_t const*>(a.data()), a.size(),
                                       reinterpret_cast<std::uint16_t const*>(b.data()), b.size(), &equivalent, &order),
              0);
    EXPECT_FALSE(equivalent);
    EXPECT_EQ(order, 1);
}

TEST(Collation, MissingArgumentsAreParamErrors)
{
    std::uint16_t const a[] = {'a'};
    bool equivalent;
    std::int32_t order;
    EXPECT_EQ(text::CompareTextNoLocale(kBase, a, 1, a, 1, nullptr, &order), text::kCollateParamErr);
    EXPECT_EQ(text::CompareTextNoLocale(kBase, a, 1, a, 1, &equivalent, nullptr), text::kCollateParamErr);
    // A null text is an error only with a length above zero; the next call, with length 0,
    // compares two empty texts and finds them equivalent.
    EXPECT_EQ(text::CompareTextNoLocale(kBase, nullptr, 1, a, 1, &equivalent, &order), text::kCollateParamErr);
    EXPECT_EQ(text::CompareTextNoLocale(kBase, nullptr, 0, nullptr, 0, &equivalent, &order), 0);
    EXPECT_TRUE(equivalent);
}

} // namespace
