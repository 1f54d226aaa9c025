/*
 * Creates, releases, measures, filters and prints sequences of doubles or integers held as a count
 * and an owned heap array. A create call must come first, and the matching delete call returns the
 * array; the filters in between rewrite values in place without changing the count. Allocation
 * never throws, so running out of memory shows up as a false result or, in the descending peak
 * search, as the initial peak state. Window sums over doubles take a fast running path only when
 * it gives the same bits as summing each window afresh.
 */
#include "crop/Curve.h"

#include "crop/CropDiagnostics.h"
#include "crop/CropNumeric.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <limits>
#include <memory>
#include <new>
#include <type_traits>

namespace CropPhotos {

using detail::Points;

namespace {

// The measures that return a 16-bit index look no further than this.
constexpr std::int32_t kShortIndexLimit = std::numeric_limits<short>::max();

// The elements start uninitialised, so callers must write each one before reading it. A null
// result means the memory ran out; n must not be negative, because it is converted to an unsigned
// size.
template <class T>
std::unique_ptr<T[]> NewArray(std::int64_t n)
{
    return std::unique_ptr<T[]>(new (std::nothrow) T[std::size_t(n)]);
}

// Whether running sums over windows of `width` of these values are exact:
// whole numbers small enough that no partial sum is rounded, so that a
// running update gives what summing every window afresh gives.
bool ExactlySummable(double const* values, std::int32_t n, std::int32_t width)
{
    constexpr double kLargest = 2147483648.0; // 2^31; with width <= 2^21 every sum stays below 2^53
    if (width > (1 << 21))
        return false;
    // The comparison is negated so that a NaN, which fails every comparison, is rejected along
    // with values that are too large.
    for (std::int32_t i = 0; i < n; ++i)
        if (!(std::fabs(values[i]) <= kLargest) || values[i] != std::trunc(values[i]))
            return false;
    return true;
}

// sums[k] = values[k] + ... + values[k + width - 1] for k = 0 .. n - width,
// each window summed in index order.
void WindowSums(double const* values, std::int32_t n, std::int32_t width, double* sums)
{
    // At least one window must fit, since sums[0] is written unconditionally on the fast path; the
    // caller checks WindowsFit first.
    std::int32_t const windows = n - width + 1;
    if (ExactlySummable(values, n, width)) {
        double sum = 0.0;
        for (std::int32_t i = 0; i < width; ++i)
            sum += values[i];
        sums[0] = sum;
        // Each step adds the value entering the window and subtracts the one leaving it. For 1, 2,
        // 3, 4 and width 2 the sums are 3, then 3 + (3 - 1) = 5, then 5 + (4 - 2) = 7.
        for (std::int32_t k = 1; k < windows; ++k) {
            sum += values[k + width - 1] - values[k - 1];
            sums[k] = sum;
        }
        return;
    }
    // With fractions or huge values a running sum would carry rounding errors from window to
    // window, so each sum starts again at zero, at a cost of n times width.
    for (std::int32_t k = 0; k < windows; ++k) {
        double sum = 0.0;
        for (std::int32_t i = k; i < k + width; ++i)
            sum += values[i];
        sums[k] = sum;
    }
}

// Whether windows of `width` fit the n values (half = width / 2 must be
// below n - (width - half - 1)).
bool WindowsFit(std::int32_t n, std::int32_t width)
{
    // The test reduces to width <= n. With n = 5, width 5 gives 2 < 5 - 2 and fits, while width 6
    // gives 3 < 5 - 2 and does not. 64 bits keep the subtraction from overflowing.
    std::int64_t const half = width / 2;
    return half < std::int64_t(n) - (std::int64_t(width) - half - 1);
}

} // namespace

namespace {

// Overwrites the pointer without freeing what it held, so a curve that already owns values must be
// deleted first. The new values are uninitialised. On failure values is null, but count still
// holds n.
template <class C>
bool CreateValues(C* c, int n)
{
    if (c == nullptr)
        return false;
    c->count = n;
    using Value = std::remove_pointer_t<decltype(c->values)>;
    c->values = n >= 1 ? new (std::nothrow) Value[std::size_t(n)] : nullptr;
    return c->values != nullptr;
}

// Answers true only when an array was actually released. The count and pointer are reset, so a
// second call does no harm and answers false.
template <class C>
bool DeleteValues(C* c)
{
    if (c == nullptr)
        return false;
    c->count = 0;
    if (c->values == nullptr)
        return false;
    delete[] c->values;
    c->values = nullptr;
    return true;
}

} // namespace

bool createCurve(Curve* c, int n) { return CreateValues(c, n); }
bool createIntegerCurve(IntegerCurve* c, int n) { return CreateValues(c, n); }
bool deleteCurve(Curve* c) { return DeleteValues(c); }
bool deleteIntegerCurve(IntegerCurve* c) { return DeleteValues(c); }

// dst must not be src, because its pointer is cleared before the values are copied; an array dst
// already owned is not freed here either. When src has no points, dst is left with src's count and
// null values.
bool createCurveFromCurve(Curve* dst, Curve const* src)
{
    if (dst == nullptr)
        return false;
    std::int32_t const n = Points(src);
    dst->count = src != nullptr ? src->count : 0;
    dst->values = nullptr;
    if (n < 1 || !createCurve(dst, n))
        return false;
    std::memcpy(dst->values, src->values, sizeof(double) * std::size_t(n));
    return true;
}

void setCurveTo(Curve* c, double value)
{
    // The array pointer is read only when there are points; otherwise fill_n gets a null pointer
    // and writes nothing.
    std::fill_n(Points(c) > 0 ? c->values : nullptr, Points(c), value);
}

void setIntegerCurveTo(IntegerCurve* c, int value)
{
    std::fill_n(Points(c) > 0 ? c->values : nullptr, Points(c), value);
}

double peakValueOfCurve(Curve const* c)
{
    std::int32_t const n = Points(c);
    if (n <= 0)
        return 0.0;
    // Starting from the first value rather than 0 gives the right peak for a curve whose values
    // are all negative.
    double peak = c->values[0];
    for (std::int32_t i = 1; i < n; ++i)
        if (c->values[i] > peak)
            peak = c->values[i];
    return peak;
}

short indexOfPeakValueInCurve(Curve const* c)
{
    // Capping the count at 32767 keeps the largest possible index, 32766, within the short that is
    // returned. Among equal peaks the first wins, because the comparison is strict.
    std::int32_t const n = std::min(Points(c), kShortIndexLimit);
    if (n <= 1)
        return 0;
    std::int32_t index = 0;
    for (std::int32_t i = 1; i < n; ++i)
        if (c->values[i] > c->values[index])
            index = i;
    return short(index);
}

void scaleToPeakValueOfCurve(Curve* c)
{
    std::int32_t const n = Points(c);
    if (n < 1)
        return;
    // The peak is read before the loop, since the divisions change the values it comes from. A
    // zero peak leaves the curve as it was instead of dividing by zero.
    double const peak = peakValueOfCurve(c);
    if (peak == 0.0)
        return;
    for (std::int32_t i = 0; i < n; ++i)
        c->values[i] /= peak;
}

double centerOfCurve(Curve const* c)
{
    std::int32_t const n = Points(c);
    if (n < 1)
        return 0.0;
    if (n == 1)
        return 0.5;
    double moment = 0.0;
    double sum = 0.0;
    for (std::int32_t i = 0; i < n; ++i) {
        moment += double(i) * c->values[i];
        sum += c->values[i];
    }
    // The centre is the value-weighted mean index: 0, 1, 3 gives (1 + 6) / 4 = 1.75. A zero
    // moment, as in an all-zero curve, answers half the count, which also avoids 0 / 0.
    return moment == 0.0 ? double(n) * 0.5 : moment / sum;
}

double standardDeviationOfCurve(Curve const* c)
{
    std::int32_t const n = Points(c);
    if (n < 3)
        return 0.0;
    double sum = 0.0;
    double squares = 0.0;
    for (std::int32_t i = 0; i < n; ++i) {
        sum += c->values[i];
        squares += c->values[i] * c->values[i];
    }
    double const mean = sum / n;
    // Mean of the squares minus square of the mean, dividing by n rather than n - 1. Rounding can
    // push this slightly below zero for a nearly constant curve, hence the test before the square
    // root.
    double const variance = squares / n - mean * mean;
    return variance > 0.0 ? std::sqrt(variance) : 0.0;
}

int nPointsAboveThresholdInCurve(Curve const* c, double t)
{
    std::int32_t const n = Points(c);
    int above = 0;
    for (std::int32_t i = 0; i < n; ++i)
        if (c->values[i] > t)
            ++above;
    return above;
}

void findEndpointsAtValueOfCurve(Curve const* c, double v, double* first, double* last)
{
    std::int32_t const n = Points(c);
    std::int32_t from = 0;
    while (from < n && !(c->values[from] >= v))
        ++from;
    // When no value reaches v, the whole index range is answered, so the caller cannot tell this
    // from a curve that reaches v at both ends.
    if (from == n) {
        *first = 0.0;
        *last = double(n) - 1.0;
        return;
    }
    std::int32_t to = n - 1;
    // Needs no bounds check: the value at from reaches v, so the scan stops there at the latest.
    while (!(c->values[to] >= v))
        --to;
    *first = from;
    *last = to;
}

// Counts points above the level among the length points from start, without stopping at gaps. The
// start value may equal the level, but only values strictly above it count: 5, 7, 8, 3 from index
// 0 with length 3 and level 5 gives 2.
double lengthOfFeatureInCurve(Curve const* c, short start, short length, double level, Direction d)
{
    std::int32_t const n = Points(c);
    if (start < 0 || start >= n - 1 || length <= 0)
        return 0.0;
    std::int32_t step;
    if (d == kTowardsHigherIndices) {
        if (start + length > n)
            return 0.0;
        step = 1;
    } else if (d == kTowardsLowerIndices) {
        if (start - length < 0)
            return 0.0;
        step = -1;
    } else {
        return 0.0;
    }
    if (c->values[start] < level)
        return 0.0;
    double above = 0.0;
    for (std::int32_t k = 0, i = start; k < length; ++k, i += step)
        if (c->values[i] > level)
            above += 1.0;
    return above;
}

bool sumTheCurve(Curve* c, int width)
{
    if (c == nullptr || c->values == nullptr || c->count < 3)
        return false;
    std::int32_t const n = c->count;
    // A width that is below 1 or larger than the curve counts as success and leaves the values
    // unchanged; false means too few points or no memory.
    if (width < 1 || !WindowsFit(n, width))
        return true;
    std::unique_ptr<double[]> const before = NewArray<double>(n);
    std::unique_ptr<double[]> const sums = NewArray<double>(n - width + 1);
    if (before == nullptr || sums == nullptr)
        return false;
    std::memcpy(before.get(), c->values, sizeof(double) * std::size_t(n));
    WindowSums(before.get(), n, width, sums.get());
    // Each sum lands on its window's middle, so the first half values and the last width - half -
    // 1 keep their unsummed contents.
    std::int32_t const half = width / 2;
    for (std::int32_t k = 0; k <= n - width; ++k)
        c->values[k + half] = sums[k];
    return true;
}

void smoothTheCurve(Curve* c, int width)
{
    if (c == nullptr || c->values == nullptr || c->count < 3 || width < 1 || !WindowsFit(c->count, width))
        return;
    std::int32_t const n = c->count;
    std::int32_t const half = width / 2;
    // Works in place, so later windows include means already written. For 6, 0, 0, 4 and width 3,
    // index 1 becomes 2 and index 2 becomes (2 + 0 + 4) / 3 = 2, not 4 / 3. Replacing this with
    // WindowSums would change the results.
    for (std::int32_t k = 0; k <= n - width; ++k) {
        double sum = 0.0;
        for (std::int32_t i = k; i < k + width; ++i)
            sum += c->values[i];
        c->values[k + half] = sum / width;
    }
}

bool sumTheIntegerCurve(IntegerCurve* c, int width)
{
    if (c == nullptr || c->values == nullptr || c->count < 1)
        return false;
    if (width < 1)
        return true;
    std::int32_t const n = c->count;
    // prefix[i] = the sum of the first i values; exact in 64 bits.
    std::unique_ptr<std::int64_t[]> const prefix = NewArray<std::int64_t>(std::int64_t(n) + 1);
    if (prefix == nullptr)
        return false;
    prefix[0] = 0;
    for (std::int32_t i = 0; i < n; ++i)
        prefix[i + 1] = prefix[i] + c->values[i];
    std::int64_t const half = width / 2;
    // Windows are clipped at the ends, so every point gets a sum and width may exceed the count:
    // 1, 2, 3 with width 3 becomes 3, 6, 5. Reading from prefix lets the values be overwritten as
    // the loop goes.
    for (std::int64_t i = 0; i < n; ++i) {
        std::int64_t const from = std::clamp<std::int64_t>(i - half, 0, n);
        std::int64_t const to = std::clamp<std::int64_t>(i - half + width, 0, n);
        c->values[i] = detail::Saturated(prefix[to] - prefix[from]);
    }
    return true;
}

// Looks at a single level. Note that rightValue comes before leftValue in the parameters; swapping
// them would still compile. When no value reaches the level, neither of the two is written and
// rightPos is the count, not the last index.
void findPeaksAtEdgesOfIntegerCurve(IntegerCurve const* histogram, int level, double* leftPos, double* rightPos,
                                    bool* leftFound, bool* rightFound, int minSeparation, double* rightValue,
                                    double* leftValue)
{
    std::int32_t const n = Points(histogram);
    std::int32_t first = 0;
    while (first < n && histogram->values[first] < level)
        ++first;
    if (first == n) {
        *leftFound = false;
        *rightFound = false;
        *leftPos = 0.0;
        *rightPos = n;
        return;
    }
    std::int32_t last = n - 1;
    while (histogram->values[last] < level)
        --last;
    // Two ends too close together count as one peak, assigned to a side by where it begins. With n
    // = 10, ends 3 and 4 and a separation of 5, the left peak is at 3 and the right is reported
    // missing at 9 with value 0.
    if (std::int64_t(last) - first >= minSeparation) {
        *leftFound = true;
        *rightFound = true;
        *leftPos = first;
        *rightPos = last;
        *leftValue = histogram->values[first];
        *rightValue = histogram->values[last];
    } else if (first <= n / 2) {
        *leftFound = true;
        *rightFound = false;
        *leftPos = first;
        *leftValue = histogram->values[first];
        *rightPos = double(n) - 1.0;
        *rightValue = 0.0;
    } else {
        *leftFound = false;
        *rightFound = true;
        *rightPos = first;
        *rightValue = histogram->values[first];
        *leftPos = 0.0;
        *leftValue = 0.0;
    }
}

namespace detail {

// The descending search visits only the levels at which something can
// change. The indices that reach a level L are those with value >= L, so
// first(L) is the first index whose prefix maximum reaches L and last(L) the
// last whose suffix maximum does. Between two levels at which first or last
// moves, every level finds the same candidates, and a level that finds the
// candidates of the level before takes nothing new: the search jumps to the
// first level of its sequence at or below the next value that moves them.
bool FindEdgePeaksDescending(std::int32_t const* values, std::int32_t n, int startLevel, int minLevel, int step,
                             int minSeparation, EdgePeaks& peaks)
{
    // Reset before anything can fail, so the caller reads a defined state even when the result is
    // false.
    peaks = EdgePeaks {};
    if (startLevel < minLevel || values == nullptr || n < 1)
        return true;
    std::unique_ptr<std::int32_t[]> const prefixMax = NewArray<std::int32_t>(n);
    std::unique_ptr<std::int32_t[]> const suffixMax = NewArray<std::int32_t>(n);
    if (prefixMax == nullptr || suffixMax == nullptr)
        return false;
    prefixMax[0] = values[0];
    for (std::int32_t i = 1; i < n; ++i)
        prefixMax[i] = std::max(prefixMax[i - 1], values[i]);
    suffixMax[n - 1] = values[n - 1];
    for (std::int32_t i = n - 1; i-- > 0;)
        suffixMax[i] = std::max(suffixMax[i + 1], values[i]);

    std::int64_t level = startLevel;
    // For 0, 5, 9, 2, 0, 8, 0 from level 9 with step 1 and separation 3, level 9 finds only index
    // 2, taken as the left peak. The next value that moves an end is 8; there last becomes 5, and
    // 5 - 2 = 3 is enough for the right peak.
    while (level >= minLevel && !(peaks.leftFound && peaks.rightFound)) {
        // The largest value below the level that would move first or last.
        std::int64_t next;
        bool moves = true;
        if (prefixMax[n - 1] < level) {
            next = prefixMax[n - 1];
        } else {
            // prefixMax never falls and suffixMax never rises along the index, which is what lets
            // both ends be found by binary search.
            std::int32_t const first = std::int32_t(
                std::partition_point(prefixMax.get(), prefixMax.get() + n, [&](std::int32_t v) { return v < level; })
                - prefixMax.get());
            std::int32_t const last = std::int32_t(
                std::partition_point(suffixMax.get(), suffixMax.get() + n, [&](std::int32_t v) { return v >= level; })
                - suffixMax.get() - 1);
            bool hasLeft;
            bool hasRight;
            std::int32_t leftCandidate = first;
            std::int32_t rightCandidate = last;
            if (std::int64_t(last) - first >= minSeparation) {
                hasLeft = hasRight = true;
            } else if (first > n / 2) {
                hasLeft = false;
                hasRight = true;
                rightCandidate = first;
            } else {
                hasLeft = true;
                hasRight = false;
            }
            // A side once found is never moved by a lower level, and a new peak must keep its
            // distance from the one already found on the other side.
            if (hasLeft && !peaks.leftFound
                && !(peaks.rightFound && peaks.rightPos - leftCandidate < minSeparation)) {
                peaks.leftFound = true;
                peaks.leftPos = leftCandidate;
                peaks.leftValue = values[first];
            }
            if (hasRight && !peaks.rightFound
                && !(peaks.leftFound && rightCandidate - peaks.leftPos < minSeparation)) {
                peaks.rightFound = true;
                peaks.rightPos = rightCandidate;
                peaks.rightValue = values[last];
            }
            moves = first > 0 || last < n - 1;
            next = std::numeric_limits<std::int64_t>::min();
            if (first > 0)
                next = prefixMax[first - 1];
            if (last < n - 1)
                next = std::max<std::int64_t>(next, suffixMax[last + 1]);
        }
        // With both ends at the array's limits no lower level can change them. Leaving here also
        // keeps the minimum placeholder in next out of the subtraction below, and a step below 1
        // out of the division; such a step examines one level at most. As a jump, level 100 with
        // step 10 and next 73 drops 3 steps to 70.
        if (!moves || step < 1)
            break;
        // next < level: the first level of the sequence at or below it.
        level -= detail::CeilQuotient(level - next, step) * step;
    }
    return true;
}

} // namespace detail

void findPeaksAtEdgesOfIntegerCurve(IntegerCurve const* histogram, int startLevel, int minLevel, int step,
                                    double* leftPos, double* rightPos, bool* leftFound, bool* rightFound,
                                    int minSeparation, double* rightValue, double* leftValue)
{
    // All six outputs are written whatever happens; a failed allocation is not reported and leaves
    // them at the initial peak state.
    detail::EdgePeaks peaks;
    detail::FindEdgePeaksDescending(Points(histogram) > 0 ? histogram->values : nullptr, Points(histogram),
                                    startLevel, minLevel, step, minSeparation, peaks);
    *leftPos = peaks.leftPos;
    *rightPos = peaks.rightPos;
    *leftFound = peaks.leftFound;
    *rightFound = peaks.rightFound;
    *leftValue = peaks.leftValue;
    *rightValue = peaks.rightValue;
}

namespace {

// A null path or a file that cannot be opened is silently skipped. An existing file is replaced,
// and an empty curve leaves an empty file.
template <class Value, class Print>
void PrintValues(Value const* values, std::int32_t n, char const* path, Print print)
{
    if (path == nullptr)
        return;
    std::FILE* const file = std::fopen(path, "w");
    if (file == nullptr)
        return;
    for (std::int32_t i = 0; i < n; ++i)
        print(file, values[i]);
    std::fclose(file);
}

} // namespace

void printCurve(Curve const* c, char const* path)
{
    PrintValues(Points(c) > 0 ? c->values : nullptr, Points(c), path,
                [](std::FILE* file, double v) { std::fprintf(file, "%g\n", v); });
}

void printIntegerCurve(IntegerCurve const* c, char const* path)
{
    PrintValues(Points(c) > 0 ? c->values : nullptr, Points(c), path,
                [](std::FILE* file, std::int32_t v) { std::fprintf(file, "%d\n", v); });
}

void GenPrintfCurve2D(char const* name, Curve const* xs, Curve const* ys)
{
    // The logged count is that of xs, while only as many pairs are listed as both curves have.
    std::int32_t const count = Points(xs);
    std::int32_t const n = std::min(count, Points(ys));
    GenPrintf("nCurvePoints = %d\n", count);
    GenPrintf("%s = [\n", name != nullptr ? name : "");
    // Pairs are separated by semicolons, with a line break after indices 10, 20 and so on, so the
    // first row holds 11 pairs and later full rows 10.
    for (std::int32_t i = 0; i < n; ++i)
        GenPrintf("%g %g%s%s", xs->values[i], ys->values[i], i < n - 1 ? ";" : "",
                  i != 0 && i % 10 == 0 ? "\n" : "");
    GenPrintf("];\n");
}

} // namespace CropPhotos
