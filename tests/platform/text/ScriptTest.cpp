/*
 * Checks how the application's text encoding is chosen from the locale variables, how a test can
 * override it, and how script codes turn into encodings. The first two tests depend on
 * process-wide state, so they change it through scope objects that put the old state back,
 * innermost first. An override wins over the environment, which counts again once the outermost
 * override has ended.
 */
#include "plat/text/Script.h"

#include <cstdlib>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "plat/testing/Script.h"

namespace text = plat::text;

namespace {

// Sets the three locale variables for the scope and puts them back after.
class ScopedEnvironment {
public:
    ScopedEnvironment(char const* all, char const* messages, char const* lang)
    {
        Set("LC_ALL", all);
        Set("LC_MESSAGES", messages);
        Set("LANG", lang);
    }
    ~ScopedEnvironment()
    {
        for (auto const& [name, value] : mSaved) {
            if (value)
                ::setenv(name, value->c_str(), 1);
            else
                ::unsetenv(name);
        }
    }

private:
    void Set(char const* name, char const* value)
    {
        char const* const old = std::getenv(name);
        // The old value is copied before the change, because setenv and unsetenv may invalidate
        // the pointer getenv returned. nullopt records a variable that was unset, so the
        // destructor removes it again instead of leaving it empty.
        mSaved.push_back({name, old ? std::optional<std::string>(old) : std::nullopt});
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    // The names are kept as bare pointers, which works because the constructor passes string
    // literals.
    std::vector<std::pair<char const*, std::optional<std::string>>> mSaved;
};

TEST(Script, ApplicationEncodingFollowsTheUsersLanguage)
{
    // A null field leaves that variable unset. LC_MESSAGES ranks above LANG: ko_KR.UTF-8 in the
    // former beats ja_JP in the latter. For Chinese the region matters too, TW and HK giving the
    // traditional encoding and plain zh the simplified one.
    struct Case {
        char const *all, *messages, *lang;
        text::TextEncoding encoding;
    } const cases[] = {
        {nullptr, nullptr, nullptr, text::kTextEncodingMacRoman},
        {"C", nullptr, "ja_JP.UTF-8", text::kTextEncodingMacRoman}, // LC_ALL comes first
        {"", nullptr, "ja_JP.UTF-8", text::kTextEncodingMacJapanese}, // empty counts as unset
        {nullptr, "ko_KR.UTF-8", "ja_JP", text::kTextEncodingMacKorean},
        {"zh_TW.UTF-8", nullptr, nullptr, text::kTextEncodingMacChineseTrad},
        {"zh_HK", nullptr, nullptr, text::kTextEncodingMacChineseTrad},
        {"zh_CN.UTF-8", nullptr, nullptr, text::kTextEncodingMacChineseSimp},
        {"zh", nullptr, nullptr, text::kTextEncodingMacChineseSimp},
        {"ar_AE", nullptr, nullptr, text::kTextEncodingMacArabic},
        {"he_IL.UTF-8", nullptr, nullptr, text::kTextEncodingMacHebrew},
        {"el_GR", nullptr, nullptr, text::kTextEncodingMacGreek},
        {"ru_RU.KOI8-R", nullptr, nullptr, text::kTextEncodingMacCyrillic},
        {"de_DE.UTF-8", nullptr, nullptr, text::kTextEncodingMacRoman},
        {"jam", nullptr, nullptr, text::kTextEncodingMacRoman}, // a language, not a prefix
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(testing::Message() << (c.all ? c.all : "-") << " " << (c.messages ? c.messages : "-") << " "
                                        << (c.lang ? c.lang : "-"));
        ScopedEnvironment const environment(c.all, c.messages, c.lang);
        EXPECT_EQ(text::GetApplicationTextEncoding(), c.encoding);
    }
}

TEST(Script, TestsSetTheApplicationEncoding)
{
    // Three languages tell the levels apart: Hebrew inside, Korean around it, Japanese from the
    // environment. Ending the inner scope must bring back Korean, not Japanese.
    ScopedEnvironment const environment("ja_JP", nullptr, nullptr);
    {
        plat::testing::ScopedApplicationEncoding const korean(text::kTextEncodingMacKorean);
        {
            plat::testing::ScopedApplicationEncoding const hebrew(text::kTextEncodingMacHebrew);
            EXPECT_EQ(text::GetApplicationTextEncoding(), text::kTextEncodingMacHebrew);
        }
        EXPECT_EQ(text::GetApplicationTextEncoding(), text::kTextEncodingMacKorean);
    }
    EXPECT_EQ(text::GetApplicationTextEncoding(), text::kTextEncodingMacJapanese);
}

TEST(Script, ScriptCodesUpgradeToTheirEncodings)
{
    EXPECT_EQ(text::GetSystemScript(), 0);
    struct Case {
        std::int16_t script;
        int status;
        text::TextEncoding encoding;
    } const cases[] = {
        {0, 0, 0}, {1, 0, 1}, {25, 0, 25}, {32, 0, 32}, {33, text::kTextParamErr, 99}, {-1, text::kTextParamErr, 99},
    };
    for (auto const& c : cases) {
        SCOPED_TRACE(c.script);
        // 99 shows whether the output was written: scripts 33 and -1 must leave it alone, while 0,
        // 1, 25 and 32 yield the encoding of the same number.
        text::TextEncoding encoding = 99;
        EXPECT_EQ(text::UpgradeScriptInfoToTextEncoding(c.script, encoding), c.status);
        EXPECT_EQ(encoding, c.encoding);
    }
}

} // namespace
