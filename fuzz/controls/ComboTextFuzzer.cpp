// Typed text against random item lists of a combo box: texts that differ by
// case, accents, composition or not at all, disabled items and dividers,
// items inserted and removed anywhere, the station set and stepped by the
// arrow keys, and any bytes typed and entered. After each change of the
// text the station is 0 or a selectable item whose text equals the typed
// one without regard to case; an arrow key moves the station only onto a
// selectable item; the station never points past the items.

#include <cstddef>
#include <cstdint>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "controls/CComboBox.h"
#include "controls/CComboItem.h"
#include "core/CKeyboardMod.h"
#include "core/CSystemTime.h"
#include "graphics/CFont.h"
#include "plat/font/Font.h"
#include "views/CView.h"
#include "windows/CKeyboardKey.h"
#include "windows/CKeyboardMessage.h"
#include "windows/EventIDs.h"
#include "FuzzCheck.h"

using namespace Dravon;

namespace {

// Mostly pieces that collate alike in some way, sometimes any bytes.
std::string Text(FuzzedDataProvider& input)
{
    if (input.ConsumeIntegralInRange(0, 3) == 0)
        return input.ConsumeRandomLengthString(12);
    static char const* const kPieces[] = {"a", "A", "\xc3\xa1", "\xc3\x81", "a\xcc\x81", "e", "E", "\xc3\xa9",
                                          "-", " ", "$$$/x=y", "\xef\xbd\x81"};
    std::string text;
    for (int n = input.ConsumeIntegralInRange(0, 4); n > 0; --n)
        text += kPieces[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kPieces) - 1)];
    return text;
}

void CheckTypedStation(CComboBox const& box)
{
    unsigned int const station = box.GetStation();
    Check(station <= box.ItemCount());
    if (station == 0)
        return;
    Check(box.IsItemSelectable(station));
    Check(box.GetItemText(station).Compare(box.GetString(), false, true, true) == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    CView root(nullptr, nullptr, CRectL(0, 0, 400, 200), 0, 0, 0, 0, CObjID());
    CFont const font(plat::font::Font::SystemFont(12), 12, 0, kTextMode_Transparent);
    auto* const box = new CComboBox(root, CRectL(10, 10, 160, 32), 0, 0, CObjID("Fuzz/Combo"), kCombo_Editable,
                                    font, input.ConsumeIntegralInRange(-2, 40), input.ConsumeIntegralInRange(-1, 8));
    for (int step = 0; step < 64 && input.remaining_bytes() > 0; ++step) {
        unsigned int const position = input.ConsumeIntegralInRange(0u, box->ItemCount() + 2);
        switch (input.ConsumeIntegralInRange(0, 8)) {
        case 0:
        case 1: {
            unsigned int const flags = input.ConsumeIntegralInRange(0u, 3u);
            box->InsertItem(new CComboItem(box, CString(Text(input).c_str()), flags, 0, nullptr), position,
                            input.ConsumeBool(), false);
            break;
        }
        case 2:
            box->InsertDivider(position, input.ConsumeBool(), false);
            break;
        case 3:
            if (input.ConsumeIntegralInRange(0, 7) == 0)
                box->RemoveAllItems(input.ConsumeBool(), false);
            else
                box->RemoveItem(position, input.ConsumeBool(), false);
            break;
        case 4:
            box->SetStation(position, false);
            break;
        case 5: {
            CKeyboardKey const key(input.ConsumeBool() ? 125 : 126, 0);
            unsigned int const before = box->GetStation();
            box->HandleKeyboard(CKeyboardMessage(kMsg_KeyDown, key, CKeyboardMod(), CSystemTime()));
            // A step lands on a selectable item or leaves the station.
            Check(box->GetStation() == before || box->IsItemSelectable(box->GetStation()));
            break;
        }
        case 6:
            box->SetItemEnabled(position, input.ConsumeBool(), input.ConsumeBool());
            break;
        default:
            box->SetString(CString(Text(input).c_str()), false, false);
            if (input.ConsumeBool())
                box->Changed();
            else
                box->Entered();
            CheckTypedStation(*box);
            break;
        }
        Check(box->GetStation() <= box->ItemCount());
    }
    return 0;
}
