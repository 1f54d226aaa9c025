#ifndef PLAT_TESTING
#error "plat/testing headers are for tests and tools only"
#endif
#pragma once

namespace plat::testing {

// Beeps sounded since the process started (plat/ui/Beep.h).
unsigned long BeepCount();

} // namespace plat::testing
