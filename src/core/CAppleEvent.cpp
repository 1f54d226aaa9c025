/*
 * Counts an event as fully read only when the missed-keyword lookup answers not-found; another
 * result is false.
 */
#include "core/CAppleEvent.h"

#include "plat/ui/AppleEvent.h"

namespace Dravon {

bool CAppleEvent::GotRequiredParams() const
{
    if (!mDescriptor)
        return false;
    plat::ui::AEDesc missed;
    return mDescriptor->getAttributeDesc(plat::ui::kKeyMissedKeyword, plat::ui::kDescAny, missed)
        == plat::ui::kAEDescNotFound;
}

} // namespace Dravon
