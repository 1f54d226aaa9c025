#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CMessenger.h"
#include "core/CProcess.h"
#include "plat/ui/Event.h"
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
