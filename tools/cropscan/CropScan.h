#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace cropscan {

// The photo-crop tool, `args` being what follows the program's name:
//
//   SCAN.png|SCAN.pam [--resolution DPI] [--tile N]   the photos on the scan
//   --help, -h                                        the usage, on `out`
//
// Prints one line per photo found on `out`: its corners (top-left,
// top-right, bottom-right, bottom-left before its turn, in pixels from the
// scan's top-left pixel), its turn in degrees and its width x height. A
// photo that turned out to be two is marked "split" and followed by its
// pieces:
//
//   photo 1: (x0, y0) (x1, y1) (x2, y2) (x3, y3) angle A size W x H
//   photo 2 split: ...
//     piece 2.1: ...
//     piece 2.2: ...
//
// Answers the exit status: 0 when the scan was analysed (a blank one prints
// nothing); 1 for a failure, said on `err` in one line naming the file; 2
// for a command line that cannot be run, said with the usage.
int Run(std::vector<std::string> const& args, std::ostream& out, std::ostream& err);

} // namespace cropscan
