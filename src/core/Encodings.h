#pragma once

#include "core/Forward.h"

// Which text encoding suits a script, a character or a string. Encodings are
// the platform's text-encoding numbers; the results here are bases: 0 Roman,
// 1 Japanese, 2 traditional Chinese, 3 Korean, 4 Arabic, 5 Hebrew, 6 Greek,
// 7 Cyrillic, 9 Devanagari, 10 Gurmukhi, 11 Gujarati, 12 Oriya, 13 Bengali,
// 14 Tamil, 15 Telugu, 16 Kannada, 17 Malayalam, 18 Sinhalese, 20 Khmer,
// 21 Thai, 22 Lao, 23 Georgian, 24 Armenian, 25 simplified Chinese,
// 26 Tibetan, 27 Mongolian, 28 Ethiopic.
namespace Dravon {

// The encoding of the system script; else the application's text encoding;
// else the string library's system encoding (Roman).
unsigned int GetSystemEncoding();
// The encoding of a script code (0 for a script the platform does not know).
unsigned int ScriptCodeToEncoding(short script);
// The encoding best suited to one character. Han characters shared by the
// East Asian encodings go to the application's encoding when that is one of
// them, else to Japanese; characters of no particular script go to the
// application's encoding.
unsigned int CharToEncoding(unsigned int character);
// The encoding best suited to a whole string: Korean, Japanese, traditional
// Chinese, simplified Chinese, Arabic and Hebrew characters win in that order;
// other non-Roman characters give the application's encoding; otherwise Roman.
// The empty string gives the application's encoding.
unsigned int BestStringEncoding(CString const& text);

} // namespace Dravon
