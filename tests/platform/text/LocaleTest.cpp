/*
 * Checks where the user's number separators come from: a record set by a test, or else the
 * environment, but not the locale the process has switched to. EnvironmentLocale changes LC_ALL
 * for one scope, and CopyCurrentLocale then shows the effect.
 */
#include <clocale>
#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "plat/testing/Locale.h"
#include "plat/text/Locale.h"

namespace text = plat::text;
namespace pt = plat::testing;

namespace {

// Sets LC_ALL for the test's lifetime and restores it.
class EnvironmentLocale {
public:
    explicit EnvironmentLocale(char const* name)
    {
        // Copied before setenv, which may invalidate the pointer getenv returned.
        if (char const* old = std::getenv("LC_ALL"))
            mSaved = old;
        setenv("LC_ALL", name, 1);
        // Drops any record a test has set, so the next copy reflects the new LC_ALL.
        pt::ResetUserLocale();
    }
    ~EnvironmentLocale()
    {
        if (mSaved)
            setenv("LC_ALL", mSaved->c_str(), 1);
        else
            unsetenv("LC_ALL");
    }

private:
    // Empty when LC_ALL was not set at all, so the destructor removes it instead of setting it to
    // an empty text.
    std::optional<std::string> mSaved;
};

bool HaveGermanLocale()
{
    // Only builds a locale object to see if the system has it; the process locale stays as it is.
    locale_t l = newlocale(LC_ALL_MASK, "de_DE.UTF-8", static_cast<locale_t>(nullptr));
    if (l)
        freelocale(l);
    return l != nullptr;
}

TEST(UserLocale, TestsReplaceTheRecord)
{
    pt::SetUserLocale({u",", u"\u00A0"});
    auto const locale = text::CopyCurrentLocale();
    ASSERT_NE(locale, nullptr);
    EXPECT_EQ(locale->decimalSeparator, u",");
    EXPECT_EQ(locale->groupingSeparator, u"\u00A0");

    // Having no locale is a state of its own and gives null, while ResetUserLocale goes back to
    // the real one.
    pt::SetNoUserLocale();
    EXPECT_EQ(text::CopyCurrentLocale(), nullptr);
    pt::ResetUserLocale();
    EXPECT_NE(text::CopyCurrentLocale(), nullptr);
}

TEST(UserLocale, InUseItFollowsTheEnvironmentNotTheProcessLocale)
{
    {
        EnvironmentLocale c("C");
        auto const locale = text::CopyCurrentLocale();
        ASSERT_NE(locale, nullptr);
        EXPECT_EQ(locale->decimalSeparator, u".");
        EXPECT_EQ(locale->groupingSeparator, std::nullopt) << "the C locale has no grouping character";
    }
    if (!HaveGermanLocale())
        GTEST_SKIP() << "de_DE.UTF-8 is not installed (scripts/setup.sh generates it)";
    {
        // A program that switches its own C locale does not change the user's.
        EnvironmentLocale c("C");
        // Kept as a string, because the next setlocale call may overwrite the returned text.
        std::string const saved = std::setlocale(LC_ALL, nullptr);
        std::setlocale(LC_ALL, "de_DE.UTF-8");
        auto const locale = text::CopyCurrentLocale();
        // Restored before the checks, since a failing ASSERT would leave the test with the German
        // locale still active.
        std::setlocale(LC_ALL, saved.c_str());
        ASSERT_NE(locale, nullptr);
        EXPECT_EQ(locale->decimalSeparator, u".");
    }
    EnvironmentLocale german("de_DE.UTF-8");
    auto const locale = text::CopyCurrentLocale();
    ASSERT_NE(locale, nullptr);
    EXPECT_EQ(locale->decimalSeparator, u",");
    EXPECT_EQ(locale->groupingSeparator, u".");
}

TEST(UserLocale, AnUnknownEnvironmentLocaleReadsAsC)
{
    // LC_ALL names a locale that doesn't exist; the answer is still a record, with the C locale's
    // point, not null.
    EnvironmentLocale unknown("xx_NOWHERE.UTF-8");
    auto const locale = text::CopyCurrentLocale();
    ASSERT_NE(locale, nullptr);
    EXPECT_EQ(locale->decimalSeparator, u".");
}

} // namespace
