#pragma once

#include <cstdint>

#include "core/CPointD.h"
#include "core/CRectL.h"
#include "plat/gfx/ColorSpace.h"

namespace Dravon {

// One display as the desktop knows it (global coordinates: the top left of
// the main display at (0, 0), y down):
//
//   device bounds   the whole display
//   work bounds     what windows may cover: the device bounds, less the
//                   menu bar and the dock on the main display
//   desk bounds     filled as the work bounds
//
// with its depth (bits per pixel of its mode's pixel encoding, 1 when not
// known), its resolution in pixels per inch (72 until updated, and for a
// display of unknown physical size), whether it is the main display and
// whether it shows colour, and its colour space. Update reads them all from
// the platform's display services.
class CMonitor {
public:
    enum : unsigned int {
        kFlagMain = 0x1,
        kFlagColor = 0x2,
    };

    // The main display (its id is taken when the monitor is updated).
    CMonitor() = default;
    explicit CMonitor(std::uint32_t id) : mID(id) {}
    // A monitor that stands for the primary screen where the platform lists
    // no display: its frame and visible frame, or 1024 x 768 without one;
    // main, colour, 32 bits deep.
    static CMonitor* MakeFromPrimaryScreen();
    CMonitor(CMonitor const&) = delete;
    CMonitor& operator=(CMonitor const&) = delete;

    // Reads the display again.
    void Update();

    std::uint32_t GetID() const { return mID; }
    CRectL const& GetDeviceBounds() const { return mDeviceBounds; }
    CRectL const& GetWorkBounds() const { return mWorkBounds; }
    CRectL const& GetDeskBounds() const { return mDeskBounds; }
    int GetDepth() const { return mDepth; }
    CPointD GetResolution() const { return mResolution; }
    unsigned int GetFlags() const { return mFlags; }
    bool IsMain() const { return (mFlags & kFlagMain) != 0; }
    bool IsColor() const { return (mFlags & kFlagColor) != 0; }
    plat::gfx::ColorSpace* GetColorSpace() const { return mColorSpace.Get(); }
    // 1 for every monitor.
    double GetBackingScaleFactor() const { return 1.0; }

    // The bits per pixel of a pixel encoding, compared without regard to
    // case; 1 for one not known and for none.
    static int DepthOfEncoding(char const* encoding);

private:
    std::uint32_t mID = 0;
    CRectL mDeviceBounds;
    CRectL mWorkBounds;
    CRectL mDeskBounds;
    int mDepth = 1;
    CPointD mResolution{72.0, 72.0};
    unsigned int mFlags = 0;
    plat::gfx::Ref<plat::gfx::ColorSpace> mColorSpace;
};

} // namespace Dravon
