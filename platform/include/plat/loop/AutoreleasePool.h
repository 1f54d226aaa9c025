#pragma once

#include <cstddef>
#include <memory>
#include <vector>

namespace plat::loop {

// A scope for the platform's temporary objects. Stand-in objects are owned
// by reference counts; an object handed to `autorelease` is kept alive by
// the innermost pool of its thread and let go when that pool ends, as the
// platform's autoreleased objects are. Pools end in the reverse order of
// their creation, on the thread that made them. The application's loops run
// each event inside a pool of their own.
class AutoreleasePool {
public:
    AutoreleasePool();
    // Lets go of every object it keeps, also those autoreleased while it does.
    ~AutoreleasePool();
    AutoreleasePool(AutoreleasePool const&) = delete;
    AutoreleasePool& operator=(AutoreleasePool const&) = delete;

    // Pools alive on the calling thread.
    static std::size_t depth();

    // Keeps `object` until the innermost pool of the calling thread ends;
    // with no pool in place the thread keeps it until the thread ends.
    static void autorelease(std::shared_ptr<void const> object);

private:
    AutoreleasePool* m_outer;
    std::vector<std::shared_ptr<void const>> m_objects;
};

} // namespace plat::loop
