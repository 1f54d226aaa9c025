#pragma once

// The contract every tracker keeps, checked the same way for each: whatever
// ends tracking (the release, a hook that refuses, Cancel, Abort, an
// exception from any hook, another tracker started over it), TrackEnd runs
// once when TrackBegin had answered true and never otherwise, TrackDispose
// runs once when TrackInitialize had finished and after TrackEnd, no hook
// runs after it, and nothing (the process's pointers, the window) holds the
// tracker as current any more.
//
// Wrap the tracker class under test in Checked<> to record its hooks (and
// to make one throw or refuse), end tracking however the test does, then
// EXPECT_TRUE(EndedOnce(tracker, tracker)).

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "windows/CKeyboardMessage.h"
#include "windows/CTracker.h"

namespace Dravon::test {

enum class TrackerHook { Initialize, Begin, Change, Keyboard, Click, Idle, End, Dispose };

// What a hook throws when a test asks it to.
class TrackerHookFailure : public std::runtime_error {
public:
    TrackerHookFailure() : std::runtime_error("a tracking hook failed") {}
};

// The hooks a tracker ran, in order, with what they answered.
class TrackerHookLog {
public:
    struct Entry {
        TrackerHook hook;
        bool finished = false; // false: it threw
        bool answer = true;
        bool cancelled = false; // TrackEnd's argument
    };

    // The next run of the hook throws TrackerHookFailure before the
    // tracker's own hook runs; or answers false after it ran.
    void ThrowFrom(TrackerHook hook) { mThrowFrom = hook; }
    void RefuseFrom(TrackerHook hook) { mRefuseFrom = hook; }

    std::vector<Entry> const& Entries() const { return mEntries; }
    int Count(TrackerHook hook) const;
    // TrackEnd's argument; false when it did not run.
    bool EndedCancelled() const;
    // The hooks as words, for messages: "begin(true) change end(cancelled)".
    std::string Describe() const;

    // Runs a hook through the log.
    bool Run(TrackerHook hook, std::function<bool()> const& body, bool cancelled = false);

private:
    std::vector<Entry> mEntries;
    std::optional<TrackerHook> mThrowFrom;
    std::optional<TrackerHook> mRefuseFrom;
};

// A tracker of class T whose hooks go through a log (T's own run inside).
template <class T>
class Checked : public T, public TrackerHookLog {
public:
    using T::T;

    void TrackInitialize() override
    {
        Run(TrackerHook::Initialize, [this] {
            T::TrackInitialize();
            return true;
        });
    }
    bool TrackBegin() override
    {
        return Run(TrackerHook::Begin, [this] { return T::TrackBegin(); });
    }
    bool TrackChange(bool moved, bool modifiersChanged) override
    {
        return Run(TrackerHook::Change, [&] { return T::TrackChange(moved, modifiersChanged); });
    }
    bool TrackKeyboard(CKeyboardMessage const& message) override
    {
        return Run(TrackerHook::Keyboard, [&] { return T::TrackKeyboard(message); });
    }
    bool TrackClick(CMouseClick const& click) override
    {
        return Run(TrackerHook::Click, [&] { return T::TrackClick(click); });
    }
    bool TrackIdle(CSystemTime const& now) override
    {
        return Run(TrackerHook::Idle, [&] { return T::TrackIdle(now); });
    }
    void TrackEnd(bool cancelled) override
    {
        Run(
            TrackerHook::End,
            [&] {
                T::TrackEnd(cancelled);
                return true;
            },
            cancelled);
    }
    void TrackDispose() override
    {
        Run(TrackerHook::Dispose, [this] {
            T::TrackDispose();
            return true;
        });
    }
};

// The contract, once tracking is over (see above).
::testing::AssertionResult EndedOnce(CTracker const& tracker, TrackerHookLog const& log);

} // namespace Dravon::test
