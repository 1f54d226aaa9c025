#include "graphics/CGraphic.h"

namespace Dravon {

CGraphic::~CGraphic() = default;

} // namespace Dravon
