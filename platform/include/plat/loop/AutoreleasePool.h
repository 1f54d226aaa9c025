#pragma once

#include <cstddef>

namespace plat::loop {

// A scope for the platform's temporary objects. Stand-in objects are
// reference counted, so no object waits for a pool to release it; the
// pool keeps the platform's nesting rule: pools end in the reverse order of
// their creation, on the thread that made them. The application's loops run
// each event inside a pool of their own.
class AutoreleasePool {
public:
    AutoreleasePool();
    ~AutoreleasePool();
    AutoreleasePool(AutoreleasePool const&) = delete;
    AutoreleasePool& operator=(AutoreleasePool const&) = delete;

    // Pools alive on the calling thread.
    static std::size_t depth();

private:
    AutoreleasePool* m_outer;
};

} // namespace plat::loop
