#pragma once

#include <cstdint>

namespace ElectricImage {

struct CodecState;

// Writing the host's image as a one-frame file with run-length-encoded rows:
// WriteStart writes the headers (with a provisional data length) and the
// colour table, WriteContinue encodes every row as the host delivers it, and
// WriteFinish rewrites the headers with the true data length and closes the
// file. Each sets state.result.
void WriteStart(CodecState& state);
void WriteContinue(CodecState& state);
void WriteFinish(CodecState& state);

// Writes one row of `rowSize` bytes to state.file as run and literal
// packets of `unit`-byte units (1 to 4) that end exactly at the row's end.
// Answers 0, or the write's code after showing its message.
short EncodeRow(CodecState& state, std::uint8_t const* row, std::int64_t rowSize, int unit);

} // namespace ElectricImage
