// The reader's frame choice (ElectricImage::SelectImage through the format
// plug-in) over files that say they hold 2, 2^31 - 1, 2^31 or 2^32 - 1
// frames, the dialog built from its layout and run while a scripted user
// types or pastes any text, presses any keys with any modifiers, holds
// modifiers, waits and clicks OK or Cancel, and in the end lets go of the
// keys and presses Escape. Whatever happened, the answer is a frame within
// 1 ... count with result 0, or -128 with the proposed frame left as it was;
// and the run ends (a dialog that cannot be ended fails the loop's guard).

#include <fuzzer/FuzzedDataProvider.h>

#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzCheck.h"
#include "PluginDialogs.h"
#include "ScratchInMemory.h"
#include "controls/CPushButton.h"
#include "core/CService.h"
#include "core/Framework.h"
#include "core/PlatformGeometry.h"
#include "host/CImagrixFilter.h"
#include "host/CImagrixFormat.h"
#include "host/PFormatElectricImage.h"
#include "host/electric_image/FrameChoice.h"
#include "plat/testing/Alert.h"
#include "plat/testing/FileSandbox.h"
#include "plat/testing/Loop.h"
#include "plat/testing/User.h"
#include "plat/ui/KeyCodes.h"
#include "plat/ui/Pasteboard.h"
#include "plat/ui/Window.h"
#include "plugin_ui/PDialog.h"
#include "windows/CWindow.h"

// The target makes its plug-in object itself: the host's entries make none.
Dravon::CImagrixFormat* Dravon::CImagrixFormat::Create(int) { return nullptr; }
Dravon::CImagrixFilter* Dravon::CImagrixFilter::Create(int) { return nullptr; }

namespace {

using plat::testing::User;

constexpr std::uint32_t kCounts[] = {2u, 0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu};
constexpr short kUserCanceled = -128;

plat::ui::KeyCode const kKeys[] = {
    plat::ui::kKeyReturn, plat::ui::kKeyEscape,    plat::ui::kKeyTab,       plat::ui::kKeyDelete,
    plat::ui::kKeyUpArrow, plat::ui::kKeyDownArrow, plat::ui::kKeyLeftArrow, plat::ui::kKeyRightArrow,
    plat::ui::kKeyA,      plat::ui::kKeyV,         plat::ui::kKeyZ,         plat::ui::kKeyPeriod,
};

plat::ui::ModifierFlags Modifiers(FuzzedDataProvider& input)
{
    plat::ui::ModifierFlags const all[] = {plat::ui::kModifierShift, plat::ui::kModifierControl,
                                           plat::ui::kModifierOption, plat::ui::kModifierCommand};
    plat::ui::ModifierFlags flags = 0;
    unsigned const bits = input.ConsumeIntegralInRange(0u, 15u);
    for (unsigned i = 0; i < 4; ++i)
        if (bits & (1u << i))
            flags |= all[i];
    return flags;
}

// Mostly what a frame field is given, sometimes any typable text.
std::string Text(FuzzedDataProvider& input)
{
    static char const kTyped[] = "0123456789.,+-e ";
    std::string text;
    if (input.ConsumeBool()) {
        for (int n = input.ConsumeIntegralInRange(0, 12); n > 0; --n)
            text += kTyped[input.ConsumeIntegralInRange<std::size_t>(0, sizeof kTyped - 2)];
        return text;
    }
    for (char const c : input.ConsumeRandomLengthString(16))
        if (c >= 0x20 && c < 0x7F)
            text += c;
    return text;
}

// A click at the centre of one of the dialog's buttons, aimed when the
// script reaches it.
void ClickButton(Dravon::CObjID id)
{
    User::snapshot([id](plat::ui::Window& window, plat::gfx::BitmapContext const&) {
        auto* const dialog = dynamic_cast<Project::PDialog*>(Dravon::CWindow::OSWinToWindow(&window));
        auto* const button = dialog ? dynamic_cast<Dravon::CPushButton*>(dialog->FindChildPane(id, true)) : nullptr;
        if (!button)
            return;
        Dravon::CRectL frame;
        button->GetView(frame);
        Dravon::CPointL centre((frame.left + frame.right) / 2, (frame.top + frame.bottom) / 2);
        button->LocalToGlobal(centre);
        User::click(TranslateScreenCPointToCG(centre));
    });
}

} // namespace

// The fonts and the layouts the dialogs need, before the inputs run.
extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz_dialogs::Prepare();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    fuzz_scratch::UseMemory();
    plat::testing::Loop::reset();
    // A dialog left waiting for ever fails well before an hour.
    plat::testing::Loop::setTimeLimit(120);
    plat::testing::FileSandbox sandbox;
    plat::testing::AlertRecorder alerts;
    Dravon::ClearResourceRefNum();

    std::uint32_t const count = kCounts[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kCounts) - 1)];
    std::uint32_t const proposed = input.ConsumeIntegralInRange<std::uint32_t>(1, count);
    plat::ui::Pasteboard& pasteboard = plat::ui::Pasteboard::withName(plat::ui::kGeneralPboard);
    for (int step = 0; step < 24 && input.remaining_bytes() > 0; ++step) {
        switch (input.ConsumeIntegralInRange(0, 7)) {
        case 0:
            User::typeText(Text(input));
            break;
        case 1: {
            std::string const text = Text(input);
            pasteboard.declareTypes({plat::ui::kStringPboardType});
            pasteboard.setString(text, plat::ui::kStringPboardType);
            User::pressKey(plat::ui::kKeyV, plat::ui::kModifierCommand);
            break;
        }
        case 2:
        case 3:
            User::pressKey(kKeys[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kKeys) - 1)],
                           Modifiers(input));
            break;
        case 4:
            User::holdModifiers(Modifiers(input));
            break;
        case 5:
            User::releaseModifiers();
            break;
        case 6:
            User::wait(input.ConsumeIntegralInRange(1, 20) / 30.0);
            break;
        default:
            ClickButton(input.ConsumeBool() ? Project::kDialog_OKButton : Project::kDialog_CancelButton);
            break;
        }
    }
    User::releaseModifiers();
    User::pressKey(plat::ui::kKeyEscape);

    std::uint32_t frame = proposed;
    short result = 0;
    {
        Project::PFormatElectricImage plugin;
        result = ElectricImage::SelectImage(nullptr, count, &frame);
    }
    User::clear();
    Dravon::CService::DisposeAll();
    Dravon::ClearResourceRefNum();

    Check(result == 0 || result == kUserCanceled);
    if (result == 0)
        Check(frame >= 1 && frame <= count);
    else
        Check(frame == proposed);
    return 0;
}
