#pragma once

#include <iosfwd>
#include <stdexcept>
#include <string>

namespace imagefiles {

// A failure to report in one line: what went wrong, naming the file
// ("in.ei: No such file or directory"); a tool prints it after its own name
// and exits 1.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A command line that cannot be run: what is wrong with it; a tool prints it
// with the usage and exits 2.
class UsageError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// "file: " and the system's message for `error` (an errno value).
std::string SystemMessage(std::string const& file, int error);

// Whether everything written to `out` reached it; when not, `error` says
// why (the errno of the write that failed, which nothing after it touched).
bool Flushed(std::ostream& out, int& error);

} // namespace imagefiles
