/*
 * Fires callbacks periodically from two sources: the run loop's native timer, through OSTimerProc,
 * and the framework's polling, through PollTimers. Both end in FireAt, which moves mLast, so a
 * firing by the native timer also restarts the wait that polling measures. Starting and stopping
 * keep the native timer, the kTicking flag and the place in gTicking in step. The list and the
 * deleted id are shared by all timers without a lock.
 */
#include "core/CTimer.h"

#include <random>

#include "core/CException.h"
#include "core/CProcess.h"
#include "core/ReportLadder.h"
#include "plat/loop/RunLoop.h"
#include "plat/loop/Timer.h"

namespace Dravon {

// The run loop's side of a CTimer: a repeating timer of the main run loop,
// made on the first start and remade on each restart, scheduled in the
// default, modal-panel and event-tracking modes. Its id is a random, non-zero
// 32-bit number drawn when the run loop's timer is made.
class STRAVELLCocoaTimer {
public:
    explicit STRAVELLCocoaTimer(CTimer* owner) : mOwner(owner) {}
    ~STRAVELLCocoaTimer() { StopTimer(); }
    STRAVELLCocoaTimer(STRAVELLCocoaTimer const&) = delete;
    STRAVELLCocoaTimer& operator=(STRAVELLCocoaTimer const&) = delete;

    void StartTimer(double seconds)
    {
        if (mTimer)
            return;
        // The callback holds a bare `this`, so the native timer must be invalidated before this
        // object goes; the destructor does that through StopTimer.
        mTimer = plat::loop::Timer::create(seconds, true, [this](plat::loop::Timer& timer) { TimerDidFire(timer); });
        if (!mTimer)
            throw CSystemError(-108);
        mUserInfo = NewID();
        plat::loop::RunLoop& loop = plat::loop::RunLoop::main();
        for (std::string_view mode :
             { plat::loop::kDefaultMode, plat::loop::kModalPanelMode, plat::loop::kEventTrackingMode })
            loop.addTimer(mTimer, mode);
    }

    void StopTimer()
    {
        // Moving the pointer out makes mTimer null before invalidate runs, so TimerDidFire turns
        // away a late call from the old timer.
        if (std::shared_ptr<plat::loop::Timer> const timer = std::move(mTimer))
            timer->invalidate();
        mUserInfo = 0;
    }

    bool Valid() const { return mTimer && mTimer->isValid(); }
    unsigned int GetUserInfo() const { return Valid() ? mUserInfo : 0; }

private:
    static unsigned int NewID()
    {
        static std::mt19937 generator { std::random_device {}() };
        unsigned int id;
        // Zero is drawn again because GetUserInfo returns it to mean that there is no valid timer.
        do
            id = static_cast<unsigned int>(generator());
        while (id == 0);
        return id;
    }

    // Timers do not fire while the process's loop runs without idle work.
    void TimerDidFire(plat::loop::Timer& timer)
    {
        if (&timer != mTimer.get())
            return;
        CProcess* const process = CProcess::Get();
        // The tick is dropped, not queued, and mLast stays put. With a 1 s period and two ticks
        // dropped, the next firing reports about 3 s elapsed.
        if (process && (process->GetLoopFlags().Get() & CProcess::kLoopNoIdle))
            return;
        mOwner->OSTimerProc(CSystemTime::Now());
    }

    CTimer* mOwner;
    std::shared_ptr<plat::loop::Timer> mTimer;
    unsigned int mUserInfo = 0;
};

namespace {

// Ticking timers, newest first.
CLinkList<CTimer> gTicking;
unsigned int gDeletedTimerID = 0;

} // namespace

CTimer::CTimer(CWindow* window) : CTimer(1.0, nullptr, nullptr, window) {}

CTimer::CTimer(CSystemTime period, CWindow* window) : CTimer(period, nullptr, nullptr, window) {}

CTimer::CTimer(TimerProc callback, void* data, CWindow* window) : CTimer(1.0, callback, data, window) {}

CTimer::CTimer(CSystemTime period, TimerProc callback, void* data, CWindow* window)
    : mPeriod(period), mLast(CSystemTime::Now()), mCallback(callback), mData(data), mWindow(window)
{
}

CTimer::~CTimer()
{
    // Unlinks here instead of calling StopTicking, so DoStopTicking is not run while the object is
    // being destroyed. Left on the list, a dead timer would be reached by the next walk.
    if (IsTicking()) {
        gTicking.Remove(this);
        mFlags &= ~kTicking;
    }
    ClearCallback();
    mNative.reset();
}

void CTimer::StartTicking()
{
    if (IsTicking())
        return;
    if (!mNative)
        mNative = std::make_unique<STRAVELLCocoaTimer>(this);
    // This step can throw, so it comes before the list and the flag change: a failed start leaves
    // the timer not ticking.
    mNative->StartTimer(mPeriod);
    mLast = CSystemTime::Now();
    gTicking.PushFront(this);
    mFlags |= kTicking;
    DoStartTicking();
}

void CTimer::StopTicking()
{
    if (!IsTicking())
        return;
    gTicking.Remove(this);
    mFlags &= ~kTicking;
    mNative->StopTimer();
    DoStopTicking();
}

void CTimer::SetTicking(bool ticking)
{
    if (ticking)
        StartTicking();
    else
        StopTicking();
}

void CTimer::SetPeriod(CSystemTime period)
{
    if (period.Seconds() == mPeriod.Seconds())
        return;
    mPeriod = period;
    if (IsTicking())
        ResetTime();
}

void CTimer::ResetTime()
{
    mLast = CSystemTime::Now();
    if (!IsTicking())
        return;
    if (!mNative)
        mNative = std::make_unique<STRAVELLCocoaTimer>(this);
    // StartTimer returns at once while a native timer exists, so without this stop the old period
    // would stay in force. The replacement draws a new id.
    mNative->StopTimer();
    mNative->StartTimer(mPeriod);
}

void CTimer::SetCallback(TimerProc callback, void* data)
{
    mCallback = callback;
    mData = data;
}

void CTimer::ClearCallback() { SetCallback(nullptr, nullptr); }

void CTimer::Fire() { Fire(CSystemTime::Now()); }

void CTimer::Fire(CSystemTime now)
{
    // The held flag is not looked at here, so the run loop's timer fires a held timer too; Poll is
    // what skips it.
    if (IsTicking())
        FireAt(now);
}

void CTimer::Poll(CSystemTime now)
{
    // With a period of 1 and mLast at 10, a poll at 10.9 does nothing and one at 11.2 fires once.
    // The next is due at 12.2, as missed time is not made up.
    if (IsTicking() && !IsHeld() && now - mLast >= mPeriod)
        FireAt(now);
}

void CTimer::NextWait(CSystemTime now, CSystemTime& wait) const
{
    if (!IsTicking())
        return;
    double const remaining = mLast + mPeriod - now;
    // With mLast 10, a period of 5 and now 12, 3 remains: a wait of -1 or 8 becomes 3, while 2
    // stays.
    if (remaining <= 0.0)
        wait = 0.0;
    else if (wait < 0.0 || wait > remaining)
        wait = remaining;
}

void CTimer::NextTimerWait(CSystemTime now, CSystemTime& wait)
{
    for (CTimer* timer = gTicking.Last(); timer; timer = timer->Previous())
        timer->NextWait(now, wait);
}

void CTimer::PollTimers(CSystemTime now)
{
    CTimer* timer = gTicking.Last();
    while (timer) {
        // Read before the firing, because afterwards the timer may be gone and only this copy and
        // `next` can be used.
        unsigned int const id = timer->GetID();
        CTimer* next = timer->Previous();
        timer->Poll(now);
        // The firing may have changed the list; unless it deleted the timer.
        if (gDeletedTimerID == 0 || gDeletedTimerID != id)
            next = timer->Previous();
        timer = next;
    }
    // Dropped at the end of the walk so that the id cannot match in a later one.
    gDeletedTimerID = 0;
}

unsigned int CTimer::GetID() const { return mNative ? mNative->GetUserInfo() : 0; }

void CTimer::OSTimerProc(CSystemTime now)
{
    RunReported([&] { Fire(now); });
}

void CTimer::DoFire(CSystemTime now, CSystemTime elapsed)
{
    if (mCallback)
        mCallback(this, now, elapsed, mData);
}

void CTimer::FireAt(CSystemTime now)
{
    CSystemTime const elapsed = now - mLast;
    // Set before DoFire, since the callback may delete this timer and no member may be touched
    // after that. It also stops a nested poll from finding the timer still due.
    mLast = now;
    DoFire(now, elapsed);
}

unsigned int CTimerUtils::DeletedTimerID() { return gDeletedTimerID; }

void CTimerUtils::DeletedTimerID(unsigned int id) { gDeletedTimerID = id; }

} // namespace Dravon
