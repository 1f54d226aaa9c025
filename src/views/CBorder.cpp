#include "views/CBorder.h"

namespace Dravon {

CBorder::~CBorder() = default;

} // namespace Dravon
