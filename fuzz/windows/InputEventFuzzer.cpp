// Arbitrary platform event records through the keyboard message, key, mouse
// state and click constructors, and every test a message answers: any type
// number, key codes 0 to 65535, empty or lone-surrogate characters, NaN,
// infinite and huge locations, any subtype and pointing device, subtype
// reads that fail. Nothing may be undefined, and what is made must be what
// the event says.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>

#include <fuzzer/FuzzedDataProvider.h>

#include "plat/testing/EventFaults.h"
#include "plat/ui/Event.h"
#include "plat/ui/EventRecord.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CMouseState.h"
#include "FuzzCheck.h"

using namespace Dravon;

namespace {

// Two of the five choices give ordinary positions in quarter steps from -1250 to 1250, so 4001
// becomes 1000.25. The others give NaN, an infinity or any finite double. Once the input runs out
// the draw is 0, which means NaN.
double Coordinate(FuzzedDataProvider& input)
{
    switch (input.ConsumeIntegralInRange(0, 4)) {
    case 0:
        return std::numeric_limits<double>::quiet_NaN();
    case 1:
        return input.ConsumeBool() ? HUGE_VAL : -HUGE_VAL;
    case 2:
        return input.ConsumeFloatingPoint<double>();
    default:
        return input.ConsumeIntegralInRange(-5000, 5000) / 4.0;
    }
}

// Each of the up to three units is drawn by itself, so 0xD800 can come without its partner. A
// count of 0 leaves the string empty.
std::u16string Units(FuzzedDataProvider& input)
{
    std::u16string units;
    for (int n = input.ConsumeIntegralInRange(0, 3); n > 0; --n)
        units += static_cast<char16_t>(input.ConsumeIntegral<std::uint16_t>());
    return units;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    // The fields are drawn in a fixed order, and a draw added or moved here changes what the same
    // bytes mean for those after it.
    plat::ui::Event event;
    // Half the choices stay within 0 to 40, as a number drawn from all 32 bits would seldom hit a
    // type the code below tells apart.
    event.type = static_cast<plat::ui::EventType>(input.ConsumeBool() ? input.ConsumeIntegralInRange(0, 40)
                                                                      : input.ConsumeIntegral<std::uint32_t>());
    event.windowNumber = input.ConsumeIntegralInRange(-1, 3);
    event.locationInWindow = { Coordinate(input), Coordinate(input) };
    event.modifierFlags = input.ConsumeIntegral<std::uint64_t>();
    event.timestamp = Coordinate(input);
    event.keyCode = input.ConsumeIntegral<std::uint16_t>();
    event.characters = Units(input);
    event.charactersIgnoringModifiers = Units(input);
    event.isARepeat = input.ConsumeBool();
    event.clickCount = input.ConsumeIntegral<int>();
    event.pressure = input.ConsumeFloatingPoint<float>();
    event.subtype = input.ConsumeIntegral<std::int16_t>();
    event.pointingDeviceType = static_cast<plat::ui::PointingDeviceType>(input.ConsumeIntegralInRange(0, 5));
    unsigned int const character = input.ConsumeIntegral<std::uint16_t>();
    CKeyboardMod const mods(input.ConsumeIntegral<std::uint32_t>());
    bool const repeats = input.ConsumeBool();
    // Held in an optional at function scope, so that once made it lasts through every constructor
    // and test below.
    std::optional<plat::testing::SubtypeReadFailure> failing;
    if (input.ConsumeBool())
        failing.emplace();

    CKeyboardMessage message(event);
    bool const isKeyDown = event.type == plat::ui::EventType::KeyDown;
    bool const isKeyUp = event.type == plat::ui::EventType::KeyUp;
    Check(message.ID() == (isKeyDown ? kMsg_KeyDown : isKeyUp ? kMsg_KeyUp : CObjID()));
    Check(message.Count() == 1);
    Check(message.Key().KeyCode() == event.keyCode);
    // 0xBF leaves out bit 6 and everything above bit 7: 0x80 passes, while 0x40 or 0x100 fails.
    Check((message.Modifiers().Get() & ~0xBFu) == 0); // no page-scroll bit
    // The list copies the message's first ID before SetID changes it, so the first round tests the
    // message as built. For an event that is no key press or release, that is the empty ID.
    for (CObjID const kind : { message.ID(), kMsg_KeyChar, kMsg_SysKeyDown, kMsg_SysKeyChar }) {
        message.SetID(kind);
        bool const ok = message.IsOK();
        // This holds one way only: a key down or character message may still answer false, but any
        // other ID must.
        Check(!ok || kind == kMsg_KeyDown || kind == kMsg_KeyChar);
        static_cast<void>(message.IsCancel());
        static_cast<void>(message.MatchesChar(character));
        // The remainder keeps key numbers within 0 to 199, so 65535 becomes 135, while the
        // character tests get all 16 bits.
        static_cast<void>(message.MatchesKey(character % 200));
        static_cast<void>(message.MatchesKeyCommand(character % 200, mods, repeats));
        static_cast<void>(message.MatchesKeyCharCommand(character % 200, mods, repeats));
        static_cast<void>(message.MatchesCharCommand(character, mods, repeats));
        static_cast<void>(message.MatchesLetter(character));
        static_cast<void>(message.MatchesLetterCommand(character, mods, repeats, true));
        static_cast<void>(message.MatchesHotKey(character));
    }
    CKeyboardKey const key(event);
    // The || stops at the first true answer, so each test runs only for keys the ones before it
    // turned down.
    static_cast<void>(key.IsFunctionKey() || key.IsPrintChar() || key.IsDecimal() || key.IsOKChar(mods)
                      || key.IsCancelChar(mods));

    CMouseState const state(event);
    // Only a left or right press or drag with a valid position may carry the event's own pressure.
    // A key event with pressure 0.3 must still give exactly 1.
    bool const pressed = CMouseState::HasValidMousePosition(event)
        && (event.type == plat::ui::EventType::LeftMouseDown || event.type == plat::ui::EventType::RightMouseDown
            || event.type == plat::ui::EventType::LeftMouseDragged
            || event.type == plat::ui::EventType::RightMouseDragged);
    Check(pressed || state.Pressure() == 1.0f);
    plat::ui::EventRecord record;
    state.MakeMacMouseDownEvent(record);
    // The click is built from any event, even a key's, and must still name one of the three
    // buttons and keep the ID passed in.
    CMouseClick const click(event, kMsg_MouseDown);
    Check(click.Button() == kID_PrimaryButton || click.Button() == kID_ContextButton
          || click.Button() == kID_TertiaryButton);
    Check(click.ClickID() == kMsg_MouseDown);
    return 0;
}
