#pragma once

#include <functional>
#include <memory>

#include "plat/loop/RunLoopItem.h"

namespace plat::loop {

// Run-loop activities an observer can ask for, with the platform's bit
// values. The stand-in's loops report one: the moment a loop is about to
// wait.
inline constexpr unsigned kActivityBeforeWaiting = 32;

// An observer of the main run loop: its callback runs each time a loop
// running in one of its modes is about to wait. Observers run in ascending
// `order`, equal orders in the order they were added. A one-shot observer is
// invalidated after its first call.
//
// While its callback runs, an observer is not called again by a loop nested
// inside that callback (a modal run from inside the callback goes on without
// it), as real run loops behave.
class Observer : public RunLoopItem {
public:
    using Callback = std::function<void(Observer&, unsigned activity)>;

    static std::shared_ptr<Observer> create(unsigned activities, bool repeats, int order,
                                            Callback callback);

    ~Observer();

    unsigned activities() const { return m_activities; }
    int order() const { return m_order; }

private:
    friend class RunLoop;

    Observer(unsigned activities, bool repeats, int order, Callback callback);

    unsigned m_activities;
    int m_order;
    Callback m_callback;
};

} // namespace plat::loop
