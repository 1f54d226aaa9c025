#pragma once

// Prefetching for operations that read a run of each of many rows. Once the
// rows lie pages apart the processor's own prefetching does not foresee the
// next row's run; each row asks for the same run some rows further down.
// Short runs (the pixmap scaler's pieces read runs of about 128 samples)
// take little time each, so they ask further ahead: far enough that about
// 4 KB are on their way, whatever the run's length. Runs longer than that
// are streams the processor follows by itself. A prefetch never faults, so
// it may name rows past the last one read.
//
// Each source that includes this has its own copy (the unnamed namespace),
// as the scale kernels' arithmetic does: their sources are compiled for
// several instruction sets.

#include <algorithm>

namespace Dravon {
namespace {

class RowPrefetch {
public:
    // The run of each row, in bytes from the row pointer.
    void Plan(long from, long to)
    {
        mFrom = from;
        mTo = std::max(to, from + 1);
        mAhead = mTo - mFrom > kBytesAhead ? 0 : static_cast<int>(std::clamp(kBytesAhead / (mTo - mFrom), 3L, 32L));
    }
    // How many rows ahead to ask; 0 when the runs are not prefetched.
    int RowsAhead() const { return mAhead; }
    // Asks for the run of the row at `row`.
    void Prefetch(void const* row) const
    {
        if (mAhead == 0)
            return;
        char const* const bytes = static_cast<char const*>(row);
        for (long at = mFrom; at < mTo; at += 64)
            __builtin_prefetch(bytes + at);
        __builtin_prefetch(bytes + mTo - 1);
    }
    // Asks for the run of the row at `row`, to be written.
    void PrefetchForWriting(void* row) const
    {
        if (mAhead == 0)
            return;
        char* const bytes = static_cast<char*>(row);
        for (long at = mFrom; at < mTo; at += 64)
            __builtin_prefetch(bytes + at, 1);
        __builtin_prefetch(bytes + mTo - 1, 1);
    }
    // Asks for the runs of the first rows, before a walk from `first` row
    // on, `step` bytes apart, reaches its own prefetches.
    void PrefetchStart(void const* first, long step) const
    {
        for (int k = 0; k < mAhead; ++k)
            Prefetch(static_cast<char const*>(first) + k * step);
    }
    // The same for rows to be written.
    void PrefetchStartForWriting(void* first, long step) const
    {
        for (int k = 0; k < mAhead; ++k)
            PrefetchForWriting(static_cast<char*>(first) + k * step);
    }

private:
    static constexpr long kBytesAhead = 4096;
    long mFrom = 0;
    long mTo = 1;
    int mAhead = 0;
};

} // namespace
} // namespace Dravon
