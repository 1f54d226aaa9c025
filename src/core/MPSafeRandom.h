#pragma once

namespace Dravon {

// One process-wide pseudo-random sequence: the minimal-standard
// multiplicative congruential generator (state := 16807 · state mod
// 2^31 - 1), state 1 at start. Not for concurrent use.

// A seed from 1 to 2,147,483,646 becomes the state; any other seed sets 1.
void MPSafe_SetRandomSeed(long seed);
// Advances the state; answers a number from -32767 to 32766.
short MPSafe_Random();

} // namespace Dravon
