#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace eihost {

// The command-line host, `args` being what follows the program's name:
//
//   read IN.ei OUT.(png|pam) [--silent]   one frame through the plug-in
//   write IN.(png|pam) OUT.ei             the image through the plug-in
//   info IN.ei                            the headers, read by the host itself
//
// Answers the exit status: 0 on success, 1 when the plug-in fails (its
// result code goes to `err`), 2 for anything else. Nothing is left at the
// output path after a failure. The plug-in's alerts reach standard error
// through the platform.
int Run(std::vector<std::string> const& args, std::ostream& out, std::ostream& err);

} // namespace eihost
