#include "Failure.h"

#include <cstring>

namespace imagefiles {

std::string SystemMessage(std::string const& file, int error)
{
    return file + ": " + std::strerror(error);
}

} // namespace imagefiles
