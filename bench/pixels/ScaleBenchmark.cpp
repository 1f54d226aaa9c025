// The scale plane kernels beside pixman and OpenCV on the same pixels, one
// thread each, in one run:
//
//   shrink three 8-bit planes of 4000 x 3000 to 1000 x 750 (ratio 4) and to
//   1081 x 811 (about 3.7), beside pixman's exact 4 x 4 box filter on the
//   same pixels as one a8r8g8b8 image (separable convolution, impulse x
//   box) and beside cv::resize INTER_AREA, per plane and as one
//   three-channel image;
//   grow three 8-bit planes of 1600 x 1200 to 4000 x 3000, beside
//   cv::resize INTER_LINEAR;
//   the same shapes for 16-bit and float samples, beside OpenCV.
//
// Each case reports its time over each reference's ("x_..." counters, below
// 1 is faster): every iteration runs the case and then each of its
// references, so that a busy machine slows them alike, and each counter
// compares the best time of the case with the best of the reference; all
// times are this thread's processor time. "kernels" cases call
// the public kernels (the fastest build for this processor) once over the
// whole image, "pieces" cases the same kernels in the many small calls of
// the pixmap scaler's cells, "avx2" the
// AVX2 build where a faster one exists, "portable" the build for any
// processor, whose loops are the plain per-sample formulas.
//
// Goals: each 8-bit shrink at most 0.5 x_pixman_4x4 and at most 1 x_cv (the
// faster of the two forms); the 8-bit grow at most 1 x_cv in every form the
// library picks (kernels, pieces, memory and tiles); the 16-bit and float
// shrinks and grows at most 1 x_cv_planes.
//
// "memory" and "tiles" cases run Dravon::ScalePixels on the same shapes, the
// three planes as one pixmap in memory, or in tiles of 256 x 256 pixels of
// the virtual heap (all resident), and report their time over one direct
// call of the plane kernel on the whole rectangle (x_kernel) beside OpenCV.
// ScalePixels scales a shrink cell by cell, in the job's pieces, and a grow
// in pieces cut only at tile lines (one piece in memory); the "pieces"
// cases stand for the job run cell by cell. Goals: at most 1.25 x_kernel in
// memory and at most 1.5 x_kernel in tiles.
//
// Run: build/release/bench/scale_bench

#include <malloc.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <list>
#include <functional>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <type_traits>
#include <vector>

#include <benchmark/benchmark.h>
#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <pixman.h>

#include "core/CBlock.h"
#include "core/CRectL.h"
#include "core/CString.h"
#include "core/CVirtualHeap.h"
#include "core/Framework.h"
#include "pixels/CMemoryPixmap.h"
#include "pixels/CPixels.h"
#include "pixels/CPixmapScaler.h"
#include "pixels/CVirtualPixmap.h"
#include "pixels/FScaleHint.h"
#include "pixels/PixelPrimitives.h"
#include "pixels/ScalePlaneKernels.h"
#include "pixels/ScalePlaneTable.h"

namespace {

using namespace Dravon;

constexpr int kPlanes = 3;

struct Size {
    int width, height;
};

constexpr Size kLarge = {4000, 3000};
constexpr Size kQuarter = {1000, 750};
constexpr Size kOdd = {1081, 811};
constexpr Size kSmall = {1600, 1200};

template <class T>
int CvType()
{
    if constexpr (std::is_same_v<T, unsigned char>)
        return CV_8U;
    else if constexpr (std::is_same_v<T, unsigned short>)
        return CV_16U;
    else
        return CV_32F;
}

// A photograph-like plane: smooth shading with some grain, in the sample
// type's range (0 to 1 for floats).
template <class T>
cv::Mat MakePlane(Size size, int plane)
{
    cv::Mat mat(size.height, size.width, CvType<T>());
    std::mt19937 random(17 + plane);
    double const top = std::is_same_v<T, float> ? 1.0 : std::is_same_v<T, unsigned short> ? 65535.0 : 255.0;
    for (int y = 0; y < size.height; ++y) {
        T* const row = mat.ptr<T>(y);
        for (int x = 0; x < size.width; ++x) {
            double const shade = 0.5 + 0.35 * std::sin(x / 170.0 + plane) * std::cos(y / 230.0 - plane);
            double const grain = (static_cast<double>(random() % 1000) / 1000.0 - 0.5) * 0.1;
            double const value = std::clamp(shade + grain, 0.0, 1.0) * top;
            row[x] = static_cast<T>(std::is_same_v<T, float> ? value : std::floor(value));
        }
    }
    return mat;
}

template <class T>
std::vector<cv::Mat> const& Planes(Size size)
{
    static std::map<int, std::vector<cv::Mat>> cache;
    std::vector<cv::Mat>& planes = cache[size.width];
    if (planes.empty())
        for (int p = 0; p < kPlanes; ++p)
            planes.push_back(MakePlane<T>(size, p));
    return planes;
}

// A descriptor of the planes, which must be equally strided.
template <class T>
CPixels ViewOf(std::vector<cv::Mat> const& planes)
{
    CPixels pixels;
    pixels.SetBounds(CRectL(0, 0, planes[0].cols, planes[0].rows));
    pixels.SetRowBytes(static_cast<int>(planes[0].step));
    pixels.SetColumnBytes(static_cast<int>(sizeof(T)));
    pixels.SetPlanes(0, static_cast<int>(planes.size()));
    for (std::size_t p = 0; p < planes.size(); ++p)
        pixels.SetPtr(static_cast<int>(p), planes[p].data);
    return pixels;
}

// The time this thread has run, in seconds: everything measured here runs
// on this one thread, and other work on a busy machine does not count.
double ThreadSeconds()
{
    timespec now;
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// A reference: a counter's name and the work it times, which owns whatever
// the work needs.
struct Reference {
    std::string counter;
    std::function<void()> work;
};

template <class T>
Reference OpenCvPlanes(std::string counter, Size from, Size to, int interpolation)
{
    auto dst = std::make_shared<std::vector<cv::Mat>>(kPlanes);
    return {std::move(counter), [dst, from, to, interpolation] {
                std::vector<cv::Mat> const& src = Planes<T>(from);
                for (int p = 0; p < kPlanes; ++p)
                    cv::resize(src[p], (*dst)[p], cv::Size(to.width, to.height), 0, 0, interpolation);
            }};
}

template <class T>
Reference OpenCvInterleaved(std::string counter, Size from, Size to, int interpolation)
{
    auto merged = std::make_shared<cv::Mat>();
    auto dst = std::make_shared<cv::Mat>();
    cv::merge(Planes<T>(from), *merged);
    return {std::move(counter), [merged, dst, to, interpolation] {
                cv::resize(*merged, *dst, cv::Size(to.width, to.height), 0, 0, interpolation);
            }};
}

// pixman's box filter through a separable convolution, on the 8-bit planes
// as one a8r8g8b8 image.
Reference PixmanBox(std::string counter, Size to)
{
    std::vector<cv::Mat> const& planes = Planes<unsigned char>(kLarge);
    struct Images {
        std::vector<std::uint32_t> argb, out;
        pixman_image_t* src = nullptr;
        pixman_image_t* dst = nullptr;
        ~Images()
        {
            pixman_image_unref(dst);
            pixman_image_unref(src);
        }
    };
    auto images = std::make_shared<Images>();
    images->argb.resize(static_cast<std::size_t>(kLarge.width) * kLarge.height);
    for (int y = 0; y < kLarge.height; ++y)
        for (int x = 0; x < kLarge.width; ++x)
            images->argb[static_cast<std::size_t>(y) * kLarge.width + x] =
                0xFF000000u | planes[0].at<std::uint8_t>(y, x) << 16 | planes[1].at<std::uint8_t>(y, x) << 8 |
                planes[2].at<std::uint8_t>(y, x);
    images->out.resize(static_cast<std::size_t>(to.width) * to.height);
    images->src = pixman_image_create_bits(PIXMAN_a8r8g8b8, kLarge.width, kLarge.height, images->argb.data(),
                                           kLarge.width * 4);
    images->dst = pixman_image_create_bits(PIXMAN_a8r8g8b8, to.width, to.height, images->out.data(), to.width * 4);
    double const sx = static_cast<double>(kLarge.width) / to.width;
    double const sy = static_cast<double>(kLarge.height) / to.height;
    pixman_transform_t transform;
    pixman_transform_init_scale(&transform, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy));
    pixman_image_set_transform(images->src, &transform);
    int count = 0;
    pixman_fixed_t* const params =
        pixman_filter_create_separable_convolution(&count, pixman_double_to_fixed(sx), pixman_double_to_fixed(sy),
                                                   PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_IMPULSE, PIXMAN_KERNEL_BOX,
                                                   PIXMAN_KERNEL_BOX, 0, 0);
    pixman_image_set_filter(images->src, PIXMAN_FILTER_SEPARABLE_CONVOLUTION, params, count);
    std::free(params);
    return {std::move(counter), [images, to] {
                pixman_image_composite32(PIXMAN_OP_SRC, images->src, nullptr, images->dst, 0, 0, 0, 0, 0, 0,
                                         to.width, to.height);
            }};
}

// The pieces the pixmap scaler cuts along an axis: the smallest power of two
// not below a shrinking axis's ratio, at most 128; one when it grows.
int StepsPerCell(int to, int from)
{
    int steps = 1;
    while (to < from && steps < 128 && steps * to < from)
        steps *= 2;
    return steps;
}

// Re-aims a descriptor of the planes at the rectangle from (left, top),
// without reallocating its plane array.
template <class T>
void AimAt(CPixels& pixels, std::vector<cv::Mat> const& planes, int left, int top, int width, int height)
{
    pixels.SetBounds(CRectL(0, 0, width, height));
    for (std::size_t p = 0; p < planes.size(); ++p)
        pixels.SetPtr(static_cast<int>(p), const_cast<unsigned char*>(planes[p].ptr(top)) + left * sizeof(T));
}

// One scale of the planes with one build of the plane kernels, both axes
// shrinking or both growing: in one call over the whole image, or (pieces)
// in the calls the pixmap scaler makes: cells of 128 x 128 destination
// samples, each cut into pieces that read about 128 x 128 source samples,
// with buffers one piece wide.
template <class T>
class KernelJob {
public:
    KernelJob(Size from, Size to, CScalePlaneKernels const& build)
        : mFrom(from), mTo(to), mSrc(Planes<T>(from)), mKernels(build.Of<T>()),
          mShrink(to.width < from.width), mAcc(static_cast<std::size_t>(to.width)),
          mRowA(static_cast<std::size_t>(to.width)), mRowB(mRowA)
    {
        for (int p = 0; p < kPlanes; ++p)
            mDst.emplace_back(to.height, to.width, CvType<T>());
        mSrcView = ViewOf<T>(mSrc);
        mDstView = ViewOf<T>(mDst);
        if (mShrink) {
            mXFactor = FCalcAveScaleHints(mXHints, to.width, from.width, 0);
            mYFactor = FCalcAveScaleHints(mYHints, to.height, from.height, 0);
        } else {
            FCalcIntScaleHints(mXHints, to.width, from.width, 0);
            FCalcIntScaleHints(mYHints, to.height, from.height, 0);
        }
    }

    bool Shrinks() const { return mShrink; }

    void Run(bool pieces)
    {
        if (!pieces) {
            Call(mDstView, mSrcView, 0, 0);
        } else {
            int const pieceWidth = 128 / StepsPerCell(mTo.width, mFrom.width);
            int const pieceHeight = 128 / StepsPerCell(mTo.height, mFrom.height);
            CPixels dstPiece = mDstView, srcPiece = mSrcView;
            for (int cellTop = 0; cellTop < mTo.height; cellTop += 128)
                for (int cellLeft = 0; cellLeft < mTo.width; cellLeft += 128)
                    for (int top = cellTop; top < std::min(cellTop + 128, mTo.height); top += pieceHeight)
                        for (int left = cellLeft; left < std::min(cellLeft + 128, mTo.width); left += pieceWidth) {
                            int const width = std::min(pieceWidth, mTo.width - left);
                            int const height = std::min(pieceHeight, mTo.height - top);
                            AimAt<T>(dstPiece, mDst, left, top, width, height);
                            AimAt<T>(srcPiece, mSrc, mXHints.Data()[left].first, mYHints.Data()[top].first, 1, 1);
                            Call(dstPiece, srcPiece, left, top);
                        }
        }
        benchmark::ClobberMemory();
    }

private:
    void Call(CPixels& d, CPixels const& s, int left, int top)
    {
        if (mShrink)
            mKernels.yShrinkXShrink(d, s, mRowA.data(), mAcc.data(), mXHints.Data() + left, mYHints.Data() + top,
                                    mXFactor, mYFactor);
        else
            mKernels.yGrowXGrow(d, s, mRowA.data(), mRowB.data(), mXHints.Data() + left, mYHints.Data() + top);
    }

    Size mFrom, mTo;
    std::vector<cv::Mat> const& mSrc;
    std::vector<cv::Mat> mDst;
    CScalePlaneKernelsOf<T> const& mKernels;
    bool mShrink;
    CPixels mSrcView, mDstView;
    CArray<FScaleHint, CMemoryBlock> mXHints, mYHints;
    float mXFactor = 1, mYFactor = 1;
    std::vector<double> mAcc;
    std::vector<T> mRowA, mRowB;
};

// Times `run` in every iteration, then each reference in turn, after one
// untimed run of each so that no timed one faults its destination's pages
// in; sets each reference's counter to the best time of `run` over the best
// of the reference.
void TimeBeside(benchmark::State& state, std::function<void()> const& run, std::vector<Reference> const& references)
{
    run();
    for (Reference const& reference : references)
        reference.work();
    double best = 1e9;
    std::vector<double> bests(references.size(), 1e9);
    for (auto _ : state) {
        double const start = ThreadSeconds();
        run();
        double const seconds = ThreadSeconds() - start;
        state.SetIterationTime(seconds);
        best = std::min(best, seconds);
        for (std::size_t i = 0; i < references.size(); ++i) {
            double const from = ThreadSeconds();
            references[i].work();
            benchmark::ClobberMemory();
            bests[i] = std::min(bests[i], ThreadSeconds() - from);
        }
    }
    state.counters["best_ms"] = best * 1e3;
    for (std::size_t i = 0; i < references.size(); ++i)
        state.counters[references[i].counter] = best / bests[i];
}

// OpenCV's resize of the same planes (INTER_AREA shrinking, INTER_LINEAR
// growing), per plane and, for 8 bits, as one image.
template <class T>
std::vector<Reference> CvReferences(Size from, Size to, bool shrink)
{
    int const interpolation = shrink ? cv::INTER_AREA : cv::INTER_LINEAR;
    std::vector<Reference> references = {OpenCvPlanes<T>("x_cv_planes", from, to, interpolation)};
    if constexpr (std::is_same_v<T, unsigned char>)
        references.push_back(OpenCvInterleaved<T>("x_cv_rgb", from, to, interpolation));
    return references;
}

template <class T>
void Scale(benchmark::State& state, Size from, Size to, CScalePlaneKernels const& build, bool pieces)
{
    KernelJob<T> job(from, to, build);
    std::vector<Reference> references = CvReferences<T>(from, to, job.Shrinks());
    if constexpr (std::is_same_v<T, unsigned char>) {
        if (job.Shrinks()) {
            references.push_back(PixmanBox("x_pixman_4x4", kQuarter));
            references.push_back(PixmanBox("x_pixman_same", to));
        }
    }
    TimeBeside(state, [&] { job.Run(pieces); }, references);
}

// The direct call over the whole rectangle that ScalePixels is held to.
template <class T>
Reference Kernel(Size from, Size to)
{
    auto job = std::make_shared<KernelJob<T>>(from, to, ScalePlaneKernels());
    return {"x_kernel", [job] { job->Run(false); }};
}

std::string ScratchDirectory()
{
    char const* directory = std::getenv("TMPDIR");
    return directory && directory[0] == '/' ? directory : "/tmp";
}

// A heap large enough to keep every tile of these images resident.
void SetUpHeap()
{
    static bool const ready = [] {
        CVirtualHeap& heap = *CVirtualHeap::Get(true);
        std::list<CString> scratch = {CString(ScratchDirectory().c_str())};
        heap.InitSwap(&scratch);
        heap.SetVirtualMaximum(2ul << 30);
        return true;
    }();
    (void)ready;
}

// The planes as one pixmap: in memory, or in tiles of 256 x 256 pixels.
template <class T>
std::unique_ptr<CPixmap> MakePixmap(Size size, bool tiled)
{
    int constexpr bits = 8 * sizeof(T);
    if (!tiled)
        return std::make_unique<CMemoryPixmap>(bits, size.width, size.height, kPlanes, 4, 0);
    SetUpHeap();
    unsigned char constexpr log2 = sizeof(T) == 1 ? 3 : sizeof(T) == 2 ? 4 : 5;
    return std::make_unique<CVirtualPixmap>(log2, size.width, size.height, kPlanes, 0x82, true, true);
}

// ScalePixels of the planes, memory to memory or tiles to tiles, each time
// over one direct kernel call on the whole rectangle (x_kernel; goals 1.25
// in memory, 1.5 in tiles) and over OpenCV.
template <class T>
void ScalePixmaps(benchmark::State& state, Size from, Size to, bool tiled)
{
    std::vector<cv::Mat> const& planes = Planes<T>(from);
    std::unique_ptr<CPixmap> const src = MakePixmap<T>(from, tiled);
    std::unique_ptr<CPixmap> const dst = MakePixmap<T>(to, tiled);
    {
        CMemoryPixmap staging(8 * sizeof(T), from.width, from.height, kPlanes, 1, 0);
        for (int p = 0; p < kPlanes; ++p)
            for (int y = 0; y < from.height; ++y)
                std::memcpy(staging.Base() + p * staging.GetPlaneBytes() + y * staging.GetRowBytes(),
                            planes[p].ptr(y), static_cast<std::size_t>(from.width) * sizeof(T));
        CopyPixels(*src, staging, 0, -1, 0, -1);
    }
    EPixSample const sample = std::is_same_v<T, unsigned char> ? kPixSampleU8
        : std::is_same_v<T, unsigned short>                    ? kPixSampleU16
                                                               : kPixSampleF32;
    std::vector<Reference> references = CvReferences<T>(from, to, to.width < from.width);
    references.insert(references.begin(), Kernel<T>(from, to));
    TimeBeside(
        state,
        [&] {
            ScalePixels(*dst, *src, sample, 0, -1, 0, -1);
            benchmark::ClobberMemory();
        },
        references);
}

// Iterations of each case, each with its references: the best of these is
// kept.
constexpr int kIterations = 11;

template <class T>
void RegisterPixmaps(char const* name, bool tiled, Size from, Size to)
{
    benchmark::RegisterBenchmark(name, [tiled, from, to](benchmark::State& state) {
        ScalePixmaps<T>(state, from, to, tiled);
    })->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kIterations);
}

template <class T>
void Register(char const* name, CScalePlaneKernels const& build, bool pieces, Size from, Size to)
{
    benchmark::RegisterBenchmark(name, [&build, pieces, from, to](benchmark::State& state) {
        Scale<T>(state, from, to, build, pieces);
    })->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kIterations);
}

void RegisterAll()
{
    using U8 = unsigned char;
    using U16 = unsigned short;
    CScalePlaneKernels const& fastest = ScalePlaneKernels();
    Register<U8>("kernels/shrink8_to_1000x750", fastest, false, kLarge, kQuarter);
    Register<U8>("kernels/shrink8_to_1081x811", fastest, false, kLarge, kOdd);
    Register<U8>("kernels/grow8_to_4000x3000", fastest, false, kSmall, kLarge);
    Register<U8>("pieces/shrink8_to_1000x750", fastest, true, kLarge, kQuarter);
    Register<U8>("pieces/shrink8_to_1081x811", fastest, true, kLarge, kOdd);
    Register<U8>("pieces/grow8_to_4000x3000", fastest, true, kSmall, kLarge);
    if (Avx2ScalePlaneKernels() && &fastest != Avx2ScalePlaneKernels()) {
        Register<U8>("avx2/shrink8_to_1000x750", *Avx2ScalePlaneKernels(), false, kLarge, kQuarter);
        Register<U8>("avx2/shrink8_to_1081x811", *Avx2ScalePlaneKernels(), false, kLarge, kOdd);
        Register<U8>("avx2/grow8_to_4000x3000", *Avx2ScalePlaneKernels(), false, kSmall, kLarge);
    }
    CScalePlaneKernels const& portable = PortableScalePlaneKernels();
    Register<U8>("portable/shrink8_to_1000x750", portable, false, kLarge, kQuarter);
    Register<U8>("portable/shrink8_to_1081x811", portable, false, kLarge, kOdd);
    Register<U8>("portable/grow8_to_4000x3000", portable, false, kSmall, kLarge);
    Register<U16>("kernels/shrink16_to_1000x750", fastest, false, kLarge, kQuarter);
    Register<U16>("kernels/shrink16_to_1081x811", fastest, false, kLarge, kOdd);
    Register<U16>("kernels/grow16_to_4000x3000", fastest, false, kSmall, kLarge);
    Register<float>("kernels/shrinkF32_to_1000x750", fastest, false, kLarge, kQuarter);
    Register<float>("kernels/shrinkF32_to_1081x811", fastest, false, kLarge, kOdd);
    Register<float>("kernels/growF32_to_4000x3000", fastest, false, kSmall, kLarge);
    for (bool const tiled : {false, true}) {
        RegisterPixmaps<U8>(tiled ? "tiles/shrink8_to_1000x750" : "memory/shrink8_to_1000x750", tiled, kLarge, kQuarter);
        RegisterPixmaps<U8>(tiled ? "tiles/shrink8_to_1081x811" : "memory/shrink8_to_1081x811", tiled, kLarge, kOdd);
        RegisterPixmaps<U8>(tiled ? "tiles/grow8_to_4000x3000" : "memory/grow8_to_4000x3000", tiled, kSmall, kLarge);
        RegisterPixmaps<U16>(tiled ? "tiles/shrink16_to_1081x811" : "memory/shrink16_to_1081x811", tiled, kLarge, kOdd);
        RegisterPixmaps<U16>(tiled ? "tiles/grow16_to_4000x3000" : "memory/grow16_to_4000x3000", tiled, kSmall, kLarge);
        RegisterPixmaps<float>(tiled ? "tiles/shrinkF32_to_1081x811" : "memory/shrinkF32_to_1081x811", tiled, kLarge,
                               kOdd);
        RegisterPixmaps<float>(tiled ? "tiles/growF32_to_4000x3000" : "memory/growF32_to_4000x3000", tiled, kSmall,
                               kLarge);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // One thread for OpenCV, as for pixman and the kernels.
    cv::setNumThreads(1);
    // Keep the large planes in the heap rather than mapped afresh each time.
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    RegisterAll();
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    DravonDispose();
    return 0;
}
