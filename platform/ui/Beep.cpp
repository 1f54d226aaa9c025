/*
 * Counts beeps for tests to read back; the counter is atomic, so threads may beep at once.
 */
#include "plat/ui/Beep.h"

#include <atomic>

#include "plat/testing/Beep.h"

namespace plat::ui {
namespace {

std::atomic<unsigned long> gBeeps{0};

} // namespace

void Beep() { gBeeps.fetch_add(1); }

} // namespace plat::ui

namespace plat::testing {

unsigned long BeepCount() { return plat::ui::gBeeps.load(); }

} // namespace plat::testing
