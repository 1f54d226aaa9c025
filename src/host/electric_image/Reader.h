#pragma once

#include <cstdint>

namespace ElectricImage {

struct CodecState;

// Reading one frame of a file into the host's image: ReadStart checks the
// headers, takes the chosen frame and describes the image to the host;
// ReadContinue hands the whole frame over strip by strip; ReadFinish closes
// the file. Each sets state.result.
void ReadStart(CodecState& state);
void ReadContinue(CodecState& state);
void ReadFinish(CodecState& state);

// Reads one row of the chosen frame into `destination`, decoding run-length
// packets; a packet may carry over into the next row. Answers 0, or -30501
// (also left in state.result) when the file gives out.
short ReadRow(CodecState& state, std::uint8_t* destination, std::int32_t width);

} // namespace ElectricImage
