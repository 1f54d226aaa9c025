#pragma once

#include "core/CString.h"

// The user-interface language and what follows from it.
namespace Dravon {

// The language code ("en_US", "ja_JP", ...), chosen once per process: the
// translation of "$$$/Dravon/Language=<default>" when a dictionary gives
// one, else the code of the application's text encoding.
CString GetDefaultLanguageCode();
// The code as the platform's settings give it now; GetDefaultLanguageCode
// keeps its first answer for the rest of the run.
CString LanguageCodeFromSettings();
// The current process's language; without a process object, the default.
CString GetProcessLanguageCode();

// The user-interface font family, the same for every language.
CString DefaultUIFontName();
// A font size raised to the smallest that the language's script reads at:
// 11 for Japanese and simplified Chinese, 12 for other Chinese.
int AdjustMinFontSize(int size);

} // namespace Dravon
