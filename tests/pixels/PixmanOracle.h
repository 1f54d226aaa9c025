#pragma once

#include <pixman.h>

#include <cstdint>

namespace dravon_test {

// pixman's IN of an a8 image by a solid a8 of value `level`, in place: each
// byte b becomes level * b / 255, rounded. The stride is a multiple of 4.
inline void PixmanInSolid(std::uint8_t* bytes, int width, int height, int stride, std::uint8_t level)
{
    alignas(4) std::uint8_t solid[4] = {level, 0, 0, 0};
    pixman_image_t* const source =
        pixman_image_create_bits(PIXMAN_a8, 1, 1, reinterpret_cast<std::uint32_t*>(solid), 4);
    pixman_image_set_repeat(source, PIXMAN_REPEAT_NORMAL);
    pixman_image_t* const destination =
        pixman_image_create_bits(PIXMAN_a8, width, height, reinterpret_cast<std::uint32_t*>(bytes), stride);
    pixman_image_composite32(PIXMAN_OP_IN, source, nullptr, destination, 0, 0, 0, 0, 0, 0, width, height);
    pixman_image_unref(destination);
    pixman_image_unref(source);
}

} // namespace dravon_test
