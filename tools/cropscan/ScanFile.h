#pragma once

#include "ScanAnalysis.h"

#include <iosfwd>
#include <string>

namespace cropscan {

// The scan at `path` (PNG or PAM) as grey samples or, from a colour file,
// as red, green and blue planes; a colour file whose pixels are all grey
// (red, green and blue alike, or a palette of greys) is read as grey. An
// opaque scan at `resolution` is made smaller as it is read, a
// row at a time, as the analysis would make it (WorkingFactor): the whole
// scan is never in memory. A scan with transparency is read whole with it.
// What the file loses on the way is said on `warnings`; failures throw
// imagefiles::Failure naming the file.
Scan ReadScan(std::string const& path, double resolution, std::ostream& warnings);

} // namespace cropscan
