#pragma once

#include <cstdint>

namespace cropscan {

// The 3 x 3 (Sobel) gradient of a plane of width x height samples, samples
// beyond the border repeating the border's: its magnitude over 4, rounded
// and clamped to 255 (so that a sharp step between two tones gives about
// their difference), and its direction in degrees, y up, folded into [0,
// 180) and rounded to the nearest of 0, 45, 90 and 135, which is all the
// marking of gradient maxima reads of it.
void Gradient(std::uint8_t const* plane, std::int32_t width, std::int32_t height, std::uint8_t* magnitude,
              std::uint8_t* direction);

} // namespace cropscan
