/*
 * Turns the carried host code into report text when asked.
 */
#include "host/CImagrixError.h"

#include "host/HostErrorText.h"

namespace Dravon {

void CImagrixError::GetError(CString& message) const
{
    message = HostErrorString(mCode);
}

} // namespace Dravon
