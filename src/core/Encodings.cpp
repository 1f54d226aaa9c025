/*
 * Chooses a text encoding for a character, a string or the system. CharToEncoding and
 * BestStringEncoding share Classify, which looks a character up in kRanges and settles the two
 * markers against the application's encoding. The string form notes which encodings its characters
 * ask for, then picks one by fixed priority. GetSystemEncoding does not use the table: it converts
 * the system's script and falls back to the application's encoding.
 */
#include "core/Encodings.h"

#include "core/CString.h"
#include "plat/text/Script.h"

namespace Dravon {
namespace {

// The markers start at 0x10000, above the 16 bits ApplicationBase keeps, so they cannot be
// mistaken for an application encoding.
enum : unsigned int {
    kRoman = 0,
    kJapanese = 1,
    kChineseTrad = 2,
    kKorean = 3,
    kArabic = 4,
    kHebrew = 5,
    kChineseSimp = 25,
    // Markers in the table below, not encodings.
    kApplication = 0x10000, // the application's encoding
    kHan = 0x10001,         // the Han default
};

// Only the low 16 bits, the base encoding, are kept; variant or format bits above them would spoil
// the comparisons with kJapanese and the others.
unsigned int ApplicationBase() { return plat::text::GetApplicationTextEncoding() & 0xFFFF; }

// Ranges in the order they are tested; the first that holds the character
// decides. Characters of no range give the application's encoding.
struct Range {
    unsigned int first, last, encoding;
};
// Both ends are inclusive. The dash 0x2013 falls in the gap between 0x18AF and 0x2E80, so it takes
// the application's encoding.
Range const kRanges[] = {
    {0x0000, 0x036F, kRoman},
    {0x0370, 0x03FF, 6},
    {0x0400, 0x04FF, 7},
    {0x0530, 0x058F, 24},
    {0x0590, 0x05FF, kHebrew},
    {0x0600, 0x06FF, kArabic},
    // Indic and South-East Asian scripts, one 128-character block each.
    {0x0900, 0x097F, 9},
    {0x0980, 0x09FF, 13},
    {0x0A00, 0x0A7F, 10},
    {0x0A80, 0x0AFF, 11},
    {0x0B00, 0x0B7F, 12},
    {0x0B80, 0x0BFF, 14},
    {0x0C00, 0x0C7F, 15},
    {0x0C80, 0x0CFF, 16},
    {0x0D00, 0x0D7F, 17},
    {0x0D80, 0x0DFF, 18},
    {0x0E00, 0x0E7F, 21},
    {0x0E80, 0x0EFF, 22},
    {0x0F00, 0x0FFF, 26},
    {0x10A0, 0x10FF, 23},
    {0x1100, 0x11FF, kKorean},
    {0x1200, 0x137F, 28},
    {0x1780, 0x17FF, 20},
    {0x1800, 0x18AF, 27},
    {0x2E80, 0x2EFF, kHan},
    {0x3000, 0x3003, kHan},
    {0x3004, 0x3004, kJapanese},
    {0x3005, 0x3020, kHan},
    {0x3021, 0x3029, kChineseSimp},
    {0x302A, 0x302D, kHan},
    {0x302E, 0x302F, kKorean},
    {0x3030, 0x3030, kHan},
    {0x3031, 0x3036, kJapanese},
    {0x3037, 0x303F, kHan},
    {0x3040, 0x30FF, kJapanese},
    {0x3100, 0x312F, kChineseTrad},
    {0x3130, 0x318F, kKorean},
    {0x3190, 0x319F, kJapanese},
    {0x31A0, 0x31BF, kChineseTrad},
    {0x3200, 0x321C, kKorean},
    {0x321D, 0x325F, kHan},
    {0x3260, 0x327B, kKorean},
    {0x327C, 0x327E, kHan},
    {0x327F, 0x327F, kKorean},
    {0x3280, 0x32CF, kHan},
    {0x32D0, 0x32FE, kJapanese},
    {0x32FF, 0x32FF, kHan},
    {0x3300, 0x3370, kJapanese},
    {0x3371, 0x337A, kHan},
    {0x337B, 0x337F, kJapanese},
    {0x3380, 0x33FF, kHan},
    {0x3400, 0x4DB5, kHan},
    {0x4E00, 0x9FFF, kHan},
    {0xA000, 0xA4CF, kChineseSimp},
    {0xAC00, 0xD7AF, kKorean},
    {0xF900, 0xFA0B, kKorean},
    {0xFA0C, 0xFA0D, kChineseSimp},
    {0xFA0E, 0xFAFF, kHan},
    {0xFB50, 0xFDFF, kArabic},
    {0xFE30, 0xFE6B, kChineseSimp},
    {0xFE6C, 0xFE6F, kHan},
    {0xFE70, 0xFEFE, kArabic},
    {0xFF00, 0xFF64, kHan},
    {0xFF65, 0xFF9F, kJapanese},
    {0xFFA0, 0xFFDC, kKorean},
    {0xFFDD, 0xFFEF, kHan},
    {0x20000, 0x2A6D6, kHan},
    {0x2F800, 0x2FA1F, kHan},
};

unsigned int Classify(unsigned int character, unsigned int application)
{
    unsigned int encoding = kApplication;
    for (Range const& range : kRanges) {
        if (character >= range.first && character <= range.last) {
            encoding = range.encoding;
            break;
        }
    }
    if (encoding == kApplication)
        return application;
    // Han characters are shared by several encodings, so an East Asian application decides: 0x4E00
    // gives 25 when the application's is 25, but 1 when it is Roman.
    if (encoding == kHan) {
        bool const eastAsian = application == kJapanese || application == kChineseTrad ||
                               application == kKorean || application == kChineseSimp;
        return eastAsian ? application : kJapanese;
    }
    return encoding;
}

} // namespace

unsigned int GetSystemEncoding()
{
    unsigned int encoding = ScriptCodeToEncoding(plat::text::GetSystemScript());
    // 0 is also Roman's number, so a Roman script moves on to the application's encoding too,
    // which is returned whole and not cut to its base.
    if (encoding == 0)
        encoding = plat::text::GetApplicationTextEncoding();
    if (encoding == 0)
        encoding = plat::text::kTextEncodingMacRoman;
    return encoding;
}

unsigned int ScriptCodeToEncoding(short script)
{
    // Starts at 0 so that a script the call leaves unconverted gives 0, which GetSystemEncoding
    // takes as no answer.
    plat::text::TextEncoding encoding = 0;
    plat::text::UpgradeScriptInfoToTextEncoding(script, encoding);
    return encoding;
}

unsigned int CharToEncoding(unsigned int character) { return Classify(character, ApplicationBase()); }

unsigned int BestStringEncoding(CString const& text)
{
    unsigned int const application = ApplicationBase();
    if (text.IsEmpty())
        return application;
    bool korean = false, japanese = false, chineseTrad = false, chineseSimp = false, arabic = false,
         hebrew = false, other = false;
    for (CStrPos position = text.First(); position.NotEnd();) {
        // CharInc also advances the position. Markers are already settled here, so Han text under
        // a Roman application counts as Japanese.
        switch (Classify(position.CharInc(), application)) {
        case kRoman: break;
        case kJapanese: japanese = true; break;
        case kChineseTrad: chineseTrad = true; break;
        case kKorean: korean = true; break;
        case kArabic: arabic = true; break;
        case kHebrew: hebrew = true; break;
        case kChineseSimp: chineseSimp = true; break;
        default: other = true; break;
        }
    }
    // The order of these tests is the priority, and one character is enough: kana with a single
    // Hangul syllable gives Korean.
    if (korean)
        return kKorean;
    if (japanese)
        return kJapanese;
    if (chineseTrad)
        return kChineseTrad;
    if (chineseSimp)
        return kChineseSimp;
    if (arabic)
        return kArabic;
    if (hebrew)
        return kHebrew;
    // Encodings without a flag of their own are not returned: Greek text classifies as 6 but gives
    // the application's encoding. Purely Roman text gives kRoman whatever the application uses.
    return other ? application : kRoman;
}

} // namespace Dravon
