#ifndef PLAT_TESTING
#error "plat/testing/ is for tests, the test host and tools only"
#endif
#pragma once

#include "plat/fs/Posix.h"

#include <cstddef>
#include <vector>

namespace plat::testing {

// Faults put between the system and the kernel's descriptor calls
// (plat/fs/Posix.h) for the object's lifetime.
//
// Faults of one kind of call are taken in the order they were added: the
// first one not yet used up governs the next call of its kind. It lets `skip`
// calls pass untouched, then affects `times` calls (0: every call from then
// on) and is used up. An affected call fails with `error` without reaching
// the kernel, or, with no error, moves at most `limit` bytes (reads and
// writes). So {Write, limit 3} then {Write, error ENOSPC} writes three bytes
// and then finds the disk full. One set of faults is in force at a time.
class DescriptorFaults {
public:
    enum class Call { Open, Openat, Close, Read, Write, Lseek, Ftruncate, Fstat, Fsync };

    struct Fault {
        Call call;
        int error = 0;         // errno to fail with, 0 for none
        std::size_t limit = 0; // bytes a read or write may move when error is 0
        unsigned skip = 0;
        unsigned times = 1;
    };

    DescriptorFaults();
    ~DescriptorFaults();
    DescriptorFaults(const DescriptorFaults&) = delete;
    DescriptorFaults& operator=(const DescriptorFaults&) = delete;

    void add(const Fault& fault);

    // Calls of that kind made through the table since construction, affected
    // or not.
    unsigned count(Call call) const;

private:
    struct Active {
        Fault fault;
        unsigned passed = 0;
        unsigned used = 0;
    };
    friend struct DescriptorFaultsTable;

    // Counts the call and answers the fault that affects it, if any.
    const Fault* take(Call call);

    std::vector<Active> m_faults;
    unsigned m_counts[9] = {};
    const plat::fs::posix::Calls* m_next; // the table the faults stand in front of
};

} // namespace plat::testing
