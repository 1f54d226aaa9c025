#pragma once

// Runs byte-coded sequences of Dravon::CRegion operations on four regions
// and, side by side, on a pixel-set model of each, comparing the two after
// every step. The random test and the fuzz target share it.
//
// Each step is written down as the C++ statement it ran, so a failing
// sequence prints as code that pastes into a test:
//
//     CRegion r[4];
//     r[1] = CRegion(CRectL(3, 4, 20, 9));
//     CRegion::UnionF(r[1], r[0], r[0]);
//     ...
//
// In full-range mode the coordinates are arbitrary 32-bit values, which the
// model cannot follow; then each step is checked against what it must keep
// whatever the saturation (the banded form, union and intersection bounding
// their operands, a difference missing what it subtracts).

#include <algorithm>
#include <bit>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <type_traits>

#include "core/CPointL.h"
#include "core/CRectL.h"
#include "core/NumericUtilities.h"
#include "graphics/BRVRegion.h"
#include "graphics/CRegion.h"
#include "support/HarnessCode.h"

namespace RegionScript {

using Dravon::CPointL;
using Dravon::CRectL;
using Dravon::CRegion;

DRAVON_HARNESS_CODE_BEGIN
// A set of pixels inside a fixed window of 128 × 128, which the script keeps
// its shapes well within: one 128-bit mask per row, bit i for x = kLow + i.
class PixelSet {
public:
    static constexpr int kLow = -48;
    static constexpr int kHigh = 80;

    static bool InWindow(int x, int y) { return x >= kLow && x < kHigh && y >= kLow && y < kHigh; }
    bool Has(int x, int y) const { return InWindow(x, y) && (mRows[y - kLow] >> (x - kLow) & 1) != 0; }

    static PixelSet None() { return PixelSet(); }

    // The rectangle's pixels inside the window.
    static PixelSet Rectangle(CRectL const& rect)
    {
        PixelSet set;
        Row const mask = Columns(rect);
        for (int y = std::max(rect.top, kLow); mask != 0 && y < std::min(rect.bottom, kHigh); ++y)
            set.mRows[y - kLow] = mask;
        return set;
    }

    PixelSet operator|(PixelSet const& other) const
    {
        return Combine(other, [](Row a, Row b) { return a | b; });
    }
    PixelSet operator&(PixelSet const& other) const
    {
        return Combine(other, [](Row a, Row b) { return a & b; });
    }
    PixelSet operator^(PixelSet const& other) const
    {
        return Combine(other, [](Row a, Row b) { return a ^ b; });
    }
    PixelSet operator-(PixelSet const& other) const
    {
        return Combine(other, [](Row a, Row b) { return a & ~b; });
    }
    // Whether any pixel of the rectangle is in the set.
    bool Meets(CRectL const& rect) const
    {
        Row const mask = Columns(rect);
        for (int y = std::max(rect.top, kLow); mask != 0 && y < std::min(rect.bottom, kHigh); ++y) {
            if ((mRows[y - kLow] & mask) != 0)
                return true;
        }
        return false;
    }
    bool operator==(PixelSet const& other) const
    {
        for (int i = 0; i < kSide; ++i) {
            if (mRows[i] != other.mRows[i])
                return false;
        }
        return true;
    }
    bool Empty() const
    {
        for (Row const row : mRows) {
            if (row != 0)
                return false;
        }
        return true;
    }

    // Pixel p of the result is pixel p - (dx, dy) of this set.
    PixelSet Moved(int dx, int dy) const
    {
        PixelSet moved;
        for (int i = 0; i < kSide; ++i) {
            if (i - dy >= 0 && i - dy < kSide)
                moved.mRows[i] = Shift(mRows[i - dy], dx);
        }
        return moved;
    }

    // Erosion (positive amounts) or dilation (negative) by the amount on each
    // side, horizontally first.
    PixelSet Inset(int dx, int dy) const
    {
        PixelSet across = *this;
        if (dx != 0) {
            for (int i = 0; i < kSide; ++i) {
                Row row = mRows[i];
                for (int k = 1; k <= std::abs(dx); ++k)
                    row = dx > 0 ? row & Shift(mRows[i], k) & Shift(mRows[i], -k)
                                 : row | Shift(mRows[i], k) | Shift(mRows[i], -k);
                across.mRows[i] = row;
            }
        }
        if (dy == 0)
            return across;
        PixelSet down;
        for (int i = 0; i < kSide; ++i) {
            Row row = across.mRows[i];
            for (int k = 1; k <= std::abs(dy); ++k) {
                Row const above = i - k >= 0 ? across.mRows[i - k] : 0;
                Row const below = i + k < kSide ? across.mRows[i + k] : 0;
                row = dy > 0 ? row & above & below : row | above | below;
            }
            down.mRows[i] = row;
        }
        return down;
    }

    // The smallest rectangle around the pixels; zero when there is none.
    CRectL Bounds() const
    {
        CRectL bounds(kHigh, kHigh, kLow, kLow);
        for (int i = 0; i < kSide; ++i) {
            Row const row = mRows[i];
            if (row == 0)
                continue;
            int const low = std::uint64_t(row) ? std::countr_zero(std::uint64_t(row))
                                               : 64 + std::countr_zero(std::uint64_t(row >> 64));
            int const high = row >> 64 ? 128 - std::countl_zero(std::uint64_t(row >> 64))
                                       : 64 - std::countl_zero(std::uint64_t(row));
            bounds = CRectL(std::min(bounds.left, kLow + low), std::min(bounds.top, kLow + i),
                            std::max(bounds.right, kLow + high), kLow + i + 1);
        }
        return Empty() ? CRectL() : bounds;
    }

    std::size_t Count() const
    {
        std::size_t count = 0;
        for (Row const row : mRows)
            count += std::popcount(std::uint64_t(row)) + std::popcount(std::uint64_t(row >> 64));
        return count;
    }

    // The set of the pixels of the area for which the test holds.
    template <class F>
    static PixelSet Map(CRectL const& area, F has)
    {
        PixelSet set;
        for (int y = std::max(area.top, kLow); y < std::min(area.bottom, kHigh); ++y) {
            for (int x = std::max(area.left, kLow); x < std::min(area.right, kHigh); ++x) {
                if (has(x, y))
                    set.mRows[y - kLow] |= Row(1) << (x - kLow);
            }
        }
        return set;
    }

private:
    using Row = unsigned __int128;
    static constexpr int kSide = kHigh - kLow;
    static_assert(kSide == 128);

    // The bits of the rectangle's columns inside the window; 0 when none.
    static Row Columns(CRectL const& rect)
    {
        int const left = std::max(rect.left, kLow) - kLow;
        int const right = std::min(rect.right, kHigh) - kLow;
        if (left >= right)
            return 0;
        return (right - left == kSide ? ~Row(0) : (Row(1) << (right - left)) - 1) << left;
    }

    // Moves the pixels of a row by dx (right when positive).
    static Row Shift(Row row, int dx)
    {
        if (dx >= kSide || dx <= -kSide)
            return 0;
        return dx >= 0 ? row << dx : row >> -dx;
    }

    template <class F>
    PixelSet Combine(PixelSet const& other, F f) const
    {
        PixelSet set;
        for (int i = 0; i < kSide; ++i)
            set.mRows[i] = f(mRows[i], other.mRows[i]);
        return set;
    }

    Row mRows[kSide] = {};
};
DRAVON_HARNESS_CODE_END

// Reads the script's bytes; zeros once they run out.
class Reader {
public:
    Reader(std::uint8_t const* data, std::size_t size) : mData(data), mSize(size) { }
    bool AtEnd() const { return mPosition >= mSize; }
    std::uint8_t Byte() { return mPosition < mSize ? mData[mPosition++] : 0; }
    int In(int low, int high) { return low + Byte() % (high - low); }
    int Any()
    {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i)
            value = value << 8 | Byte();
        return int(value);
    }

private:
    std::uint8_t const* mData;
    std::size_t mSize;
    std::size_t mPosition = 0;
};

class Runner {
public:
    static constexpr int kSlots = 4;

    // With `logging`, every step is written down as it runs (the failure
    // then reads as code); without, nothing is, and the run is quicker.
    Runner(bool fullRange, bool logging) : mFullRange(fullRange), mLogging(logging)
    {
        Log([] { return "CRegion r[4];"; });
    }

    // Runs steps until the bytes run out or a check fails; answers the
    // failure (with the steps so far), or an empty string.
    std::string Run(Reader& reader)
    {
        while (!reader.AtEnd() && mFailure.empty())
            Step(reader);
        if (mFailure.empty())
            return {};
        return mLog.str() + "// " + mFailure + "\n";
    }

private:
    // Shapes start in [-4, 40). One that comes within kMargin of the model's
    // window or grows past kLargest is emptied, so that no step can take a
    // shape out of the window.
    static constexpr int kMargin = 8;
    static constexpr int kLargest = 32;

    std::string Slot(int i) const { return "r[" + std::to_string(i) + "]"; }

    static std::string Code(CRectL const& r)
    {
        return "CRectL(" + std::to_string(r.left) + ", " + std::to_string(r.top) + ", " + std::to_string(r.right) + ", "
            + std::to_string(r.bottom) + ")";
    }
    static std::string Code(CPointL const& p)
    {
        return "CPointL(" + std::to_string(p.x) + ", " + std::to_string(p.y) + ")";
    }

    int Coordinate(Reader& reader) { return mFullRange ? reader.Any() : reader.In(-4, 40); }
    int Amount(Reader& reader) { return mFullRange ? reader.Any() : reader.In(-4, 5); }

    CRectL Rectangle(Reader& reader)
    {
        // Inverted and empty rectangles included.
        return CRectL(Coordinate(reader), Coordinate(reader), Coordinate(reader), Coordinate(reader));
    }

    static PixelSet ModelOf(CRectL const& rect)
    {
        return rect.IsEmpty() ? PixelSet::None() : PixelSet::Rectangle(rect);
    }

    void Step(Reader& reader)
    {
        int const kind = reader.Byte() % 16;
        int const a = reader.Byte() % kSlots;
        int const b = reader.Byte() % kSlots;
        int const c = reader.Byte() % kSlots;
        switch (kind) {
        case 0:
        case 1: {
            CRectL const rect = Rectangle(reader);
            switch (reader.Byte() % 4) {
            case 0:
                mRegions[a] = CRegion(rect);
                Log([&] { return Slot(a) + " = CRegion(" + Code(rect) + ");"; });
                break;
            case 1:
                mRegions[a] = CRegion(rect.left, rect.top, rect.right, rect.bottom);
                Log([&] { return Slot(a) + " = CRegion(" + Code(rect).substr(7) + ";"; });
                break;
            case 2:
                mRegions[a].SetRectangle(rect);
                Log([&] { return Slot(a) + ".SetRectangle(" + Code(rect) + ");"; });
                break;
            default:
                mRegions[a] = rect;
                Log([&] { return Slot(a) + " = " + Code(rect) + ";"; });
                break;
            }
            Model(a, [&] { return ModelOf(rect); });
            break;
        }
        case 2:
        case 3:
        case 4:
        case 5: {
            using Operation = bool (*)(CRegion const&, CRegion const&, CRegion&);
            Operation const operations[] = { CRegion::UnionF, CRegion::IntersectF, CRegion::DifferenceF,
                                             CRegion::XOrF };
            char const* const names[] = { "UnionF", "IntersectF", "DifferenceF", "XOrF" };
            int const which = kind - 2;
            PixelSet const& ma = mModels[a];
            PixelSet const& mb = mModels[b];
            PixelSet const result = which == 0 ? ma | mb : which == 1 ? ma & mb : which == 2 ? ma - mb : ma ^ mb;
            CRegion const oldA(mRegions[a]);
            CRegion const oldB(mRegions[b]);
            if (reader.Byte() % 4 == 0) {
                mRegions[c] = CRegion(mRegions[a], mRegions[b], operations[which]);
                Log([&] {
                    return Slot(c) + " = CRegion(" + Slot(a) + ", " + Slot(b) + ", CRegion::" + names[which] + ");";
                });
            } else {
                bool const answer = operations[which](mRegions[a], mRegions[b], mRegions[c]);
                Log([&] {
                    return std::string("CRegion::") + names[which] + "(" + Slot(a) + ", " + Slot(b) + ", " + Slot(c)
                        + ");";
                });
                Expect(answer == !mRegions[c].IsEmpty(), "the answer says whether the result has anything in it");
            }
            Model(c, [&] { return result; });
            if (mFullRange)
                CheckAlgebra(which, oldA, oldB, mRegions[c]);
            break;
        }
        case 6:
            if (reader.Byte() % 2) {
                mRegions[a] = mRegions[b];
                Log([&] { return Slot(a) + " = " + Slot(b) + ";"; });
            } else {
                CRegion const copy(mRegions[b]);
                mRegions[a] = copy;
                Log([&] { return Slot(a) + " = CRegion(" + Slot(b) + ");"; });
            }
            Model(a, [&] { return mModels[b]; });
            break;
        case 7:
        case 8: {
            int const dx = Amount(reader);
            int const dy = Amount(reader);
            bool const offset = kind == 7;
            if (offset)
                mRegions[a].Offset(dx, dy);
            else
                mRegions[a].Inset(dx, dy);
            Log([&] {
                return Slot(a) + (offset ? ".Offset(" : ".Inset(") + std::to_string(dx) + ", " + std::to_string(dy)
                    + ");";
            });
            Model(a, [&] { return offset ? mModels[a].Moved(dx, dy) : mModels[a].Inset(dx, dy); });
            break;
        }
        case 9: {
            CRectL const outer = Rectangle(reader);
            CRectL const inner = Rectangle(reader);
            mRegions[a].SetFrame(outer, inner);
            Log([&] { return Slot(a) + ".SetFrame(" + Code(outer) + ", " + Code(inner) + ");"; });
            Model(a, [&] { return ModelOf(outer) - ModelOf(inner); });
            break;
        }
        case 10: {
            CPointL const origin(Coordinate(reader), Coordinate(reader));
            CPointL const count = mFullRange ? CPointL(reader.In(-1, 20), reader.In(-1, 20))
                                             : CPointL(reader.In(-1, 4), reader.In(-1, 4));
            CPointL const size = mFullRange ? CPointL(reader.Any(), reader.Any())
                                            : CPointL(reader.In(-1, 9), reader.In(-1, 9));
            CPointL const gap = CPointL(Amount(reader), Amount(reader));
            mRegions[a].SetGrid(origin, count, size, gap);
            Log([&] {
                return Slot(a) + ".SetGrid(" + Code(origin) + ", " + Code(count) + ", " + Code(size) + ", " + Code(gap)
                    + ");";
            });
            Model(a, [&] {
                PixelSet grid = PixelSet::None();
                for (int row = 0; row < count.y; ++row) {
                    for (int column = 0; column < count.x; ++column) {
                        int const left = origin.x + column * (size.x + gap.x);
                        int const top = origin.y + row * (size.y + gap.y);
                        grid = grid | ModelOf(CRectL(left, top, left + size.x, top + size.y));
                    }
                }
                return grid;
            });
            break;
        }
        case 11: {
            bool const inside = reader.Byte() % 2;
            mRegions[a].CreateOutline(inside);
            Log([&] { return Slot(a) + ".CreateOutline(" + (inside ? "true" : "false") + ");"; });
            Model(a, [&] {
                PixelSet const& m = mModels[a];
                PixelSet const moved[] = { m.Moved(-1, 0), m.Moved(0, -1), m.Moved(1, 0), m.Moved(0, 1) };
                return inside ? m - (m & moved[0] & moved[1] & moved[2] & moved[3])
                              : (m | moved[0] | moved[1] | moved[2] | moved[3]) - m;
            });
            break;
        }
        case 12:
            mRegions[a].SetEmpty();
            Log([&] { return Slot(a) + ".SetEmpty();"; });
            Model(a, [&] { return PixelSet::None(); });
            break;
        case 13: {
            // Through a holder of the band library and back.
            CBRVRegion* holder = mRegions[b].GetBrvRgn(nullptr);
            if (reader.Byte() % 2) {
                mRegions[a] = CRegion(holder);
                Log([&] {
                    return "{ CBRVRegion* holder = " + Slot(b) + ".GetBrvRgn(nullptr); " + Slot(a)
                        + " = CRegion(holder); Rgn_Dispose(holder); }";
                });
            } else {
                mRegions[a] = holder;
                Log([&] {
                    return "{ CBRVRegion* holder = " + Slot(b) + ".GetBrvRgn(nullptr); " + Slot(a)
                        + " = holder; Rgn_Dispose(holder); }";
                });
            }
            Rgn_Dispose(holder);
            Model(a, [&] { return mModels[b]; });
            break;
        }
        case 14: {
            // New bounds a whole multiple of the old size, so that every
            // pixel becomes a block of pixels.
            CPointL const to(Coordinate(reader), Coordinate(reader));
            CRectL const bounds = mRegions[a].GetBounds();
            int const room = std::max(bounds.Width(), bounds.Height());
            int const k = mFullRange || (reader.Byte() % 2 && std::max(to.x, to.y) + 2 * room <= PixelSet::kHigh - kMargin) ? 2 : 1;
            CRectL const scaled(to.x, to.y, int(to.x + std::int64_t(k) * bounds.Width()),
                                int(to.y + std::int64_t(k) * bounds.Height()));
            if (mFullRange || reader.Byte() % 2) {
                mRegions[a].SetBounds(scaled);
                Log([&] { return Slot(a) + ".SetBounds(" + Code(scaled) + ");"; });
            } else {
                mRegions[a].Map(bounds, scaled, Dravon::RoundF);
                Log([&] { return Slot(a) + ".Map(" + Code(bounds) + ", " + Code(scaled) + ", RoundF);"; });
            }
            Model(a, [&] {
                PixelSet const& m = mModels[a];
                CRectL const old = m.Bounds();
                // Pixels of the old bounds land in k × k blocks from `to`.
                auto const end = [k](int start, int length) {
                    return int(std::min<std::int64_t>(start + std::int64_t(k) * length, INT32_MAX));
                };
                CRectL const area(to.x, to.y, end(to.x, old.Width()), end(to.y, old.Height()));
                return PixelSet::Map(area, [&](int x, int y) {
                    int const dx = x - to.x;
                    int const dy = y - to.y;
                    return !old.IsEmpty() && dx >= 0 && dy >= 0 && m.Has(old.left + dx / k, old.top + dy / k);
                });
            });
            break;
        }
        default: {
            CPointL const point(Coordinate(reader), Coordinate(reader));
            double const fractions[] = { 0.0, 0.5, 1.0 };
            double const fx = fractions[reader.Byte() % 3];
            double const fy = fractions[reader.Byte() % 3];
            bool const floor = reader.Byte() % 2;
            mRegions[a].SetLoc(point, fx, fy, floor ? Dravon::FloorF : Dravon::RoundF);
            Log([&] {
                return Slot(a) + ".SetLoc(" + Code(point) + ", " + std::to_string(fx) + ", " + std::to_string(fy)
                    + ", " + (floor ? "FloorF" : "RoundF") + ");";
            });
            Model(a, [&] {
                CRectL const bounds = mModels[a].Bounds();
                auto const anchor = [&](double f, int low, int high) {
                    double const exact = f * (high - low) + low;
                    return int(floor ? Dravon::FloorF(exact) : Dravon::RoundF(exact));
                };
                return mModels[a].Moved(point.x - anchor(fx, bounds.left, bounds.right),
                                        point.y - anchor(fy, bounds.top, bounds.bottom));
            });
            break;
        }
        }
        for (int i = 0; i < kSlots && mFailure.empty(); ++i)
            Check(i, reader);
    }

    // The line is made only while logging.
    template <class Line>
    void Log(Line const& line)
    {
        if (mLogging)
            mLog << line() << "\n";
    }

    // Sets a slot's model, which full-range runs have no use for.
    template <class Make>
    void Model(int slot, Make make)
    {
        if (!mFullRange)
            mModels[slot] = make();
    }

    // `what` is the text of the failure, or a function that makes it (made
    // only when the check fails).
    template <class What>
    void Expect(bool condition, What const& what)
    {
        if (!condition && mFailure.empty()) {
            if constexpr (std::is_invocable_v<What const&>)
                mFailure = what();
            else
                mFailure = what;
        }
    }

    static std::string Describe(CRegion const& region)
    {
        std::ostringstream out;
        PrintTo(region, &out);
        return out.str();
    }

    void Check(int i, Reader& reader)
    {
        CRegion& region = mRegions[i];
        auto const name = [&] { return Slot(i) + " "; };
        char const* const broken = BRVCheckInvariants(region.Rgn());
        Expect(broken == nullptr, [&] { return name() + (broken ? broken : ""); });
        Expect(region.CheckInvariants() == (broken == nullptr), [&] { return name() + "CheckInvariants agrees"; });
        if (mFullRange)
            return;

        // Paint the region's boxes and compare pixel sets: with the record
        // in its canonical form, equal sets mean equal box lists.
        PixelSet const& model = mModels[i];
        BRVRegion const* const record = region.Rgn();
        PixelSet painted = PixelSet::None();
        for (int k = 0; k < record->count; ++k) {
            BRVRegionBox const& box = record->boxes[k];
            if (box.x1 % 100 || box.x2 % 100 || box.y1 % 100 || box.y2 % 100) {
                Expect(false, [&] { return name() + "has an edge between pixels: " + Describe(region); });
                return;
            }
            CRectL const pixels(box.x1 / 100, box.y1 / 100, box.x2 / 100, box.y2 / 100);
            if (!PixelSet::InWindow(pixels.left, pixels.top) || !PixelSet::InWindow(pixels.right - 1, pixels.bottom - 1)) {
                Expect(false, [&] { return name() + "has a box outside the model's window: " + Describe(region); });
                return;
            }
            painted = painted | PixelSet::Rectangle(pixels);
        }
        Expect(painted == model,
               [&] { return name() + "covers other pixels than the model: " + Describe(region); });
        CRectL const bounds = model.Bounds();
        Expect(region.GetBounds() == bounds, [&] { return name() + "bounds differ from the model's"; });
        Expect(region.IsEmpty() == model.Empty(), [&] { return name() + "IsEmpty differs"; });
        bool const rectangle = model.Count() == std::size_t(bounds.Width()) * std::size_t(bounds.Height());
        Expect(region.IsRectangle() == rectangle, [&] { return name() + "IsRectangle differs"; });
        Expect(region.IsComplex() == !rectangle, [&] { return name() + "IsComplex differs"; });

        // Probes: a point and a rectangle.
        CPointL const point(reader.In(-8, 48), reader.In(-8, 48));
        Expect(region.Contains(point) == model.Has(point.x, point.y),
               [&] { return name() + "contains " + Code(point) + " wrongly"; });
        CRectL const probe(reader.In(-8, 48), reader.In(-8, 48), reader.In(-8, 48), reader.In(-8, 48));
        Expect(region.Contains(probe) == model.Meets(probe),
               [&] { return name() + "meets " + Code(probe) + " wrongly"; });

        // A shape near the window's edge could leave the model behind.
        if (!model.Empty()
            && (bounds.left < PixelSet::kLow + kMargin || bounds.top < PixelSet::kLow + kMargin
                || bounds.right > PixelSet::kHigh - kMargin || bounds.bottom > PixelSet::kHigh - kMargin
                || bounds.Width() > kLargest || bounds.Height() > kLargest)) {
            region.SetEmpty();
            mModels[i] = PixelSet::None();
            Log([&] { return Slot(i) + ".SetEmpty();"; });
        }
    }

    // What a set operation keeps whatever the coordinates.
    void CheckAlgebra(int which, CRegion const& a, CRegion const& b, CRegion const& result)
    {
        auto const within = [](CRegion const& inner, CRegion const& outer) {
            CRegion outside;
            return !CRegion::DifferenceF(inner, outer, outside);
        };
        auto const apart = [](CRegion const& one, CRegion const& other) {
            CRegion both;
            return !CRegion::IntersectF(one, other, both);
        };
        CRegion const both(a, b, CRegion::IntersectF);
        CRegion const either(a, b, CRegion::UnionF);
        switch (which) {
        case 0:
            Expect(within(a, result) && within(b, result) && within(result, either) && result.Equals(either),
                   "a union holds both operands and nothing else");
            break;
        case 1:
            Expect(within(result, a) && within(result, b) && result.Equals(both),
                   "an intersection lies in both operands");
            break;
        case 2:
            Expect(within(result, a) && apart(result, b) && within(a, CRegion(result, b, CRegion::UnionF)),
                   "a difference is a without b");
            break;
        default:
            Expect(within(result, either) && apart(result, both)
                       && within(either, CRegion(result, both, CRegion::UnionF)),
                   "a symmetric difference is the union without the intersection");
            break;
        }
    }

    bool mFullRange;
    bool mLogging;
    CRegion mRegions[kSlots];
    PixelSet mModels[kSlots] = { PixelSet::None(), PixelSet::None(), PixelSet::None(), PixelSet::None() };
    std::ostringstream mLog;
    std::string mFailure;
};

// Runs a whole script; the first byte chooses the mode (its low bit: full
// range). A script that fails runs again, written down, so that the failure
// reads as the code that made it.
inline std::string RunScript(std::uint8_t const* data, std::size_t size)
{
    if (size == 0)
        return {};
    auto const run = [&](bool logging) {
        Reader reader(data + 1, size - 1);
        Runner runner(data[0] & 1, logging);
        return runner.Run(reader);
    };
    return run(false).empty() ? std::string() : run(true);
}

} // namespace RegionScript
