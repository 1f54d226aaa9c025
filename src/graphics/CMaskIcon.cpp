/*
 * Pairs a platform handle or a counted icon reference with a size, acquiring the reference
 * wherever one is stored and releasing it on assignment and destruction.
 */
#include "graphics/CMaskIcon.h"

#include "core/CPointL.h"
#include "plat/theme/IconRef.h"

namespace Dravon {

CMaskIcon::CMaskIcon() = default;

CMaskIcon::CMaskIcon(int, int, int) {}

// The handle is merely stored: the destructor does not release it, and copies hold the same
// pointer.
CMaskIcon::CMaskIcon(void*& handle) : mHandle(handle) {}

CMaskIcon::CMaskIcon(IconRef icon) : mWidth(128), mHeight(128), mIconRef(icon)
{
    plat::theme::AcquireIconRef(mIconRef);
}

CMaskIcon::CMaskIcon(CMaskIcon const& source)
    : mHandle(source.mHandle), mWidth(source.mWidth), mHeight(source.mHeight), mIconRef(source.mIconRef)
{
    plat::theme::AcquireIconRef(mIconRef);
}

CMaskIcon& CMaskIcon::operator=(CMaskIcon const& source)
{
    // Acquired before the old one goes, so assigning a holder to itself
    // keeps its reference.
    plat::theme::AcquireIconRef(source.mIconRef);
    plat::theme::ReleaseIconRef(mIconRef);
    mHandle = source.mHandle;
    mWidth = source.mWidth;
    mHeight = source.mHeight;
    mIconRef = source.mIconRef;
    return *this;
}

CMaskIcon::~CMaskIcon() { plat::theme::ReleaseIconRef(mIconRef); }

void CMaskIcon::SettleSize()
{
    // Only the unset -1 x -1 is replaced, so 128 x 128 stays. The size queries are not const
    // because they may write here.
    if (mWidth < 0 && mHeight < 0) {
        mWidth = 0;
        mHeight = 0;
    }
}

int CMaskIcon::Width()
{
    SettleSize();
    return mWidth;
}

int CMaskIcon::Height()
{
    SettleSize();
    return mHeight;
}

CPointL CMaskIcon::Dimensions()
{
    SettleSize();
    return CPointL(mWidth, mHeight);
}

void CMaskIcon::ExtractDimensions(int& width, int& height) const
{
    // The stored size is not consulted: a 128 x 128 holder gives 0 x 0 here too.
    width = 0;
    height = 0;
}

void CMaskIcon::GetMaskRegion(CRegion&) const {}

} // namespace Dravon
