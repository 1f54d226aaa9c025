#include "ui/KeyboardLayout.h"

namespace plat::ui::detail {

namespace {

// The platform's private-use characters for keys that type no text.
constexpr char16_t kUpArrowCharacter = 0xF700;
constexpr char16_t kDownArrowCharacter = 0xF701;
constexpr char16_t kLeftArrowCharacter = 0xF702;
constexpr char16_t kRightArrowCharacter = 0xF703;
constexpr char16_t kF1Character = 0xF704;
constexpr char16_t kForwardDeleteCharacter = 0xF728;
constexpr char16_t kHomeCharacter = 0xF729;
constexpr char16_t kEndCharacter = 0xF72B;
constexpr char16_t kPageUpCharacter = 0xF72C;
constexpr char16_t kPageDownCharacter = 0xF72D;
constexpr char16_t kClearLineCharacter = 0xF739;
constexpr char16_t kHelpCharacter = 0xF746;

constexpr ModifierFlags kPad = kModifierNumericPad;
constexpr ModifierFlags kFn = kModifierFunction;

struct Key {
    KeyCode code;
    char16_t plain;
    char16_t shifted;
    ModifierFlags flags;
};

// The main block comes first, so a digit is typed on the main row and not
// on the keypad.
constexpr Key kKeys[] = {
    { kKeyA, u'a', u'A', 0 }, { kKeyB, u'b', u'B', 0 }, { kKeyC, u'c', u'C', 0 },
    { kKeyD, u'd', u'D', 0 }, { kKeyE, u'e', u'E', 0 }, { kKeyF, u'f', u'F', 0 },
    { kKeyG, u'g', u'G', 0 }, { kKeyH, u'h', u'H', 0 }, { kKeyI, u'i', u'I', 0 },
    { kKeyJ, u'j', u'J', 0 }, { kKeyK, u'k', u'K', 0 }, { kKeyL, u'l', u'L', 0 },
    { kKeyM, u'm', u'M', 0 }, { kKeyN, u'n', u'N', 0 }, { kKeyO, u'o', u'O', 0 },
    { kKeyP, u'p', u'P', 0 }, { kKeyQ, u'q', u'Q', 0 }, { kKeyR, u'r', u'R', 0 },
    { kKeyS, u's', u'S', 0 }, { kKeyT, u't', u'T', 0 }, { kKeyU, u'u', u'U', 0 },
    { kKeyV, u'v', u'V', 0 }, { kKeyW, u'w', u'W', 0 }, { kKeyX, u'x', u'X', 0 },
    { kKeyY, u'y', u'Y', 0 }, { kKeyZ, u'z', u'Z', 0 },
    { kKey1, u'1', u'!', 0 }, { kKey2, u'2', u'@', 0 }, { kKey3, u'3', u'#', 0 },
    { kKey4, u'4', u'$', 0 }, { kKey5, u'5', u'%', 0 }, { kKey6, u'6', u'^', 0 },
    { kKey7, u'7', u'&', 0 }, { kKey8, u'8', u'*', 0 }, { kKey9, u'9', u'(', 0 },
    { kKey0, u'0', u')', 0 },
    { kKeyMinus, u'-', u'_', 0 }, { kKeyEqual, u'=', u'+', 0 },
    { kKeyLeftBracket, u'[', u'{', 0 }, { kKeyRightBracket, u']', u'}', 0 },
    { kKeyBackslash, u'\\', u'|', 0 }, { kKeySemicolon, u';', u':', 0 },
    { kKeyQuote, u'\'', u'"', 0 }, { kKeyComma, u',', u'<', 0 }, { kKeyPeriod, u'.', u'>', 0 },
    { kKeySlash, u'/', u'?', 0 }, { kKeyGrave, u'`', u'~', 0 },
    { kKeySpace, u' ', u' ', 0 }, { kKeyReturn, u'\r', u'\r', 0 }, { kKeyTab, u'\t', u'\t', 0 },
    { kKeyDelete, 0x7F, 0x7F, 0 }, { kKeyEscape, 0x1B, 0x1B, 0 },

    { kKeyKeypad0, u'0', u'0', kPad }, { kKeyKeypad1, u'1', u'1', kPad },
    { kKeyKeypad2, u'2', u'2', kPad }, { kKeyKeypad3, u'3', u'3', kPad },
    { kKeyKeypad4, u'4', u'4', kPad }, { kKeyKeypad5, u'5', u'5', kPad },
    { kKeyKeypad6, u'6', u'6', kPad }, { kKeyKeypad7, u'7', u'7', kPad },
    { kKeyKeypad8, u'8', u'8', kPad }, { kKeyKeypad9, u'9', u'9', kPad },
    { kKeyKeypadDecimal, u'.', u'.', kPad }, { kKeyKeypadMultiply, u'*', u'*', kPad },
    { kKeyKeypadPlus, u'+', u'+', kPad }, { kKeyKeypadMinus, u'-', u'-', kPad },
    { kKeyKeypadDivide, u'/', u'/', kPad }, { kKeyKeypadEquals, u'=', u'=', kPad },
    { kKeyKeypadEnter, 0x03, 0x03, kPad },
    { kKeyKeypadClear, kClearLineCharacter, kClearLineCharacter, kPad | kFn },

    { kKeyUpArrow, kUpArrowCharacter, kUpArrowCharacter, kPad | kFn },
    { kKeyDownArrow, kDownArrowCharacter, kDownArrowCharacter, kPad | kFn },
    { kKeyLeftArrow, kLeftArrowCharacter, kLeftArrowCharacter, kPad | kFn },
    { kKeyRightArrow, kRightArrowCharacter, kRightArrowCharacter, kPad | kFn },
    { kKeyHome, kHomeCharacter, kHomeCharacter, kFn },
    { kKeyEnd, kEndCharacter, kEndCharacter, kFn },
    { kKeyPageUp, kPageUpCharacter, kPageUpCharacter, kFn },
    { kKeyPageDown, kPageDownCharacter, kPageDownCharacter, kFn },
    { kKeyForwardDelete, kForwardDeleteCharacter, kForwardDeleteCharacter, kFn },
    { kKeyHelp, kHelpCharacter, kHelpCharacter, kFn },
};

// The function keys F1 to F15 type consecutive private-use characters.
constexpr KeyCode kFunctionKeys[] = {
    kKeyF1, kKeyF2, kKeyF3, kKeyF4, kKeyF5, kKeyF6, kKeyF7, kKeyF8,
    kKeyF9, kKeyF10, kKeyF11, kKeyF12, kKeyF13, kKeyF14, kKeyF15,
};

Key const* findKey(KeyCode code)
{
    for (Key const& key : kKeys) {
        if (key.code == code)
            return &key;
    }
    return nullptr;
}

int functionKeyIndex(KeyCode code)
{
    for (int i = 0; i < static_cast<int>(std::size(kFunctionKeys)); ++i) {
        if (kFunctionKeys[i] == code)
            return i;
    }
    return -1;
}

} // namespace

std::optional<KeyStroke> keyStrokeFor(char16_t c)
{
    if (c == u'\n')
        c = u'\r';
    for (Key const& key : kKeys) {
        if (key.plain == c)
            return KeyStroke { key.code, false };
        if (key.shifted == c)
            return KeyStroke { key.code, true };
    }
    return std::nullopt;
}

char16_t characterOf(KeyCode code, bool shift)
{
    if (Key const* key = findKey(code))
        return shift ? key->shifted : key->plain;
    if (int const f = functionKeyIndex(code); f >= 0)
        return static_cast<char16_t>(kF1Character + f);
    return 0;
}

ModifierFlags flagsOfKey(KeyCode code)
{
    if (Key const* key = findKey(code))
        return key->flags;
    return functionKeyIndex(code) >= 0 ? kFn : 0;
}

ModifierFlags modifierOfKey(KeyCode code)
{
    for (ModifierKey const& m : kModifierKeys) {
        if (m.code == code)
            return m.flag;
    }
    return 0;
}

} // namespace plat::ui::detail
