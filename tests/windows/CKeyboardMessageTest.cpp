#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CMessenger.h"
#include "core/CProcess.h"
#include "plat/ui/Event.h"
#include "windows/CKeyboard.h"
#include "windows/CKeyboardMessage.h"

namespace Dravon {
namespace {

plat::ui::Event KeyEvent(plat::ui::EventType type, std::uint16_t code, char16_t character)
{
    plat::ui::Event event;
    event.type = type;
    event.keyCode = code;
    event.timestamp = 4.5;
    event.modifierFlags = plat::ui::kModifierShift | plat::ui::kModifierCommand;
    event.characters = event.charactersIgnoringModifiers = std::u16string(1, character);
    return event;
}

TEST(CKeyboardMessage, MadeFromANativeKeyEvent)
{
    plat::ui::Event event = KeyEvent(plat::ui::EventType::KeyDown, 0, u'a');
    event.isARepeat = true;
    CKeyboardMessage const down(event);
    EXPECT_EQ(down.ID(), kMsg_KeyDown);
    EXPECT_TRUE(down.IsRepeat());
    EXPECT_EQ(down.Count(), 1u);
    EXPECT_EQ(down.Key().KeyCode(), 0u);
    EXPECT_EQ(down.Key().Character(), unsigned('a'));
    EXPECT_EQ(down.Modifiers(), CKeyboardMod(CKeyboardMod::kShift | CKeyboardMod::kCommand));
    EXPECT_DOUBLE_EQ(down.Time().Seconds(), 4.5);
    EXPECT_EQ(down.Sender(), nullptr);

    EXPECT_EQ(CKeyboardMessage(KeyEvent(plat::ui::EventType::KeyUp, 0, u'a')).ID(), kMsg_KeyUp);
    EXPECT_EQ(CKeyboardMessage(KeyEvent(plat::ui::EventType::FlagsChanged, 56, 0)).ID(), CObjID());
    EXPECT_EQ(CKeyboardMessage().Count(), 0u);
}

TEST(CKeyboardMessage, OKKeys)
{
    using enum plat::ui::EventType;
    struct Row {
        char const* name;
        plat::ui::EventType type;
        std::uint16_t code;
        char16_t character;
        bool ok;
    } const rows[] = {
        { "Return", KeyDown, 36, 13, true },
        { "keypad Enter", KeyDown, 76, 3, true },
        { "control-m types 13", KeyDown, 46, 13, false },
        { "control-c types 3", KeyDown, 8, 3, false },
        { "Return released", KeyUp, 36, 13, false },
        { "Escape", KeyDown, 53, 27, false },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(CKeyboardMessage(KeyEvent(row.type, row.code, row.character)).IsOK(), row.ok);
    }
}

TEST(CKeyboardMessage, CancelKeys)
{
    using enum plat::ui::EventType;
    struct Row {
        char const* name;
        plat::ui::EventType type;
        bool character;
        std::uint16_t code;
        char16_t typed;
        plat::ui::ModifierFlags flags;
        bool cancel;
    } const rows[] = {
        // A key-down of Escape is Cancel whatever it types.
        { "Escape", KeyDown, false, 53, 0, 0, true },
        { "Escape typed", KeyDown, true, 53, 27, 0, true },
        { "keypad Clear types 27", KeyDown, true, 71, 27, 0, false },
        { "control-[ types 27", KeyDown, true, 33, 27, 0, false },
        { "command-period typed", KeyDown, true, 47, u'.', plat::ui::kModifierCommand, true },
        { "period typed", KeyDown, true, 47, u'.', 0, false },
        { "command-period key-down", KeyDown, false, 47, u'.', plat::ui::kModifierCommand, false },
        { "Escape released", KeyUp, false, 53, 27, 0, false },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        plat::ui::Event event = KeyEvent(row.type, row.code, row.typed);
        event.modifierFlags = row.flags;
        CKeyboardMessage message(event);
        if (row.character)
            message.SetID(kMsg_KeyChar);
        EXPECT_EQ(message.IsCancel(), row.cancel);
    }
}

TEST(CKeyboardMessage, KeyNumbersNameUSKeys)
{
    struct Row {
        unsigned int key;
        unsigned int code;
    } const rows[] = {
        { 0, 255 },   // no key
        { 1, 49 },    // space
        { 4, 36 },    // return
        { 10, 0 },    // a
        { 35, 6 },    // z
        { 40, 18 },   // 1
        { 49, 29 },   // 0
        { 61, 27 },   // -
        { 82, 24 },   // + types on the = key
        { 99, 53 },   // escape
        { 114, 113 }, // f15
        { 143, 125 }, // down
        { 161, 69 },  // keypad +
        { 162, 78 },  // keypad -
        { 167, 76 },  // keypad enter
        { 5, 255 },   // a gap in the numbers
        { 168, 255 }, // past the last
    };
    for (Row const& row : rows)
        EXPECT_EQ(CKeyboard::KeyCode(row.key), row.code) << row.key;
}

TEST(CKeyboardMessage, KeyAndCharacterCommands)
{
    CKeyboardMod const command(CKeyboardMod::kCommand);
    plat::ui::Event event = KeyEvent(plat::ui::EventType::KeyDown, 6, u'z');
    event.modifierFlags = plat::ui::kModifierCommand | plat::ui::kModifierCapsLock;
    CKeyboardMessage down(event);
    // Caps lock does not count among the command modifiers.
    EXPECT_TRUE(down.MatchesKeyCommand(35, command, false));
    EXPECT_FALSE(down.MatchesKeyCommand(35, CKeyboardMod(CKeyboardMod::kCommand | CKeyboardMod::kShift), false));
    EXPECT_FALSE(down.MatchesKeyCommand(34, command, false));
    EXPECT_FALSE(down.MatchesCharCommand('z', command, true));

    event.isARepeat = true;
    CKeyboardMessage const repeat(event);
    EXPECT_FALSE(repeat.MatchesKeyCommand(35, command, false));
    EXPECT_TRUE(repeat.MatchesKeyCommand(35, command, true));

    CKeyboardMessage typed(KeyEvent(plat::ui::EventType::KeyDown, 6, u'Z'));
    typed.SetID(kMsg_KeyChar);
    CKeyboardMod const commandShift(CKeyboardMod::kCommand | CKeyboardMod::kShift);
    EXPECT_TRUE(typed.MatchesCharCommand('z', commandShift, false));
    EXPECT_TRUE(typed.MatchesCharCommand('Z', commandShift, false));
    EXPECT_FALSE(typed.MatchesCharCommand('z', command, false));
    EXPECT_FALSE(typed.MatchesKeyCommand(35, commandShift, false));
}

// A messenger that takes the key messages it is sent.
class KeyTaker : public CMessenger {
public:
    std::vector<CObjID> kinds;
    bool take = true;
    bool HandleKeyboard(CKeyboardMessage const& message) override
    {
        kinds.push_back(message.ID());
        return take;
    }
};

TEST(CKeyboardMessage, TheMessengerSortsItToReceiveKeyboard)
{
    KeyTaker owner;
    CMessenger sender;
    sender.SetOwner(&owner);
    EXPECT_TRUE(sender.Send(CKeyboardMessage(KeyEvent(plat::ui::EventType::KeyDown, 0, u'x'))));
    EXPECT_EQ(owner.kinds, (std::vector<CObjID> { kMsg_KeyDown }));
}

// The process hands native key events to the bullseye.
TEST(CKeyboardMessage, TheProcessSendsKeyEventsToTheBullseye)
{
    CProcess process(true);
    KeyTaker taker;
    taker.SetOwner(&process);
    taker.SetCanTarget(true);
    taker.SetCanBullseye(true);
    ASSERT_TRUE(taker.BecomeBullseye(false));
    THandlerInfo const info { plat::ui::makeEvent(KeyEvent(plat::ui::EventType::KeyDown, 0, u'x')) };
    EXPECT_EQ(process.HandleRawKeyDown(info), 0);
    EXPECT_EQ(process.HandleTextInputUnicodeForKeyEvent(info), 0);
    EXPECT_EQ(taker.kinds, (std::vector<CObjID> { kMsg_KeyDown, kMsg_KeyChar }));
    taker.take = false;
    EXPECT_EQ(process.HandleRawKeyRepeat(info), CProcess::kEventNotHandled);
}

} // namespace
} // namespace Dravon
