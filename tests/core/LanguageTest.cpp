#include "core/Language.h"

#include <cstdlib>
#include <string>

#include <gtest/gtest.h>

#include "core/CStringTable.h"
#include "core/Framework.h"
#include "plat/testing/Script.h"
#include "support/Text.h"

namespace Dravon {
namespace {

using plat::testing::ScopedApplicationEncoding;
using test::Text;

// The string table of the run holds `translation` for the language key (or
// nothing when null).
void Translate(char const* translation)
{
    DravonDispose();
    if (translation)
        CStringTable::Get(true)->Insert("/Dravon/Language", CString(translation), true);
}

TEST(Language, CodeFromSettings)
{
    struct Case {
        char const* name;
        char const* translation;
        unsigned int encoding;
        char const* code;
    } const cases[] = {
        {"Roman", nullptr, 0, "en_US"},
        {"Japanese", nullptr, 1, "ja_JP"},
        {"traditional Chinese", nullptr, 2, "zh_TW"},
        {"Korean", nullptr, 3, "ko_KR"},
        {"Arabic", nullptr, 4, "ar_AE"},
        {"Hebrew", nullptr, 5, "he_IL"},
        {"simplified Chinese", nullptr, 25, "zh_CN"},
        {"Greek is not listed", nullptr, 6, "en_US"},
        {"a dictionary's code wins", "fr_FR", 1, "fr_FR"},
        {"the default text is no translation", "<default>", 3, "ko_KR"},
        {"compared with case", "<DEFAULT>", 3, "<DEFAULT>"},
        {"an empty translation", "", 1, "en_US"},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        ScopedApplicationEncoding const encoding(c.encoding);
        Translate(c.translation);
        EXPECT_EQ(Text(LanguageCodeFromSettings()), c.code);
    }
    DravonDispose();
}

// The default code is chosen once per process, so each language runs in a
// process of its own, which answers the adjusted size as its exit code.
int Adjusted(unsigned int encoding, int size)
{
    ScopedApplicationEncoding const application(encoding);
    return AdjustMinFontSize(size);
}

TEST(LanguageDeathTest, MinimumFontSizeByLanguage)
{
    // A fresh process for each, not a copy of this one with its cache.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    struct Case {
        char const* name;
        unsigned int encoding;
        int nine;
    } const cases[] = {
        {"ja_JP", 1, 11}, {"zh_CN", 25, 11}, {"zh_TW", 2, 12}, {"en_US", 0, 9}, {"ko_KR", 3, 9},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EXIT(std::exit(Adjusted(c.encoding, 9)), testing::ExitedWithCode(c.nine), "");
        EXPECT_EXIT(std::exit(Adjusted(c.encoding, 14)), testing::ExitedWithCode(14), "");
    }
}

TEST(Language, DefaultCodeIsKeptForTheRun)
{
    CString const first = GetDefaultLanguageCode();
    ScopedApplicationEncoding const other(first.EqualsASCII("ja_JP") ? 3 : 1);
    Translate(nullptr);
    EXPECT_TRUE(GetDefaultLanguageCode().Equals(first));
    EXPECT_TRUE(GetProcessLanguageCode().Equals(first));
    EXPECT_EQ(Text(DefaultUIFontName()), "Lucida Grande");
    DravonDispose();
}

} // namespace
} // namespace Dravon
