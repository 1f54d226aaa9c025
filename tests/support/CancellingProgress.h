#pragma once

#include "crop/GenProgress.h"

#include <cstdint>
#include <vector>

namespace dravon_test {

// The photo-crop analysis's progress object for tests: its kth cancellation
// test from the start (and every later one) answers non-zero; 0 never
// cancels. It keeps every progress report.
class CancellingProgress : public CropPhotos::GenProgress {
public:
    explicit CancellingProgress(int cancelAt = 0) : mCancelAt(cancelAt) {}

    int Tests() const { return mTests; }
    std::vector<double> const& Reports() const { return mReports; }
    double Total() const;

    std::int32_t testCancel() override;
    void reportProgress(double pixels) override { mReports.push_back(pixels); }

private:
    int mCancelAt;
    int mTests = 0;
    std::vector<double> mReports;
};

} // namespace dravon_test
