#pragma once

#include <cstdint>

#include "plat/gfx/Object.h"
#include "plat/theme/Errors.h"

namespace plat::theme {

// A reference to a platform icon: an opaque, counted handle. The stand-in's
// icons have no pixels; a reference only names the creator and type it was
// asked for.
class OpaqueIconRef : public gfx::Object {
public:
    std::uint32_t Creator() const { return m_creator; }
    std::uint32_t Type() const { return m_type; }

private:
    friend int GetIconRef(std::int16_t, std::uint32_t, std::uint32_t, OpaqueIconRef**);
    OpaqueIconRef(std::uint32_t creator, std::uint32_t type);

    std::uint32_t m_creator;
    std::uint32_t m_type;
};

using IconRef = OpaqueIconRef*;

// A new reference, owned by the caller (ReleaseIconRef gives it back); the
// volume is not used. kParamErr for a null `icon`.
int GetIconRef(std::int16_t volume, std::uint32_t creator, std::uint32_t type, IconRef* icon);
// One more reference, and one less; kParamErr for null.
int AcquireIconRef(IconRef icon);
int ReleaseIconRef(IconRef icon);

} // namespace plat::theme
