/*
 * Picks the interface language code from a dictionary translation or, failing that, the
 * application's text encoding, and derives the smallest font size from the language.
 */
#include "core/Language.h"

#include <algorithm>

#include "core/CProcess.h"
#include "plat/text/Script.h"

namespace Dravon {

CString LanguageCodeFromSettings()
{
    CString const unset("<default>");
    CString code("$$$/Dravon/Language=<default>");
    code.ConvertYarlet();
    // Text still equal to the placeholder means that no translation was found.
    if (code.Equals(unset)) {
        switch (plat::text::GetApplicationTextEncoding() & 0xFFFF) {
        case 1: code = "ja_JP"; break;
        case 2: code = "zh_TW"; break;
        case 3: code = "ko_KR"; break;
        case 4: code = "ar_AE"; break;
        case 5: code = "he_IL"; break;
        case 25: code = "zh_CN"; break;
        default: code = "en_US"; break;
        }
    }
    if (code.IsEmpty())
        code = "en_US";
    return code;
}

CString GetDefaultLanguageCode()
{
    static CString const code = LanguageCodeFromSettings();
    return code;
}

CString GetProcessLanguageCode()
{
    CProcess* const process = CProcess::Get();
    return process ? process->GetLanguageCode() : GetDefaultLanguageCode();
}

CString DefaultUIFontName() { return CString("Lucida Grande"); }

int AdjustMinFontSize(int size)
{
    CString const language = GetProcessLanguageCode();
    // Simplified Chinese must be tested before the general "zh" prefix, which also matches it:
    // size 9 becomes 11 for zh_CN but 12 for zh_TW.
    if (language.StartsWithASCII("ja", false) || language.StartsWithASCII("zh_CN", false))
        return std::max(size, 11);
    if (language.StartsWithASCII("zh", false))
        return std::max(size, 12);
    return size;
}

} // namespace Dravon
