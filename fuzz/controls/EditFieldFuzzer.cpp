// Text and number fields under arbitrary use: typed and pasted text of any
// bytes, random length limits, number formats, decimal digits (negative and
// huge), limits that are NaN, infinite, huge or the wrong way round, wrap
// around, steps and scrubs by any amount, and key events of any key. Every
// operation must end; stored values stay within finite limits, steps that
// wrap stay within the range, and a paste never makes a limited text longer
// than its limit.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "controls/CEditNumber.h"
#include "core/CKeyboardMod.h"
#include "core/CProcess.h"
#include "core/CSystemTime.h"
#include "graphics/CFont.h"
#include "plat/font/Font.h"
#include "plat/ui/Event.h"
#include "plat/ui/Pasteboard.h"
#include "views/CView.h"
#include "windows/CMouseState.h"
#include "FuzzCheck.h"

using namespace Dravon;

namespace {

// Draws 4 to 6 share the default arm, so three of the seven choices give eighths from -12500 to
// 12500, which a double holds exactly. A draw of 3 can give a finite double of any size.
double Number(FuzzedDataProvider& input)
{
    switch (input.ConsumeIntegralInRange(0, 6)) {
    case 0:
        return std::numeric_limits<double>::quiet_NaN();
    case 1:
        return input.ConsumeBool() ? HUGE_VAL : -HUGE_VAL;
    case 2:
        return input.ConsumeBool() ? 3.4028234663852886e38 : -1e300;
    case 3:
        return input.ConsumeFloatingPoint<double>();
    default:
        return input.ConsumeIntegralInRange(-100000, 100000) / 8.0;
    }
}

std::string Text(FuzzedDataProvider& input)
{
    // Mostly what a number field is typed, sometimes any bytes.
    if (input.ConsumeBool())
        return input.ConsumeRandomLengthString(24);
    static char const kTyped[] = "0123456789.,+-*/()^ e";
    std::string text;
    for (int n = input.ConsumeIntegralInRange(0, 16); n > 0; --n)
        text += kTyped[input.ConsumeIntegralInRange<std::size_t>(0, sizeof kTyped - 2)];
    return text;
}

// Builds the event and wraps it in the info that HandleEditStringEvent takes. One choice is always
// a key press; the other has a type number from 0 to 30, so the handler can also meet events that
// are not keys.
THandlerInfo Key(FuzzedDataProvider& input)
{
    plat::ui::Event event;
    event.type = input.ConsumeBool() ? plat::ui::EventType::KeyDown
                                     : static_cast<plat::ui::EventType>(input.ConsumeIntegralInRange(0, 30));
    event.keyCode = input.ConsumeIntegralInRange<std::uint16_t>(0, 130);
    event.modifierFlags = input.ConsumeIntegral<std::uint64_t>() & 0x1F0000;
    event.isARepeat = input.ConsumeBool();
    // Zero to two UTF-16 units; a unit drawn from all 16 bits may be half of a surrogate pair, so
    // the text need not be valid UTF-16.
    for (int n = input.ConsumeIntegralInRange(0, 2); n > 0; --n)
        event.characters += static_cast<char16_t>(input.ConsumeBool() ? input.ConsumeIntegralInRange(0, 127)
                                                                      : input.ConsumeIntegral<std::uint16_t>());
    event.charactersIgnoringModifiers = event.characters;
    THandlerInfo info;
    info.event = plat::ui::makeEvent(event);
    return info;
}

// Tests a closed range, but passes whatever the value when the limits give no order: Within(5, 10,
// 0) is true. With ordered limits a NaN value fails, since both comparisons are false, so the
// callers also catch a NaN that got stored.
bool Within(double value, double minimum, double maximum)
{
    if (std::isnan(minimum) || std::isnan(maximum) || minimum > maximum)
        return true; // no order to keep
    return value >= minimum && value <= maximum;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    CView root(nullptr, nullptr, CRectL(0, 0, 400, 200), 0, 0, 0, 0, CObjID());
    CFont const font(plat::font::Font::SystemFont(12), 12, 0, kTextMode_Transparent);
    unsigned int const format = input.ConsumeIntegralInRange(0u, 0x1Fu);
    int const digits = input.ConsumeBool() ? input.ConsumeIntegralInRange(-5, 25) : input.ConsumeIntegral<int>();
    auto* const number =
        new CEditNumber(root, CRectL(10, 10, 90, 30), CEditString::DefaultWhiteSpace(), 0, 0, CObjID("Fuzz/Number"),
                        input.ConsumeIntegralInRange(0u, 0x3FFu), font, kAlign_Default,
                        input.ConsumeIntegralInRange(-1, 12), format, digits, Number(input), Number(input),
                        Number(input), Number(input), Number(input), input.ConsumeBool());
    // Kept for the paste check below, which takes -1 and 0 as no limit.
    int const limit = input.ConsumeIntegralInRange(-1, 8);
    auto* const field = new CEditString(root, CRectL(10, 40, 190, 60), CEditString::DefaultWhiteSpace(), 0, 0,
                                        CObjID("Fuzz/Text"), input.ConsumeIntegralInRange(0u, 0x3FFu), font,
                                        kAlign_Default, limit);
    number->SetEditable(true);
    field->SetEditable(true);
    plat::ui::Pasteboard& pasteboard = plat::ui::Pasteboard::withName(plat::ui::kGeneralPboard);

    // The byte test ends the run early: a drained provider answers an integer draw with the low
    // end of its range, so further steps would only repeat case 0.
    for (int step = 0; step < 48 && input.remaining_bytes() > 0; ++step) {
        // Read afresh in each step because case 6 changes them, and before the operation, so the
        // checks hold the result against the limits it started under.
        double const minimum = number->GetMinimum();
        double const maximum = number->GetMaximum();
        switch (input.ConsumeIntegralInRange(0, 11)) {
        case 0:
            number->SetString(CString(Text(input).c_str()));
            number->Changed();
            break;
        case 1:
            Check(Within(number->GetValue(), minimum, maximum));
            break;
        case 2:
            number->IsValueInRange();
            number->Entered();
            Check(Within(number->GetValue(), minimum, maximum));
            break;
        case 3: {
            double const stepped = number->IncrementValue(Number(input), Number(input));
            bool const wraps = (number->GetFormat().Get() & CEditNumber::kWrapAround) != 0;
            // Wrapping needs a finite, ordered span. The subtraction is tested as well because two
            // finite limits such as -1e308 and 1e308 lie 2e308 apart, which overflows to infinity.
            // The upper end is excluded: with limits 0 and 360, a result of 0 passes and 360
            // fails.
            if (wraps && std::isfinite(minimum) && std::isfinite(maximum) && minimum < maximum &&
                std::isfinite(maximum - minimum))
                Check(stepped >= minimum && stepped < maximum);
            break;
        }
        case 4:
            number->Increment(Number(input));
            Check(Within(number->GetValue(), minimum, maximum));
            break;
        case 5: {
            CMouseState const state(CPointD(), CKeyboardMod(input.ConsumeIntegralInRange(0u, 15u)), CSystemTime());
            number->ScrubEdit(state, Number(input), input.ConsumeIntegralInRange(5, 9), false);
            break;
        }
        case 6:
            // No check here: the new limits, which may be NaN or reversed, count from the next
            // step on, when they are read back.
            number->SetLimits(Number(input), Number(input));
            break;
        case 7:
            number->SetFormatDigits(input.ConsumeIntegralInRange(-3, 400));
            number->SetShowPlus(input.ConsumeBool());
            number->SetIntegerPad(input.ConsumeBool());
            number->SetDecimalFormat(input.ConsumeBool());
            number->ConvertValToStr(Number(input));
            break;
        case 8: {
            THandlerInfo key = Key(input);
            (input.ConsumeBool() ? static_cast<CEditString*>(number) : field)->HandleEditStringEvent(key);
            break;
        }
        case 9: {
            pasteboard.declareTypes({plat::ui::kStringPboardType});
            pasteboard.setString(Text(input), plat::ui::kStringPboardType);
            // Taken before the paste because the field may already be over its limit, and the
            // paste may then leave it so. With a limit of 4, a text of 6 may stay at 6, while a
            // text of 2 may grow to 4 at most.
            int const before = field->StringLength();
            // The ends may be negative, past the text or in reverse order.
            field->SetSelection(input.ConsumeIntegralInRange(-2, 30), input.ConsumeIntegralInRange(-2, 30));
            field->DoPaste();
            if (limit > 0)
                Check(field->StringLength() <= std::max(limit, before));
            break;
        }
        case 10:
            field->SetString(CString(Text(input).c_str()), input.ConsumeBool());
            field->Entered();
            break;
        default:
            number->SetMixed(input.ConsumeBool());
            number->ConfirmSurrender(input.ConsumeBool());
            break;
        }
    }
    return 0;
}
