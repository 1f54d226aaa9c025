/*
 * Supplies the default Reset, which does nothing, and the destructor.
 */
#include "graphics/CCursor.h"

namespace Dravon {

CCursor::~CCursor() = default;

void CCursor::Reset() {}

} // namespace Dravon
