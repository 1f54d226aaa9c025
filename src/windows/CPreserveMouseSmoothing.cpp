/*
 * The setting is read before it is changed, so nested scopes restore correctly as long as the
 * innermost ends first.
 */
#include "windows/CPreserveMouseSmoothing.h"

#include "plat/ui/MouseCoalescing.h"

namespace Dravon {

CPreserveMouseSmoothing::CPreserveMouseSmoothing(bool turnOff) : mWasCoalescing(plat::ui::isMouseCoalescingEnabled())
{
    if (turnOff)
        plat::ui::setMouseCoalescingEnabled(false);
}

CPreserveMouseSmoothing::~CPreserveMouseSmoothing() { plat::ui::setMouseCoalescingEnabled(mWasCoalescing); }

} // namespace Dravon
