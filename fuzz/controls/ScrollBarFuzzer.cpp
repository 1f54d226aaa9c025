// Random mouse scripts into both scroll bars, with limits, pages and steps
// that may be 0, NaN, infinite or huge. The native bar's gesture runs
// through the window's routing into the platform scroller, whose tracking
// loops poll the queued events; the drawn bar's tracker takes the events as
// a window hands them on, with idle ticks, cancels and aborts between.
// Whatever happens, each gesture ends, the value stays within the limits,
// and a gesture sends at most one kind-6 and one kind-8 message.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

#include <fuzzer/FuzzedDataProvider.h>

#include "controls/CCustomScrollbar.h"
#include "controls/CScrollBar.h"
#include "controls/CScrollbarTracker.h"
#include "controls/STRAVELLCocoaScrollBar.h"
#include "core/CMessage.h"
#include "core/CProcess.h"
#include "core/CSystemTime.h"
#include "plat/loop/Clock.h"
#include "plat/loop/RunLoop.h"
#include "plat/testing/Loop.h"
#include "plat/ui/Application.h"
#include "plat/ui/Event.h"
#include "plat/ui/Window.h"
#include "windows/CNonPollingTracker.h"
#include "windows/CWindow.h"
#include "windows/CWindowState.h"
#include "windows/EventIDs.h"
#include "FuzzCheck.h"

using namespace Dravon;

namespace {

// Draws 5 to 7 fall to the default arm and give quarters from -100 to 100. The pair 1e308 and
// -1e308 can give limits that are finite but whose difference overflows to infinity.
double Number(FuzzedDataProvider& input)
{
    switch (input.ConsumeIntegralInRange(0, 7)) {
    case 0:
        return std::numeric_limits<double>::quiet_NaN();
    case 1:
        return input.ConsumeBool() ? HUGE_VAL : -HUGE_VAL;
    case 2:
        return input.ConsumeBool() ? 1e308 : -1e308;
    case 3:
        return 0.0;
    case 4:
        return input.ConsumeFloatingPoint<double>();
    default:
        return input.ConsumeIntegralInRange(-400, 400) / 4.0;
    }
}

// Counts the kinds a gesture sends.
class Sheet : public CPane {
public:
    using CPane::CPane;

    bool HandleValue(CValueMessage const& message) override
    {
        begins += message.Value() == 6;
        ends += message.Value() == 8;
        return true;
    }

    // Both counts go back to 0 before each gesture, so messages sent while the bar is built are
    // not held against one.
    int begins = 0;
    int ends = 0;
};

// Excuses NaN limits but not reversed ones: if the model reported 10 and 0, no value could pass,
// so the bar has to present its limits in order even when built with them reversed. A NaN value
// fails too once both limits are numbers.
void CheckWithinLimits(CScrollbarControl const& model)
{
    double const value = model.GetValue();
    double const minimum = model.GetMinimum();
    double const maximum = model.GetMaximum();
    Check(std::isnan(minimum) || std::isnan(maximum) || (value >= minimum && value <= maximum));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    plat::testing::Loop::reset();
    static CProcess process(true);
    plat::ui::Application& application = plat::ui::Application::shared();
    // Drains events left over from an earlier run, which would otherwise mix with this run's
    // script.
    while (application.nextEvent(plat::ui::kEventMaskAny, plat::loop::kDistantPast, plat::loop::kDefaultMode, true)) {
    }

    CWindow window(nullptr, 2, 0, CWindowState(), CObjID(), false);
    window.BuildWindow();
    auto* const sheet = new Sheet(window, CRectL(0, 0, 300, 200), 0, 0, CObjID());
    // Separate declarators are evaluated from left to right, so the input bytes map to these four
    // in this order; changing it gives saved inputs another meaning.
    double const value = Number(input), minimum = Number(input), maximum = Number(input), page = Number(input);
    bool const native = input.ConsumeBool();
    bool const vertical = input.ConsumeBool();
    // Length 0 gives an empty frame. Both frames are 15 thick: a vertical bar of length 100 spans
    // 20 to 35 across and 10 to 110 down.
    int const length = input.ConsumeIntegralInRange(0, 240);
    CRectL const frame = vertical ? CRectL(20, 10, 35, 10 + length) : CRectL(20, 10, 20 + length, 25);
    CScrollbarControl* model = nullptr;
    CScrollBar* nativeBar = nullptr;
    CCustomScrollbar* drawn = nullptr;
    if (native) {
        nativeBar = new CScrollBar(*sheet, frame, 0, 0, CObjID("fuzz/native"), vertical ? 2 : 1, value, minimum,
                                   maximum, page);
        model = nativeBar;
    } else {
        drawn = new CCustomScrollbar(*sheet, frame, 0, 0, CObjID("fuzz/drawn"),
                                     static_cast<EScrollbarStyle>(input.ConsumeIntegralInRange(0, 3)),
                                     vertical ? kSlider_Vertical : kSlider_Horizontal, value, minimum, maximum, page,
                                     input.ConsumeBool());
        model = drawn;
    }
    model->SetButtonInc(Number(input));
    model->SetPageInc(Number(input));
    // Tested before the first gesture, since a start value outside the limits must already have
    // been brought into range.
    CheckWithinLimits(*model);

    int const gestures = input.ConsumeIntegralInRange(1, 3);
    for (int gesture = 0; gesture < gestures; ++gesture) {
        sheet->begins = sheet->ends = 0;
        // Half units from -10 to 140, measured from the frame's corner, so a press can miss the
        // bar.
        double const x = input.ConsumeIntegralInRange(-20, 280) / 2.0;
        double const y = input.ConsumeIntegralInRange(-20, 280) / 2.0;
        int const steps = input.ConsumeIntegralInRange(0, 30);
        if (nativeBar) {
            plat::ui::Window* const os = window.GetOSWindow();
            if (!os)
                break;
            double const height = os->contentRect().height;
            // The press and the script queued, always ending in a release;
            // the press goes through the window, whose control tracks.
            auto const post = [&](plat::ui::EventType type, double px, double py) {
                plat::ui::Event event;
                event.type = type;
                event.windowNumber = os->windowNumber();
                // Window events measure y up from the bottom while the script counts down from the
                // top: at a height of 200, a py of 30 becomes 170.
                event.locationInWindow = {px, height - py};
                event.clickCount = 1;
                event.timestamp = plat::loop::Clock::now();
                application.postEvent(plat::ui::makeEvent(event), false);
            };
            // Everything is queued before anything is sent, because the press is handled by a loop
            // that pulls the later events from this queue itself and needs the release to stop on.
            post(plat::ui::EventType::LeftMouseDown, frame.left + x, frame.top + y);
            for (int step = 0; step < steps; ++step)
                post(input.ConsumeBool() ? plat::ui::EventType::LeftMouseDragged : plat::ui::EventType::MouseMoved,
                     input.ConsumeIntegralInRange(-400, 800) / 2.0, input.ConsumeIntegralInRange(-400, 800) / 2.0);
            post(plat::ui::EventType::LeftMouseUp, frame.left + x, frame.top + y);
            // The first event sent is the press. Events that the tracking did not take are sent on
            // here, so the queue is empty before the next gesture.
            while (plat::ui::EventPtr const event = application.nextEvent(
                       plat::ui::kEventMaskAny, plat::loop::kDistantPast, plat::loop::kDefaultMode, true))
                application.sendEvent(event);
        } else {
            CMouseClick const press(CPointD(x, y), CKeyboardMod(), CSystemTime::Now(), kID_PrimaryButton,
                                    kMsg_MouseDown);
            // Click is called directly, not through the window, so the port has to be oriented and
            // clipped by hand first.
            drawn->Orient();
            drawn->ClipView();
            drawn->Click(press);
            // The copy keeps the tracker alive after the global lets go of it, so HasBegun can
            // still be asked. It is null if the press started no tracking.
            std::shared_ptr<CNonPollingTracker> const tracker = CNonPollingTracker::gNonPollingTracker;
            for (int step = 0; tracker && step < steps && tracker->HasBegun(); ++step) {
                plat::testing::Loop::advanceClock(input.ConsumeIntegralInRange(0, 400) / 1000.0);
                switch (input.ConsumeIntegralInRange(0, 7)) {
                case 0:
                    tracker->Cancel();
                    break;
                case 1:
                    tracker->Abort();
                    break;
                case 2:
                case 3:
                    NonPollingTrackerIdleProc(tracker->GetIdleTimer(), CSystemTime::Now(), CSystemTime(0.03), nullptr);
                    break;
                default: {
                    plat::ui::Event event;
                    event.type = plat::ui::EventType::LeftMouseDragged;
                    event.locationInWindow = {input.ConsumeIntegralInRange(-400, 800) / 2.0,
                                              input.ConsumeIntegralInRange(-400, 800) / 2.0};
                    event.timestamp = plat::loop::Clock::now();
                    tracker->ProcessOSMessage(plat::ui::makeEvent(event));
                    break;
                }
                }
                CheckWithinLimits(*model);
            }
            // The script may run out with the button still down; this release then ends the
            // gesture.
            if (tracker && tracker->HasBegun()) {
                plat::ui::Event release;
                release.type = plat::ui::EventType::LeftMouseUp;
                release.timestamp = plat::loop::Clock::now();
                tracker->ProcessOSMessage(plat::ui::makeEvent(release));
            }
            Check(!tracker || !tracker->HasBegun());
            // A tracker left in the global would be picked up as the next gesture's own.
            Check(CNonPollingTracker::gNonPollingTracker == nullptr);
        }
        // Equal counts allow none of either kind or one of each; a kind 6 without its kind 8
        // fails.
        Check(sheet->begins <= 1 && sheet->ends <= 1 && sheet->ends == sheet->begins);
        CheckWithinLimits(*model);
    }
    return 0;
}
