#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace eihost {

// The command-line host, `args` being what follows the program's name:
//
//   read IN.ei OUT.(png|pam) [--frame N | --cancel] [--silent]
//                                         one frame through the plug-in; a
//                                         file of several frames is read at
//                                         its first, or the frame dialog is
//                                         answered with N and Return, or
//                                         with Escape
//   write IN.(png|pam) OUT.ei             the image through the plug-in
//   info IN.ei                            the headers, read and checked by
//                                         the host itself
//   --help, -h                            the usage, on `out`
//
// The plug-in is loaded from the bundle --bundle DIR names, else
// $EIHOST_BUNDLE, else ElectricImage.bundle beside the program. Images stream
// through the host a strip at a time; the output appears, whole, only when
// everything went well.
//
// Answers the exit status: 0 on success; 1 for a failure, said on `err` in
// one line naming the file ("eihost: in.ei: No such file or directory", or
// the plug-in's words with its result code); 2 for a command line that
// cannot be run, said with the usage.
int Run(std::vector<std::string> const& args, std::ostream& out, std::ostream& err);

} // namespace eihost
