#pragma once

#include <sys/types.h>

#include <cstdint>
#include <vector>

namespace dravon_test {

// Routes the platform's descriptor calls through a log, and makes chosen
// calls fail or move fewer bytes, while it lives.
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

    // The nth call of `kind` from now (1 = the next) fails with `error`.
    void Fail(Kind kind, int nth, int error);
    // Every call of `kind` from now on fails with `error`.
    void FailAll(Kind kind, int error);
    // Reads and writes move at most `bytes` at a time.
    void LimitTransfers(std::int64_t bytes) { mLimit = bytes; }

private:
    static ssize_t Read(int descriptor, void* buffer, std::size_t count);
    static ssize_t Write(int descriptor, void const* buffer, std::size_t count);
    static off_t Seek(int descriptor, off_t offset, int whence);
    bool Failing(Kind kind);
    template<typename Operation>
    static std::int64_t Record(Kind kind, int descriptor, std::int64_t count, int whence, Operation operation);

    struct Planned {
        Kind kind;
        int at; // ordinal among calls of its kind; 0 for every call
        int error;
    };

    std::vector<Call> mCalls;
    std::vector<Planned> mPlanned;
    int mCounts[3] = {};
    int mError = 0;
    std::int64_t mLimit = 0;
};

} // namespace dravon_test
