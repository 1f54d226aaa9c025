#pragma once

#include <cstdint>
#include <type_traits>

namespace CropPhotos {

// A one-dimensional array of doubles: a profile (index = position) or, in
// pairs, the x and y coordinates of a list of points. The values belong to
// the curve (createCurve makes them, deleteCurve frees them); a curve
// without values counts as empty whatever its count says.
struct Curve {
    std::int32_t count = 0;
    double* values = nullptr;
};

// The same of int32, for histograms.
struct IntegerCurve {
    std::int32_t count = 0;
    std::int32_t* values = nullptr;
};

// Which way a run along a curve goes.
enum Direction : std::int32_t {
    kTowardsHigherIndices = 0,
    kTowardsLowerIndices = 1,
};

// Storage, allocated without throwing. create sets count = n and makes n
// uninitialised values; n < 1 leaves the values null and answers false, as
// does a failed allocation (count stays n). delete sets count = 0 and frees
// the values; false when there were none.
bool createCurve(Curve* c, int n);
bool createIntegerCurve(IntegerCurve* c, int n);
bool deleteCurve(Curve* c);
bool deleteIntegerCurve(IntegerCurve* c);
// dst gets src's count and a copy of its values; false (values null) when
// the count is below 1 or the copy cannot be made.
bool createCurveFromCurve(Curve* dst, Curve const* src);
void setCurveTo(Curve* c, double value);
void setIntegerCurveTo(IntegerCurve* c, int value);

// Measures; n is the count. The largest value, 0.0 for an empty curve.
double peakValueOfCurve(Curve const* c);
// The index of the first largest value among the first 32,767 (the answer
// is 16 bits); 0 when n <= 1.
short indexOfPeakValueInCurve(Curve const* c);
// Divides every value by the largest; nothing when that is 0.
void scaleToPeakValueOfCurve(Curve* c);
// The centroid sum(i * c[i]) / sum(c[i]); 0 for no values, 0.5 for one, n / 2
// when the weighted sum is 0.
double centerOfCurve(Curve const* c);
// sqrt(mean(c^2) - mean(c)^2), 0 when that is not positive or n < 3.
double standardDeviationOfCurve(Curve const* c);
// The number of values strictly above t.
int nPointsAboveThresholdInCurve(Curve const* c, double t);
// The first and the last index whose value reaches v; (0, n - 1) when none.
void findEndpointsAtValueOfCurve(Curve const* c, double v, double* first, double* last);
// The number of values strictly above level among the `length` values from
// `start` in direction d (the whole run, not only its first stretch). 0 when
// start < 0 or start >= n - 1, length <= 0, the run leaves the curve (start +
// length > n going up, start - length < 0 going down), c[start] < level, or
// d is no direction.
double lengthOfFeatureInCurve(Curve const* c, short start, short length, double level, Direction d);

// Running sums over windows of `width` values, half = width / 2. Widths
// below 1 change nothing.
//
// sumTheCurve: for every window start k = 0 .. n - width, value k + half
// becomes the sum of the values k .. k + width - 1 as they were before the
// call; the first half values and those after n - width + half stay. A
// window wider than the curve changes nothing. False when there are no
// values, n < 3 or the copy cannot be made.
bool sumTheCurve(Curve* c, int width);
// The same with the mean of each window, computed in place from k = 0 up:
// each window reads the values the windows before it have smoothed.
void smoothTheCurve(Curve* c, int width);
// Every value i becomes the sum of the values i - half .. i - half + width
// - 1 that lie in the curve (saturated to int32). False when there are no
// values or the copy cannot be made.
bool sumTheIntegerCurve(IntegerCurve* c, int width);

// The outermost places where a histogram reaches a level: "first" is the
// first index whose value is at least the level, "last" the last.
//
// One level: nothing reaches it: neither found, leftPos 0, rightPos n. first
// and last at least minSeparation apart: both found at them, with their
// values. Otherwise one peak at first: the left edge when first <= n / 2
// (rightPos n - 1, rightValue 0), else the right edge (leftPos 0, leftValue
// 0).
void findPeaksAtEdgesOfIntegerCurve(IntegerCurve const* histogram, int level, double* leftPos, double* rightPos,
                                    bool* leftFound, bool* rightFound, int minSeparation, double* rightValue,
                                    double* leftValue);
// Descending levels startLevel, startLevel - step, ... down to minLevel,
// until both edges are found; all outputs start at 0 and false. At each
// level that something reaches, first and last at least minSeparation apart
// are the candidates of both edges; otherwise first is the candidate of the
// right edge when it lies past n / 2, else of the left. A candidate is taken
// once, and not when the other edge is known and lies closer than
// minSeparation; its value is the histogram's at first (left) or last
// (right). A step below 1 tries startLevel alone.
void findPeaksAtEdgesOfIntegerCurve(IntegerCurve const* histogram, int startLevel, int minLevel, int step,
                                    double* leftPos, double* rightPos, bool* leftFound, bool* rightFound,
                                    int minSeparation, double* rightValue, double* leftValue);

// Text dumps. printCurve writes every value as "%g\n" (printIntegerCurve
// "%d\n") to a file it creates or empties; a file that cannot be opened
// gets nothing.
void printCurve(Curve const* c, char const* path);
void printIntegerCurve(IntegerCurve const* c, char const* path);
// Through GenPrintf: "nCurvePoints = n", "name = [", the points "x y;" (ten
// to a line), "];".
void GenPrintfCurve2D(char const* name, Curve const* xs, Curve const* ys);

namespace detail {

// The values a curve holds: its count, or 0 when it has no values.
inline std::int32_t Points(Curve const* c)
{
    return c != nullptr && c->values != nullptr && c->count > 0 ? c->count : 0;
}
inline std::int32_t Points(IntegerCurve const* c)
{
    return c != nullptr && c->values != nullptr && c->count > 0 ? c->count : 0;
}

// A curve whose values go with it.
template <class C>
struct ScopedCurve {
    ScopedCurve() = default;
    ~ScopedCurve()
    {
        if constexpr (std::is_same_v<C, Curve>)
            deleteCurve(&curve);
        else
            deleteIntegerCurve(&curve);
    }
    ScopedCurve(ScopedCurve const&) = delete;
    ScopedCurve& operator=(ScopedCurve const&) = delete;

    C curve;
};

struct EdgePeaks {
    double leftPos = 0.0;
    double rightPos = 0.0;
    double leftValue = 0.0;
    double rightValue = 0.0;
    bool leftFound = false;
    bool rightFound = false;
};

// The descending search of findPeaksAtEdgesOfIntegerCurve over n values;
// false, finding nothing, when its working arrays cannot be had.
bool FindEdgePeaksDescending(std::int32_t const* values, std::int32_t n, int startLevel, int minLevel, int step,
                             int minSeparation, EdgePeaks& peaks);

} // namespace detail

} // namespace CropPhotos
