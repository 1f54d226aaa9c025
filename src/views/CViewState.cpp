/*
 * Assigns the port pointer and the region together; both states then name the same port.
 */
#include "views/CViewState.h"

namespace Dravon {

CViewState& CViewState::operator=(CViewState const& other)
{
    if (this != &other) {
        mPort = other.mPort;
        mDrawArea = other.mDrawArea;
    }
    return *this;
}

} // namespace Dravon
