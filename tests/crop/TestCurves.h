/*
 * Wraps the crop code's raw curves in owners that create them from vectors, free them on
 * destruction and copy them back into vectors for comparison. ScanBoundary uses two such curves,
 * for x and y, as the shared output of the four boundary scans, which run one after another on the
 * same window.
 */
#pragma once

#include "crop/BoundaryScans.h"
#include "crop/Curve.h"

#include <algorithm>
#include <cstdint>
#include <vector>

// Curves for the crop analysis's tests: owned, made from values, read back.
namespace CropPhotos {

class TestCurve {
public:
    TestCurve() = default;
    explicit TestCurve(std::vector<double> const& values)
    {
        // When the curve cannot be created the values are not copied.
        if (createCurve(&mCurve, int(values.size())))
            std::copy(values.begin(), values.end(), mCurve.values);
    }
    // Room for `capacity` points, holding none.
    static TestCurve WithRoom(int capacity)
    {
        TestCurve curve;
        createCurve(&curve.mCurve, capacity);
        // Sets the fill level back to the start while the array keeps its capacity.
        curve.mCurve.count = 0;
        return curve;
    }
    // The source is reset so that its destructor does not free the array taken over here.
    TestCurve(TestCurve&& other) noexcept : mCurve(other.mCurve) { other.mCurve = Curve {}; }
    TestCurve& operator=(TestCurve&& other) noexcept
    {
        // The old array passes to other and is freed with it.
        std::swap(mCurve, other.mCurve);
        return *this;
    }
    ~TestCurve() { deleteCurve(&mCurve); }

    Curve* get() { return &mCurve; }
    Curve const* get() const { return &mCurve; }
    Curve& operator*() { return mCurve; }
    // Unchecked: i must lie in 0 .. Count() - 1.
    double operator[](int i) const { return mCurve.values[i]; }
    int Count() const { return mCurve.count; }
    std::vector<double> Values() const
    {
        return mCurve.values == nullptr ? std::vector<double> {}
                                        : std::vector<double>(mCurve.values, mCurve.values + mCurve.count);
    }

private:
    Curve mCurve;
};

class TestIntegerCurve {
public:
    explicit TestIntegerCurve(std::vector<std::int32_t> const& values)
    {
        if (createIntegerCurve(&mCurve, int(values.size())))
            std::copy(values.begin(), values.end(), mCurve.values);
    }
    TestIntegerCurve() = default;
    // This also rules out move construction, so build the object in place.
    TestIntegerCurve(TestIntegerCurve const&) = delete;
    ~TestIntegerCurve() { deleteIntegerCurve(&mCurve); }

    IntegerCurve* get() { return &mCurve; }
    std::vector<std::int32_t> Values() const
    {
        return mCurve.values == nullptr ? std::vector<std::int32_t> {}
                                        : std::vector<std::int32_t>(mCurve.values, mCurve.values + mCurve.count);
    }

private:
    IntegerCurve mCurve;
};

// The boundary points of the component in the window [x0, x1) x [y0, y1)
// of two planes of width x height samples, scanned as the component search
// does: left, bottom, right, top, each side's running count in counts.
struct ScannedBoundary {
    TestCurve xs;
    TestCurve ys;
    int counts[4] = {0, 0, 0, 0};
};

inline ScannedBoundary ScanBoundary(std::vector<std::uint8_t> const& mask, std::vector<std::uint8_t> const& fill,
                                    int width, int x0, int y0, int x1, int y1)
{
    ScannedBoundary boundary;
    // Height and width twice over, the window being half-open: 3 x 2 samples give room for 10
    // points.
    int const room = 2 * ((x1 - x0) + (y1 - y0));
    boundary.xs = TestCurve::WithRoom(room);
    boundary.ys = TestCurve::WithRoom(room);
    // One offset serves both planes because they share the stride: width 10, x0 = 2, y0 = 3 gives
    // 32.
    std::size_t const corner = std::size_t(y0) * std::size_t(width) + std::size_t(x0);
    auto const scans = {FindLeftBoundaryBn, FindBottomBoundaryBn, FindRightBoundaryBn, FindTopBoundaryBn};
    int side = 0;
    for (auto scan : scans) {
        scan(mask.data() + corner, x0, y0, x1, y1, fill.data() + corner, width, width, boundary.xs.get(),
             boundary.ys.get());
        // Being running counts, they also mark ranges: the bottom's points are counts[0] up to,
        // not including, counts[1].
        boundary.counts[side++] = boundary.xs.Count();
    }
    return boundary;
}

} // namespace CropPhotos
