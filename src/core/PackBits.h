#pragma once

// The PackBits run-length scheme. A packed stream is a series of packets,
// each led by a header byte h read as a signed number:
//
//   h = 0 .. 127     h + 1 literal bytes follow
//   h = -1 .. -127   the next byte, repeated 1 - h times (2 to 128)
//   h = -128         no operation (never written)
namespace Dravon {

// Packs n source bytes into the destination, which needs room for
// n + ceil(n / 128) bytes; returns the bytes written.
unsigned int PackBytes(void const* source, void* target, unsigned int count);

// Unpacks until n bytes are produced; a packet that would produce more writes
// only up to n, and its source bytes still count as read. Returns the source
// bytes read. For trusted data only: the source is read as far as its packets
// say.
unsigned int UnpackBytes(void const* source, void* target, unsigned int count);

// The same over a source of known length, for data from outside: when the
// packets need more than `sourceLength` bytes, throws the end-of-data error
// (ThrowEndOfData) instead of reading past the source.
unsigned int UnpackBytes(void const* source, unsigned int sourceLength, void* target, unsigned int count);

} // namespace Dravon
