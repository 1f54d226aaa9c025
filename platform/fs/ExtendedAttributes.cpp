/*
 * Turns on the shared refusal flag for the object's lifetime, then restores the value found, so
 * nested objects unwind properly.
 */
#include "plat/testing/ExtendedAttributes.h"

#include "FsState.h"

namespace plat::testing {

RefuseExtendedAttributes::RefuseExtendedAttributes()
    : m_previous(fs::detail::state().refuseExtendedAttributes)
{
    fs::detail::state().refuseExtendedAttributes = true;
}

RefuseExtendedAttributes::~RefuseExtendedAttributes()
{
    fs::detail::state().refuseExtendedAttributes = m_previous;
}

} // namespace plat::testing
