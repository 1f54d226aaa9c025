#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace bench_images {

// The kinds of content the codec benchmarks run over:
//   flat    one colour: the longest runs, the fewest packets;
//   photo   smooth light with sensor noise, clipped to the sample range:
//           long literals, with runs where highlights and shadows clip, as
//           in a photograph;
//   noise   random samples: one long literal after another;
//   dense   a unit, then a pair of equal units, over and over: a literal of
//           one and a run of two, the most packets a row can hold.
enum class Content { kFlat, kPhoto, kNoise, kDense };

char const* Name(Content content);
// The content named `name`; false for an unknown name.
bool Parse(std::string const& name, Content& content);

// Interleaved samples, `channels` a pixel, rows top down; the same for the
// same arguments on every run.
std::vector<std::uint8_t> Pixels(Content content, int width, int height, int channels);

} // namespace bench_images
