#include "pixels/ScalePlaneKernels.h"

#include <png.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>

#include "core/CBlock.h"
#include "core/CRectL.h"
#include "pixels/CPixels.h"
#include "pixels/FScaleHint.h"
#include "pixels/ScaleModel.h"
#include "pixels/ScalePlaneTable.h"
#include "support/GuardedPixels.h"

namespace Dravon {
namespace {

using dravon_test::GuardedPixels;
using dravon_test::kFloat;

enum Mode { kCopy, kShrink, kGrow };

char const* Name(Mode mode)
{
    static char const* const names[] = {"Copy", "Shrink", "Grow"};
    return names[mode];
}

// The hints of one axis, as the pixel scaler makes them: none when the
// extents are equal.
struct Axis {
    Axis(int dst, int src) : dst(dst), src(src), mode(dst < src ? kShrink : dst > src ? kGrow : kCopy)
    {
        CArray<FScaleHint, CMemoryBlock> array;
        if (mode == kShrink)
            factor = FCalcAveScaleHints(array, dst, src, 0);
        else if (mode == kGrow)
            FCalcIntScaleHints(array, dst, src, 0);
        hints.assign(array.Data(), array.Data() + array.Count());
    }

    // The source index the kernel's source view starts on for a piece that
    // starts on destination index `from`.
    int SourceStart(int from) const { return mode == kCopy ? from : hints[from].first; }

    int dst, src;
    Mode mode;
    float factor = 1.0f;
    std::vector<FScaleHint> hints;
};

// Planes of samples, rows either followed by padding that must survive or
// laid right against inaccessible pages.
template <class T>
class Planes {
public:
    Planes(int planes, int width, int height, bool guarded, int pad)
        : mPlanes(planes), mWidth(width), mHeight(height)
    {
        if (guarded) {
            mGuarded = std::make_unique<GuardedPixels>(planes, width * static_cast<int>(sizeof(T)), height);
            mRowBytes = mGuarded->RowBytes();
            mRowSpan = width * sizeof(T);
        } else {
            mRowBytes = static_cast<int>((width + pad) * sizeof(T));
            mRowSpan = static_cast<std::size_t>(mRowBytes);
            mBytes.resize(static_cast<std::size_t>(planes) * height * mRowSpan);
        }
    }

    unsigned char* RowBytes(int p, int y) const
    {
        if (mGuarded)
            return mGuarded->Row(p, y);
        return const_cast<unsigned char*>(mBytes.data()) + (static_cast<std::size_t>(p) * mHeight + y) * mRowSpan;
    }
    T* Row(int p, int y) const { return reinterpret_cast<T*>(RowBytes(p, y)); }
    T& At(int p, int x, int y) const { return Row(p, y)[x]; }

    // A view of `planes` planes from column left and row top, width by
    // height samples.
    CPixels View(int left, int top, int width, int height) const
    {
        CPixels pixels;
        pixels.SetBounds(CRectL(0, 0, width, height));
        pixels.SetRowBytes(mRowBytes);
        pixels.SetColumnBytes(static_cast<int>(sizeof(T)));
        pixels.SetPlanes(0, mPlanes);
        for (int p = 0; p < mPlanes; ++p)
            pixels.SetPtr(p, reinterpret_cast<unsigned char*>(Row(p, top) + left));
        return pixels;
    }

    // Every byte of every row, padding included (not the guard pages).
    std::vector<unsigned char> Snapshot() const
    {
        std::vector<unsigned char> bytes;
        for (int p = 0; p < mPlanes; ++p)
            for (int y = 0; y < mHeight; ++y)
                bytes.insert(bytes.end(), RowBytes(p, y), RowBytes(p, y) + mRowSpan);
        return bytes;
    }
    std::size_t Offset(int p, int x, int y) const
    {
        return (static_cast<std::size_t>(p) * mHeight + y) * mRowSpan + x * sizeof(T);
    }

    void Randomize(std::mt19937& random)
    {
        for (int p = 0; p < mPlanes; ++p)
            for (int y = 0; y < mHeight; ++y)
                for (std::size_t i = 0; i < mRowSpan; ++i)
                    RowBytes(p, y)[i] = static_cast<unsigned char>(random());
        if constexpr (kFloat<T>) {
            // Real values, a few of them signed zeros.
            std::uniform_real_distribution<float> values(-1.0f, 2.0f);
            for (int p = 0; p < mPlanes; ++p)
                for (int y = 0; y < mHeight; ++y)
                    for (int x = 0; x < mWidth; ++x)
                        At(p, x, y) = random() % 16 == 0 ? (random() % 2 ? 0.0f : -0.0f) : values(random);
        }
    }

    int Width() const { return mWidth; }
    int Height() const { return mHeight; }

private:
    int mPlanes, mWidth, mHeight;
    int mRowBytes = 0;
    std::size_t mRowSpan = 0;
    std::unique_ptr<GuardedPixels> mGuarded;
    std::vector<unsigned char> mBytes;
};

// Destination sample (i, j) of one plane, from the model: source row k is
// first reduced horizontally (to the sample type), then the reduced rows
// are combined vertically.
template <class T>
T ModelSample(Planes<T> const& src, int p, Axis const& x, Axis const& y, int i, int j)
{
    auto reduced = [&](int k) -> T {
        auto at = [&](int c) { return src.At(p, c, k); };
        switch (x.mode) {
        case kShrink:
            return dravon_test::ModelShrink<T>(at, x.hints[i], x.factor);
        case kGrow:
            return dravon_test::ModelGrow<T>(at, x.hints[i]);
        default:
            return at(i);
        }
    };
    if (y.mode == kCopy)
        return reduced(j);
    FScaleHint const& hint = y.hints[j];
    if (y.mode == kShrink) {
        double acc = 0.0;
        dravon_test::ModelAdd(acc, reduced(hint.first), hint.firstWeight);
        for (int k = hint.first + 1; k <= hint.last; ++k)
            dravon_test::ModelAdd(acc, reduced(k), k < hint.last ? 1.0 : hint.lastWeight);
        return dravon_test::ModelOut<T>(acc * y.factor);
    }
    if (hint.first < hint.last && hint.firstWeight < 1)
        return dravon_test::ModelBlend(reduced(hint.first), reduced(hint.first + 1), hint.firstWeight, hint.lastWeight);
    return reduced(hint.first);
}

// Calls the kernel of (y mode, x mode) from `kernels` the way the pixel
// scaler does, with buffers of exactly the destination's width filled with
// rubbish.
template <class T>
void CallKernel(CScalePlaneKernelsOf<T> const& kernels, CPixels& dst, CPixels const& src, Axis const& x, Axis const& y,
                int fromX, int fromY, std::mt19937& random)
{
    std::size_t const width = static_cast<std::size_t>(dst.GetWidth());
    std::vector<double> acc(width, std::nan(""));
    std::vector<T> rowA(width), rowB(width);
    for (std::size_t i = 0; i < width; ++i) {
        rowA[i] = static_cast<T>(random() % 200);
        rowB[i] = static_cast<T>(random() % 200);
    }
    FScaleHint const* const xh = x.hints.empty() ? nullptr : x.hints.data() + fromX;
    FScaleHint const* const yh = y.hints.empty() ? nullptr : y.hints.data() + fromY;
    double const xf = x.factor;
    double const yf = y.factor;
    switch (y.mode * 3 + x.mode) {
    case kCopy * 3 + kCopy:
        return kernels.yCopyXCopy(dst, src);
    case kCopy * 3 + kShrink:
        return kernels.yCopyXShrink(dst, src, xh, xf);
    case kCopy * 3 + kGrow:
        return kernels.yCopyXGrow(dst, src, xh);
    case kShrink * 3 + kCopy:
        return kernels.yShrinkXCopy(dst, src, acc.data(), yh, yf);
    case kShrink * 3 + kShrink:
        return kernels.yShrinkXShrink(dst, src, rowA.data(), acc.data(), xh, yh, xf, yf);
    case kShrink * 3 + kGrow:
        return kernels.yShrinkXGrow(dst, src, rowA.data(), acc.data(), xh, yh, yf);
    case kGrow * 3 + kCopy:
        return kernels.yGrowXCopy(dst, src, yh);
    case kGrow * 3 + kShrink:
        return kernels.yGrowXShrink(dst, src, rowA.data(), rowB.data(), xh, yh, xf);
    default:
        return kernels.yGrowXGrow(dst, src, rowA.data(), rowB.data(), xh, yh);
    }
}

// The public entry points, as a table.
CScalePlaneKernels const kPublic = {
    {Scale_YCopy_XCopy_8, Scale_YCopy_XShrink_8, Scale_YCopy_XGrow_8, Scale_YShrink_XCopy_8, Scale_YShrink_XShrink_8,
     Scale_YShrink_XGrow_8, Scale_YGrow_XCopy_8, Scale_YGrow_XShrink_8, Scale_YGrow_XGrow_8},
    {Scale_YCopy_XCopy_16, Scale_YCopy_XShrink_16, Scale_YCopy_XGrow_16, Scale_YShrink_XCopy_16,
     Scale_YShrink_XShrink_16, Scale_YShrink_XGrow_16, Scale_YGrow_XCopy_16, Scale_YGrow_XShrink_16,
     Scale_YGrow_XGrow_16},
    {Scale_YCopy_XCopy_F32, Scale_YCopy_XShrink_F32, Scale_YCopy_XGrow_F32, Scale_YShrink_XCopy_F32,
     Scale_YShrink_XShrink_F32, Scale_YShrink_XGrow_F32, Scale_YGrow_XCopy_F32, Scale_YGrow_XShrink_F32,
     Scale_YGrow_XGrow_F32},
};

// One scale: source and destination sizes (the modes follow from them), the
// planes, and the piece of the destination the kernel makes (all of it when
// empty), as the scaler's cells do.
struct PlaneCase {
    char const* name;
    int srcWidth, srcHeight, dstWidth, dstHeight, planes;
    CRectL piece;
};

PlaneCase const kPlaneCases[] = {
    {"equal sizes", 7, 5, 7, 5, 3, {}},
    {"shrink by 4", 64, 32, 16, 8, 3, {}},
    {"shrink by 3.7", 74, 37, 20, 10, 2, {}},
    {"shrink across by 2.5, copy down", 25, 6, 10, 6, 1, {}},
    {"copy across, shrink down by 3.7", 9, 37, 9, 10, 2, {}},
    {"grow by 2.5", 8, 6, 20, 15, 3, {}},
    {"grow across, shrink down", 9, 40, 31, 11, 2, {}},
    {"shrink across, grow down", 41, 4, 13, 11, 2, {}},
    {"copy across, grow down", 5, 3, 5, 8, 1, {}},
    {"grow across, copy down", 3, 4, 10, 4, 1, {}},
    {"shrink to one sample", 9, 7, 1, 1, 2, {}},
    {"shrink to one column", 13, 3, 1, 5, 1, {}},
    {"grow a one-row source", 13, 1, 29, 6, 2, {}},
    {"grow a one-sample source", 1, 1, 5, 4, 1, {}},
    {"ratios just off 1", 101, 50, 100, 51, 1, {}},
    // Positions very close to a source sample: weights too fine for whole
    // numbers of 2^-32.
    {"grow two rows to 600", 3, 2, 5, 600, 1, {}},
    {"grow two columns to 600", 2, 2, 600, 3, 1, {}},
    {"shrink by more than 8", 500, 40, 7, 3, 1, {}},
    {"wider than a stripe, shrinking", 1201, 9, 300, 4, 1, {}},
    {"wider than a stripe, growing", 700, 3, 1900, 5, 1, {}},
    {"a piece inside a larger shrink", 200, 150, 54, 40, 3, {5, 7, 42, 30}},
    {"a piece inside a larger grow", 30, 20, 75, 50, 2, {11, 3, 60, 41}},
    {"a piece inside a copy", 30, 20, 30, 20, 1, {4, 6, 19, 20}},
};

struct Build {
    char const* name;
    CScalePlaneKernels const* kernels;
};

std::vector<Build> Builds()
{
    std::vector<Build> builds = {{"public", &kPublic}, {"portable", &PortableScalePlaneKernels()}};
    if (CScalePlaneKernels const* avx2 = Avx2ScalePlaneKernels())
        builds.push_back({"avx2", avx2});
    return builds;
}

// Runs one case with one build and layout; returns the first difference
// from the model, in a line that names the case, or an empty string.
template <class T>
std::string RunCase(PlaneCase const& c, Build const& build, bool guarded, std::mt19937& random)
{
    Axis const x(c.dstWidth, c.srcWidth);
    Axis const y(c.dstHeight, c.srcHeight);
    CRectL const piece = c.piece.IsEmpty() ? CRectL(0, 0, c.dstWidth, c.dstHeight) : c.piece;
    Planes<T> src(c.planes, c.srcWidth, c.srcHeight, guarded, 3);
    Planes<T> dst(c.planes, c.dstWidth, c.dstHeight, guarded, 5);
    src.Randomize(random);
    dst.Randomize(random);
    std::vector<unsigned char> expected = dst.Snapshot();
    for (int p = 0; p < c.planes; ++p)
        for (int j = piece.top; j < piece.bottom; ++j)
            for (int i = piece.left; i < piece.right; ++i) {
                T const sample = ModelSample(src, p, x, y, i, j);
                std::memcpy(&expected[dst.Offset(p, i, j)], &sample, sizeof(T));
            }

    CPixels dstView = dst.View(piece.left, piece.top, piece.Width(), piece.Height());
    CPixels const srcView = src.View(x.SourceStart(piece.left), y.SourceStart(piece.top), 1, 1);
    CallKernel(build.kernels->Of<T>(), dstView, srcView, x, y, piece.left, piece.top, random);

    std::vector<unsigned char> const actual = dst.Snapshot();
    for (int p = 0; p < c.planes; ++p)
        for (int j = 0; j < c.dstHeight; ++j)
            for (int i = 0; i < c.dstWidth; ++i) {
                std::size_t const at = dst.Offset(p, i, j);
                if (std::memcmp(&actual[at], &expected[at], sizeof(T)) == 0)
                    continue;
                T a, e;
                std::memcpy(&a, &actual[at], sizeof(T));
                std::memcpy(&e, &expected[at], sizeof(T));
                std::ostringstream line;
                line << "Scale_Y" << Name(y.mode) << "_X" << Name(x.mode) << " (" << build.name << ", "
                     << (guarded ? "guarded" : "padded") << ") on \"" << c.name << "\": plane " << p << " (" << i
                     << ", " << j << ") is " << +a << ", expected " << +e;
                return line.str();
            }
    if (actual != expected)
        return std::string(c.name) + ": the padding after a row changed";
    return {};
}

template <class T>
class ScalePlaneKernels : public testing::Test {};

using SampleTypes = testing::Types<unsigned char, unsigned short, float>;
TYPED_TEST_SUITE(ScalePlaneKernels, SampleTypes);

// Every mode pair, with odd widths, several planes, pieces of larger scales,
// padded rows and rows against guard pages, for each build of the kernels.
TYPED_TEST(ScalePlaneKernels, MatchTheModelSampleForSample)
{
    std::mt19937 random(2024);
    for (Build const& build : Builds())
        for (bool guarded : {false, true})
            for (PlaneCase const& c : kPlaneCases)
                ASSERT_EQ(RunCase<TypeParam>(c, build, guarded, random), "");
}

// Wide random rows at the benchmark's ratios, where every fast path runs.
TYPED_TEST(ScalePlaneKernels, MatchTheModelAtTheBenchmarkRatios)
{
    std::mt19937 random(77);
    PlaneCase const cases[] = {
        {"ratio 4", 400, 24, 100, 6, 3, {}},
        {"ratio 3.7", 400, 37, 108, 10, 3, {}},
        {"ratio 2.5 up", 160, 6, 400, 15, 3, {}},
    };
    for (Build const& build : Builds())
        for (PlaneCase const& c : cases)
            ASSERT_EQ(RunCase<TypeParam>(c, build, false, random), "");
}

// A grow of several stripes of rows that start at every alignment, too
// large for the model's slow pace: each build against the portable one,
// which the model tests above hold to the formula.
TYPED_TEST(ScalePlaneKernels, LargeGrowsGiveThePortableSamples)
{
    using T = TypeParam;
    std::mt19937 random(4096);
    Axis const x(8500, 3700);
    Axis const y(500, 200);
    Planes<T> src(1, 3700, 200, false, 3);
    src.Randomize(random);
    auto grow = [&](CScalePlaneKernels const& build) {
        Planes<T> dst(1, 8500, 500, false, 5);
        CPixels view = dst.View(0, 0, 8500, 500);
        CallKernel(build.Of<T>(), view, src.View(0, 0, 1, 1), x, y, 0, 0, random);
        return dst.Snapshot();
    };
    std::vector<unsigned char> const expected = grow(PortableScalePlaneKernels());
    for (Build const& build : Builds()) {
        SCOPED_TRACE(build.name);
        EXPECT_TRUE(grow(*build.kernels) == expected);
    }
}

// A one-plane view of `rows` rows of `width` samples in `samples`.
template <class T>
CPixels ViewOf(std::vector<T>& samples, int width, int rows)
{
    CPixels pixels;
    pixels.SetBounds(CRectL(0, 0, width, rows));
    pixels.SetRowBytes(static_cast<int>(width * sizeof(T)));
    pixels.SetColumnBytes(static_cast<int>(sizeof(T)));
    pixels.SetPlanes(0, 1);
    pixels.SetPtr(0, reinterpret_cast<unsigned char*>(samples.data()));
    return pixels;
}

// Each pass rounds: the rows (0, 1) and (1, 2) become 1 and 2 across, and
// (1 + 2) x 0.5 + 0.5 gives 2, not the exact average 1; floats give 1.
TYPED_TEST(ScalePlaneKernels, TwoByTwoToOneRoundsEachPass)
{
    using T = TypeParam;
    Axis const axis(1, 2);
    std::vector<T> src = {0, 1, 1, 2};
    std::vector<T> dst = {9};
    CPixels dstView = ViewOf(dst, 1, 1);
    T row[1];
    double acc[1];
    kPublic.Of<T>().yShrinkXShrink(dstView, ViewOf(src, 2, 2), row, acc, axis.hints.data(), axis.hints.data(),
                                  axis.factor, axis.factor);
    EXPECT_EQ(dst[0], kFloat<T> ? T(1) : T(2));
}

// Row 2 counts half in each destination row: 10 + 20 + 15 = 45 and 15 + 40
// + 50 = 105, times 0.4.
TYPED_TEST(ScalePlaneKernels, FiveRowsShrinkToTwo)
{
    using T = TypeParam;
    Axis const axis(2, 5);
    std::vector<T> src;
    for (T v : {10, 20, 30, 40, 50})
        src.insert(src.end(), 3, v);
    std::vector<T> dst(6);
    CPixels dstView = ViewOf(dst, 3, 2);
    double acc[3];
    kPublic.Of<T>().yShrinkXCopy(dstView, ViewOf(src, 3, 5), acc, axis.hints.data(), axis.factor);
    EXPECT_EQ(dst, (std::vector<T>{18, 18, 18, 42, 42, 42}));
}

// Every destination row of a vertical grow from one source row is that row,
// reduced across where the other axis scales.
TYPED_TEST(ScalePlaneKernels, GrowingOneRowRepeatsIt)
{
    using T = TypeParam;
    Axis const down(4, 1);
    Axis const across(2, 4);
    std::vector<T> src = {8, 2, 6, 4};
    std::vector<T> copied(16), reduced(8);
    CPixels copiedView = ViewOf(copied, 4, 4);
    CPixels reducedView = ViewOf(reduced, 2, 4);
    T rowA[2], rowB[2];
    kPublic.Of<T>().yGrowXCopy(copiedView, ViewOf(src, 4, 1), down.hints.data());
    kPublic.Of<T>().yGrowXShrink(reducedView, ViewOf(src, 4, 1), rowA, rowB, across.hints.data(), down.hints.data(),
                                across.factor);
    for (int y = 0; y < 4; ++y) {
        EXPECT_EQ(std::vector<T>(copied.begin() + 4 * y, copied.begin() + 4 * y + 4), src) << "row " << y;
        EXPECT_EQ(std::vector<T>(reduced.begin() + 2 * y, reduced.begin() + 2 * y + 2), (std::vector<T>{5, 5}))
            << "row " << y;
    }
}

// A hint of weights (1, 0) copies its first row though the next one exists.
TYPED_TEST(ScalePlaneKernels, GrowHintOfFullWeightCopiesItsRow)
{
    using T = TypeParam;
    FScaleHint const hints[] = {{1, 0, 0, 1}, {0.5f, 0.5f, 0, 1}};
    std::vector<T> src = {10, 30, 50, 70};
    std::vector<T> dst(4);
    CPixels dstView = ViewOf(dst, 2, 2);
    kPublic.Of<T>().yGrowXCopy(dstView, ViewOf(src, 2, 2), hints);
    EXPECT_EQ(dst, (std::vector<T>{10, 30, 30, 50}));
}

// A destination without samples reads no hint, buffer or source (all null
// here) and writes nothing.
TYPED_TEST(ScalePlaneKernels, EmptyDestinationTouchesNothing)
{
    using T = TypeParam;
    std::vector<T> samples = {7, 7};
    CPixels const src;
    for (Build const& build : Builds()) {
        SCOPED_TRACE(build.name);
        for (CRectL const bounds : {CRectL(0, 0, 0, 2), CRectL(0, 0, 2, 0)}) {
            CPixels dst = ViewOf(samples, 2, 1);
            dst.SetBounds(bounds);
            auto const& k = build.kernels->Of<T>();
            k.yCopyXCopy(dst, src);
            k.yCopyXShrink(dst, src, nullptr, 1.0);
            k.yCopyXGrow(dst, src, nullptr);
            k.yShrinkXCopy(dst, src, nullptr, nullptr, 1.0);
            k.yShrinkXShrink(dst, src, nullptr, nullptr, nullptr, nullptr, 1.0, 1.0);
            k.yShrinkXGrow(dst, src, nullptr, nullptr, nullptr, nullptr, 1.0);
            k.yGrowXCopy(dst, src, nullptr);
            k.yGrowXShrink(dst, src, nullptr, nullptr, nullptr, nullptr, 1.0);
            k.yGrowXGrow(dst, src, nullptr, nullptr, nullptr, nullptr);
            EXPECT_EQ(samples, (std::vector<T>{7, 7}));
        }
    }
}

// ---------------------------------------------------------------------------
// OpenCV's INTER_AREA as an independent check of the area average.

// Shrinks a single-plane cv::Mat with the public kernel of its type.
template <class T>
cv::Mat ShrinkWithKernels(cv::Mat const& src, int width, int height)
{
    Axis const x(width, src.cols), y(height, src.rows);
    cv::Mat dst(height, width, src.type());
    CPixels srcView, dstView;
    for (auto [view, mat] : {std::pair{&srcView, &src}, std::pair{&dstView, const_cast<cv::Mat const*>(&dst)}}) {
        view->SetBounds(CRectL(0, 0, mat->cols, mat->rows));
        view->SetRowBytes(static_cast<int>(mat->step));
        view->SetColumnBytes(static_cast<int>(sizeof(T)));
        view->SetPlanes(0, 1);
        view->SetPtr(0, const_cast<unsigned char*>(mat->data));
    }
    std::vector<T> row(static_cast<std::size_t>(width));
    std::vector<double> acc(static_cast<std::size_t>(width));
    kPublic.Of<T>().yShrinkXShrink(dstView, srcView, row.data(), acc.data(), x.hints.data(), y.hints.data(), x.factor,
                                  y.factor);
    return dst;
}

cv::Mat RandomMat(int type, int width, int height, std::mt19937& random)
{
    cv::Mat mat(height, width, type);
    for (int j = 0; j < height; ++j)
        for (int i = 0; i < width; ++i) {
            if (type == CV_8U)
                mat.at<std::uint8_t>(j, i) = static_cast<std::uint8_t>(random());
            else
                mat.at<float>(j, i) = std::uniform_real_distribution<float>(0.0f, 1.0f)(random);
        }
    return mat;
}

struct OracleCase {
    char const* name;
    int type, width, height;
    double tolerance;
};

// Two-pass rounding keeps 8-bit results within 1 of the exact average, which
// OpenCV rounds. Float results agree to float rounding at ratio 4; at 3.7
// OpenCV's own single-precision coverage weights drift by up to a few 1e-4.
TEST(ScalePlaneKernelsOracle, AreaAverageAgreesWithOpenCv)
{
    std::mt19937 random(5);
    OracleCase const cases[] = {
        {"8-bit, ratio 4", CV_8U, 100, 75, 1.0},
        {"8-bit, ratio 3.7", CV_8U, 108, 81, 1.0},
        {"float, ratio 4", CV_32F, 100, 75, 1e-6},
        {"float, ratio 3.7", CV_32F, 108, 81, 5e-4},
    };
    for (OracleCase const& c : cases) {
        SCOPED_TRACE(c.name);
        cv::Mat const src = RandomMat(c.type, 400, 300, random);
        cv::Mat const ours = c.type == CV_8U ? ShrinkWithKernels<unsigned char>(src, c.width, c.height)
                                             : ShrinkWithKernels<float>(src, c.width, c.height);
        cv::Mat theirs;
        cv::resize(src, theirs, cv::Size(c.width, c.height), 0, 0, cv::INTER_AREA);
        cv::Mat difference;
        cv::absdiff(ours, theirs, difference);
        double largest = 0;
        cv::minMaxLoc(difference, nullptr, &largest);
        EXPECT_LE(largest, c.tolerance);
    }
}

// The repository's sample image shrunk by 3.7, ours on the left and OpenCV's
// on the right, written (enlarged) for a person to compare.
TEST(ScalePlaneKernelsOracle, SampleImageBesideOpenCv)
{
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    ASSERT_TRUE(png_image_begin_read_from_file(&png, DRAVON_SAMPLE_IMAGE)) << png.message;
    png.format = PNG_FORMAT_RGBA;
    std::vector<unsigned char> rgba(PNG_IMAGE_SIZE(png));
    ASSERT_TRUE(png_image_finish_read(&png, nullptr, rgba.data(), 0, nullptr)) << png.message;
    int const width = static_cast<int>(png.width), height = static_cast<int>(png.height);
    int const small = static_cast<int>(width / 3.7), low = static_cast<int>(height / 3.7);

    cv::Mat const image(height, width, CV_8UC4, rgba.data());
    std::vector<cv::Mat> planes;
    cv::split(image, planes);
    std::vector<cv::Mat> ours;
    for (cv::Mat const& plane : planes)
        ours.push_back(ShrinkWithKernels<unsigned char>(plane, small, low));
    cv::Mat merged, theirs;
    cv::merge(ours, merged);
    cv::resize(image, theirs, cv::Size(small, low), 0, 0, cv::INTER_AREA);
    cv::Mat difference;
    cv::absdiff(merged, theirs, difference);
    double largest = 0;
    cv::minMaxLoc(difference.reshape(1), nullptr, &largest);
    EXPECT_LE(largest, 1.0);

    // Side by side, each sample drawn as a 4 x 4 block.
    cv::Mat both(low, 2 * small + 1, CV_8UC4, cv::Scalar(255, 255, 255, 255)), side;
    merged.copyTo(both(cv::Rect(0, 0, small, low)));
    theirs.copyTo(both(cv::Rect(small + 1, 0, small, low)));
    cv::resize(both, side, cv::Size(), 4, 4, cv::INTER_NEAREST);
    std::string const path = DRAVON_TEST_OUTPUT "/sample-shrunk-by-3.7-beside-opencv.png";
    png_image out{};
    out.version = PNG_IMAGE_VERSION;
    out.width = static_cast<png_uint_32>(side.cols);
    out.height = static_cast<png_uint_32>(side.rows);
    out.format = PNG_FORMAT_RGBA;
    ASSERT_TRUE(png_image_write_to_file(&out, path.c_str(), 0, side.data, static_cast<png_int_32>(side.step), nullptr))
        << out.message;
    RecordProperty("comparison", path);
}

} // namespace
} // namespace Dravon
