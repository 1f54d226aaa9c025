// Arbitrary event sequences through a framework window's platform side: any
// event type, key codes up to 65535, locations inside the panes, anywhere,
// huge or not a number, releases without presses, wheel deltas of any size.
// The window holds a pane that takes the focus and runs an alert on "!", a
// pane that opens a popup (one that may refuse clicks behind it) and a pane
// that tracks the mouse from a press to its release with an event-driven
// tracker; OK and Cancel push buttons, a pane with a hot key, a label
// that scrubs a pane (the window shows hot keys or not), and a palette of
// drawn buttons and tool buttons built from a layout; the native
// controls: a tri-state check box, two radio buttons, a radio popup, a
// switch popup over a switch pane and a progress bar, the popups' menus
// answered by choices the input scripts; and below them a combo box with
// its list, an edit popup slider, an edit slider with its label and a zoom
// progress combo built from a layout. Every event goes
// through the stand-in's window server to the content view, its gate, the
// popup stack and the window's dispatcher. Each tracker ends once, never
// nested; the desktop's modal state is left; the popup stack stays one
// consistent list; at most one push button looks like the default, and
// the platform's default button is its; scrubbing begins, changes and ends
// in order; the native controls keep values they can hold, and a radio
// button performs its action only while its command is handled; the combo
// box's station stays among its items and its button shows whether its
// list is open; the sliders' numbers stay in their limits. As the input
// chooses, the window is opened and closes itself outright (Close, not
// SetClosing) when OK or Cancel is pressed, a slider steps or a field's
// entry is done (by Return, or as the focus leaves it), by a key or a
// click: the events after it reach nothing of the window.

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>

#include <fuzzer/FuzzedDataProvider.h>

#include "controls/CCheckButton.h"
#include "controls/CComboBox.h"
#include "controls/CComboPopdown.h"
#include "controls/CEditNumber.h"
#include "controls/CEditPopupSlider.h"
#include "controls/CEditSlider.h"
#include "controls/CEditString.h"
#include "controls/CPushButton.h"
#include "controls/CRadioButton.h"
#include "controls/CRadioPopup.h"
#include "controls/CSwitchPopup.h"
#include "controls/CSystemProgress.h"
#include "controls/CStaticText.h"
#include "controls/CToolGroup.h"
#include "controls/CToolSet.h"
#include "core/CProcess.h"
#include "core/CService.h"
#include "core/PlatformGeometry.h"
#include "plat/loop/Clock.h"
#include "plat/testing/Alert.h"
#include "plat/testing/Loop.h"
#include "plat/testing/User.h"
#include "plat/loop/RunLoop.h"
#include "plat/ui/Application.h"
#include "plat/ui/Button.h"
#include "plat/ui/Window.h"
#include "graphics/CDrawTools.h"
#include "layout/CExpressView.h"
#include "views/CCasePane.h"
#include "views/CPane.h"
#include "views/CSwitchPane.h"
#include "windows/CDesktop.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CPopup.h"
#include "windows/CSystemAlert.h"
#include "windows/CCoalescedTracker.h"
#include "graphics/CDrawTools.h"
#include "windows/CWindow.h"
#include "windows/WindowIDs.h"
#include "FuzzCheck.h"

using namespace Dravon;

namespace {

// Trackers begun and ended, and how many run at once.
struct Tracking {
    int begun = 0;
    int ended = 0;
    int running = 0;
};
Tracking gTracking;

CObjID const kRadioIDs[2] = {CObjID("Fuzz/RadioA"), CObjID("Fuzz/RadioB")};
// The value messages of a slider or a number stepped, of a field's entry
// done.
constexpr int kStepped = 3;
constexpr int kEntryDone = 5;

class FuzzWindow : public CWindow {
public:
    explicit FuzzWindow(bool showsHotKeys)
        : CWindow(nullptr, kWin_Document, kWin_CanClose | kWin_CanMove | kWin_CanTarget | kWin_CanBullseye,
                  CWindowState(EWindowState(1), CRectL(100, 100, 400, 400)), CObjID(), false),
          mShowsHotKeys(showsHotKeys)
    {
    }
    using CWindow::MakeWindow;
    bool AreHotKeysShown() const override { return mShowsHotKeys; }

    // A radio button's command comes while it performs its action. A
    // window that closes outright (Close, not SetClosing, as many authors
    // write it) does so when OK or Cancel is pressed, a slider steps or an
    // entry is done.
    bool HandleCommand(CCommandMessage const& message) override
    {
        for (int i = 0; i < 2; ++i)
            if (radios[i] && message.ID() == kRadioIDs[i])
                Check(radios[i]->IsPerformingAction());
        if (closesOutright && (message.ID() == CObjID("Fuzz/OK") || message.ID() == CObjID("Fuzz/Cancel"))) {
            Close();
            return true;
        }
        return CWindow::HandleCommand(message);
    }
    bool HandleValue(CValueMessage const& message) override
    {
        if (closesOutright && (message.Value() == kStepped || message.Value() == kEntryDone)) {
            Close();
            return true;
        }
        return CWindow::HandleValue(message);
    }
    // Closed outright: its views are gone.
    bool Gone() const { return closesOutright && !IsOpen(); }

    CRadioButton* radios[2] = {};
    bool closesOutright = false;

private:
    bool mShowsHotKeys;
};

// The native controls, at the window's right and below the label.
struct NativeControls {
    CCheckButton* check;
    CRadioButton* radios[2];
    CRadioPopup* quality;
    CSwitchPopup* page;
    CSystemProgress* progress;
};

NativeControls AddNativeControls(FuzzWindow& window, double progress)
{
    CFont const font = GetDrawToolsFont(kFont_UI);
    unsigned int const options = CView::kView_Target | CView::kView_Bullseye;
    NativeControls controls {};
    controls.check = new CCheckButton(window, CRectL(200, 62, 295, 78), options, 0, CObjID("Fuzz/Check"), font,
                                      "Check", kButtonNeutral, true);
    for (int i = 0; i < 2; ++i)
        window.radios[i] = controls.radios[i]
            = new CRadioButton(window, CRectL(200 + 48 * i, 80, 246 + 48 * i, 96), options, 0, kRadioIDs[i], font,
                               i == 0 ? "A" : "B", i == 0 ? kButtonOn : kButtonOff, false);
    controls.quality = new CRadioPopup(window, CRectL(200, 100, 295, 120), options, 0, CObjID("Fuzz/Quality"), font);
    controls.quality->AppendItem("Draft", true, false);
    controls.quality->AppendItem("Best", true, false);
    controls.quality->SetStation(1, false);
    auto* const cases = new CSwitchPane(window, CRectL(270, 10, 295, 58), 0, 0, CObjID("Fuzz/Cases"),
                                        CObjID("Fuzz/One"));
    new CCasePane(*cases, CRectL(0, 0, 25, 48), 0, 0, CObjID("Fuzz/One"), "One");
    new CCasePane(*cases, CRectL(0, 0, 25, 48), 0, 0, CObjID("Fuzz/Two"), "Two");
    controls.page = new CSwitchPopup(window, CRectL(200, 124, 295, 144), options, 0, CObjID("Fuzz/Page"), font,
                                     CObjID("Fuzz/Cases"));
    controls.progress = new CSystemProgress(window, CRectL(64, 126, 104, 139), 0, 0, CObjID("Fuzz/Progress"), false);
    controls.progress->SetProgress(progress);
    return controls;
}

// The values the native controls may hold: a radio button performs its
// action only while its command is handled.
void CheckNativeControls(NativeControls const& controls)
{
    EButtonValue const check = controls.check->GetValue();
    Check(check == kButtonOff || check == kButtonOn || check == kButtonNeutral);
    for (CRadioButton* radio : controls.radios) {
        Check(!radio->IsPerformingAction());
        Check(radio->GetValue() == kButtonOff || radio->GetValue() == kButtonOn);
    }
    for (CRadioPopup const* popup : {static_cast<CRadioPopup const*>(controls.quality),
                                     static_cast<CRadioPopup const*>(controls.page)})
        Check(popup->GetStation() <= popup->ItemCount());
    Check(controls.quality->ItemCount() == 2);
}

// Scrubbing runs begin (6), change (7) ... end (8), one at a time.
bool gScrubbing = false;

class ScrubPane : public CPane {
public:
    ScrubPane(CView& parent, CRectL const& frame) : CPane(parent, frame, 0, 0, CObjID("Fuzz/Scrubbed")) {}
    bool CanScrub() const override { return true; }
    void Scrub(CMouseState const&, double, int phase) override
    {
        Check(phase >= 6 && phase <= 8);
        Check(gScrubbing == (phase != 6));
        gScrubbing = phase != 8;
    }
};

// A pane that takes the focus by its hot key.
class HotKeyPane : public CPane {
public:
    HotKeyPane(CView& parent, CRectL const& frame) : CPane(parent, frame, 0, 0, CObjID())
    {
        SetCanTarget(true);
        SetCanBullseye(true);
        SetHotKey('h');
    }
};

// At most one push button looks like the default, and the platform's
// default button is that one's.
void CheckDefaultLook(CWindow const& window, CPushButton const* const (&buttons)[2])
{
    plat::ui::Window const* const native = window.GetOSWindow();
    int looks = 0;
    bool cellShown = native == nullptr || native->defaultButtonCell() == nullptr;
    for (CPushButton const* button : buttons) {
        looks += button->GetDefaultState();
        cellShown = cellShown || (button->GetDefaultState() && static_cast<plat::ui::Control const*>(native->defaultButtonCell()) == button->GetControl());
    }
    Check(looks <= 1);
    Check(cellShown);
}

// Takes the focus and the keys; "!" runs an alert of the style the key
// code picks.
class FocusPane : public CPane {
public:
    FocusPane(CView& parent, CRectL const& frame) : CPane(parent, frame, 0, 0, CObjID())
    {
        SetCanTarget(true);
        SetCanBullseye(true);
    }
    bool HandleKeyboard(CKeyboardMessage const& message) override
    {
        if (message.ID() != kMsg_KeyChar || message.Key().Character() != '!')
            return message.ID() == kMsg_KeyChar;
        CSystemAlert().Run(EAlertStyle(message.Key().KeyCode() % 10), EAlertIcon(message.Key().KeyCode() % 5),
                           EAlertMode(0), CString("Sure?"), CString(), CString(), CObjID(), nullptr);
        Check(!CDesktop::Get(true)->InModalState());
        return true;
    }
};

class FuzzPopup : public CPopup {
public:
    FuzzPopup(CView& owner, bool clicksBehind) : CPopup(owner, 0, CWindowState(), CObjID()), mBehind(clicksBehind) {}
    bool AllowClicksBehind() const override { return mBehind; }

private:
    bool mBehind;
};

// Opens a popup under itself, the first one taking clicks behind it, the
// next one not, alternately; a second click opens the next.
class PopupPane : public CPane {
public:
    PopupPane(CView& parent, CRectL const& frame) : CPane(parent, frame, 0, 0, CObjID()) {}
    ~PopupPane() override { CPopup::CloseAllPopups(false); }

    void Click(CMouseClick const&) override
    {
        std::unique_ptr<FuzzPopup>& popup = mPopups[mNext];
        mNext = 1 - mNext;
        if (!popup)
            popup = std::make_unique<FuzzPopup>(*this, mNext == 1);
        CPointL corner(0, 40 + 30 * mNext);
        LocalToGlobal(corner);
        popup->Popup(corner, 0, 0, nullptr);
    }

private:
    std::unique_ptr<FuzzPopup> mPopups[2];
    int mNext = 0;
};

// Counts its beginnings and endings; at most one runs at a time.
class CountingTracker : public CCoalescedTracker {
public:
    CountingTracker(CView& view) : CCoalescedTracker(view, kOptionKeyEvents | kOptionClickEvents) {}
    bool TrackBegin() override
    {
        Check(gTracking.running == 0);
        ++gTracking.begun;
        ++gTracking.running;
        return true;
    }
    void TrackEnd(bool) override
    {
        Check(gTracking.running == 1);
        ++gTracking.ended;
        --gTracking.running;
    }
};

// Follows the mouse from a press to its release, through the window's
// platform side.
class TrackPane : public CPane {
public:
    TrackPane(CView& parent, CRectL const& frame) : CPane(parent, frame, 0, 0, CObjID()) {}

    void Click(CMouseClick const& click) override
    {
        CCoalescedTracker::Start([this, &click] {
            auto tracker = std::make_shared<CountingTracker>(*this);
            tracker->SetOriginalClick(click);
            return tracker;
        });
    }
};

// A palette of the framework's drawn buttons, at (10, 175) of the window.
char const* const kPalette =
    "CPane(left: 10, top: 175, placement: place_row, spacing: 2) {"
    "  CCustomButton(view_id: 'fuzz/go', button_label: 'Go', view_options: 28);"
    "  CButton(button_style: kButtonStyle_Bevel, button_kind: 1, view_options: 28);"
    "  CIconButton(icon: 'ZoomPlus.png', button_style: kButtonStyle_Tool);"
    "  CIconButtonDropDown(icon: 'ZoomMinus.png', width: 30);"
    "  CToolGrid(cell_count_x: 2, tool_frame: kToolFrame_LDiv, placement: place_row, margin: 0, spacing: 0) {"
    "    CToolButton(view_id: 'fuzz/tool/a', tool_set: 'fuzz/tools', frame_interior: 0);"
    "    CToolButton(view_id: 'fuzz/tools/group', tool_set: 'fuzz/tools', frame_interior: 1);"
    "  }"
    "}";

// The compound controls, at (10, 205) of the window.
char const* const kCompounds =
    "CPane(left: 10, top: 205, placement: place_column, spacing: 4, view_target: true) {"
    "  CPane(placement: place_row, spacing: 8, view_target: true) {"
    "    CComboBox(view_id: 'fuzz/combo', width: 140, height: 22, combo_editable: true, max_items: 3);"
    "    CEditPopupSlider(view_id: 'fuzz/popupSlider', slider_value: 5, slider_minimum: -5, slider_maximum: 20);"
    "  }"
    "  CEditSlider(view_id: 'fuzz/editSlider', width: 200, height: 36, slider_value: 3, slider_minimum: 0,"
    "              slider_maximum: 9) {"
    "    CStaticText(text: 'Size', width: 40, height: 14, frame_interior: 0);"
    "  }"
    "  CZoomProgressCombo(view_id: 'fuzz/zoomCombo');"
    "}";

// The station is among the items, and the button is down exactly while
// the list is open.
void CheckCombo(CComboBox const& combo)
{
    Check(combo.GetStation() <= combo.ItemCount());
    CComboPopdown const* const list = combo.GetPopdown();
    Check(combo.IsListDropped() == (list != nullptr && list->IsOpen()));
}

template <class Control>
void CheckLimits(Control const& control)
{
    double const value = control.GetValue();
    Check(value >= double(control.GetMinimum()) && value <= double(control.GetMaximum()));
}

// Two tools in one group, so that the tool buttons select.
class FuzzTool : public CTool {
public:
    FuzzTool(CToolGroup* group, CObjID id) : CTool(group), id(id) {}
    CIconSet const* Icon() const override { return nullptr; }
    CObjID id;
};

class FuzzGroup : public CToolGroup {
public:
    CObjID ID() const override { return CObjID("fuzz/tools/group"); }
    CTool* FindTool(CObjID id) const override
    {
        for (FuzzTool* tool : {&a, &b})
            if (tool->id == id)
                return tool;
        return nullptr;
    }
    CTool* CurrentTool() const override { return current; }
    void SelectCurrentTool(CTool* tool) override { current = tool; }

    mutable FuzzTool a {this, CObjID("fuzz/tool/a")};
    mutable FuzzTool b {this, CObjID("fuzz/tool/b")};
    CTool* current = &b;
};

// The popup stack read both ways, and counted.
void CheckPopups()
{
    unsigned long count = 0;
    CPopup* below = nullptr;
    for (CPopup* popup = CPopup::BottommostPopup(); popup; popup = popup->PopupAbove()) {
        Check(popup->PopupBelow() == below);
        Check(popup->IsOpen());
        below = popup;
        ++count;
    }
    Check(below == CPopup::TopmostPopup());
    Check(count == CPopup::OpenPopupCount());
    Check(CPopup::PopupsAreOpen() == (count != 0));
}

using plat::ui::EventType;

EventType const kTypes[] = {
    EventType::LeftMouseDown,  EventType::LeftMouseUp,       EventType::RightMouseDown,
    EventType::RightMouseUp,   EventType::MouseMoved,        EventType::LeftMouseDragged,
    EventType::RightMouseDragged, EventType::MouseEntered,   EventType::MouseExited,
    EventType::KeyDown,        EventType::KeyUp,             EventType::FlagsChanged,
    EventType::ScrollWheel,    EventType::OtherMouseDown,    EventType::OtherMouseUp,
    EventType::OtherMouseDragged, EventType::ApplicationDefined, EventType::Magnify,
    EventType::Rotate,         EventType::Swipe,
};

double AnyDouble(FuzzedDataProvider& input)
{
    switch (input.ConsumeIntegralInRange(0, 4)) {
    case 0:
        return std::numeric_limits<double>::quiet_NaN();
    case 1:
        return input.ConsumeBool() ? 1e300 : -1e300;
    case 2:
        return std::numeric_limits<double>::infinity();
    default:
        return input.ConsumeFloatingPointInRange(-2000.0, 2000.0);
    }
}

// Where a mouse event happens, on the screen: in one of the panes (by
// their global frames), where the popups open, or anywhere.
plat::ui::Point Somewhere(FuzzedDataProvider& input, CWindow const& window)
{
    int const choice = input.ConsumeIntegralInRange(0, 24);
    if (choice < 23) {
        static CPointL const inside[] = {{30, 30},   {130, 30},  {230, 30},  {130, 130}, {30, 110},
                                         {240, 160}, {150, 160}, {20, 185},  {180, 185}, {30, 80},
                                         {130, 80},  {240, 70},  {215, 88},  {265, 88},  {240, 110},
                                         {240, 134}, {80, 132},
                                         // The combo's field and button, the popup slider's
                                         // button, the label, the slider and the zoom arrow.
                                         {40, 215},  {140, 215}, {205, 215}, {25, 240},  {100, 262},
                                         {150, 285}};
        CPointL point = inside[choice];
        window.LocalToGlobal(point);
        return TranslateScreenCPointToCG(point);
    }
    if (choice == 23)
        return {input.ConsumeFloatingPointInRange(0.0, 1440.0), input.ConsumeFloatingPointInRange(0.0, 900.0)};
    return {AnyDouble(input), AnyDouble(input)};
}

plat::ui::Event MakeEvent(FuzzedDataProvider& input, CWindow const& window)
{
    plat::ui::Event event;
    event.type = kTypes[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kTypes) - 1)];
    plat::ui::Point const screen = Somewhere(input, window);
    if (plat::ui::Window const* const native = window.GetOSWindow(); native && input.ConsumeBool()) {
        event.windowNumber = native->windowNumber();
        event.locationInWindow = native->convertScreenToBase(screen);
    } else {
        event.locationInWindow = screen;
    }
    event.modifierFlags = input.ConsumeBool() ? 0 : input.ConsumeIntegral<std::uint32_t>() & 0x1F0000u;
    event.timestamp = plat::loop::Clock::now();
    event.keyCode = input.ConsumeIntegral<std::uint16_t>();
    static char16_t const kKeys[] = {u'!', u'\r', u'\x1b', u'\x03', u'.', u'h', u'\t'};
    char16_t const character = input.ConsumeBool()
        ? kKeys[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kKeys) - 1)]
        : input.ConsumeIntegral<char16_t>();
    if (input.ConsumeBool())
        event.characters = event.charactersIgnoringModifiers = std::u16string(1, character);
    event.isARepeat = input.ConsumeBool();
    event.clickCount = input.ConsumeIntegralInRange(0, 3);
    event.deltaX = AnyDouble(input);
    event.deltaY = AnyDouble(input);
    event.magnification = AnyDouble(input);
    event.rotation = static_cast<float>(input.ConsumeFloatingPointInRange(-400.0, 400.0));
    return event;
}

void Post(plat::ui::Event const& event)
{
    plat::ui::Application::shared().postEvent(plat::ui::makeEvent(event), false);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    plat::testing::Loop::reset();
    plat::testing::User::clear();
    gTracking = Tracking();
    gScrubbing = false;
    plat::testing::AlertRecorder alerts;
    alerts.Answer(input.ConsumeIntegralInRange(-2, 2));
    {
        CProcess process(false);
        FuzzGroup group;
        CToolSet tools(CObjID("fuzz/tools"));
        tools.AddGroup(group);
        FuzzWindow window(input.ConsumeBool());
        window.BuildWindow();
        window.Show();
        new FocusPane(window, CRectL(10, 10, 60, 60));
        new PopupPane(window, CRectL(110, 10, 160, 60));
        new TrackPane(window, CRectL(210, 10, 260, 60));
        new HotKeyPane(window, CRectL(10, 130, 60, 140));
        new ScrubPane(window, CRectL(110, 100, 190, 120));
        new CStaticText(window, CRectL(10, 100, 90, 120), 0, 0, CObjID(), CObjID(), CObjID("Fuzz/Scrubbed"), "Scrub",
                        GetDrawToolsFont(kFont_UI), kAlign_Left, kAlign_Top, kTrim_None, false, false);
        CFont const font = GetDrawToolsFont(kFont_UI);
        CPushButton const* const buttons[2] = {
            new CPushButton(window, CRectL(200, 150, 280, 170), CView::kView_Target | CView::kView_Bullseye, 0,
                            CObjID("Fuzz/OK"), font, "OK", true, false),
            new CPushButton(window, CRectL(110, 150, 190, 170), CView::kView_Target | CView::kView_Bullseye, 0,
                            CObjID("Fuzz/Cancel"), font, "Cancel", false, true),
        };
        Check(MakeLyxaPane(kPalette, window, nullptr) != nullptr);
        // A text field of at most four characters and a number field from 1
        // to 12: keys reach them through the window's field editor.
        auto* const text = new CEditString(window, CRectL(10, 70, 90, 90), CEditString::DefaultWhiteSpace(), 0, 0,
                                           CObjID("Fuzz/Text"), 0, GetDrawToolsFont(kFont_UI), kAlign_Default, 4);
        auto* const number = new CEditNumber(window, CRectL(110, 70, 170, 90), CEditString::DefaultWhiteSpace(), 0,
                                             0, CObjID("Fuzz/Number"), 0, GetDrawToolsFont(kFont_UI),
                                             kAlign_Default, 0, 0, 0, 6, 1, 12, 1, 5, false);
        NativeControls const natives = AddNativeControls(window, AnyDouble(input));

        CPane* const compounds = MakeLyxaPane(kCompounds, window, nullptr);
        Check(compounds != nullptr);
        compounds->InitializeHierarchy();
        auto* const combo = dynamic_cast<CComboBox*>(window.FindChildPane(CObjID("fuzz/combo"), true));
        auto* const popupSlider =
            dynamic_cast<CEditPopupSlider*>(window.FindChildPane(CObjID("fuzz/popupSlider"), true));
        auto* const editSlider = dynamic_cast<CEditSlider*>(window.FindChildPane(CObjID("fuzz/editSlider"), true));
        Check(combo && popupSlider && editSlider);
        for (char const* item : {"Red", "Green", "Blue", "Cyan"})
            combo->AppendTextItem(CString(item), false, false);
        combo->InsertDivider(3, false, false);

        // The sequence runs, every event checked as it goes.
        plat::ui::Application& application = plat::ui::Application::shared();
        auto const run = [&] {
            while (plat::ui::EventPtr const event = application.nextEvent(
                       plat::ui::kEventMaskAny, plat::loop::kDistantPast, plat::loop::kDefaultMode, true)) {
                application.sendEvent(event);
                CheckPopups();
                if (window.Gone())
                    continue;
                CheckDefaultLook(window, buttons);
                CheckNativeControls(natives);
                Check(gTracking.running <= 1);
                CheckCombo(*combo);
                CheckLimits(*popupSlider);
                CheckLimits(*editSlider);
            }
        };
        // The popups' menus take the scripted choices in turn: an entry, a
        // separator or none. A menu opens at most once an event.
        int const count = input.ConsumeIntegralInRange(0, 64);
        for (int i = 0; i < count && input.remaining_bytes() > 0; ++i) {
            Post(MakeEvent(input, window));
            plat::testing::User::chooseMenuEntry(input.ConsumeIntegralInRange(-1, 3));
        }
        for (int i = 0; i < 8; ++i)
            plat::testing::User::chooseMenuEntry(-1);
        // Read last, so that the bytes of the events before mean what they
        // did: the window opens and closes outright from a key's (or a
        // click's) handler.
        if (input.ConsumeBool()) {
            window.closesOutright = true;
            window.Open();
        }
        run();
        // It ends as a user's would, wherever the sequence dragged the
        // window (never beyond the pointer's reach): every button comes up,
        // then two clicks on the tracking pane (a popup that takes no clicks
        // behind it may eat the first), whose press ends a tracker still
        // running (one that an impossible sequence, a second press of a
        // button held, kept from its release: a scrub or the pane's own)
        // and whose release ends the tracker it starts.
        if (plat::ui::Window* const native = window.GetOSWindow()) {
            CPointL centre(235, 35);
            window.LocalToGlobal(centre);
            plat::ui::Point const base = native->convertScreenToBase(TranslateScreenCPointToCG(centre));
            for (EventType const type : {EventType::LeftMouseUp, EventType::RightMouseUp, EventType::OtherMouseUp,
                                         EventType::LeftMouseDown, EventType::LeftMouseUp, EventType::LeftMouseDown,
                                         EventType::LeftMouseUp}) {
                plat::ui::Event last;
                last.type = type;
                last.windowNumber = native->windowNumber();
                last.locationInWindow = base;
                last.clickCount = 1;
                Post(last);
            }
            run();
        }
        Check(!gScrubbing);
        Check(gTracking.begun == gTracking.ended && gTracking.running == 0);
        if (!window.Gone()) {
            Check(text->GetString().Count() <= 4);
            double const value = number->GetValue();
            Check(value >= 1 && value <= 12);
        }
        CDesktop const* const desktop = CDesktop::Get(false);
        Check(!desktop || !desktop->InModalState());
        CPopup::CloseAllPopups(false);
        CheckPopups();
    }
    plat::testing::User::clear();
    CService::DisposeAll();
    return 0;
}
