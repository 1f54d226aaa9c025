#include "Failure.h"

#include <cerrno>
#include <cstring>
#include <ostream>

namespace imagefiles {

std::string SystemMessage(std::string const& file, int error)
{
    return file + ": " + std::strerror(error);
}

bool Flushed(std::ostream& out, int& error)
{
    error = errno;
    if (!out.fail()) {
        errno = 0;
        out.flush();
        error = errno;
    }
    if (!out.fail())
        return true;
    if (error == 0)
        error = EIO;
    return false;
}

} // namespace imagefiles
