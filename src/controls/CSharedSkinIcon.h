#pragma once

#include <memory>

#include "graphics/CIcon.h"

namespace Dravon {

// An icon of the bundle that the live controls of one class share: loaded
// by name when the first is counted in, freed when the last is counted out.
class CSharedSkinIcon {
public:
    explicit CSharedSkinIcon(char const* name) : mName(name) {}

    void CountIn()
    {
        if (mCount++ == 0)
            mIcon = std::make_unique<CIcon>(mName);
    }
    // More outs than ins change nothing.
    void CountOut()
    {
        if (mCount > 0 && --mCount == 0)
            mIcon.reset();
    }
    CIcon const* Get() const { return mIcon.get(); }

private:
    char const* mName;
    int mCount = 0;
    std::unique_ptr<CIcon> mIcon;
};

} // namespace Dravon
