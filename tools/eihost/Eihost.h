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
//   info IN.ei                            the headers, read by the host itself
//
// The plug-in is the bundle the build lays out, loaded as an editor loads
// one. Answers the exit status: 0 on success, 1 when the plug-in fails (its
// result code goes to `err`), 2 for anything else. Nothing is left at the
// output path after a failure. The plug-in's alerts reach standard error
// through the platform.
int Run(std::vector<std::string> const& args, std::ostream& out, std::ostream& err);

} // namespace eihost
