/*
 * Sums the reported progress and answers cancellation tests from a running count.
 */
#include "support/CancellingProgress.h"

#include <numeric>

namespace dravon_test {

double CancellingProgress::Total() const { return std::accumulate(mReports.begin(), mReports.end(), 0.0); }

std::int32_t CancellingProgress::testCancel()
{
    // Counted before comparing, so a mCancelAt of 1 cancels the first test.
    ++mTests;
    return mCancelAt > 0 && mTests >= mCancelAt ? 1 : 0;
}

} // namespace dravon_test
