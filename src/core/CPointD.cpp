/*
 * Writes a point to a stream as text, such as (1.5, -2).
 */
#include "core/CPointD.h"

#include <ostream>

namespace Dravon {

void PrintTo(CPointD const& point, std::ostream* out) { *out << "(" << point.x << ", " << point.y << ")"; }

} // namespace Dravon
