/*
 * Chooses a text encoding from a script number or from the user's language.
 * GetApplicationTextEncoding returns the encoding set by a test if there is one. Otherwise it
 * passes the first non-empty locale variable to EncodingOfLanguage, and with none set it answers
 * Mac Roman.
 */
#include "plat/text/Script.h"

#include <cstdlib>
#include <optional>
#include <string_view>

#include "plat/testing/Script.h"

namespace plat::text {
namespace {

constexpr std::int16_t kLastScript = 32; // the uninterpreted script

std::optional<TextEncoding> gApplicationEncoding; // set by tests

// The encoding for a locale name such as "ja_JP.UTF-8".
TextEncoding EncodingOfLanguage(std::string_view locale)
{
    std::string_view const language = locale.substr(0, locale.find_first_of("_.@"));
    auto const region = [&] {
        std::size_t const start = locale.find('_');
        // Takes two characters after the underscore: zh_TW.UTF-8 gives TW, while plain zh gives an
        // empty region and so the simplified encoding.
        return start == std::string_view::npos ? std::string_view() : locale.substr(start + 1, 2);
    };
    if (language == "ja")
        return kTextEncodingMacJapanese;
    if (language == "zh")
        return region() == "TW" || region() == "HK" ? kTextEncodingMacChineseTrad : kTextEncodingMacChineseSimp;
    if (language == "ko")
        return kTextEncodingMacKorean;
    if (language == "ar" || language == "fa" || language == "ur")
        return kTextEncodingMacArabic;
    if (language == "he" || language == "yi")
        return kTextEncodingMacHebrew;
    if (language == "el")
        return kTextEncodingMacGreek;
    for (std::string_view cyrillic : {"ru", "uk", "be", "bg", "mk", "sr", "kk", "ky", "tg", "mn"}) {
        if (language == cyrillic)
            return kTextEncodingMacCyrillic;
    }
    return kTextEncodingMacRoman;
}

} // namespace

std::int16_t GetSystemScript() { return 0; }

int UpgradeScriptInfoToTextEncoding(std::int16_t script, TextEncoding& encoding)
{
    if (script < 0 || script > kLastScript)
        return kTextParamErr;
    // Script numbers serve unchanged as encodings, so 1 gives 1; encoding is left alone on error.
    encoding = static_cast<TextEncoding>(script);
    return 0;
}

TextEncoding GetApplicationTextEncoding()
{
    if (gApplicationEncoding)
        return *gApplicationEncoding;
    for (char const* name : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        char const* const value = std::getenv(name);
        // The first non-empty variable decides even when its language is unknown: LC_ALL=C gives
        // Mac Roman whatever LANG says.
        if (value && *value)
            return EncodingOfLanguage(value);
    }
    return kTextEncodingMacRoman;
}

} // namespace plat::text

namespace plat::testing {

// The flag is stored beside the value because 0, the filler for no previous encoding, is also an
// encoding a script can give. Nested scopes must end in reverse order.
ScopedApplicationEncoding::ScopedApplicationEncoding(plat::text::TextEncoding encoding)
    : mHadPrevious(plat::text::gApplicationEncoding.has_value()),
      mPrevious(plat::text::gApplicationEncoding.value_or(0))
{
    plat::text::gApplicationEncoding = encoding;
}

ScopedApplicationEncoding::~ScopedApplicationEncoding()
{
    if (mHadPrevious)
        plat::text::gApplicationEncoding = mPrevious;
    else
        plat::text::gApplicationEncoding.reset();
}

} // namespace plat::testing
