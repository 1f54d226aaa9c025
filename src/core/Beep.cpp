/*
 * Both calls forward to the same platform beep, without state.
 */
#include "core/Beep.h"

#include "plat/ui/Beep.h"

namespace Dravon {

void Beep() { plat::ui::Beep(); }
void BadDesktopClickSound() { plat::ui::Beep(); }

} // namespace Dravon
