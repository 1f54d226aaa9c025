/*
 * Icon references are counted objects that carry a creator and a type; GetIconRef makes a new one
 * on every call, even for equal codes, and the acquire and release calls adjust its count.
 */
#include "plat/theme/IconRef.h"


namespace plat::theme {

OpaqueIconRef::OpaqueIconRef(std::uint32_t creator, std::uint32_t type)
    : Object(gfx::ObjectKind::IconRef), m_creator(creator), m_type(type)
{
}

int GetIconRef(std::int16_t, std::uint32_t creator, std::uint32_t type, IconRef* icon)
{
    if (!icon)
        return kParamErr;
    *icon = new OpaqueIconRef(creator, type);
    return kNoErr;
}

int AcquireIconRef(IconRef icon)
{
    if (!icon)
        return kParamErr;
    gfx::Retain(icon);
    return kNoErr;
}

int ReleaseIconRef(IconRef icon)
{
    if (!icon)
        return kParamErr;
    gfx::Release(icon);
    return kNoErr;
}

} // namespace plat::theme
