#include "plat/loop/AutoreleasePool.h"

#include <cassert>
#include <utility>

namespace plat::loop {

namespace {

thread_local AutoreleasePool* tInnermost = nullptr;
thread_local std::size_t tDepth = 0;
// What is autoreleased with no pool in place.
thread_local std::vector<std::shared_ptr<void const>> tUnpooled;

} // namespace

AutoreleasePool::AutoreleasePool()
    : m_outer(tInnermost)
{
    tInnermost = this;
    ++tDepth;
}

AutoreleasePool::~AutoreleasePool()
{
    assert(tInnermost == this && "autorelease pools must end innermost first");
    // An object let go here may autorelease others: they join this pool and
    // go in the next round.
    while (!m_objects.empty()) {
        std::vector<std::shared_ptr<void const>> objects;
        objects.swap(m_objects);
        objects.clear();
    }
    tInnermost = m_outer;
    --tDepth;
}

std::size_t AutoreleasePool::depth()
{
    return tDepth;
}

void AutoreleasePool::autorelease(std::shared_ptr<void const> object)
{
    if (!object)
        return;
    if (tInnermost)
        tInnermost->m_objects.push_back(std::move(object));
    else
        tUnpooled.push_back(std::move(object));
}

} // namespace plat::loop
