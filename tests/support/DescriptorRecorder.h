#pragma once

#include <sys/types.h>

#include <cstdint>
#include <vector>

#include "plat/fs/Posix.h"

namespace dravon_test {

// Logs the reads, writes and seeks made through the platform's descriptor
// table while it lives. It stands in front of the table in force when it is
// made, so faults set up before it (plat::testing::DescriptorFaults) are
// logged with their results.
class DescriptorRecorder {
public:
    enum Kind : char { kRead = 'r', kWrite = 'w', kSeek = 's' };

    struct Call {
        Kind kind;
        int descriptor;
        std::int64_t count;  // bytes asked (read, write) or offset (seek)
        int whence;          // seek only
        std::int64_t result; // bytes moved, new offset, or -1
    };

    DescriptorRecorder();
    ~DescriptorRecorder();
    DescriptorRecorder(DescriptorRecorder const&) = delete;
    DescriptorRecorder& operator=(DescriptorRecorder const&) = delete;

    std::vector<Call> const& Calls() const { return mCalls; }
    std::vector<Call> CallsOf(Kind kind) const;
    void Clear() { mCalls.clear(); }

private:
    static ssize_t Read(int descriptor, void* buffer, std::size_t count);
    static ssize_t Write(int descriptor, void const* buffer, std::size_t count);
    static off_t Seek(int descriptor, off_t offset, int whence);

    plat::fs::posix::Calls mTable;
    plat::fs::posix::Calls const* mNext;
    std::vector<Call> mCalls;
};

} // namespace dravon_test
