#pragma once

namespace CropPhotos {

// The analysis's diagnostics log: each call formats one line (printf rules,
// cut to a fixed buffer of 1024 bytes) and writes it unchanged to
// "GenPrintf.txt" in the current directory. The first call of a process
// empties the file, later calls append; a file that cannot be opened loses
// the line. Answers the number of characters of the line as written (or
// the formatter's negative answer, writing nothing).
int GenPrintf(char const* format, ...) __attribute__((format(printf, 1, 2)));

// A processor-time stopwatch over the C library's clock.
using TimeUnits = int;
constexpr TimeUnits kTimeUnitsSeconds = 0;
// Any other value.
constexpr TimeUnits kTimeUnitsMilliseconds = 1;

unsigned long Tic();
// The processor time since `start` (a reading of Tic) in seconds, or in
// milliseconds for any non-zero unit; -1.0 when either reading is the
// clock's error value (all bits set).
double Toc(unsigned long start, TimeUnits units);

} // namespace CropPhotos
