/*
 * Gathers a display's bounds, depth, resolution, flags and colour space from the platform's
 * display services. Update settles the display id first, since the display queries after it use
 * that id, then derives the work bounds from the device bounds and the desk bounds from the work
 * bounds. MakeFromPrimaryScreen fills the bounds from the screen list instead and sets depth and
 * flags to fixed values.
 */
#include "windows/CMonitor.h"

#include <cmath>
#include <optional>
#include <string>
#include <strings.h>
#include <vector>

#include "core/CoordinateCast.h"
#include "core/PlatformGeometry.h"
#include "plat/ui/Display.h"
#include "plat/ui/Screen.h"
#include "windows/CDesktop.h"

namespace Dravon {

namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr double kDefaultResolution = 72.0;

// Pixels per inch along one axis; a display of unknown size keeps the
// default rather than dividing by zero.
double Resolution(double pixels, double millimetres)
{
    // Written as a negated test so that a NaN size, which fails every ordered comparison, also
    // takes the default.
    if (!(millimetres > 0) || !std::isfinite(pixels / millimetres))
        return kDefaultResolution;
    // For example, 1920 pixels across 508 mm give 1920 / 508 * 25.4 = 96.
    return pixels / millimetres * kMillimetresPerInch;
}

} // namespace

int CMonitor::DepthOfEncoding(char const* encoding)
{
    static struct {
        char const* encoding;
        int depth;
    } const kEncodings[] = {
        {"P", 1},
        {"PP", 2},
        {"PPPP", 4},
        {"PPPPPPPP", 8},
        {"O8", 8},
        {"Y4U2V2", 8},
        {"-RRRRRGGGGGBBBBB", 16},
        {"-16FR16FG16FB16", 16},
        {"--RRRRRRRRRRGGGGGGGGGGBBBBBBBBBB", 30},
        {"--------RRRRRRRRGGGGGGGGBBBBBBBB", 32},
        {"-32FR32FG32FB32", 32},
        {"-16R16G16B16", 64},
    };
    if (encoding)
        for (auto const& entry : kEncodings)
            if (strcasecmp(entry.encoding, encoding) == 0)
                return entry.depth;
    return 1;
}

CMonitor* CMonitor::MakeFromPrimaryScreen()
{
    // The caller owns the new monitor. With no screen listed its id stays 0, so a later Update
    // takes the main display.
    auto* const monitor = new CMonitor;
    std::vector<plat::ui::Screen> const screens = plat::ui::Screen::screens();
    if (screens.empty()) {
        monitor->mDeviceBounds = CRectL(0, 0, 1024, 768);
        monitor->mWorkBounds = monitor->mDeviceBounds;
    } else {
        monitor->mDeviceBounds = TranslateScreenCGtoCRect(screens.front().frame);
        monitor->mWorkBounds = TranslateScreenCGtoCRect(screens.front().visibleFrame);
        monitor->mID = screens.front().displayID;
    }
    monitor->mDeskBounds = monitor->mWorkBounds;
    monitor->mDepth = 32;
    monitor->mFlags = kFlagMain | kFlagColor;
    monitor->mColorSpace = plat::gfx::ColorSpace::CreateDeviceRGB();
    return monitor;
}

void CMonitor::Update()
{
    std::uint32_t const main = plat::ui::mainDisplayID();
    // An id of 0 is replaced once and then kept, so the monitor stays with that display even if
    // another becomes the main one.
    if (mID == 0)
        mID = main;
    plat::ui::Rect const bounds = plat::ui::displayBounds(mID);
    // The far edges are truncated from the full sum, not from the width alone: origin 0.5 and
    // width 100.5 give 0 to 101, not 0 to 100.
    mDeviceBounds = CRectL(TruncToInt32(bounds.origin.x), TruncToInt32(bounds.origin.y),
                           TruncToInt32(bounds.origin.x + bounds.width), TruncToInt32(bounds.origin.y + bounds.height));
    mDepth = 1;
    if (std::optional<std::string> const encoding = plat::ui::displayPixelEncoding(mID))
        mDepth = DepthOfEncoding(encoding->c_str());
    plat::gfx::Size const physical = plat::ui::displayScreenSize(mID);
    mResolution = CPointD(Resolution(bounds.width, physical.width), Resolution(bounds.height, physical.height));
    mFlags = mID == main ? mFlags | kFlagMain : mFlags & ~kFlagMain;
    mWorkBounds = mDeviceBounds;
    if (mID == main)
        GetMainWindowRectMinusDock(mWorkBounds);
    mDeskBounds = mWorkBounds;
    mColorSpace = plat::ui::displayColorSpace(mID);
    // A display without a colour space counts as colour; one with a single component does not.
    bool const color = !mColorSpace || mColorSpace->NumberOfComponents() >= 2;
    mFlags = color ? mFlags | kFlagColor : mFlags & ~kFlagColor;
}

} // namespace Dravon
