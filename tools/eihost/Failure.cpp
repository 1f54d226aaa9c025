/*
 * Joins a file's name and the system's words for an error number.
 */
#include "Failure.h"

#include <cstring>

namespace eihost {

std::string SystemMessage(std::string const& file, int error)
{
    return file + ": " + std::strerror(error);
}

} // namespace eihost
