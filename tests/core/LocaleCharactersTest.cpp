/*
 * Checks the decimal, thousands, sign and percent characters used for numbers. The separators are
 * read from the user's locale only by LoadLocaleSeparators and kept until the next load, so each
 * test sets a locale, loads, and then asks the getters.
 */
#include <gtest/gtest.h>

#include "core/LocaleCharacters.h"
#include "plat/testing/Locale.h"

namespace Dravon {
namespace {

namespace pt = plat::testing;

class LocaleCharacters : public ::testing::Test {
protected:
    // The reset has to come before the load, otherwise the load would keep this test's separators
    // for whatever runs next in the process.
    void TearDown() override
    {
        pt::ResetUserLocale();
        LoadLocaleSeparators();
    }
};

TEST_F(LocaleCharacters, TakeTheFirstUnitOfEachValueOrTheDefault)
{
    struct Case {
        char const* name;
        // An empty optional means that the user has no locale at all, which differs from a Locale
        // whose values are not given.
        std::optional<plat::text::Locale> locale;
        unsigned int decimal, thousands;
    } const cases[] = {
        {"comma decimal", plat::text::Locale{u",", u"."}, ',', '.'},
        {"first unit of a longer value", plat::text::Locale{u"\u066B\u066B", u"\u2019x"}, 0x066B, 0x2019},
        {"values not given", plat::text::Locale{}, '.', ','},
        {"empty values", plat::text::Locale{u"", u""}, '.', ','},
        {"no locale at all", std::nullopt, '.', ','},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.locale)
            pt::SetUserLocale(*c.locale);
        else
            pt::SetNoUserLocale();
        LoadLocaleSeparators();
        EXPECT_EQ(GetDecimalChar(), c.decimal);
        EXPECT_EQ(GetThousandsChar(), c.thousands);
    }
}

TEST_F(LocaleCharacters, ReadOnceUntilLoadedAgain)
{
    pt::SetUserLocale({u",", u" "});
    LoadLocaleSeparators();
    // Set without a load, so the getter below must still answer the comma from before.
    pt::SetUserLocale({u"\u00B7", u"'"});
    EXPECT_EQ(GetDecimalChar(), unsigned(',')) << "a changed locale is not read behind the caller's back";
    LoadLocaleSeparators();
    EXPECT_EQ(GetDecimalChar(), 0xB7u);
    EXPECT_EQ(GetThousandsChar(), unsigned('\''));
}

TEST_F(LocaleCharacters, SignsAndPercentAreTheSameInEveryLocale)
{
    pt::SetUserLocale({u",", u"."});
    LoadLocaleSeparators();
    EXPECT_EQ(GetPositiveChar(), unsigned('+'));
    EXPECT_EQ(GetNegativeChar(), unsigned('-'));
    EXPECT_EQ(GetPercentChar(), unsigned('%'));
}

} // namespace
} // namespace Dravon
