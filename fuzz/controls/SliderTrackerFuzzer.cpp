// Random mouse scripts into the sliders' trackers: a skinned slider either
// way round (with a map procedure that may answer anything), the same
// tracked by a view tracker as a press a slider popup carries into its
// slider, and a dial with any arc, each with limits that may be NaN, infinite, huge or reversed.
// The script presses anywhere, drags and moves to any point (NaN, infinite
// and huge ones too), changes modifiers, releases either button, ticks the
// idle timer, cancels or aborts. Whatever happens, tracking ends exactly once
// (TrackEnd only when it had begun, TrackDispose always), nothing holds the
// tracker afterwards, the slider's state flags are as before the click, and
// the value stays within the limits; nothing may be undefined.

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>

#include <fuzzer/FuzzedDataProvider.h>

#include "controls/CAngleSlider.h"
#include "controls/CSliderTracker.h"
#include "controls/CVeltranoSlider.h"
#include "core/CProcess.h"
#include "core/CSystemTime.h"
#include "plat/loop/Clock.h"
#include "plat/testing/Loop.h"
#include "plat/ui/Event.h"
#include "windows/CNonPollingTracker.h"
#include "windows/CViewTracker.h"
#include "windows/CWindow.h"
#include "windows/CWindowState.h"
#include "windows/EventIDs.h"
#include "FuzzCheck.h"

using namespace Dravon;

namespace {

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
        return input.ConsumeFloatingPoint<double>();
    default:
        return input.ConsumeIntegralInRange(-400, 400) / 2.0;
    }
}

// A point of the window's, mostly near the controls.
double Coordinate(FuzzedDataProvider& input)
{
    return input.ConsumeIntegralInRange(0, 9) == 0 ? Number(input) : input.ConsumeIntegralInRange(-300, 500) / 2.0;
}

// The hooks' tally, kept by whichever tracker runs.
struct Tally {
    int begins = 0;
    int ends = 0;
    int disposes = 0;
    bool disposed = false;

    void End()
    {
        ++ends;
        Check(!disposed);
    }
    void Dispose()
    {
        ++disposes;
        disposed = true;
    }
};

Tally gTally;

// A tracker of class T that keeps the tally.
template <class T>
class Counting : public T {
public:
    using T::T;

    bool TrackBegin() override
    {
        ++gTally.begins;
        return T::TrackBegin();
    }
    void TrackEnd(bool cancelled) override
    {
        gTally.End();
        T::TrackEnd(cancelled);
    }
    void TrackDispose() override
    {
        gTally.Dispose();
        T::TrackDispose();
    }
};

class CountingDial : public CAngleSlider {
public:
    using CAngleSlider::CAngleSlider;

    bool TrackBegin(CViewTracker* tracker) override
    {
        ++gTally.begins;
        return CAngleSlider::TrackBegin(tracker);
    }
    void TrackEnd(CViewTracker* tracker, bool cancelled) override
    {
        gTally.End();
        CAngleSlider::TrackEnd(tracker, cancelled);
    }
    void TrackDispose(CViewTracker* tracker) override { gTally.Dispose(); }
};

// A map procedure that may answer anything, NaN and huge numbers included.
void WildMap(int& position, CNumber& value, bool toValue, CSliderControl const&, int, void* data)
{
    auto& input = *static_cast<FuzzedDataProvider*>(data);
    if (input.ConsumeBool())
        return;
    if (toValue)
        value = Number(input);
    else
        position = input.ConsumeIntegral<int>();
}

plat::ui::EventType const kEventTypes[] = {
    plat::ui::EventType::LeftMouseDragged, plat::ui::EventType::MouseMoved,    plat::ui::EventType::FlagsChanged,
    plat::ui::EventType::LeftMouseUp,      plat::ui::EventType::RightMouseUp,  plat::ui::EventType::LeftMouseDown,
    plat::ui::EventType::KeyDown,          plat::ui::EventType::RightMouseDragged,
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(std::uint8_t const* data, std::size_t size)
{
    FuzzedDataProvider input(data, size);
    plat::testing::Loop::reset();
    static CProcess process(true);
    gTally = Tally();

    CWindow window(nullptr, 2, 0, CWindowState(), CObjID(), false);
    window.BuildWindow();
    double const value = Number(input);
    double const minimum = Number(input);
    double const maximum = Number(input);
    // 0 and 1: the slider's own tracker (1 with a map procedure); 2: a
    // carried press; 3: the dial.
    int const kind = input.ConsumeIntegralInRange(0, 3);
    CView* control = nullptr;
    CCustomSlider* slider = nullptr;
    if (kind < 3) {
        auto const orient = static_cast<EControlOrient>(input.ConsumeIntegralInRange(0, 6));
        CRectL const frame = IsVerticalOrient(orient) ? CRectL(40, 30, 56, 160) : CRectL(40, 30, 170, 46);
        slider = new CVeltranoSlider(window, frame, 0, 0, CObjID("fuzz/slider"),
                                     static_cast<EControlSize>(input.ConsumeIntegralInRange(0, 2)), orient, value,
                                     minimum, maximum);
        if (kind == 1)
            slider->SetMapProc(&WildMap, &input);
        if (input.ConsumeBool())
            slider->SetWantsTrackIdleMessages();
        control = slider;
    } else {
        control = new CountingDial(window, CRectL(40, 30, 76, 66), 0, 0, CObjID("fuzz/dial"),
                                   input.ConsumeIntegralInRange(0u, 7u), Number(input), Number(input), value, minimum,
                                   maximum);
    }
    // Limits that are not numbers bound nothing.
    auto const limits = [&](CSliderControl const& model) {
        double const low = std::min(double(model.GetMinimum()), double(model.GetMaximum()));
        double const high = std::max(double(model.GetMinimum()), double(model.GetMaximum()));
        double const now = model.GetValue();
        Check(std::isnan(double(model.GetMinimum())) || std::isnan(double(model.GetMaximum()))
              || (now >= low && now <= high));
    };
    CSliderControl const& model = slider ? static_cast<CSliderControl const&>(*slider)
                                         : static_cast<CSliderControl const&>(*static_cast<CountingDial*>(control));
    auto const stateBits = [&] {
        CFlags<unsigned int> flags;
        CNumber number;
        if (slider) {
            int position = 0;
            slider->GetState(flags, number, position);
        } else {
            double position = 0;
            static_cast<CountingDial*>(control)->GetState(flags, number, position);
        }
        return flags.Get() & CCustomSlider::kStateBits;
    };
    unsigned int const before = stateBits();

    // The press, in the control's coordinates, with the port oriented for
    // it as the click code leaves it.
    CMouseClick const press(CPointD(Coordinate(input) - 40, Coordinate(input) - 30),
                            CKeyboardMod(input.ConsumeIntegral<std::uint32_t>()), CSystemTime::Now(),
                            kID_PrimaryButton, kMsg_MouseDown);
    control->Orient();
    control->ClipView();
    std::shared_ptr<CNonPollingTracker> const tracker = CCoalescedTracker::Start([&]() -> std::shared_ptr<CNonPollingTracker> {
        std::shared_ptr<CNonPollingTracker> made;
        if (kind == 2)
            made = std::make_shared<Counting<CViewTracker>>(*control, 0u, nullptr, 0);
        else if (slider)
            made = std::make_shared<Counting<CSliderTracker>>(*slider);
        else
            made = std::make_shared<CViewTracker>(*control, 0u, nullptr, 0);
        made->SetOriginalClick(press);
        return made;
    });

    for (int steps = input.ConsumeIntegralInRange(0, 40); steps > 0 && tracker->HasBegun(); --steps) {
        plat::testing::Loop::advanceClock(input.ConsumeIntegralInRange(0, 100) / 1000.0);
        switch (input.ConsumeIntegralInRange(0, 11)) {
        case 0:
            tracker->Cancel();
            break;
        case 1:
            tracker->Abort();
            break;
        case 2:
            NonPollingTrackerIdleProc(tracker->GetIdleTimer(), CSystemTime::Now(), CSystemTime(0.03), nullptr);
            break;
        default: {
            plat::ui::Event event;
            event.type = kEventTypes[input.ConsumeIntegralInRange<std::size_t>(0, std::size(kEventTypes) - 1)];
            event.locationInWindow = {Coordinate(input), Coordinate(input)};
            event.modifierFlags = input.ConsumeIntegral<std::uint32_t>();
            event.clickCount = 1;
            event.timestamp = plat::loop::Clock::now();
            tracker->ProcessOSMessage(plat::ui::makeEvent(event));
            break;
        }
        }
        limits(model);
    }
    if (tracker->HasBegun()) {
        plat::ui::Event release;
        release.type = plat::ui::EventType::LeftMouseUp;
        release.timestamp = plat::loop::Clock::now();
        tracker->ProcessOSMessage(plat::ui::makeEvent(release));
    }

    Check(!tracker->HasBegun() && !tracker->IsTracking());
    Check(CNonPollingTracker::gNonPollingTracker == nullptr);
    Check(window.GetCurrentTracker() == nullptr);
    Check(gTally.begins <= 1 && gTally.ends == gTally.begins && gTally.disposes == 1);
    Check(stateBits() == before);
    limits(model);
    return 0;
}
