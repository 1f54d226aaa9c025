#pragma once

// Resampling through the host's image services, for filter plug-ins.
//
// Each function first clamps the caller's coordinates (16.16 fixed point;
// 64-bit with the same scaling in the 32Coord forms) into the source's valid
// range, so the host never interpolates outside it, then describes source
// and destination and calls the matching host procedure. For a range lo to
// hi the coordinates kept are
//
//   lo + δ  ..  hi - 1 + δ        δ = 0.5 (method 0), 1/512 (any other)
//
// A one-dimensional call has rows × columns coordinates; a two-dimensional
// call a (vertical, horizontal) pair a destination sample, the vertical one
// clamped to top .. bottom and the horizontal one to left .. right. Zero
// rows or columns leave the coordinates alone. The coordinates are clamped
// in the caller's array.
//
// Each answers the host procedure's result, or paramErr when the record has
// no image services or the table lacks the procedure.

#include <cstdint>

#include "host/HostInterface.h"

short Interpolate1D(FilterRecord* record, Fixed* coords, void* source, void* destination, std::int16_t rows,
                    std::int16_t columns, std::int32_t sourceRowBytes, std::int32_t sourceColBytes,
                    std::int32_t destinationRowBytes, std::int32_t destinationColBytes, std::int16_t low,
                    std::int16_t high, std::int16_t method);

// Several interleaved planes: one call of the host's several-planes
// procedure when its table counts at least 4 procedures; otherwise one call
// of the single-plane procedure a plane, source and destination a byte
// further each time.
short Interpolate1DMulti(FilterRecord* record, Fixed* coords, void* source, void* destination, std::int16_t rows,
                         std::int16_t columns, std::int16_t planes, std::int32_t sourceRowBytes,
                         std::int32_t sourceColBytes, std::int32_t destinationRowBytes,
                         std::int32_t destinationColBytes, std::int16_t low, std::int16_t high,
                         std::int16_t method);

short Interpolate1DMulti32Coord(FilterRecord* record, std::int64_t* coords, void* source, void* destination,
                                std::int32_t rows, std::int32_t columns, std::int16_t planes,
                                std::int32_t sourceRowBytes, std::int32_t sourceColBytes,
                                std::int32_t destinationRowBytes, std::int32_t destinationColBytes,
                                std::int32_t low, std::int32_t high, std::int16_t method);

short Interpolate2D(FilterRecord* record, Fixed* coords, void* source, void* destination, std::int16_t rows,
                    std::int16_t columns, std::int32_t sourceRowBytes, std::int32_t sourceColBytes,
                    std::int32_t destinationRowBytes, std::int32_t destinationColBytes, std::int16_t top,
                    std::int16_t bottom, std::int16_t left, std::int16_t right, std::int16_t method);

short Interpolate2DMulti(FilterRecord* record, Fixed* coords, void* source, void* destination, std::int16_t rows,
                         std::int16_t columns, std::int16_t planes, std::int32_t sourceRowBytes,
                         std::int32_t sourceColBytes, std::int32_t destinationRowBytes,
                         std::int32_t destinationColBytes, std::int16_t top, std::int16_t bottom,
                         std::int16_t left, std::int16_t right, std::int16_t method);

short Interpolate2DMulti32Coord(FilterRecord* record, std::int64_t* coords, void* source, void* destination,
                                std::int32_t rows, std::int32_t columns, std::int16_t planes,
                                std::int32_t sourceRowBytes, std::int32_t sourceColBytes,
                                std::int32_t destinationRowBytes, std::int32_t destinationColBytes,
                                std::int32_t top, std::int32_t bottom, std::int32_t left, std::int32_t right,
                                std::int16_t method);
