#pragma once

#include <cstdint>
#include <vector>

namespace cropcorpus {

// The samples saved as a baseline JPEG at `quality` (1 to 100) and decoded
// again, in place, as a scanner's JPEG file comes back: 8 x 8 blocks
// quantised, colour in YCbCr with its chroma at half resolution each way.
// `channels` is 1 (grey) or 3 (red, green, blue interleaved). libjpeg's
// exact integer transforms: the same samples on every machine.
void JpegRoundTrip(std::vector<std::uint8_t>& samples, int width, int height, int channels, int quality);

} // namespace cropcorpus
