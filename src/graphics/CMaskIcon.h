#pragma once

#include "core/Forward.h"
#include "graphics/Forward.h"

namespace plat::theme {
class OpaqueIconRef;
}

namespace Dravon {

// The platform's picture of a menu item: a platform icon handle or an icon
// reference, with a size. It draws nothing itself; the menu hands the
// reference to the platform.
//
// A holder made from an icon reference owns one reference to it and gives it
// back when it goes; copies take a reference of their own.
class CMaskIcon {
public:
    using IconRef = plat::theme::OpaqueIconRef*;

    // No handle, no reference, no size (-1 x -1).
    CMaskIcon();
    // The same; the arguments are not used.
    CMaskIcon(int, int, int);
    // The defaults with the handle stored.
    explicit CMaskIcon(void*& handle);
    // 128 x 128, holding a reference to the icon.
    explicit CMaskIcon(IconRef icon);
    CMaskIcon(CMaskIcon const& source);
    CMaskIcon& operator=(CMaskIcon const& source);
    ~CMaskIcon();

    // A holder without a size (both negative) takes 0 x 0 at the first query.
    int Width();
    int Height();
    CPointL Dimensions();
    // Sets both to 0.
    void ExtractDimensions(int& width, int& height) const;
    // Leaves the region as it is: the platform keeps the mask.
    void GetMaskRegion(CRegion& region) const;

    void* GetHandle() const { return mHandle; }
    IconRef GetIconRef() const { return mIconRef; }

private:
    void SettleSize();

    void* mHandle = nullptr;
    int mWidth = -1;
    int mHeight = -1;
    IconRef mIconRef = nullptr;
};

} // namespace Dravon
