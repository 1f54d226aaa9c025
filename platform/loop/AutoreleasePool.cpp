#include "plat/loop/AutoreleasePool.h"

#include <cassert>

namespace plat::loop {

namespace {

thread_local AutoreleasePool* tInnermost = nullptr;
thread_local std::size_t tDepth = 0;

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
    tInnermost = m_outer;
    --tDepth;
}

std::size_t AutoreleasePool::depth()
{
    return tDepth;
}

} // namespace plat::loop
