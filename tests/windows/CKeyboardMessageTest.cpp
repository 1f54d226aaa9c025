/*
 * Checks keyboard messages from creation to delivery. Messages are built from native events or
 * directly from a kind, key and modifiers, then asked whether they match a key, character, letter,
 * command or hot key; the answer depends on the message kind, the modifiers, the repeat flag and,
 * for letters, the keyboard layout in use. The last tests follow a message to a messenger that
 * records what it receives, first through an owner and then from the process to the bullseye.
 */
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/CMessenger.h"
#include "core/CProcess.h"
#include "core/CString.h"
#include "plat/testing/KeyboardLayouts.h"
#include "plat/ui/Event.h"
#include "plat/ui/KeyboardLayout.h"
#include "windows/CKeyboard.h"
#include "windows/CKeyboardMessage.h"

namespace Dravon {
namespace {

using M = CKeyboardMod;

// Builds a native key event with fixed time and modifiers, so that tests can expect 4.5 seconds
// and Shift plus Command. Passing 0 as the character gives a string holding one null unit, not an
// empty string.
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

// A message as the window layer makes them: a kind, the key, the modifiers
// and whether it repeats.
CKeyboardMessage Message(CObjID kind, unsigned int code, unsigned int character, unsigned int mods = 0,
                         bool repeat = false)
{
    // The last argument is a set of flags, not a count. The time of 1.0 is arbitrary here, as no
    // test that uses this helper reads it.
    return CKeyboardMessage(kind, CKeyboardKey(code, character), CKeyboardMod(mods), 1.0,
                            repeat ? CKeyboardMessage::kRepeat : 0);
}

TEST(CKeyboardMessage, MadeFromANativeKeyEvent)
{
    // Code 0 with 'a' is what the key check below expects back. The modifiers come from KeyEvent
    // and have to be translated from native flags to the M bits.
    plat::ui::Event event = KeyEvent(plat::ui::EventType::KeyDown, 0, u'a');
    event.isARepeat = true;
    CKeyboardMessage const down(event);
    EXPECT_EQ(down.ID(), kMsg_KeyDown);
    EXPECT_TRUE(down.IsRepeat());
    EXPECT_EQ(down.Count(), 1u);
    EXPECT_EQ(down.Key(), CKeyboardKey(0, 'a'));
    EXPECT_EQ(down.Modifiers(), M(M::kShift | M::kCommand));
    EXPECT_DOUBLE_EQ(down.Time().Seconds(), 4.5);
    EXPECT_EQ(down.Sender(), nullptr);

    // A repeat flag on a key-up means nothing.
    event.type = plat::ui::EventType::KeyUp;
    CKeyboardMessage const up(event);
    EXPECT_EQ(up.ID(), kMsg_KeyUp);
    EXPECT_FALSE(up.IsRepeat());
    // A change of modifiers is neither a key-down nor a key-up, so the message gets the empty
    // kind.
    EXPECT_EQ(CKeyboardMessage(KeyEvent(plat::ui::EventType::FlagsChanged, 56, 0)).ID(), CObjID());
}

TEST(CKeyboardMessage, AnEmptyMessageMatchesNothing)
{
    CKeyboardMessage const empty;
    EXPECT_EQ(empty.ID(), CObjID());
    EXPECT_EQ(empty.Count(), 0u);
    EXPECT_EQ(empty.KeyFlags(), 0u);
    EXPECT_EQ(empty.Key(), CKeyboardKey());
    EXPECT_EQ(empty.Modifiers(), M());
    EXPECT_FALSE(empty.StandardKey() || empty.SystemKey());
    EXPECT_FALSE(empty.IsOK() || empty.IsCancel());
    // The arguments are chosen to hit a message full of zeros if its kind were ignored: character
    // 0, and key 10, whose code is 0.
    EXPECT_FALSE(empty.MatchesChar(0) || empty.MatchesKey(10) || empty.MatchesTranslatedLetterCommand(0, M(), true));
}

TEST(CKeyboardMessage, CopiesAreNotPosted)
{
    CKeyboardMessage original = Message(kMsg_SysKeyChar, 12, 'q', M::kOption, true);
    // Sets the one piece of state that must not travel with a copy. The copy constructor, Clone
    // and assignment each have to leave it behind.
    original.Posted(true);
    CKeyboardMessage const copy(original);
    std::unique_ptr<CMessage> const clone = original.Clone();
    CKeyboardMessage assigned;
    assigned = original;
    // The braced list in the loop needs elements of one type, so the assigned message is reached
    // through a const reference to give a pointer to const like the others.
    CKeyboardMessage const& assignedRef = assigned;
    for (CKeyboardMessage const* message :
         { &copy, &assignedRef, dynamic_cast<CKeyboardMessage const*>(clone.get()) }) {
        // Clone returns a pointer to the base class, and the dynamic_cast gives null if the clone
        // lost its real type. ASSERT stops the test before that null is used.
        ASSERT_NE(message, nullptr);
        EXPECT_EQ(message->ID(), kMsg_SysKeyChar);
        EXPECT_EQ(message->Key(), CKeyboardKey(12, 'q'));
        EXPECT_EQ(message->Count(), 1u);
        EXPECT_TRUE(message->IsRepeat());
        EXPECT_EQ(message->Modifiers(), M(M::kOption));
        EXPECT_FALSE(message->Posted());
    }
}

TEST(CKeyboardMessage, StandardAndSystemKinds)
{
    struct Row {
        CObjID kind;
        // One flag is enough because the two groups exclude each other: a kind in this table is
        // either standard or system, so SystemKey must be the negation.
        bool standard;
    } const rows[] = {
        { kMsg_KeyDown, true },     { kMsg_KeyUp, true },       { kMsg_KeyChar, true },
        { kMsg_KeyDeadChar, true }, { kMsg_SysKeyDown, false }, { kMsg_SysKeyUp, false },
        { kMsg_SysKeyChar, false }, { kMsg_SysKeyDeadChar, false },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.kind.Value());
        CKeyboardMessage const message = Message(row.kind, 0, 'a');
        EXPECT_EQ(message.StandardKey(), row.standard);
        EXPECT_EQ(message.SystemKey(), !row.standard);
    }
}

TEST(CKeyboardMessage, OKAndCancelKeys)
{
    struct Row {
        char const* name;
        CObjID kind;
        // The code tells apart keys that produce the same character. Character 13 counts as OK
        // from code 36 but not from code 46, and character 3 counts from code 76 but not from code
        // 8.
        unsigned int code;
        unsigned int character;
        unsigned int mods;
        bool ok;
        // Escape is judged by its code, 53, so it cancels even when it types 0, and 27 typed by
        // code 71 or 33 does not cancel. Command-period is different: it needs the typed character
        // message, and an extra Shift does no harm.
        bool cancel;
    } const rows[] = {
        { "Return", kMsg_KeyDown, 36, 13, 0, true, false },
        { "Return typed", kMsg_KeyChar, 36, 13, 0, true, false },
        { "control-m types 13 on code 46", kMsg_KeyChar, 46, 13, M::kControl, false, false },
        { "keypad Enter", kMsg_KeyDown, 76, 3, 0, true, false },
        { "control-c types 3 on code 8", kMsg_KeyDown, 8, 3, M::kControl, false, false },
        { "Return as a system key", kMsg_SysKeyChar, 36, 13, 0, false, false },
        { "Return released", kMsg_KeyUp, 36, 13, 0, false, false },
        { "Escape pressed, whatever it types", kMsg_KeyDown, 53, 0, 0, false, true },
        { "Escape typed", kMsg_KeyChar, 53, 27, 0, false, true },
        { "keypad Clear types 27", kMsg_KeyChar, 71, 27, 0, false, false },
        { "control-[ types 27 on code 33", kMsg_KeyChar, 33, 27, M::kControl, false, false },
        { "command-period typed", kMsg_KeyChar, 47, '.', M::kCommand, false, true },
        { "command-shift-period typed", kMsg_KeyChar, 47, '.', M::kCommand | M::kShift, false, true },
        { "period typed", kMsg_KeyChar, 47, '.', 0, false, false },
        { "command-period pressed", kMsg_KeyDown, 47, '.', M::kCommand, false, false },
        { "Escape released", kMsg_KeyUp, 53, 27, 0, false, false },
        { "Escape as a system key", kMsg_SysKeyDown, 53, 27, 0, false, false },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // Both questions are put to the same message, so a row also shows that an OK key does not
        // cancel and the other way round.
        CKeyboardMessage const message = Message(row.kind, row.code, row.character, row.mods);
        EXPECT_EQ(message.IsOK(), row.ok);
        EXPECT_EQ(message.IsCancel(), row.cancel);
    }
}

// Key 35 is "z" (code 6), key 10 is "a" (code 0).
TEST(CKeyboardMessage, MatchingTests)
{
    using Test = std::function<bool(CKeyboardMessage const&)>;
    // The lambdas in the table capture these by reference, so they must be declared before it and
    // outlive it. Modifiers are compared as a whole, with Caps Lock left out: Command plus Caps
    // Lock matches cmd, while Command alone does not match cmdShift.
    M const cmd(M::kCommand), cmdShift(M::kCommand | M::kShift), none;
    // Three numberings meet in the rows. MatchesKey(35) takes a key number, which is turned into
    // code 6 and compared with the message's code; the character 'z' plays no part. A number or
    // name without a key turns into code 255, so a message that really carries 255 must still be
    // refused, as the rows for keys 5 and 0 and for "cmd+banana" demand.
    struct Row {
        char const* name;
        // The kind decides first. Key tests accept key-down and system key-down but no characters;
        // MatchesKeyCharCommand accepts a character or a system key-down but not a plain key-down.
        // MatchesCharCommand takes characters, system ones included, and MatchesLetterCommand
        // takes a key-down just when its last argument asks for it.
        CKeyboardMessage message;
        // Character commands also look at what the key types without modifiers. Option on code 0
        // brings 0xE5 yet matches 'a', and '+' on code 24 matches '='. Code 200 is on no layout,
        // so there the message's own character is compared: case is ignored, so 0xE9 matches 0xC9,
        // but the accent is not, so it does not match 'e'.
        Test test;
        // A plain letter and a hot key differ in what they tolerate. With Option held, 0xE5 on
        // code 0 fails MatchesLetter('a') but passes MatchesHotKey('a'), and a system character is
        // refused by the first and accepted by the second. Command or Control rules a hot key out,
        // and a repeat is refused by both.
        bool matches;
    } const rows[] = {
        { "a character", Message(kMsg_KeyChar, 0, 'a'), [](auto& m) { return m.MatchesChar('a'); }, true },
        { "a character exactly", Message(kMsg_KeyChar, 0, 'A'), [](auto& m) { return m.MatchesChar('a'); }, false },
        { "a character of a key-down", Message(kMsg_KeyDown, 0, 'a'), [](auto& m) { return m.MatchesChar('a'); },
          false },

        { "a key, any modifiers, repeats too", Message(kMsg_KeyDown, 6, 'z', M::kOption, true),
          [](auto& m) { return m.MatchesKey(35); }, true },
        { "a system key-down", Message(kMsg_SysKeyDown, 6, 'z'), [](auto& m) { return m.MatchesKey(35); }, true },
        { "not a character", Message(kMsg_KeyChar, 6, 'z'), [](auto& m) { return m.MatchesKey(35); }, false },
        { "another key", Message(kMsg_KeyDown, 6, 'z'), [](auto& m) { return m.MatchesKey(34); }, false },
        { "a number no key has, against code 255", Message(kMsg_KeyDown, 255, 0),
          [](auto& m) { return m.MatchesKey(5) || m.MatchesKey(0); }, false },

        { "a key command", Message(kMsg_KeyDown, 6, 'z', M::kCommand),
          [&](auto& m) { return m.MatchesKeyCommand(35, cmd, false); }, true },
        { "caps lock does not count", Message(kMsg_KeyDown, 6, 'z', M::kCommand | M::kCapsLock),
          [&](auto& m) { return m.MatchesKeyCommand(35, cmd, false); }, true },
        { "shift does", Message(kMsg_KeyDown, 6, 'z', M::kCommand),
          [&](auto& m) { return m.MatchesKeyCommand(35, cmdShift, false); }, false },
        { "a repeat refused", Message(kMsg_KeyDown, 6, 'z', M::kCommand, true),
          [&](auto& m) { return m.MatchesKeyCommand(35, cmd, false); }, false },
        { "a repeat allowed", Message(kMsg_KeyDown, 6, 'z', M::kCommand, true),
          [&](auto& m) { return m.MatchesKeyCommand(35, cmd, true); }, true },
        { "a system key command", Message(kMsg_SysKeyDown, 6, 'z', M::kCommand),
          [&](auto& m) { return m.MatchesKeyCommand(35, cmd, false); }, true },
        { "a key command of a character", Message(kMsg_KeyChar, 6, 'z', M::kCommand),
          [&](auto& m) { return m.MatchesKeyCommand(35, cmd, false); }, false },
        { "a parsed command", Message(kMsg_KeyDown, 6, 'Z', M::kCommand | M::kShift),
          [](auto& m) { return m.MatchesKeyCommand(CKeyCommand(CString("Cmd+Shift+Z")), false); }, true },
        { "a command of no key", Message(kMsg_KeyDown, 255, 0, M::kCommand),
          [](auto& m) { return CKeyCommand(CString("cmd+banana")).Matches(m, true); }, false },

        { "a key-char command of a character", Message(kMsg_KeyChar, 6, 'z', M::kCommand),
          [&](auto& m) { return m.MatchesKeyCharCommand(35, cmd, false); }, true },
        { "a key-char command of a system key-down", Message(kMsg_SysKeyDown, 6, 'z', M::kCommand),
          [&](auto& m) { return m.MatchesKeyCharCommand(35, cmd, false); }, true },
        { "a key-char command of a key-down", Message(kMsg_KeyDown, 6, 'z', M::kCommand),
          [&](auto& m) { return m.MatchesKeyCharCommand(35, cmd, false); }, false },

        { "a character command, any case", Message(kMsg_KeyChar, 6, 'Z', M::kCommand | M::kShift),
          [&](auto& m) { return m.MatchesCharCommand('z', cmdShift, false); }, true },
        { "a character command's modifiers", Message(kMsg_KeyChar, 6, 'Z', M::kCommand | M::kShift),
          [&](auto& m) { return m.MatchesCharCommand('z', cmd, false); }, false },
        { "a character command of a key-down", Message(kMsg_KeyDown, 6, 'z', M::kCommand),
          [&](auto& m) { return m.MatchesCharCommand('z', cmd, false); }, false },
        { "an option character by its key", Message(kMsg_SysKeyChar, 0, 0xE5, M::kOption),
          [](auto& m) { return m.MatchesCharCommand('a', M(M::kOption), false); }, true },
        { "a sign by its unshifted key", Message(kMsg_KeyChar, 24, '+', M::kCommand),
          [&](auto& m) { return m.MatchesCharCommand('=', cmd, false); }, true },

        { "a letter", Message(kMsg_KeyChar, 0, 'a'), [](auto& m) { return m.MatchesLetter('a'); }, true },
        { "a shifted letter", Message(kMsg_KeyChar, 0, 'A', M::kShift),
          [](auto& m) { return m.MatchesLetter('a'); }, true },
        { "a letter with option", Message(kMsg_KeyChar, 0, 0xE5, M::kOption),
          [](auto& m) { return m.MatchesLetter('a'); }, false },
        { "a repeated letter", Message(kMsg_KeyChar, 0, 'a', 0, true),
          [](auto& m) { return m.MatchesLetter('a'); }, false },
        { "a letter of a system key", Message(kMsg_SysKeyChar, 0, 'a'),
          [](auto& m) { return m.MatchesLetter('a'); }, false },

        { "a letter command of a character", Message(kMsg_KeyChar, 1, 's', M::kCommand),
          [&](auto& m) { return m.MatchesLetterCommand('s', cmd, false, false); }, true },
        { "a letter command of a key-down, not asked", Message(kMsg_KeyDown, 1, 's', M::kCommand),
          [&](auto& m) { return m.MatchesLetterCommand('s', cmd, false, false); }, false },
        { "a letter command of a key-down, asked", Message(kMsg_SysKeyDown, 1, 's', M::kCommand),
          [&](auto& m) { return m.MatchesLetterCommand('s', cmd, false, true); }, true },

        { "a hot key with option", Message(kMsg_KeyChar, 0, 0xE5, M::kOption),
          [](auto& m) { return m.MatchesHotKey('a'); }, true },
        { "a hot key of a system key", Message(kMsg_SysKeyChar, 0, 'a'),
          [](auto& m) { return m.MatchesHotKey('A'); }, true },
        { "a hot key with command", Message(kMsg_KeyChar, 0, 'a', M::kCommand),
          [](auto& m) { return m.MatchesHotKey('a'); }, false },
        { "a hot key with control", Message(kMsg_KeyChar, 0, 1, M::kControl),
          [](auto& m) { return m.MatchesHotKey('a'); }, false },
        { "a repeated hot key", Message(kMsg_KeyChar, 0, 'a', 0, true),
          [](auto& m) { return m.MatchesHotKey('a'); }, false },

        { "a translated letter of a key-up", Message(kMsg_KeyUp, 0, 'a'),
          [&](auto& m) { return m.MatchesTranslatedLetterCommand('a', none, true); }, false },
        { "a key no layout has: its own character", Message(kMsg_KeyChar, 200, 0xE9),
          [&](auto& m) { return m.MatchesTranslatedLetterCommand(0xC9, none, true); }, true },
        { "diacritics count", Message(kMsg_KeyChar, 200, 0xE9),
          [&](auto& m) { return m.MatchesTranslatedLetterCommand('e', none, true); }, false },
        { "control characters by their code", Message(kMsg_KeyChar, 200, 0x1B),
          [&](auto& m) { return m.MatchesTranslatedLetterCommand(0x1B, none, true); }, true },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // The layout is not overridden here, so the rows that find a letter by its key, such as
        // Option with 'a', rely on the layout in use having 'a' on code 0.
        EXPECT_EQ(row.test(row.message), row.matches);
    }
}

// The key code 12 is the key right of Tab: "q" on a US keyboard, "a" on a
// French one. A shortcut letter matches the key that types it on the layout
// in use, whatever character the message brought.
TEST(CKeyboardMessage, LettersAreMatchedOnTheCurrentLayout)
{
    // Each entry is a code, its plain character and its shifted one. Only the two keys that trade
    // places are given, since the test presses nothing but code 12.
    static plat::ui::KeyboardLayout const french("French", { { 12, u'a', u'A' }, { 0, u'q', u'Q' } });
    // The message claims 'x', which neither layout puts on code 12. A match on 'x' therefore
    // proves that the message's own character was used.
    CKeyboardMessage const command = Message(kMsg_KeyDown, 12, 'x', M::kCommand);
    M const cmd(M::kCommand);
    struct Row {
        char const* name;
        plat::ui::KeyboardLayout const* layout;
        // The single letter that may match; the other two tried in the inner loop must fail.
        unsigned int matching;
    } const rows[] = {
        { "US", &plat::ui::KeyboardLayout::us(), 'q' },
        { "French", &french, 'a' },
        { "no layout: the message's character", nullptr, 'x' },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        // The override has to be a named object so that it lasts through the letter checks and
        // ends with this pass of the loop, before the next layout is set.
        plat::testing::KeyboardLayoutOverride const layout(row.layout);
        // For the French row, code 12 gives 'a', so 'a' must match while 'q' and 'x' must not. The
        // last argument, true, is needed because the message is a key-down.
        for (unsigned int const letter : { 'a', 'q', 'x' })
            EXPECT_EQ(command.MatchesLetterCommand(letter, cmd, false, true), letter == row.matching) << char(letter);
    }
}

// A messenger that takes the key messages it is sent.
class KeyTaker : public CMessenger {
public:
    // Kinds are kept in order of arrival, so a test can check both which messages came and their
    // sequence.
    std::vector<CObjID> kinds;
    // Becomes the handler's answer. Setting it to false makes the messenger refuse messages,
    // though it still records them.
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
    // The sender does not handle keys itself, so the message has to go on to its owner. The owner
    // is declared first and is therefore destroyed last, which keeps this pointer valid for the
    // sender's whole life.
    sender.SetOwner(&owner);
    // Send reports true because the owner took the message.
    EXPECT_TRUE(sender.Send(CKeyboardMessage(KeyEvent(plat::ui::EventType::KeyDown, 0, u'x'))));
    EXPECT_EQ(owner.kinds, (std::vector<CObjID> { kMsg_KeyDown }));
}

// The process hands native key events to the bullseye.
TEST(CKeyboardMessage, TheProcessSendsKeyEventsToTheBullseye)
{
    CProcess process(true);
    KeyTaker taker;
    taker.SetOwner(&process);
    // Both permissions are given before BecomeBullseye is called, and the taker already has the
    // process as its owner by then.
    taker.SetCanTarget(true);
    taker.SetCanBullseye(true);
    // Without the bullseye the key events would not reach the taker and the checks below would
    // mean nothing, so a failure ends the test here.
    ASSERT_TRUE(taker.BecomeBullseye(false));
    THandlerInfo const info { plat::ui::makeEvent(KeyEvent(plat::ui::EventType::KeyDown, 0, u'x')) };
    EXPECT_EQ(process.HandleRawKeyDown(info), 0);
    // The same native key-down is passed again, yet the taker must see kMsg_KeyChar this time: the
    // kind follows the process method that was called, not the type of the event.
    EXPECT_EQ(process.HandleTextInputUnicodeForKeyEvent(info), 0);
    EXPECT_EQ(taker.kinds, (std::vector<CObjID> { kMsg_KeyDown, kMsg_KeyChar }));
    taker.take = false;
    // The taker now refuses, and that answer has to come back through the process as
    // kEventNotHandled in place of the 0 returned for the handled events.
    EXPECT_EQ(process.HandleRawKeyRepeat(info), CProcess::kEventNotHandled);
}

} // namespace
} // namespace Dravon
