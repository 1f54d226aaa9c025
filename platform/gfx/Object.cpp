/*
 * Counts references to graphics objects, deleting one when its last reference is released, and
 * keeps a tally of live objects per kind, raised by the constructor and lowered by the destructor.
 */
#include "plat/gfx/Object.h"

#include <array>
#include <atomic>
#include <cassert>

#include "gfx/LiveCounts.h"

namespace plat::gfx {
namespace {

// Indexed by the kind's numeric value, which must stay below kObjectKindCount.
std::array<std::atomic<std::size_t>, kObjectKindCount> gLive {};

std::atomic<std::size_t>& LiveCount(ObjectKind kind) { return gLive[static_cast<std::size_t>(kind)]; }

} // namespace

Object::Object(ObjectKind kind) : m_kind(kind) { LiveCount(kind).fetch_add(1, std::memory_order_relaxed); }

Object::~Object() { LiveCount(m_kind).fetch_sub(1, std::memory_order_relaxed); }

// Counts are plain: graphics objects belong to the main thread.
void Retain(Object const* object)
{
    if (object)
        ++object->m_count;
}

void Release(Object const* object)
{
    if (!object)
        return;
    assert(object->m_count > 0 && "released more often than retained");
    if (--object->m_count == 0)
        delete object;
}

// Relaxed order is enough, as the tally guards no other data.
std::size_t LiveObjects(ObjectKind kind) { return LiveCount(kind).load(std::memory_order_relaxed); }

} // namespace plat::gfx
