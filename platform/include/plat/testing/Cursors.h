#ifndef PLAT_TESTING
#error "plat/testing/ is for tests and tools only"
#endif
#pragma once

#include <cstddef>

namespace plat::ui {
class Cursor;
}

// Test control of the stand-in's cursors (plat/ui/Cursor.h).
namespace plat::testing {

// The current cursor; null when none is.
ui::Cursor const* CurrentCursor();
// How deep the cursor is hidden (0: it shows); unhide below 0 is ignored.
int CursorHideLevel();
// Calls of Cursor::set since the last reset.
std::size_t CursorSetCount();
// Cursors alive, the platform's arrow not counted.
std::size_t LiveCursors();
// No current cursor, hide level 0, set count 0.
void ResetCursors();

} // namespace plat::testing
