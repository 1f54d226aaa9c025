/*
 * Builds observers from an activity mask, an order and a callback, which the run loop reads to
 * select, sort and call them before it waits.
 */
#include "plat/loop/Observer.h"

namespace plat::loop {

std::shared_ptr<Observer> Observer::create(unsigned activities, bool repeats, int order,
                                           Callback callback)
{
    return std::shared_ptr<Observer>(new Observer(activities, repeats, order, std::move(callback)));
}

Observer::Observer(unsigned activities, bool repeats, int order, Callback callback)
    : RunLoopItem(repeats)
    , m_activities(activities)
    , m_order(order)
    , m_callback(std::move(callback))
{
}

Observer::~Observer() = default;

} // namespace plat::loop
