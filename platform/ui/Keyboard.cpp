/*
 * Maps key codes to characters and flags, and characters back to key strokes. Keys that are the
 * same on every layout come from two constant tables here, while the main block comes from
 * whatever typingLayout returns. The two sides call each other: KeyboardLayout::translate falls
 * back to sharedKey for codes its own keys lack, and characterOf goes through translate, so it
 * covers both. No state is kept here, so a change of the current layout shows at the next call.
 */
#include "ui/Keyboard.h"

#include <iterator>

#include "ui/TextCharacters.h"

namespace plat::ui::detail {

namespace {

constexpr ModifierFlags kPad = kModifierNumericPad;
constexpr ModifierFlags kFn = kModifierFunction;

// The flags serve flagsOfKey alone; sharedKey leaves them out of the key it returns.
struct SharedKey {
    KeyCode code;
    char16_t plain;
    char16_t shifted;
    ModifierFlags flags;
};

// The keys outside the layouts' main block; the function keys follow.
constexpr SharedKey kSharedKeys[] = {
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

// The result points into the constant table and stays valid. Function keys are not in that table,
// so they give null here and need functionKeyIndex.
SharedKey const* findSharedKey(KeyCode code)
{
    for (SharedKey const& key : kSharedKeys) {
        if (key.code == code)
            return &key;
    }
    return nullptr;
}

// The index doubles as the offset from kF1Character, so the order of kFunctionKeys matters. Any
// other key gives -1.
int functionKeyIndex(KeyCode code)
{
    for (int i = 0; i < static_cast<int>(std::size(kFunctionKeys)); ++i) {
        if (kFunctionKeys[i] == code)
            return i;
    }
    return -1;
}

} // namespace

KeyboardLayout const& typingLayout()
{
    KeyboardLayout const* const current = KeyboardLayout::current();
    return current ? *current : KeyboardLayout::us();
}

std::optional<KeyboardLayout::Key> sharedKey(KeyCode code)
{
    if (SharedKey const* key = findSharedKey(code))
        return KeyboardLayout::Key { key->code, key->plain, key->shifted };
    if (int const f = functionKeyIndex(code); f >= 0) {
        // For example, kKeyF3 has index 2 and types kF1Character + 2, with or without shift.
        auto const c = static_cast<char16_t>(kF1Character + f);
        return KeyboardLayout::Key { code, c, c };
    }
    return std::nullopt;
}

std::optional<KeyStroke> keyStrokeFor(char16_t c)
{
    // No shared key types a line feed, so it has to become a carriage return before the searches
    // below.
    if (c == u'\n')
        c = u'\r';
    // On the US layout '8' finds kKey8 without shift, and '*' finds kKey8 with shift before the
    // keypad's multiply key is ever looked at. Within a key, plain is tested first, so a character
    // it types both ways takes no shift.
    for (KeyboardLayout::Key const& key : typingLayout().keys()) {
        if (key.plain == c)
            return KeyStroke { key.code, false };
        if (key.shifted == c)
            return KeyStroke { key.code, true };
    }
    // Comparing plain is enough, since each shared key types the same character with shift. The
    // function keys are not searched.
    for (SharedKey const& key : kSharedKeys) {
        if (key.plain == c)
            return KeyStroke { key.code, false };
    }
    return std::nullopt;
}

char16_t characterOf(KeyCode code, bool shift)
{
    // translate gives nothing for a code above 127 and an empty string for a key that types
    // nothing; both end as 0.
    std::optional<std::u16string> const typed = typingLayout().translate(code, shift);
    return typed && typed->size() == 1 ? typed->front() : char16_t { 0 };
}

ModifierFlags flagsOfKey(KeyCode code)
{
    if (SharedKey const* key = findSharedKey(code))
        return key->flags;
    // Function keys carry the function flag alone, without numeric pad; keys of the main block
    // carry none.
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
