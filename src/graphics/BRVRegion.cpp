#include "graphics/BRVRegion.h"

#include <algorithm>
#include <cassert>
#include <cstdint>
#include <cstring>
#include <limits>
#include <ostream>
#include <utility>

#include "core/CException.h"
#include "core/CoordinateCast.h"
#include "plat/memory/Memory.h"

namespace {

using Box = BRVRegionBox;
using Dravon::SaturateToInt32;

constexpr int kMaxCapacity = std::numeric_limits<int>::max() / int(sizeof(Box));

[[noreturn]] void ThrowOutOfMemory() { throw Dravon::CSystemError(-108); }

Box* AllocateBoxes(std::int64_t count)
{
    if (count < 1 || count > kMaxCapacity)
        return nullptr;
    return static_cast<Box*>(plat::mem::Malloc(std::size_t(count) * sizeof(Box)));
}

// Resizes an array in place or by moving it; null (and the array as it was)
// when that fails.
Box* ResizeBoxes(Box* boxes, std::int64_t count)
{
    if (count < 1 || count > kMaxCapacity)
        return nullptr;
    return static_cast<Box*>(plat::mem::Realloc(boxes, std::size_t(count) * sizeof(Box)));
}

// Arrays operations have released, kept (two per thread, the largest) for
// the results of the next ones. Every operation builds its result in an
// array of its own, so that a failure leaves the destination as it was;
// taking back the destination's previous array, in turn, saves the
// allocator a round trip on every call, and the process the page faults of
// a heap that shrinks and grows each time.
class SpareArray {
public:
    // Arrays past this many boxes (1 MiB) are not kept.
    static constexpr int kLimit = 65536;

    ~SpareArray();

    // An array of at least count boxes: the smaller spare that is large
    // enough, else a new one; null when memory runs out.
    Box* Take(std::int64_t count, int& capacity)
    {
        Slot* best = nullptr;
        for (Slot& slot : mSlots) {
            if (slot.boxes && slot.capacity >= count && (!best || slot.capacity < best->capacity))
                best = &slot;
        }
        if (!best) {
            capacity = int(count);
            return AllocateBoxes(count);
        }
        capacity = best->capacity;
        return std::exchange(*best, Slot {}).boxes;
    }

    // Keeps the array in place of a smaller spare, or frees it.
    void Give(Box* boxes, int capacity)
    {
        Slot* smallest = &mSlots[0];
        for (Slot& slot : mSlots) {
            if (slot.capacity < smallest->capacity)
                smallest = &slot;
        }
        if (boxes && capacity > smallest->capacity && capacity <= kLimit) {
            plat::mem::Free(smallest->boxes);
            *smallest = Slot { boxes, capacity };
        } else
            plat::mem::Free(boxes);
    }

private:
    struct Slot {
        Box* boxes = nullptr;
        int capacity = 0;
    };
    Slot mSlots[2];
};

thread_local SpareArray gSpareArray;
// Set once the thread's spare is gone: regions destroyed later (static ones,
// at exit) free their arrays themselves.
thread_local bool gSpareGone = false;

SpareArray::~SpareArray()
{
    for (Slot const& slot : mSlots)
        plat::mem::Free(slot.boxes);
    gSpareGone = true;
}

Box* TakeArray(std::int64_t count, int& capacity)
{
    if (gSpareGone) {
        capacity = int(count);
        return AllocateBoxes(count);
    }
    return gSpareArray.Take(count, capacity);
}

void GiveArray(Box* boxes, int capacity)
{
    if (gSpareGone)
        plat::mem::Free(boxes);
    else
        gSpareArray.Give(boxes, capacity);
}

// Destroys a scratch region when it goes out of scope.
class ScratchRegion {
public:
    ScratchRegion() : mRegion(BRVCreateRegion())
    {
        if (!mRegion)
            ThrowOutOfMemory();
    }
    ~ScratchRegion() { BRVDestroyRegion(mRegion); }
    ScratchRegion(ScratchRegion const&) = delete;
    ScratchRegion& operator=(ScratchRegion const&) = delete;

    BRVRegion* get() const { return mRegion; }

private:
    BRVRegion* mRegion;
};

// The smallest box around the boxes of a region that has some.
Box TightBounds(BRVRegion const* region)
{
    Box const* const boxes = region->boxes;
    Box bounds { boxes[0].x1, boxes[0].x2, boxes[0].y1, boxes[region->count - 1].y2 };
    for (int i = 1; i < region->count; ++i) {
        bounds.x1 = std::min(bounds.x1, boxes[i].x1);
        bounds.x2 = std::max(bounds.x2, boxes[i].x2);
    }
    return bounds;
}

void SetBounds(BRVRegion* region) { region->bounds = region->count == 0 ? Box { 0, 0, 0, 0 } : TightBounds(region); }

bool BoundsOverlap(Box const& a, Box const& b) { return a.x2 > b.x1 && a.x1 < b.x2 && a.y2 > b.y1 && a.y1 < b.y2; }

bool Encloses(Box const& outer, Box const& inner)
{
    return outer.x1 <= inner.x1 && outer.y1 <= inner.y1 && outer.x2 >= inner.x2 && outer.y2 >= inner.y2;
}

// The array of boxes an operation writes: kept in locals while the band
// functions run, and handed to the destination only when the whole result
// stands. One slot stays free after every append.
struct BoxWriter {
    Box* boxes;
    int count;
    int capacity;
    // The least left and the greatest right edge of the boxes, kept where
    // an overlap function says so (the intersection's): it sees each band's
    // first and last box, which saves a pass over every box at the end.
    int left = std::numeric_limits<int>::max();
    int right = std::numeric_limits<int>::min();

    void Append(int x1, int x2, int y1, int y2)
    {
        Reserve(1);
        Put(x1, x2, y1, y2);
    }

    // Room for n more boxes and the spare slot, doubling the array as often
    // as that takes.
    void Reserve(int n)
    {
        if (count + n > capacity - 1) [[unlikely]]
            *this = Grown(*this, n);
    }

    // Appends into reserved room.
    void Put(int x1, int x2, int y1, int y2) { boxes[count++] = Box { x1, x2, y1, y2 }; }

    // Taken by value so that the writer's fields can stay in registers
    // around the appends.
    [[gnu::noinline]] static BoxWriter Grown(BoxWriter w, int n)
    {
        std::int64_t capacity = w.capacity;
        while (w.count + std::int64_t(n) > capacity - 1 && capacity < kMaxCapacity)
            capacity = std::min<std::int64_t>(capacity * 2, kMaxCapacity);
        Box* const grown = w.count + std::int64_t(n) <= capacity - 1 ? ResizeBoxes(w.boxes, capacity) : nullptr;
        if (!grown)
            ThrowOutOfMemory();
        w.boxes = grown;
        w.capacity = int(capacity);
        return w;
    }
};

// Merges the band [curStart, curEnd) into the band just before it, starting
// at prevStart, when the two touch and hold the same x-spans: the earlier
// band takes the later one's bottom. Answers whether it did.
bool MergeBands(Box* boxes, int prevStart, int curStart, int curEnd)
{
    int const count = curEnd - curStart;
    if (count != curStart - prevStart || count == 0 || boxes[prevStart].y2 != boxes[curStart].y1)
        return false;
    for (int i = 0; i < count; ++i) {
        if (boxes[prevStart + i].x1 != boxes[curStart + i].x1 || boxes[prevStart + i].x2 != boxes[curStart + i].x2)
            return false;
    }
    for (int i = 0; i < count; ++i)
        boxes[prevStart + i].y2 = boxes[curStart + i].y2;
    return true;
}

// Coalescing after one band was appended at curStart: answers where the last
// band starts, the next call's prevStart.
inline int CoalesceBand(BoxWriter& w, int prevStart, int curStart)
{
    if (!MergeBands(w.boxes, prevStart, curStart, w.count))
        return curStart;
    w.count = curStart;
    return prevStart;
}

// Coalescing after several bands of one source were appended at once, the
// last starting at lastStart: only the first of them can merge, the others
// being already in the banded form; the bands after it move down. Answers
// where the last band now starts.
int CoalesceBands(BoxWriter& w, int prevStart, int curStart, int lastStart)
{
    int curEnd = curStart;
    while (curEnd < w.count && w.boxes[curEnd].y1 == w.boxes[curStart].y1)
        ++curEnd;
    if (!MergeBands(w.boxes, prevStart, curStart, curEnd))
        return lastStart;
    int const merged = curEnd - curStart;
    std::memmove(w.boxes + curStart, w.boxes + curEnd, std::size_t(w.count - curEnd) * sizeof(Box));
    w.count -= merged;
    return lastStart == curStart ? prevStart : lastStart - merged;
}

// The band functions. Each appends the boxes of one band, between y1 and y2,
// in x order. They are function objects, so that the engine's copy for each
// operation has them inlined.

constexpr auto IntersectOverlap
    = [](BoxWriter& w, Box const* r1, Box const* r1End, Box const* r2, Box const* r2End, int y1, int y2) {
          w.Reserve(int(r1End - r1) + int(r2End - r2));
          // The end of the boxes written, in a register rather than the
          // writer's count, which the loop would otherwise store and load
          // back at every box.
          Box* out = w.boxes + w.count;
          Box* const first = out;
          while (r1 != r1End && r2 != r2End) {
              int const x1 = std::max(r1->x1, r2->x1);
              int const x2 = std::min(r1->x2, r2->x2);
              if (x1 < x2)
                  *out++ = Box { x1, x2, y1, y2 };
              if (r1->x2 < r2->x2)
                  ++r1;
              else if (r2->x2 < r1->x2)
                  ++r2;
              else {
                  ++r1;
                  ++r2;
              }
          }
          if (out != first) {
              w.left = std::min(w.left, first->x1);
              w.right = std::max(w.right, (out - 1)->x2);
          }
          w.count = int(out - w.boxes);
      };

// Merges the two bands by x1 (r2 first on a tie); each box either extends
// the run of touching or overlapping boxes before it or starts a new one.
// The run stays in registers until it is complete.
constexpr auto UnionOverlap
    = [](BoxWriter& w, Box const* r1, Box const* r1End, Box const* r2, Box const* r2End, int y1, int y2) {
          w.Reserve(int(r1End - r1) + int(r2End - r2));
          int x1;
          int x2;
          if (r1->x1 < r2->x1) {
              x1 = r1->x1;
              x2 = r1++->x2;
          } else {
              x1 = r2->x1;
              x2 = r2++->x2;
          }
          auto const merge = [&](Box const* box) {
              if (box->x1 <= x2) {
                  if (x2 < box->x2)
                      x2 = box->x2;
              } else {
                  w.Put(x1, x2, y1, y2);
                  x1 = box->x1;
                  x2 = box->x2;
              }
          };
          while (r1 != r1End && r2 != r2End) {
              if (r1->x1 < r2->x1)
                  merge(r1++);
              else
                  merge(r2++);
          }
          for (; r1 != r1End; ++r1)
              merge(r1);
          for (; r2 != r2End; ++r2)
              merge(r2);
          w.Put(x1, x2, y1, y2);
      };

// The non-overlap function of the union and of the subtraction's minuend:
// the band's boxes as they are.
constexpr auto CopyNonOverlap = [](BoxWriter& w, Box const* r, Box const* rEnd, int y1, int y2) {
    w.Reserve(int(rEnd - r));
    for (; r != rEnd; ++r)
        w.Put(r->x1, r->x2, y1, y2);
};

// Minuend band r1 less subtrahend band r2. The fence is the left edge of what
// is left of the current minuend box.
constexpr auto SubtractOverlap
    = [](BoxWriter& w, Box const* r1, Box const* r1End, Box const* r2, Box const* r2End, int y1, int y2) {
          // Each subtrahend box splits at most one minuend box in two.
          w.Reserve(int(r1End - r1) + int(r2End - r2));
          int fence = r1->x1;
          // Past the current minuend box: on to the next one.
          auto const nextMinuend = [&] {
              if (++r1 != r1End)
                  fence = r1->x1;
          };
          // After the fence moved to a subtrahend's right edge, one of the two
          // boxes is used up.
          auto const useUp = [&] {
              if (fence >= r1->x2)
                  nextMinuend();
              else
                  ++r2;
          };
          while (r1 != r1End && r2 != r2End) {
              if (r2->x2 <= fence)
                  ++r2;
              else if (r2->x1 <= fence) {
                  fence = r2->x2;
                  useUp();
              } else if (r2->x1 < r1->x2) {
                  w.Put(fence, r2->x1, y1, y2);
                  fence = r2->x2;
                  useUp();
              } else {
                  if (r1->x2 > fence)
                      w.Put(fence, r1->x2, y1, y2);
                  nextMinuend();
              }
          }
          while (r1 != r1End) {
              w.Put(fence, r1->x2, y1, y2);
              nextMinuend();
          }
      };

Box const* BandEnd(Box const* band, Box const* end)
{
    Box const* bandEnd = band;
    while (bandEnd != end && bandEnd->y1 == band->y1)
        ++bandEnd;
    return bandEnd;
}

// Null when the boxes are in the banded form (coalesced as well when asked)
// in a sound array; otherwise which rule they break.
char const* CheckBoxes(BRVRegion const* region, bool coalesced)
{
    if (region->capacity < 1 || !region->boxes)
        return "the box array holds no box";
    if (region->count < 0 || region->count > region->capacity)
        return "the count is outside the array";
    Box const* const boxes = region->boxes;
    for (int i = 0; i < region->count; ++i) {
        Box const& box = boxes[i];
        if (box.x1 >= box.x2 || box.y1 >= box.y2)
            return "a box is empty";
        if (i == 0)
            continue;
        Box const& before = boxes[i - 1];
        if (box.y1 == before.y1) {
            if (box.y2 != before.y2)
                return "boxes of a band end at different rows";
            if (box.x1 <= before.x2)
                return "boxes of a band overlap or touch";
        } else if (box.y1 < before.y2)
            return "bands overlap or are out of order";
    }
    if (coalesced) {
        // Two touching bands with the same spans should have been one.
        for (Box const *previous = nullptr, *band = boxes, *end = boxes + region->count; band != end;) {
            Box const* const bandEnd = BandEnd(band, end);
            if (previous && band - previous == bandEnd - band && previous->y2 == band->y1
                && std::equal(previous, band, band,
                              [](Box const& a, Box const& b) { return a.x1 == b.x1 && a.x2 == b.x2; }))
                return "touching bands with the same spans are not coalesced";
            previous = band;
            band = bandEnd;
        }
    }
    return nullptr;
}

// Appends the whole bands [from, to) of one source as they are, but for the
// first one's top, which starts no higher than ybot. Answers where the last
// of them starts.
int CopyBands(BoxWriter& w, Box const* from, Box const* to, int ybot)
{
    Box const* const firstEnd = BandEnd(from, to);
    w.Reserve(int(to - from));
    CopyNonOverlap(w, from, firstEnd, std::max(from->y1, ybot), from->y2);
    if (firstEnd == to)
        return w.count - int(firstEnd - from);
    // The bands after the first are in the banded form already, and apart
    // from the first (and so from everything before).
    std::memcpy(w.boxes + w.count, firstEnd, std::size_t(to - firstEnd) * sizeof(Box));
    w.count += int(to - firstEnd);
    Box const* last = to - 1;
    while (last != firstEnd && (last - 1)->y1 == last->y1)
        --last;
    return w.count - int(to - last);
}

// The bands of a source that end at or above y, from band on.
Box const* BandsAbove(Box const* band, Box const* end, int y)
{
    return std::partition_point(band, end, [y](Box const& box) { return box.y2 <= y; });
}

// The one band-walking engine of the set operations. It walks both sources
// band by band from the top. Where only one source has boxes its band is
// copied when the operation keeps such parts (kCopy1 and kCopy2: the union
// both, the difference its minuend's) and dropped otherwise; where both have,
// the overlap function combines the two bands. Each new band is coalesced
// with the one before it as it is made, so the result is in the banded form
// without a further pass. A run of bands of one source that lies wholly
// above the other's band is copied, or skipped, at once.
//
// The result goes into an array of its own; the sources are read from their
// own arrays, one of which may be dst's, and dst takes the result only at the
// end. A failure on the way leaves dst as it was.
//
// Both sources have boxes. Answers the least left and greatest right edge
// the overlap function kept, if it keeps them.
template <bool kCopy1, bool kCopy2, class Overlap>
std::pair<int, int> RegionOp(BRVRegion* dst, BRVRegion const* reg1, BRVRegion const* reg2, Overlap overlap)
{
    Box const* r1 = reg1->boxes;
    Box const* const r1End = r1 + reg1->count;
    Box const* r2 = reg2->boxes;
    Box const* const r2End = r2 + reg2->count;

    // Twice the larger source count; a source that is dst itself counts as
    // empty here, its array being the one set aside.
    std::int64_t const guess
        = 2 * std::int64_t(std::max(dst == reg1 ? 0 : reg1->count, dst == reg2 ? 0 : reg2->count));
    BoxWriter w { nullptr, 0, 0 };
    w.boxes = TakeArray(std::clamp<std::int64_t>(guess, 2, kMaxCapacity), w.capacity);
    if (!w.boxes)
        ThrowOutOfMemory();

    try {
        int ybot = std::min(reg1->bounds.y1, reg2->bounds.y1);
        int prevBand = 0;
        // Bands of one source wholly above the other's current band.
        auto const above = [&]<bool kCopy>(Box const*& r, Box const* rEnd, Box const*& rBandEnd, int y) {
            Box const* const run = BandsAbove(r, rEnd, y);
            if constexpr (kCopy) {
                int const curBand = w.count;
                int const lastStart = CopyBands(w, r, run, ybot);
                prevBand = CoalesceBands(w, prevBand, curBand, lastStart);
            }
            ybot = (run - 1)->y2;
            if ((r = run) != rEnd)
                rBandEnd = BandEnd(r, rEnd);
        };
        Box const* r1BandEnd = BandEnd(r1, r1End);
        Box const* r2BandEnd = BandEnd(r2, r2End);
        do {
            if (r1->y2 <= r2->y1) {
                above.template operator()<kCopy1>(r1, r1End, r1BandEnd, r2->y1);
                continue;
            }
            if (r2->y2 <= r1->y1) {
                above.template operator()<kCopy2>(r2, r2End, r2BandEnd, r1->y1);
                continue;
            }

            // The part of the higher band above the lower band's top.
            int curBand = w.count;
            int ytop;
            if (r1->y1 < r2->y1) {
                if constexpr (kCopy1) {
                    int const top = std::max(r1->y1, ybot);
                    if (top != r2->y1)
                        CopyNonOverlap(w, r1, r1BandEnd, top, r2->y1);
                }
                ytop = r2->y1;
            } else if (r2->y1 < r1->y1) {
                if constexpr (kCopy2) {
                    int const top = std::max(r2->y1, ybot);
                    if (top != r1->y1)
                        CopyNonOverlap(w, r2, r2BandEnd, top, r1->y1);
                }
                ytop = r1->y1;
            } else
                ytop = r1->y1;
            if (w.count != curBand)
                prevBand = CoalesceBand(w, prevBand, curBand);

            // The rows both bands cover.
            ybot = std::min(r1->y2, r2->y2);
            curBand = w.count;
            if (ybot > ytop)
                overlap(w, r1, r1BandEnd, r2, r2BandEnd, ytop, ybot);
            if (w.count != curBand)
                prevBand = CoalesceBand(w, prevBand, curBand);

            if (r1->y2 == ybot && (r1 = r1BandEnd) != r1End)
                r1BandEnd = BandEnd(r1, r1End);
            if (r2->y2 == ybot && (r2 = r2BandEnd) != r2End)
                r2BandEnd = BandEnd(r2, r2End);
        } while (r1 != r1End && r2 != r2End);

        // The bands of whichever source goes on below the other.
        int const curBand = w.count;
        if (r1 != r1End) {
            if constexpr (kCopy1)
                CoalesceBands(w, prevBand, curBand, CopyBands(w, r1, r1End, ybot));
        } else if (r2 != r2End) {
            if constexpr (kCopy2)
                CoalesceBands(w, prevBand, curBand, CopyBands(w, r2, r2End, ybot));
        }
    } catch (...) {
        GiveArray(w.boxes, w.capacity);
        throw;
    }

    // An empty result gets a one-box array; an array less than half used is
    // trimmed when it is past what the spare keeps.
    if (w.count == 0) {
        if (Box* const one = AllocateBoxes(1)) {
            GiveArray(w.boxes, w.capacity);
            w.boxes = one;
            w.capacity = 1;
        }
    } else if (w.count < w.capacity / 2 && w.capacity > SpareArray::kLimit) {
        if (Box* const trimmed = ResizeBoxes(w.boxes, w.count)) {
            w.boxes = trimmed;
            w.capacity = w.count;
        }
    }

    Box* const old = dst->boxes;
    int const oldCapacity = dst->capacity;
    dst->boxes = w.boxes;
    dst->count = w.count;
    dst->capacity = w.capacity;
    GiveArray(old, oldCapacity);
    // The caller sets the bounds. Sources in the banded form give a result
    // in it, coalesced too when they are (a polygon's are not).
    assert(CheckBoxes(dst, false) == nullptr);
    return {w.left, w.right};
}

// The region moved by amounts of any size, each coordinate saturating at the
// 32-bit limits. Saturation can empty boxes and make bands equal, so the
// region is brought back into the banded form after it.
void OffsetSaturating(BRVRegion* region, std::int64_t dx, std::int64_t dy)
{
    auto const move = [](int value, std::int64_t by) { return SaturateToInt32(value + by); };
    Box& bounds = region->bounds;
    bool const fits = region->count == 0
        || (bounds.x1 + dx >= std::numeric_limits<int>::min() && bounds.x2 + dx <= std::numeric_limits<int>::max()
            && bounds.y1 + dy >= std::numeric_limits<int>::min() && bounds.y2 + dy <= std::numeric_limits<int>::max());
    for (int i = 0; i < region->count; ++i) {
        Box& box = region->boxes[i];
        box = Box { move(box.x1, dx), move(box.x2, dx), move(box.y1, dy), move(box.y2, dy) };
    }
    bounds = Box { move(bounds.x1, dx), move(bounds.x2, dx), move(bounds.y1, dy), move(bounds.y2, dy) };
    if (!fits)
        BRVNormalizeRegion(region);
}

// Makes r the intersection (shrinking) or the union (growing) of r shifted
// by 0, 1, ..., n along one axis, against the direction, with a logarithmic
// number of operations: s doubles its span at every step (r shifted by
// 0 .. 2^k - 1), and r takes in s at each bit of n.
void CompressRegion(BRVRegion* r, BRVRegion* s, BRVRegion* t, std::int64_t n, bool horizontal, int direction,
                    bool grow)
{
    auto const shift = [&](BRVRegion* region, std::int64_t by) {
        by *= direction;
        OffsetSaturating(region, horizontal ? -by : 0, horizontal ? 0 : -by);
    };
    auto const combine = [&](BRVRegion* a, BRVRegion* b, BRVRegion* dst) {
        if (grow)
            BRVUnionRegion(a, b, dst);
        else
            BRVIntersectRegion(a, b, dst);
    };
    BRVCopyRegion(r, s);
    std::int64_t step = 1;
    while (n != 0) {
        if (n & step) {
            shift(r, step);
            combine(r, s, r);
            n -= step;
            if (n == 0)
                break;
        }
        BRVCopyRegion(s, t);
        shift(s, step);
        combine(s, t, s);
        step <<= 1;
    }
}

// Shrinks (amount > 0) or grows (amount < 0) along one axis. Compressing by
// twice the amount and moving back by the amount centres the result. Near the
// ends of the range a growing region would lose, to saturation, the part
// that the move back brings into range, so there it grows by the amount one
// way and then the other instead. (A shrinking region never loses anything
// that survives: it only intersects with itself.)
void ShrinkAxis(BRVRegion* r, BRVRegion* s, BRVRegion* t, int amount, bool horizontal)
{
    std::int64_t const d = amount < 0 ? -std::int64_t(amount) : amount;
    bool const grow = amount < 0;
    std::int64_t const low = horizontal ? r->bounds.x1 : r->bounds.y1;
    std::int64_t const high = horizontal ? r->bounds.x2 : r->bounds.y2;
    if (!grow || (low - 2 * d >= std::numeric_limits<int>::min() && high + d <= std::numeric_limits<int>::max())) {
        CompressRegion(r, s, t, 2 * d, horizontal, 1, grow);
        OffsetSaturating(r, horizontal ? d : 0, horizontal ? 0 : d);
    } else {
        CompressRegion(r, s, t, d, horizontal, 1, true);
        CompressRegion(r, s, t, d, horizontal, -1, true);
    }
}

// The band of boxes holding row y, found by binary search; end when none.
Box const* FindBandForY(Box const* begin, Box const* end, int y)
{
    return std::partition_point(begin, end, [y](Box const& box) { return box.y2 <= y; });
}

} // namespace

BRVRegion* BRVCreateRegion()
{
    auto* const region = static_cast<BRVRegion*>(plat::mem::Malloc(sizeof(BRVRegion)));
    if (!region)
        return nullptr;
    region->boxes = AllocateBoxes(1);
    if (!region->boxes) {
        plat::mem::Free(region);
        return nullptr;
    }
    region->capacity = 1;
    region->count = 0;
    region->bounds = Box { 0, 0, 0, 0 };
    return region;
}

int BRVDestroyRegion(BRVRegion* region)
{
    if (region) {
        GiveArray(region->boxes, region->capacity);
        plat::mem::Free(region);
    }
    return 1;
}

int BRVClipBox(BRVRegion const* region, BRVRegionRect* rect)
{
    Box const& bounds = region->bounds;
    *rect = BRVRegionRect { bounds.x1, bounds.y1, static_cast<unsigned int>(std::int64_t(bounds.x2) - bounds.x1),
                            static_cast<unsigned int>(std::int64_t(bounds.y2) - bounds.y1) };
    return 1;
}

int BRVEmptyRegion(BRVRegion const* region) { return region->count == 0; }

int BRVEqualRegion(BRVRegion const* a, BRVRegion const* b)
{
    if (a->count != b->count)
        return 0;
    if (a->count == 0)
        return 1;
    return a->bounds == b->bounds && std::equal(a->boxes, a->boxes + a->count, b->boxes);
}

int BRVPointInRegion(BRVRegion const* region, int x, int y)
{
    Box const& bounds = region->bounds;
    if (region->count == 0 || x < bounds.x1 || x >= bounds.x2 || y < bounds.y1 || y >= bounds.y2)
        return 0;
    // Bands are sorted and apart, so the row's band is found by halving.
    Box const* const end = region->boxes + region->count;
    for (Box const* box = FindBandForY(region->boxes, end, y); box != end && box->y1 <= y; ++box) {
        if (x < box->x1)
            return 0;
        if (x < box->x2)
            return 1;
    }
    return 0;
}

int BRVRectInRegion(BRVRegion const* region, int x, int y, unsigned int width, unsigned int height)
{
    Box const rect { x, SaturateToInt32(std::int64_t(x) + width), y, SaturateToInt32(std::int64_t(y) + height) };
    if (region->count == 0 || !BoundsOverlap(region->bounds, rect))
        return 0;

    // Walks the bands from the rectangle's top, row ry being the first not
    // yet known to be covered.
    bool partIn = false;
    bool partOut = false;
    int ry = rect.y1;
    Box const* const end = region->boxes + region->count;
    for (Box const* box = region->boxes; box != end; ++box) {
        if (box->y2 <= ry) {
            // Up to speed, or past the rest of a band.
            box = FindBandForY(box, end, ry);
            if (box == end)
                break;
        }
        if (box->y1 > ry) {
            // Rows above this band are uncovered.
            partOut = true;
            if (partIn || box->y1 >= rect.y2)
                break;
            ry = box->y1;
        }
        if (box->x2 <= rect.x1)
            continue;
        if (box->x1 > rect.x1) {
            partOut = true;
            if (partIn)
                break;
        }
        if (box->x1 < rect.x2) {
            partIn = true;
            if (partOut)
                break;
        }
        if (box->x2 >= rect.x2) {
            // This band covers the rectangle's width (or lies to its right).
            ry = box->y2;
            if (ry >= rect.y2)
                break;
        } else
            // Boxes of a band never touch, so the rectangle's row is
            // uncovered to the right of this box.
            break;
    }
    if (!partIn)
        return 0;
    return ry < rect.y2 ? 2 : 1;
}

int BRVOffsetRegion(BRVRegion* region, int dx, int dy)
{
    OffsetSaturating(region, dx, dy);
    return 1;
}

int BRVShrinkRegion(BRVRegion* region, int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return 0;
    // The work goes on in a copy, which the region takes at the end.
    ScratchRegion const work;
    ScratchRegion const s;
    ScratchRegion const t;
    BRVCopyRegion(region, work.get());
    if (dx != 0)
        ShrinkAxis(work.get(), s.get(), t.get(), dx, true);
    if (dy != 0)
        ShrinkAxis(work.get(), s.get(), t.get(), dy, false);
    std::swap(*region, *work.get());
    return 0;
}

int BRVCopyRegion(BRVRegion const* src, BRVRegion* dst)
{
    if (dst == src)
        return 1;
    if (dst->capacity < src->count) {
        Box* const grown = ResizeBoxes(dst->boxes, src->count);
        if (!grown)
            ThrowOutOfMemory();
        dst->boxes = grown;
        dst->capacity = src->count;
    }
    dst->count = src->count;
    dst->bounds = src->bounds;
    std::copy(src->boxes, src->boxes + src->count, dst->boxes);
    return 1;
}

int BRVUnionRectWithRegion(BRVRegionRect const* rect, BRVRegion const* src, BRVRegion* dst)
{
    if (rect->width == 0 || rect->height == 0)
        return 0;
    Box box { rect->x, SaturateToInt32(std::int64_t(rect->x) + rect->width), rect->y,
              SaturateToInt32(std::int64_t(rect->y) + rect->height) };
    if (box.x1 >= box.x2 || box.y1 >= box.y2) {
        // Wholly past the end of the range: nothing of it is left.
        BRVCopyRegion(src, dst);
        return 1;
    }
    BRVRegion const single { 1, 1, &box, box };
    return BRVUnionRegion(&single, src, dst);
}

int BRVUnionRegion(BRVRegion const* a, BRVRegion const* b, BRVRegion* dst)
{
    if (a == b || a->count == 0)
        return BRVCopyRegion(b, dst);
    if (b->count == 0)
        return BRVCopyRegion(a, dst);
    if (a->count == 1 && Encloses(a->bounds, b->bounds))
        return BRVCopyRegion(a, dst);
    if (b->count == 1 && Encloses(b->bounds, a->bounds))
        return BRVCopyRegion(b, dst);

    Box const bounds { std::min(a->bounds.x1, b->bounds.x1), std::max(a->bounds.x2, b->bounds.x2),
                       std::min(a->bounds.y1, b->bounds.y1), std::max(a->bounds.y2, b->bounds.y2) };
    RegionOp<true, true>(dst, a, b, UnionOverlap);
    dst->bounds = bounds;
    return 1;
}

int BRVIntersectRegion(BRVRegion const* a, BRVRegion const* b, BRVRegion* dst)
{
    if (a == b && b == dst)
        return 1;
    if (a->count == 0 || b->count == 0 || !BoundsOverlap(a->bounds, b->bounds)) {
        dst->count = 0;
        SetBounds(dst);
        return 1;
    }
    auto const [left, right] = RegionOp<false, false>(dst, a, b, IntersectOverlap);
    dst->bounds
        = dst->count == 0 ? Box { 0, 0, 0, 0 } : Box { left, right, dst->boxes[0].y1, dst->boxes[dst->count - 1].y2 };
    return 1;
}

int BRVSubtractRegion(BRVRegion const* m, BRVRegion const* s, BRVRegion* dst)
{
    if (m == s && s == dst) {
        dst->count = 0;
        SetBounds(dst);
        return 1;
    }
    if (m->count == 0 || s->count == 0 || !BoundsOverlap(m->bounds, s->bounds))
        return BRVCopyRegion(m, dst);
    RegionOp<true, false>(dst, m, s, SubtractOverlap);
    SetBounds(dst);
    return 1;
}

int BRVXorRegion(BRVRegion const* a, BRVRegion const* b, BRVRegion* dst)
{
    ScratchRegion const aLessB;
    ScratchRegion const bLessA;
    BRVSubtractRegion(a, b, aLessB.get());
    BRVSubtractRegion(b, a, bLessA.get());
    BRVUnionRegion(aLessB.get(), bLessA.get(), dst);
    return 0;
}

void BRVAppendBox(BRVRegion* region, BRVRegionBox const& box)
{
    BoxWriter w { region->boxes, region->count, region->capacity };
    w.Append(box.x1, box.x2, box.y1, box.y2);
    region->boxes = w.boxes;
    region->count = w.count;
    region->capacity = w.capacity;
}

void BRVNormalizeRegion(BRVRegion* region)
{
    // Compacts in place: the writer never passes the reader. A band here is a
    // run of boxes with the same rows; a run that has collapsed to no row may
    // share its y1 with the next.
    BoxWriter w { region->boxes, 0, region->capacity };
    Box const* box = region->boxes;
    Box const* const end = box + region->count;
    int prevBand = 0;
    while (box != end) {
        Box const* bandEnd = box;
        while (bandEnd != end && bandEnd->y1 == box->y1 && bandEnd->y2 == box->y2)
            ++bandEnd;
        int const curBand = w.count;
        for (; box != bandEnd && box->y1 < box->y2; ++box) {
            if (box->x1 >= box->x2)
                continue;
            if (w.count > curBand && w.boxes[w.count - 1].x2 >= box->x1) {
                Box& last = w.boxes[w.count - 1];
                last.x2 = std::max(last.x2, box->x2);
            } else
                w.boxes[w.count++] = *box;
        }
        box = bandEnd;
        if (w.count != curBand)
            prevBand = CoalesceBand(w, prevBand, curBand);
    }
    region->count = w.count;
    SetBounds(region);
}

char const* BRVCheckInvariants(BRVRegion const* region, bool coalesced)
{
    if (char const* const broken = CheckBoxes(region, coalesced))
        return broken;
    if (region->count > 0 && !(TightBounds(region) == region->bounds))
        return "the bounds are not the smallest box around the boxes";
    return nullptr;
}

void PrintTo(BRVRegionBox const& box, std::ostream* out)
{
    *out << "(" << box.x1 << ", " << box.x2 << ", " << box.y1 << ", " << box.y2 << ")";
}

void PrintTo(BRVRegionRect const& rect, std::ostream* out)
{
    *out << "(" << rect.x << ", " << rect.y << ", " << rect.width << ", " << rect.height << ")";
}
