#pragma once

// What the tests of text and number fields share: a window root that hears
// the fields' value messages, commands and the keys they pass on, and the
// platform key events a field editor hands a field.

#include <string>
#include <vector>

#include "controls/CEditNumber.h"
#include "core/CMessage.h"
#include "core/CNumber.h"
#include "core/CProcess.h"
#include "graphics/CFont.h"
#include "plat/font/Font.h"
#include "plat/ui/Event.h"
#include "support/WindowRoot.h"
#include "windows/CKeyboardMessage.h"
#include "windows/EventIDs.h"

namespace Dravon::test {

// The font of the fields of the tests: the system font at 12 points.
inline CFont FieldFont() { return CFont(plat::font::Font::SystemFont(12), 12, 0, kTextMode_Transparent); }

// A value message as the root heard it; the numbers only for number
// messages (NaN otherwise).
struct HeardValue {
    int code;
    double now;
    double old;
    double start;
    friend bool operator==(HeardValue const&, HeardValue const&) = default;
};

inline void PrintTo(HeardValue const& value, std::ostream* out)
{
    *out << "{" << value.code << ", " << value.now << ", " << value.old << ", " << value.start << "}";
}

// A key as the root heard it: its kind ('d' down, 'u' up, 'c' character)
// and its character.
struct HeardKey {
    char kind;
    unsigned int character;
    friend bool operator==(HeardKey const&, HeardKey const&) = default;
};

inline void PrintTo(HeardKey const& key, std::ostream* out) { *out << key.kind << key.character; }

// An active window root, a target, that records what its fields send and
// answers commands as `handlesCommands` says.
class EditRoot : public WindowRoot {
public:
    EditRoot(int width = 300, int height = 200) : WindowRoot(width, height, 100, 100, CView::kView_Target)
    {
        Activate();
    }

    bool HandleValue(CValueMessage const& message) override
    {
        double const nan = std::numeric_limits<double>::quiet_NaN();
        if (auto const* number = dynamic_cast<CValMsg<CNumber> const*>(&message))
            values.push_back({message.Value(), number->NewValue(), number->PreviousValue(), number->StartValue()});
        else
            values.push_back({message.Value(), nan, nan, nan});
        return true;
    }
    bool HandleCommand(CCommandMessage const& message) override
    {
        commands.push_back(message.ID());
        return handlesCommands;
    }
    bool HandleKeyboard(CKeyboardMessage const& message) override
    {
        char const kind = message.ID() == kMsg_KeyDown ? 'd' : message.ID() == kMsg_KeyUp ? 'u' : 'c';
        keys.push_back({kind, message.Key().Character()});
        return true;
    }

    std::vector<int> Codes() const
    {
        std::vector<int> codes;
        for (HeardValue const& value : values)
            codes.push_back(value.code);
        return codes;
    }
    void Forget()
    {
        values.clear();
        commands.clear();
        keys.clear();
    }

    bool handlesCommands = true;
    std::vector<HeardValue> values;
    std::vector<CObjID> commands;
    std::vector<HeardKey> keys;
};

// A key event of the platform: key code, characters, modifier flags.
inline THandlerInfo KeyEvent(plat::ui::EventType type, unsigned int keyCode, std::u16string characters,
                             plat::ui::ModifierFlags modifiers = 0, bool repeat = false)
{
    plat::ui::Event event;
    event.type = type;
    event.keyCode = static_cast<std::uint16_t>(keyCode);
    event.characters = event.charactersIgnoringModifiers = std::move(characters);
    event.modifierFlags = modifiers;
    event.isARepeat = repeat;
    THandlerInfo info;
    info.event = plat::ui::makeEvent(event);
    return info;
}

inline THandlerInfo KeyDown(unsigned int keyCode, std::u16string characters, plat::ui::ModifierFlags modifiers = 0)
{
    return KeyEvent(plat::ui::EventType::KeyDown, keyCode, std::move(characters), modifiers);
}

// Platform key codes and characters of the keys the tests press.
namespace keys {
inline constexpr unsigned int kA = 0, kC = 8, kV = 9, kX = 7, kE = 14, kOne = 18, kFive = 23;
inline constexpr unsigned int kReturn = 36, kTab = 48, kEscape = 53, kEnter = 76, kSpace = 49;
inline constexpr unsigned int kF2 = 120, kF3 = 99, kF4 = 118, kF5 = 96;
inline constexpr unsigned int kLeft = 123, kRight = 124, kDown = 125, kUp = 126;
inline constexpr char16_t kF2Char = 0xF705, kF5Char = 0xF708, kUpChar = 0xF700, kDownChar = 0xF701;
inline constexpr char16_t kLeftChar = 0xF702;
} // namespace keys

} // namespace Dravon::test
