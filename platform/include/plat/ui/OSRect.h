#pragma once

#include <cstdint>

// The platform's 16-bit rectangle and point, from its older drawing layer,
// in the global namespace as the platform declares them. The host's records
// carry them, and regions report their bounds in one. Bottom and right are
// exclusive.
struct Rect {
    std::int16_t top;
    std::int16_t left;
    std::int16_t bottom;
    std::int16_t right;
};

// Vertical first; as one 32-bit value the horizontal coordinate is the high
// half.
struct Point {
    std::int16_t v;
    std::int16_t h;
};

static_assert(sizeof(Rect) == 8);
static_assert(sizeof(Point) == 4);
