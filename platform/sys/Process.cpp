#include "plat/sys/Process.h"

#include <cerrno>

namespace plat::sys {

std::string ProcessName()
{
    // The C library keeps the last component of the program's argv[0].
    return program_invocation_short_name;
}

} // namespace plat::sys
