#include "pixels/AreaOperations.h"

#include <algorithm>
#include <cstdint>

#include "core/Allocation.h"
#include "pixels/PlaneRows.h"

namespace Dravon {
namespace {

using Byte = unsigned char;

// The views can be filtered at all: the windows are at least 1 × 1, the
// destination has an area, and every destination plane has its source.
bool CanFilter(CPixels const& dst, CPixels const& src, int w, int h)
{
    return w >= 1 && h >= 1 && HasArea(dst) && src.GetPlaneCount() >= dst.GetPlaneCount();
}

bool HasPlanePair(CPixels const& dst, CPixels const& src, int k) { return dst.GetPtr(k) && src.GetPtr(k); }

// The window's rows for destination row y: row k starts o(k) columns into
// source row y + k.
template <class T> class WindowRows {
public:
    WindowRows(CPixels const& src, int k, int h, int shear) : mRows(Plane<T>(src, k)), mHeight(h), mShear(shear) {}

    int Count() const { return mHeight; }
    T const* Row(int y, int k) const
    {
        int const offset = mShear > 0 ? mHeight - 1 - k : mShear < 0 ? k : 0;
        return mRows.At(y + k) + offset;
    }

private:
    PlaneRows<T> mRows;
    int mHeight;
    int mShear;
};

// Scratch rows from the small-object allocator, given back however the
// filter ends.
class ScratchRows {
public:
    ScratchRows(unsigned long rowSize, int count)
        : mSize(rowSize * static_cast<unsigned long>(count)), mBytes(static_cast<Byte*>(ObjAlloc(mSize))),
          mRowSize(rowSize)
    {
    }
    ~ScratchRows() { ObjFree(mBytes, mSize); }
    ScratchRows(ScratchRows const&) = delete;
    ScratchRows& operator=(ScratchRows const&) = delete;

    Byte* Row(int i) const { return mBytes + static_cast<unsigned long>(i) * mRowSize; }

private:
    unsigned long mSize;
    Byte* mBytes;
    unsigned long mRowSize;
};

enum class Extreme { kMin, kMax, kRange };

struct Smaller {
    Byte operator()(Byte a, Byte b) const { return std::min(a, b); }
};
struct Larger {
    Byte operator()(Byte a, Byte b) const { return std::max(a, b); }
};

// scratch[c] = pick over column c of the h source rows from y, for the
// span of columns the row's windows reach.
template <class Pick> void PickDown(Byte* scratch, PlaneRows<> const& rows, int y, int h, int span, Pick pick)
{
    Byte const* const first = rows.At(y);
    std::copy(first, first + span, scratch);
    for (int k = 1; k < h; ++k) {
        Byte const* const row = rows.At(y + k);
        for (int c = 0; c < span; ++c)
            scratch[c] = pick(scratch[c], row[c]);
    }
}

// Pick over scratch entries x to x + w - 1.
template <class Pick> Byte PickAcross(Byte const* scratch, int x, int w, Pick pick)
{
    Byte value = scratch[x];
    for (int i = 1; i < w; ++i)
        value = pick(value, scratch[x + i]);
    return value;
}

// Minimum, maximum or range, vertical pass first: w + h comparisons a
// sample.
template <Extreme E> void Extremes(CPixels& dst, CPixels const& src, int w, int h)
{
    if (!CanFilter(dst, src, w, h))
        return;
    int const width = dst.GetWidth();
    int const span = width + w - 1;
    ScratchRows const scratch(static_cast<unsigned long>(width) + static_cast<unsigned long>(w),
                              E == Extreme::kRange ? 2 : 1);
    Byte* const low = scratch.Row(0);
    Byte* const high = E == Extreme::kRange ? scratch.Row(1) : scratch.Row(0);
    for (int k = 0; k < dst.GetPlaneCount(); ++k) {
        if (!HasPlanePair(dst, src, k))
            continue;
        PlaneRows<> const in = Plane(src, k);
        PlaneRows<> const outRows = Plane(dst, k);
        for (int y = 0; y < dst.GetHeight(); ++y) {
            if (E != Extreme::kMax)
                PickDown(low, in, y, h, span, Smaller());
            if (E != Extreme::kMin)
                PickDown(high, in, y, h, span, Larger());
            Byte* const out = outRows.At(y);
            for (int x = 0; x < width; ++x) {
                if (E == Extreme::kMin)
                    out[x] = PickAcross(low, x, w, Smaller());
                else if (E == Extreme::kMax)
                    out[x] = PickAcross(high, x, w, Larger());
                else
                    out[x] = static_cast<Byte>(PickAcross(high, x, w, Larger()) - PickAcross(low, x, w, Smaller()));
            }
        }
    }
}

// A window slid along each destination row: started afresh at the row's
// first sample (Reset, then Add of every window sample) and moved one
// column right for each further sample (for every window row, Remove of
// the sample leaving on the left and Add of the one entering on the right).
// The Window reads its result after each.
template <class T, class Window> void Slide(CPixels& dst, CPixels const& src, int w, int h, int shear, Window& window)
{
    int const width = dst.GetWidth();
    for (int k = 0; k < dst.GetPlaneCount(); ++k) {
        if (!HasPlanePair(dst, src, k))
            continue;
        WindowRows<T> const rows(src, k, h, shear);
        PlaneRows<T> const outRows = Plane<T>(dst, k);
        for (int y = 0; y < dst.GetHeight(); ++y) {
            T* const out = outRows.At(y);
            window.Reset();
            for (int r = 0; r < h; ++r) {
                T const* const row = rows.Row(y, r);
                for (int i = 0; i < w; ++i)
                    window.Add(row[i]);
            }
            out[0] = static_cast<T>(window.Result());
            for (int x = 1; x < width; ++x) {
                for (int r = 0; r < h; ++r) {
                    T const* const row = rows.Row(y, r);
                    window.Remove(row[x - 1]);
                    window.Add(row[x + w - 1]);
                }
                out[x] = static_cast<T>(window.Result());
            }
        }
    }
}

// The mean: (sum + bias) / n in 64-bit arithmetic for samples of either
// width, so that a window of more than 2^24 bytes of 255 does not wrap its
// sum as 32 bits would.
class SumWindow {
public:
    SumWindow(int w, int h, bool rounding)
        : mCount(static_cast<std::uint64_t>(w) * static_cast<std::uint64_t>(h)), mBias(rounding ? mCount >> 1 : 0)
    {
    }

    void Reset() { mSum = 0; }
    void Add(std::uint64_t sample) { mSum += sample; }
    void Remove(std::uint64_t sample) { mSum -= sample; }
    std::uint64_t Result() const { return (mSum + mBias) / mCount; }

private:
    std::uint64_t mCount;
    std::uint64_t mBias;
    std::uint64_t mSum = 0;
};

// The rank-th smallest, from a histogram of `bins` counts: the smallest
// value v whose cumulative count K (the samples not above v) reaches the
// rank. K follows every sample added or removed at or below v, and each
// result moves from the previous one: up while K falls short, down while
// the count below v still reaches the rank. With 1 <= rank <= w × h and
// every sample binned inside the histogram, v stays inside it. Bin maps a
// sample to its entry.
template <class Bin> class RankWindow {
public:
    RankWindow(unsigned int* count, unsigned int bins, Bin bin, unsigned long rank)
        : mCount(count), mBins(bins), mBin(bin), mRank(rank)
    {
    }

    void Reset()
    {
        std::fill(mCount, mCount + mBins, 0u);
        mValue = 0;
        mBelow = 0;
    }
    template <class T> void Add(T sample)
    {
        unsigned int const b = mBin(sample);
        ++mCount[b];
        if (b <= mValue)
            ++mBelow;
    }
    template <class T> void Remove(T sample)
    {
        unsigned int const b = mBin(sample);
        --mCount[b];
        if (b <= mValue)
            --mBelow;
    }
    unsigned int Result()
    {
        while (mBelow < mRank)
            mBelow += mCount[++mValue];
        while (mBelow - mCount[mValue] >= mRank)
            mBelow -= mCount[mValue--];
        return mValue;
    }

private:
    unsigned int* mCount;
    unsigned int mBins;
    Bin mBin;
    unsigned long mRank;
    unsigned int mValue = 0;
    unsigned long mBelow = 0; // K
};

// The most frequent byte, the smallest of equally frequent ones: a scan of
// the counts that takes a later value only when its count is strictly
// greater.
class ModeWindow {
public:
    void Reset() { std::fill(mCount, mCount + 256, 0u); }
    void Add(Byte sample) { ++mCount[sample]; }
    void Remove(Byte sample) { --mCount[sample]; }
    unsigned int Result() const
    {
        unsigned int best = 0;
        for (unsigned int v = 1; v < 256; ++v)
            if (mCount[v] > mCount[best])
                best = v;
        return best;
    }

private:
    unsigned int mCount[256];
};

unsigned long ClampRank(unsigned int rank, int w, int h)
{
    unsigned long const samples = static_cast<unsigned long>(w) * static_cast<unsigned long>(h);
    return std::clamp<unsigned long>(rank, 1, samples);
}

} // namespace

void AreaMin_8(CPixels& dst, CPixels const& src, int w, int h) { Extremes<Extreme::kMin>(dst, src, w, h); }

void AreaMax_8(CPixels& dst, CPixels const& src, int w, int h) { Extremes<Extreme::kMax>(dst, src, w, h); }

void AreaDiff_8(CPixels& dst, CPixels const& src, int w, int h) { Extremes<Extreme::kRange>(dst, src, w, h); }

void AreaBlur_8(CPixels& dst, CPixels const& src, int w, int h, int shear, bool rounding)
{
    if (!CanFilter(dst, src, w, h))
        return;
    SumWindow window(w, h, rounding);
    Slide<Byte>(dst, src, w, h, shear, window);
}

void AreaBlur_U32(CPixels& dst, CPixels const& src, int w, int h, int shear, bool rounding)
{
    if (!CanFilter(dst, src, w, h))
        return;
    SumWindow window(w, h, rounding);
    Slide<std::uint32_t>(dst, src, w, h, shear, window);
}

void AreaRank_8(CPixels& dst, CPixels const& src, int w, int h, unsigned int rank, int shear)
{
    if (!CanFilter(dst, src, w, h))
        return;
    unsigned int count[256];
    RankWindow window(
        count, 256, [](Byte sample) { return static_cast<unsigned int>(sample); }, ClampRank(rank, w, h));
    Slide<Byte>(dst, src, w, h, shear, window);
}

void AreaRank_U32(CPixels& dst, CPixels const& src, unsigned int* histogram, int bins, int w, int h,
                  unsigned int rank, int shear)
{
    if (!histogram || bins < 1 || !CanFilter(dst, src, w, h))
        return;
    unsigned int const top = static_cast<unsigned int>(bins) - 1;
    RankWindow window(
        histogram, top + 1, [top](std::uint32_t sample) { return std::min<unsigned int>(sample, top); },
        ClampRank(rank, w, h));
    Slide<std::uint32_t>(dst, src, w, h, shear, window);
}

void AreaMode_8(CPixels& dst, CPixels const& src, int w, int h, int shear)
{
    if (!CanFilter(dst, src, w, h))
        return;
    ModeWindow window;
    Slide<Byte>(dst, src, w, h, shear, window);
}

void TileAve_8(CPixels& dst, CPixels const& src, int tileWidth, int tileHeight, bool rounding)
{
    if (!CanFilter(dst, src, tileWidth, tileHeight))
        return;
    int const across = dst.GetWidth() / tileWidth;
    int const down = dst.GetHeight() / tileHeight;
    if (across < 1 || down < 1)
        return;
    // 64-bit, as the windows' sums: a tile of more than 2^24 samples of 255
    // would wrap 32 bits.
    std::uint64_t const n = static_cast<std::uint64_t>(tileWidth) * static_cast<std::uint64_t>(tileHeight);
    std::uint64_t const bias = rounding ? n >> 1 : 0;
    for (int k = 0; k < dst.GetPlaneCount(); ++k) {
        if (!HasPlanePair(dst, src, k))
            continue;
        PlaneRows<> const in = Plane(src, k);
        PlaneRows<> const out = Plane(dst, k);
        for (int ty = 0; ty < down; ++ty) {
            int const top = ty * tileHeight;
            for (int tx = 0; tx < across; ++tx) {
                int const left = tx * tileWidth;
                std::uint64_t sum = 0;
                for (int y = top; y < top + tileHeight; ++y) {
                    Byte const* const row = in.At(y) + left;
                    for (int x = 0; x < tileWidth; ++x)
                        sum += row[x];
                }
                auto const mean = static_cast<Byte>((sum + bias) / n);
                for (int y = top; y < top + tileHeight; ++y)
                    std::fill(out.At(y) + left, out.At(y) + left + tileWidth, mean);
            }
        }
    }
}

} // namespace Dravon
