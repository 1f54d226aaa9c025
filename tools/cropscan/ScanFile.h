#pragma once

#include "ScanAnalysis.h"

#include <iosfwd>
#include <string>

namespace cropscan {

// The scan at `path` (PNG or PAM) as grey samples or, from a colour file,
// as red, green and blue planes (a colour file whose pixels are all grey,
// red, green and blue alike or a palette of greys, is read as grey), at
// `resolution` dots per inch; when that is 0, at the file's own (a PNG's
// pHYs) where it gives one from 10 to 10000, else at kDefaultResolution,
// which is said on `warnings`. The resolution taken is the scan's
// `resolution`. An opaque scan is made smaller as it is read, a row at a
// time, as the analysis would make it at that resolution (WorkingFactor):
// the whole scan is never in memory. A scan with transparency is read whole
// with it. What the file loses on the way is said on `warnings`; failures
// throw imagefiles::Failure naming the file.
Scan ReadScan(std::string const& path, double resolution, std::ostream& warnings);
// The same, the file read in `workspace`'s memory.
Scan ReadScan(std::string const& path, double resolution, std::ostream& warnings, Workspace& workspace);

} // namespace cropscan
