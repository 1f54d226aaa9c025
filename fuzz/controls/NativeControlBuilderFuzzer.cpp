// Layout texts of the native controls with arbitrary parameters (huge and
// negative numbers, numbers out of every range, constants of other kinds,
// labels of bytes that are not UTF-8) built into a root over a platform
// window, drawn, shown and hidden, and then handed arbitrary presses, drags,
// releases and keys through the window's routing, with a scripted menu
// choice ready for each popup that opens. Only the language's own refusals
// may escape building; nothing may escape the events; nothing built may
// outlive its root.

#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "FuzzCheck.h"
#include "controls/CRadioPopup.h"
#include "layout/CExpressView.h"
#include "plat/testing/Loop.h"
#include "plat/testing/User.h"
#include "plat/ui/Window.h"
#include "views/CContext.h"

namespace {

using namespace Dravon;

// A root over a platform window, as a framework window is.
class Root : public CContext {
public:
    Root() : CContext(nullptr, CRectL(0, 0, 320, 240), 0, CObjID())
    {
        SetSeen(true);
        SetCapable(true);
    }
    ~Root() override { DeleteAllChildren(); }
    plat::ui::Window* GetOSWindow() const override { return &mWindow; }

private:
    mutable plat::ui::Window mWindow { {{100, 100}, 320, 240}, "Fuzz" };
};

char const* const kClasses[] = {"CSystemControl", "CPushButton", "CCheckButton", "CRadioButton", "CRadioPopup",
                                "CSwitchPopup", "CSystemProgress"};
char const* const kKeys[] = {"width", "height", "button_label", "tri_state", "button_value", "button_kind",
                             "default_button", "ok_button", "cancel_button", "max_items", "radio_options",
                             "switch_id", "pad_width", "pad_height", "view_id", "cushion_bottom", "view_options"};
char const* const kConstants[] = {"kOn", "kOff", "kNeutral", "kPushButton", "kCheckButton", "kRadioButton",
                                  "kCTAGroupButton", "true", "false", "radio_report_all", "radio_custom_items",
                                  "2147483647", "-2147483648", "99999999999", "1e308", "-0.5", "7", "-1", "0"};

// A quoted string of arbitrary bytes, the quote and backslash escaped.
std::string Quoted(FuzzedDataProvider& input)
{
    std::string text = "'";
    for (char const c : input.ConsumeRandomLengthString(24)) {
        if (c == '\'' || c == '\\')
            text += '\\';
        text += c;
    }
    return text + "'";
}

std::string Statement(FuzzedDataProvider& input)
{
    std::string text = kClasses[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kClasses) - 1)];
    text += "(";
    for (int n = input.ConsumeIntegralInRange(0, 6); n > 0; --n) {
        text += kKeys[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kKeys) - 1)];
        text += ": ";
        switch (input.ConsumeIntegralInRange(0, 2)) {
        case 0:
            text += kConstants[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kConstants) - 1)];
            break;
        case 1:
            text += std::to_string(input.ConsumeIntegral<std::int32_t>());
            break;
        default:
            text += Quoted(input);
            break;
        }
        text += n > 1 ? ", " : "";
    }
    return text + ");";
}

void Send(Root& root, FuzzedDataProvider& input)
{
    using plat::ui::EventType;
    static EventType const kTypes[] = {EventType::LeftMouseDown,  EventType::LeftMouseUp,  EventType::LeftMouseDragged,
                                       EventType::RightMouseDown, EventType::RightMouseUp, EventType::KeyDown};
    plat::ui::Window& window = *root.GetOSWindow();
    plat::ui::Event event;
    event.type = kTypes[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kTypes) - 1)];
    event.windowNumber = window.windowNumber();
    event.locationInWindow = {double(input.ConsumeIntegralInRange(-10, 330)), double(input.ConsumeIntegralInRange(-10, 250))};
    event.characters = event.charactersIgnoringModifiers
        = std::u16string(1, input.ConsumeBool() ? u'\r' : static_cast<char16_t>(input.ConsumeIntegral<std::uint16_t>()));
    plat::testing::User::chooseMenuEntry(input.ConsumeIntegralInRange(-1, 6));
    window.sendEvent(event);
    plat::testing::User::clear();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    static bool const once = [] {
        plat::testing::Loop::reset();
        return true;
    }();
    (void)once;
    FuzzedDataProvider input(data, size);
    std::string text = "CPane(placement: place_column, width: 300) {";
    for (int n = input.ConsumeIntegralInRange(1, 6); n > 0; --n)
        text += Statement(input);
    text += "}";
    {
        Root root;
        try {
            (void)MakeLyxaPane(text.c_str(), root, nullptr);
        } catch (std::logic_error const&) {
        } catch (std::invalid_argument const&) {
        }
        root.InitializeHierarchy();
        if (input.ConsumeBool())
            root.Activate();
        for (unsigned int i = 0; i < root.ChildCount(); ++i) {
            CPane* const pane = root.GetChild(i);
            for (unsigned int j = 0; j < pane->ChildCount(); ++j) {
                if (auto* const popup = dynamic_cast<CRadioPopup*>(pane->GetChild(j))) {
                    for (int k = input.ConsumeIntegralInRange(0, 3); k > 0; --k)
                        popup->InsertItem(Quoted(input).c_str(), input.ConsumeIntegralInRange(0u, 5u), true, true);
                    popup->SetStation(input.ConsumeIntegralInRange(0u, 6u), true);
                }
            }
        }
        root.GetOSWindow()->display();
        for (int n = input.ConsumeIntegralInRange(0, 8); n > 0 && input.remaining_bytes() > 0; --n)
            Send(root, input);
        if (input.ConsumeBool())
            root.Deactivate();
        root.GetOSWindow()->display();
    }
    return 0;
}
