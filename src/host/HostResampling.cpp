/*
 * Fills a destination image from a source by way of the procedures in the host's image-services
 * table. Each public function clamps the coordinates in place, then hands over to one of two
 * helpers: CallPlanes for Fixed coordinates and 16-bit bounds, Call32 for 64-bit coordinates and
 * 32-bit bounds. Both helpers look the table up through ServicesWith on each call, so nothing is
 * kept between calls. Clamping comes before the lookup, so the caller's coordinates may have
 * changed even when the answer is kParamErr.
 */
#include "host/HostResampling.h"

#include <cstddef>

namespace {

// Positions of the procedures in the image-services table, from 1.
enum : int {
    // These values are compared with the table's procedure count, so they must follow the table's
    // order; a number too low would let a table pass that ends before the procedure.
    k1D = 1,
    k2D = 2,
    k1DMulti = 3,
    k2DMulti = 4,
    k1DMulti32 = 5,
    k2DMulti32 = 6,
};

// The table of the record, when it has the procedure at the position.
ImageServicesProcs const* ServicesWith(FilterRecord const* record, int position)
{
    if (record == nullptr || record->imageServicesProcs == nullptr)
        return nullptr;
    ImageServicesProcs const* const procs = record->imageServicesProcs;
    // A count of 4 covers positions 1 to 4, so asking for 5 gives nullptr. The count only shows
    // that the slot exists; the procedure in it may still be null, which the callers test
    // themselves.
    return procs->numImageServicesProcs >= position ? procs : nullptr;
}

// Half a sample for method 0, 1/512 of one for the others.
std::int64_t Offset(std::int16_t method) { return method == 0 ? 32768 : 128; }

// Clamps every `stride`-th coordinate from the first into lo + δ ..
// hi - 1 + δ. Compared, never subtracted, so that no coordinate overflows.
template <class Coord>
void Clamp(Coord* coords, std::size_t count, std::size_t stride, std::int64_t lo, std::int64_t hi,
           std::int16_t method)
{
    // Worked in 64 bits. For lo 0 and hi 10, method 0 keeps 32768 .. 622592 (0.5 to 9.5), any
    // other method 128 .. 589952.
    std::int64_t const first = lo * 65536 + Offset(method);
    std::int64_t const last = first + (hi - lo - 1) * 65536;
    for (std::size_t i = 0; i < count; i += stride) {
        // Widening first lets Fixed and 64-bit coordinates share one comparison. The cast back
        // loses nothing for Fixed, since the limits of a non-empty range with 16-bit bounds fit in
        // 16.16.
        std::int64_t const c = coords[i];
        if (c < first)
            coords[i] = static_cast<Coord>(first);
        else if (c > last)
            coords[i] = static_cast<Coord>(last);
    }
}

template <class Coord>
void Clamp1D(Coord* coords, std::int64_t rows, std::int64_t columns, std::int64_t low, std::int64_t high,
             std::int16_t method)
{
    // The sizes are tested before the cast, because a negative product turned into size_t would
    // become an enormous count.
    if (rows >= 1 && columns >= 1 && coords != nullptr)
        Clamp(coords, static_cast<std::size_t>(rows * columns), 1, low, high, method);
}

template <class Coord>
void Clamp2D(Coord* coords, std::int64_t rows, std::int64_t columns, std::int64_t top, std::int64_t bottom,
             std::int64_t left, std::int64_t right, std::int16_t method)
{
    if (rows < 1 || columns < 1 || coords == nullptr)
        return;
    // Two coordinates a sample: 2 rows of 3 columns give a count of 12, with vertical values at
    // indexes 0, 2 .. 10 and horizontal ones at 1, 3 .. 11.
    std::size_t const count = static_cast<std::size_t>(rows * columns) * 2;
    Clamp(coords, count, 2, top, bottom, method);
    // Starting one element later selects the horizontal halves of the pairs, and the count drops
    // by one because one element fewer remains from there.
    Clamp(coords + 1, count - 1, 2, left, right, method);
}

Rect MakeRect(std::int16_t top, std::int16_t left, std::int16_t bottom, std::int16_t right)
{
    return Rect {top, left, bottom, right};
}

// The plain forms: one plane through the single-plane procedure, or several
// through the several-planes one when the table has it, else plane by
// plane.
template <class SinglePlane, class MultiPlane>
short CallPlanes(FilterRecord* record, Fixed* coords, void* source, void* destination, Rect sourceBounds,
                 std::int16_t rows, std::int16_t columns, std::int16_t planes, std::int32_t sourceRowBytes,
                 std::int32_t sourceColBytes, std::int32_t destinationRowBytes, std::int32_t destinationColBytes,
                 std::int16_t method, int singlePosition, int multiPosition, SinglePlane single, MultiPlane multi)
{
    // The destination's bounds start at 0, 0 whatever the source's bounds are, so the destination
    // pointer stands for the first computed sample, not for a position in the source.
    Rect const destinationBounds = MakeRect(0, 0, rows, columns);
    Rect area = destinationBounds;
    // The several-planes procedures come in the table's third and fourth
    // places; a table of fewer than 4 is taken plane by plane.
    if (multiPosition != 0) {
        // The test is for position 4 even in a one-dimensional call, so a table of exactly 3
        // procedures goes plane by plane although its third place exists. multiPosition itself
        // only says whether the several-planes form is wanted.
        if (ImageServicesProcs const* const procs = ServicesWith(record, k2DMulti)) {
            // A table that is long enough but has a null entry here is an error; it does not fall
            // back to the single-plane loop.
            if (procs->*multi == nullptr)
                return kParamErr;
            PSImageMultiPlane from {source, sourceBounds, sourceRowBytes, sourceColBytes, planes};
            PSImageMultiPlane to {destination, destinationBounds, destinationRowBytes, destinationColBytes, planes};
            return (procs->*multi)(&from, &to, &area, coords, method);
        }
    }
    ImageServicesProcs const* const procs = ServicesWith(record, singlePosition);
    if (procs == nullptr || procs->*single == nullptr)
        return kParamErr;
    // The single-plane forms pass 0 for multiPosition and get exactly one pass. With zero or
    // negative planes the loop is not entered and kNoErr is returned.
    int const count = multiPosition != 0 ? planes : 1;
    short result = kNoErr;
    // The first failing plane ends the loop and its result is returned; planes already processed
    // are not undone.
    for (int plane = 0; plane < count && result == kNoErr; ++plane) {
        // Only the start moves from plane to plane; the row and column steps stay the same. With a
        // column step of 3, plane 1 covers bytes 1, 4, 7 and so on, which is why this path needs
        // one-byte samples.
        PSImagePlane from {static_cast<std::uint8_t*>(source) + plane, sourceBounds, sourceRowBytes, sourceColBytes};
        PSImagePlane to {static_cast<std::uint8_t*>(destination) + plane, destinationBounds, destinationRowBytes,
                         destinationColBytes};
        // The procedure gets the area through a non-const pointer, so it is set again for each
        // plane in case the previous call altered it.
        area = destinationBounds;
        result = (procs->*single)(&from, &to, &area, coords, method);
    }
    return result;
}

short Call32(FilterRecord* record, int position, std::int64_t* coords, void* source, void* destination,
             VRect const& sourceBounds, std::int32_t rows, std::int32_t columns, std::int16_t planes,
             std::int32_t sourceRowBytes, std::int32_t sourceColBytes, std::int32_t destinationRowBytes,
             std::int32_t destinationColBytes, std::int16_t method)
{
    ImageServicesProcs const* const procs = ServicesWith(record, position);
    // Any position other than k1DMulti32 selects the two-dimensional procedure, so callers must
    // pass one of the two 32-bit positions. There is no plane-by-plane fallback here: a short
    // table or a null entry ends in kParamErr.
    Interpolate32Proc const proc = procs == nullptr ? nullptr
        : position == k1DMulti32                    ? procs->interpolate1DMulti32Proc
                                                    : procs->interpolate2DMulti32Proc;
    if (proc == nullptr)
        return kParamErr;
    VRect const destinationBounds {0, 0, rows, columns};
    VRect area = destinationBounds;
    // The record can be read here without a test of its own, since a procedure was found and
    // ServicesWith finds none for a null record.
    PSImageMultiPlane32 from {source, sourceBounds, sourceRowBytes, sourceColBytes, planes, record->imageServicesInfo};
    PSImageMultiPlane32 to {destination,         destinationBounds, destinationRowBytes,
                            destinationColBytes, planes,            record->imageServicesInfo};
    return proc(&from, &to, &area, coords, method);
}

} // namespace

short Interpolate1D(FilterRecord* record, Fixed* coords, void* source, void* destination, std::int16_t rows,
                    std::int16_t columns, std::int32_t sourceRowBytes, std::int32_t sourceColBytes,
                    std::int32_t destinationRowBytes, std::int32_t destinationColBytes, std::int16_t low,
                    std::int16_t high, std::int16_t method)
{
    Clamp1D(coords, rows, columns, low, high, method);
    // In one dimension low and high are the left and right of the source bounds, and the rows run
    // from 0 to rows as in the destination. The 0 after k1D turns the several-planes path off, so
    // the last argument is never called.
    return CallPlanes(record, coords, source, destination, MakeRect(0, low, rows, high), rows, columns, 1,
                      sourceRowBytes, sourceColBytes, destinationRowBytes, destinationColBytes, method, k1D, 0,
                      &ImageServicesProcs::interpolate1DProc, &ImageServicesProcs::interpolate1DMultiProc);
}

short Interpolate1DMulti(FilterRecord* record, Fixed* coords, void* source, void* destination, std::int16_t rows,
                         std::int16_t columns, std::int16_t planes, std::int32_t sourceRowBytes,
                         std::int32_t sourceColBytes, std::int32_t destinationRowBytes,
                         std::int32_t destinationColBytes, std::int16_t low, std::int16_t high,
                         std::int16_t method)
{
    Clamp1D(coords, rows, columns, low, high, method);
    // The coordinates were clamped once above and serve all planes, also when CallPlanes has to
    // call the single-plane procedure repeatedly.
    return CallPlanes(record, coords, source, destination, MakeRect(0, low, rows, high), rows, columns, planes,
                      sourceRowBytes, sourceColBytes, destinationRowBytes, destinationColBytes, method, k1D,
                      k1DMulti, &ImageServicesProcs::interpolate1DProc, &ImageServicesProcs::interpolate1DMultiProc);
}

short Interpolate1DMulti32Coord(FilterRecord* record, std::int64_t* coords, void* source, void* destination,
                                std::int32_t rows, std::int32_t columns, std::int16_t planes,
                                std::int32_t sourceRowBytes, std::int32_t sourceColBytes,
                                std::int32_t destinationRowBytes, std::int32_t destinationColBytes,
                                std::int32_t low, std::int32_t high, std::int16_t method)
{
    Clamp1D(coords, rows, columns, low, high, method);
    return Call32(record, k1DMulti32, coords, source, destination, VRect {0, low, rows, high}, rows, columns, planes,
                  sourceRowBytes, sourceColBytes, destinationRowBytes, destinationColBytes, method);
}

short Interpolate2D(FilterRecord* record, Fixed* coords, void* source, void* destination, std::int16_t rows,
                    std::int16_t columns, std::int32_t sourceRowBytes, std::int32_t sourceColBytes,
                    std::int32_t destinationRowBytes, std::int32_t destinationColBytes, std::int16_t top,
                    std::int16_t bottom, std::int16_t left, std::int16_t right, std::int16_t method)
{
    Clamp2D(coords, rows, columns, top, bottom, left, right, method);
    // The bounds are given here as top, left, bottom, right, while this function takes top,
    // bottom, left, right; mixing up the two orders would compile without complaint.
    return CallPlanes(record, coords, source, destination, MakeRect(top, left, bottom, right), rows, columns, 1,
                      sourceRowBytes, sourceColBytes, destinationRowBytes, destinationColBytes, method, k2D, 0,
                      &ImageServicesProcs::interpolate2DProc, &ImageServicesProcs::interpolate2DMultiProc);
}

short Interpolate2DMulti(FilterRecord* record, Fixed* coords, void* source, void* destination, std::int16_t rows,
                         std::int16_t columns, std::int16_t planes, std::int32_t sourceRowBytes,
                         std::int32_t sourceColBytes, std::int32_t destinationRowBytes,
                         std::int32_t destinationColBytes, std::int16_t top, std::int16_t bottom,
                         std::int16_t left, std::int16_t right, std::int16_t method)
{
    Clamp2D(coords, rows, columns, top, bottom, left, right, method);
    return CallPlanes(record, coords, source, destination, MakeRect(top, left, bottom, right), rows, columns, planes,
                      sourceRowBytes, sourceColBytes, destinationRowBytes, destinationColBytes, method, k2D,
                      k2DMulti, &ImageServicesProcs::interpolate2DProc, &ImageServicesProcs::interpolate2DMultiProc);
}

short Interpolate2DMulti32Coord(FilterRecord* record, std::int64_t* coords, void* source, void* destination,
                                std::int32_t rows, std::int32_t columns, std::int16_t planes,
                                std::int32_t sourceRowBytes, std::int32_t sourceColBytes,
                                std::int32_t destinationRowBytes, std::int32_t destinationColBytes,
                                std::int32_t top, std::int32_t bottom, std::int32_t left, std::int32_t right,
                                std::int16_t method)
{
    Clamp2D(coords, rows, columns, top, bottom, left, right, method);
    // The source bounds are the same limits the coordinates were just clamped to, so the two must
    // be changed together.
    return Call32(record, k2DMulti32, coords, source, destination, VRect {top, left, bottom, right}, rows, columns,
                  planes, sourceRowBytes, sourceColBytes, destinationRowBytes, destinationColBytes, method);
}
