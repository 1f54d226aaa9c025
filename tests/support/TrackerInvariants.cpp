/*
 * Records each tracking hook as it runs and afterwards judges the record against the tracker's
 * state. Run adds an entry before calling the hook and completes it only on a normal return, so a
 * hook that throws stays marked unfinished. EndedOnce works out from the entries which closing
 * hooks were owed, then checks their number and order, and last that nothing still points to the
 * tracker.
 */
#include "support/TrackerInvariants.h"

#include <algorithm>

#include "views/CContext.h"
#include "windows/CNonPollingTracker.h"

namespace Dravon::test {

namespace {

char const* NameOf(TrackerHook hook)
{
    switch (hook) {
    case TrackerHook::Initialize:
        return "initialize";
    case TrackerHook::Begin:
        return "begin";
    case TrackerHook::Change:
        return "change";
    case TrackerHook::Keyboard:
        return "keyboard";
    case TrackerHook::Click:
        return "click";
    case TrackerHook::Idle:
        return "idle";
    case TrackerHook::End:
        return "end";
    case TrackerHook::Dispose:
        return "dispose";
    }
    return "?";
}

} // namespace

int TrackerHookLog::Count(TrackerHook hook) const
{
    return static_cast<int>(
        std::count_if(mEntries.begin(), mEntries.end(), [hook](Entry const& e) { return e.hook == hook; }));
}

bool TrackerHookLog::EndedCancelled() const
{
    auto const end = std::find_if(mEntries.begin(), mEntries.end(),
                                  [](Entry const& e) { return e.hook == TrackerHook::End; });
    // The argument is logged before the hook's body runs, so it counts even when TrackEnd threw.
    return end != mEntries.end() && end->cancelled;
}

std::string TrackerHookLog::Describe() const
{
    std::string text;
    for (Entry const& e : mEntries) {
        if (!text.empty())
            text += ' ';
        text += NameOf(e.hook);
        // A throw hides the other notes, and a plain true answer adds none: "initialize begin
        // change(false) end(completed) dispose".
        if (!e.finished)
            text += "(threw)";
        else if (e.hook == TrackerHook::End)
            text += e.cancelled ? "(cancelled)" : "(completed)";
        else if (!e.answer)
            text += "(false)";
    }
    return text.empty() ? "no hook" : text;
}

bool TrackerHookLog::Run(TrackerHook hook, std::function<bool()> const& body, bool cancelled)
{
    mEntries.push_back({ hook, false, true, cancelled });
    // An index, not a reference: the body may run further hooks through this log, and their
    // entries can move the vector's storage.
    std::size_t const index = mEntries.size() - 1;
    // Disarmed before the throw, so only one run fails; the tracker's own hook is not called and
    // the entry stays unfinished.
    if (mThrowFrom == hook) {
        mThrowFrom.reset();
        throw TrackerHookFailure();
    }
    bool answer = body();
    // The tracker's own hook has already run with its effects; only its answer is replaced, in the
    // log as well as for the caller.
    if (mRefuseFrom == hook) {
        mRefuseFrom.reset();
        answer = false;
    }
    mEntries[index].finished = true;
    mEntries[index].answer = answer;
    return answer;
}

::testing::AssertionResult EndedOnce(CTracker const& tracker, TrackerHookLog const& log)
{
    auto fail = [&](char const* what) {
        return ::testing::AssertionFailure() << what << "; hooks: " << log.Describe();
    };
    auto const& entries = log.Entries();
    auto finished = [&](TrackerHook hook, bool answer) {
        return std::any_of(entries.begin(), entries.end(), [&](TrackerHookLog::Entry const& e) {
            return e.hook == hook && e.finished && e.answer == answer;
        });
    };
    // Gives the position of the hook's first entry, or entries.size() when it never ran.
    auto indexOf = [&](TrackerHook hook) {
        return std::find_if(entries.begin(), entries.end(),
                            [hook](TrackerHookLog::Entry const& e) { return e.hook == hook; })
            - entries.begin();
    };
    if (log.Count(TrackerHook::Initialize) > 1 || log.Count(TrackerHook::Begin) > 1)
        return fail("TrackInitialize or TrackBegin ran twice");
    // A TrackBegin that threw or answered false does not count as begun, so no TrackEnd is owed
    // for it.
    bool const begun = finished(TrackerHook::Begin, true);
    bool const initialized = finished(TrackerHook::Initialize, true);
    if (log.Count(TrackerHook::End) != (begun ? 1 : 0))
        return fail(begun ? "TrackBegin answered true, and TrackEnd did not run once"
                          : "TrackEnd ran though tracking never began");
    if (log.Count(TrackerHook::Dispose) != (initialized ? 1 : 0))
        return fail(initialized ? "TrackInitialize finished, and TrackDispose did not run once"
                                : "TrackDispose ran though TrackInitialize did not finish");
    // Exactly one TrackDispose is known by now, so it must be the last entry: index 4 of 5.
    if (initialized && indexOf(TrackerHook::Dispose) != static_cast<long>(entries.size()) - 1)
        return fail("a hook ran after TrackDispose");
    // Without a TrackDispose its index is entries.size(), which no TrackEnd can exceed, so the
    // check then passes.
    if (begun && indexOf(TrackerHook::End) > indexOf(TrackerHook::Dispose))
        return fail("TrackEnd ran after TrackDispose");
    // All four flags must be clear, since a correct hook record alone does not show that the
    // tracker's state was released.
    unsigned int const owed = CTracker::kTracking | CTracker::kInitialized | CTracker::kBegun
        | CTracker::kMouseCaptured;
    if (tracker.Flags() & owed)
        return fail("the tracker still tracks, owes a hook or holds the mouse");
    if (CNonPollingTracker::gNonPollingTracker.get() == &tracker || CTracker::gTracker == &tracker)
        return fail("the tracker is still the current tracker");
    // The context may be null, and then there is no window to ask.
    if (CContext const* const context = tracker.GetContext(); context && context->GetCurrentTracker() == &tracker)
        return fail("the tracker is still its window's current tracker");
    return ::testing::AssertionSuccess() << log.Describe();
}

} // namespace Dravon::test
