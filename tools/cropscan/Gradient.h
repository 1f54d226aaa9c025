#pragma once

#include <cstdint>

namespace cropscan {

// The edge plane of a plane of width x height samples, in one pass: the 3 x
// 3 (Sobel) gradient's magnitude over 4 (within 4 percent), rounded and
// clamped to 255 (so that a sharp step between two tones gives about their
// difference; samples beyond the border repeat the border's), 0 where it is
// `level` or less, and
// 255 where it is a maximum across the edge: at least both neighbours along
// the gradient's direction, rounded to the nearest of 0, 45, 90 and 135
// degrees. Samples on the plane's border are never marked. With `farthest`,
// each sample of `edges` keeps the larger of its own and this plane's.
void EdgePlane(std::uint8_t const* plane, std::int32_t width, std::int32_t height, std::uint8_t level,
               std::uint8_t* edges, bool farthest = false);

} // namespace cropscan
