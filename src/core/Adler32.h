#pragma once

#include <cstddef>
#include <cstdint>

namespace Dravon {

// The Adler-32 checksum (RFC 1950): two sums modulo 65521 over the bytes,
// the low 16 bits the sum of the bytes plus one, the high 16 bits the sum of
// those running sums. Called as zlib's: start from 1 (or from a null
// buffer, which answers 1), and pass each result back in to go on with the
// next piece.
//
// On x86-64 the first call picks the routine for the process through one
// slot, by the processor's features, and keeps it:
//
//   slot --> Adler32Resolve --first call--> Adler32AVX2Dispatch (AVX2: < 64
//                                             |                  bytes scalar)
//                                             +-> Adler32Scalar   (otherwise)
//
// Elsewhere adler32 is the scalar routine.
using Adler32Function = std::uint32_t (*)(std::uint32_t adler, void const* buffer, std::size_t length);

std::uint32_t adler32(std::uint32_t adler, void const* buffer, std::size_t length);

// The slot's first target: stores the choice in the slot and passes the
// call on.
std::uint32_t Adler32Resolve(std::uint32_t adler, void const* buffer, std::size_t length);
// Where adler32 goes now: Adler32Resolve until the first call.
Adler32Function Adler32Target();

// 16 bytes per step, reduced every 5552 bytes (the most for which the sums
// cannot overflow 32 bits); short input byte by byte.
std::uint32_t Adler32Scalar(std::uint32_t adler, void const* buffer, std::size_t length);

#if defined(__x86_64__)
std::uint32_t Adler32AVX2Dispatch(std::uint32_t adler, void const* buffer, std::size_t length);
// 32 bytes per step with 256-bit vectors; the processor must have AVX2. A
// length of 0 answers `adler` as it is.
std::uint32_t Adler32AVX2(std::uint32_t adler, void const* buffer, std::size_t length);
// The processor has AVX2 and the system saves its registers (asked once).
bool Adler32AVX2_IsEnabled();
#endif

} // namespace Dravon
