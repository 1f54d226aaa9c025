#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plat/testing/User.h"
#include "plat/ui/Application.h"
#include "plat/ui/Event.h"
#include "plat/ui/KeyCodes.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CMouseState.h"

namespace Dravon {
namespace {

using plat::testing::User;
using plat::ui::EventType;

// The scripted user's keys and clicks, through the application's loop, to a
// dispatcher that makes messages and clicks of them as the window layer
// does: a key-down also as a character message, presses and releases as
// clicks with their kind.
TEST(InputEvents, ScriptedKeysAndClicksClassifyAsMessagesAndClicks)
{
    plat::ui::Application& application = plat::ui::Application::shared();
    std::vector<CKeyboardMessage> messages;
    std::vector<CMouseClick> clicks;
    auto const previous = application.setEventDispatcher([&](plat::ui::EventPtr const& event) {
        switch (event->type) {
        case EventType::KeyDown: {
            CKeyboardMessage message(*event);
            messages.push_back(message);
            message.SetID(kMsg_KeyChar);
            messages.push_back(message);
            break;
        }
        case EventType::KeyUp:
            messages.emplace_back(*event);
            break;
        case EventType::LeftMouseDown:
            clicks.emplace_back(*event, kMsg_MouseDown);
            break;
        case EventType::LeftMouseUp:
            clicks.emplace_back(*event, kMsg_MouseUp);
            if (event->clickCount == 2)
                application.stop();
            break;
        default:
            break;
        }
    });
    User::typeText("2");
    User::pressKey(plat::ui::kKeyReturn);
    User::pressKey(plat::ui::kKeyEscape);
    User::pressKey(plat::ui::kKeyPeriod, plat::ui::kModifierCommand);
    User::click({ 200, 300 }, 0, 2);
    application.run();
    application.setEventDispatcher(previous);

    // Kind, what the key typed, then OK and Cancel.
    struct Expected {
        CObjID kind;
        unsigned int character;
        bool ok;
        bool cancel;
    } const expected[] = {
        { kMsg_KeyDown, '2', false, false }, { kMsg_KeyChar, '2', false, false }, { kMsg_KeyUp, '2', false, false },
        { kMsg_KeyDown, 13, true, false },   { kMsg_KeyChar, 13, true, false },   { kMsg_KeyUp, 13, false, false },
        { kMsg_KeyDown, 27, false, true },   { kMsg_KeyChar, 27, false, true },   { kMsg_KeyUp, 27, false, false },
        { kMsg_KeyDown, '.', false, false }, { kMsg_KeyChar, '.', false, true },  { kMsg_KeyUp, '.', false, false },
    };
    ASSERT_EQ(messages.size(), std::size(expected));
    for (std::size_t i = 0; i < messages.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(messages[i].ID(), expected[i].kind);
        EXPECT_EQ(messages[i].Key().Character(), expected[i].character);
        EXPECT_EQ(messages[i].IsOK(), expected[i].ok);
        EXPECT_EQ(messages[i].IsCancel(), expected[i].cancel);
    }
    EXPECT_TRUE(messages[1].MatchesLetter('2'));
    EXPECT_TRUE(messages[9].MatchesKeyCommand(69, CKeyboardMod(CKeyboardMod::kCommand), false)); // cmd+period
    EXPECT_TRUE(messages[10].MatchesCharCommand('.', CKeyboardMod(CKeyboardMod::kCommand), false));

    // Presses and releases of the primary button, at the point clicked in
    // global coordinates (the 900-point main screen flipped).
    ASSERT_EQ(clicks.size(), 4u);
    CObjID const kinds[] = { kMsg_MouseDown, kMsg_MouseUp, kMsg_MouseDown, kMsg_MouseUp };
    for (std::size_t i = 0; i < clicks.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(clicks[i].ClickID(), kinds[i]);
        EXPECT_EQ(clicks[i].Button(), kID_PrimaryButton);
        EXPECT_EQ(clicks[i].Where(), CPointD(200, 600));
        EXPECT_EQ(clicks[i].Pressure(), 1.0f);
        EXPECT_EQ(clicks[i].Mods(), CKeyboardMod());
    }
}

} // namespace
} // namespace Dravon
