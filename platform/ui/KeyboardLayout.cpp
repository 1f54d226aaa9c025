// This file implements part of the test-control surface.
#define PLAT_TESTING 1

#include "plat/ui/KeyboardLayout.h"

#include <utility>

#include "plat/testing/KeyboardLayouts.h"
#include "ui/Keyboard.h"

namespace plat::ui {

namespace {

// The slot is a local static, so it is set up on first use, even if that happens during another
// file's static initialization. It is returned by reference so that the override and the reset can
// replace the pointer, which may be null.
KeyboardLayout const*& currentSlot()
{
    static KeyboardLayout const* current = &KeyboardLayout::us();
    return current;
}

} // namespace

KeyboardLayout::KeyboardLayout(std::string name, std::vector<Key> keys)
    : m_name(std::move(name))
    , m_keys(std::move(keys))
{
}

// There are three outcomes: no value for a code above 127, an empty string for a key that types
// nothing, and otherwise one character, such as "A" for kKeyA with shift on the US layout.
std::optional<std::u16string> KeyboardLayout::translate(KeyCode code, bool shift) const
{
    if (code > 127)
        return std::nullopt;
    // The layout's own keys are searched before the shared ones, so a layout can redefine a key
    // such as space. The first entry for a code wins.
    for (Key const& key : m_keys) {
        if (key.code == code)
            return std::u16string(1, shift ? key.shifted : key.plain);
    }
    if (auto const shared = detail::sharedKey(code))
        return std::u16string(1, shift ? shared->shifted : shared->plain);
    return std::u16string();
}

// Built once and kept until the program ends, so pointers to it, as in currentSlot, stay valid.
KeyboardLayout const& KeyboardLayout::us()
{
    static KeyboardLayout const layout("U.S.",
        {
            { kKeyA, u'a', u'A' }, { kKeyB, u'b', u'B' }, { kKeyC, u'c', u'C' }, { kKeyD, u'd', u'D' },
            { kKeyE, u'e', u'E' }, { kKeyF, u'f', u'F' }, { kKeyG, u'g', u'G' }, { kKeyH, u'h', u'H' },
            { kKeyI, u'i', u'I' }, { kKeyJ, u'j', u'J' }, { kKeyK, u'k', u'K' }, { kKeyL, u'l', u'L' },
            { kKeyM, u'm', u'M' }, { kKeyN, u'n', u'N' }, { kKeyO, u'o', u'O' }, { kKeyP, u'p', u'P' },
            { kKeyQ, u'q', u'Q' }, { kKeyR, u'r', u'R' }, { kKeyS, u's', u'S' }, { kKeyT, u't', u'T' },
            { kKeyU, u'u', u'U' }, { kKeyV, u'v', u'V' }, { kKeyW, u'w', u'W' }, { kKeyX, u'x', u'X' },
            { kKeyY, u'y', u'Y' }, { kKeyZ, u'z', u'Z' },
            { kKey1, u'1', u'!' }, { kKey2, u'2', u'@' }, { kKey3, u'3', u'#' }, { kKey4, u'4', u'$' },
            { kKey5, u'5', u'%' }, { kKey6, u'6', u'^' }, { kKey7, u'7', u'&' }, { kKey8, u'8', u'*' },
            { kKey9, u'9', u'(' }, { kKey0, u'0', u')' },
            { kKeyMinus, u'-', u'_' }, { kKeyEqual, u'=', u'+' },
            { kKeyLeftBracket, u'[', u'{' }, { kKeyRightBracket, u']', u'}' },
            { kKeyBackslash, u'\\', u'|' }, { kKeySemicolon, u';', u':' },
            { kKeyQuote, u'\'', u'"' }, { kKeyComma, u',', u'<' }, { kKeyPeriod, u'.', u'>' },
            { kKeySlash, u'/', u'?' }, { kKeyGrave, u'`', u'~' },
        });
    return layout;
}

// Null while an override has put null in place; typingLayout then falls back to the US layout.
KeyboardLayout const* KeyboardLayout::current()
{
    return currentSlot();
}

namespace detail {

void resetKeyboardLayout()
{
    // This does not end a living override, whose destructor will still put its own earlier layout
    // back.
    currentSlot() = &KeyboardLayout::us();
}

} // namespace detail

} // namespace plat::ui

namespace plat::testing {

// Only the pointer is stored, so the layout must outlive the override. Null stands for a system
// without a layout.
KeyboardLayoutOverride::KeyboardLayoutOverride(ui::KeyboardLayout const* layout)
    : m_previous(std::exchange(ui::currentSlot(), layout))
{
}

// Nested overrides must end in reverse order, or an older pointer is put back over a newer one.
KeyboardLayoutOverride::~KeyboardLayoutOverride()
{
    ui::currentSlot() = m_previous;
}

} // namespace plat::testing
