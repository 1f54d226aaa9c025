/*
 * Checks the offsets a screen port derives from its origin and its place in global coordinates,
 * and the conversions built on them. A small subclass supplies a fixed global origin and fixed
 * bounds, so the expected values follow from two points: port coordinates plus the global origin
 * give global ones, and drawing coordinates first lose the port's origin. The same arithmetic is
 * then checked on a desktop port made for a rectangle. No test here has a platform context,
 * because what they read is computed rather than drawn.
 */
#include "graphics/CScreenPort.h"

#include <gtest/gtest.h>

#include "core/CPointD.h"
#include "core/CRectD.h"
#include "graphics/CDesktopPort.h"
#include "platform/gfx/GraphicsFixture.h"

namespace Dravon {
namespace {

using CScreenPortTest = plat_gfx_test::GraphicsTest;

// A screen port whose top left lies at a global origin the test sets; no
// platform context.
class PlacedPort : public CScreenPort {
public:
    explicit PlacedPort(CPointL global) : mGlobal(global) {}
    plat::gfx::GraphicsContext* GetOSPort() const override { return nullptr; }
    void GetPortBounds(CRectL& bounds) const override { bounds = CRectL(0, 0, 40, 30); }
    void GetDrawBounds(CRectL& bounds) const override
    {
        GetPortBounds(bounds);
        // Drawing coordinates are port coordinates plus the origin: with origin (5, 5) the bounds
        // (0, 0, 40, 30) become (5, 5, 45, 35).
        PortToDraw(bounds);
    }
    CPointL GetGlobalOrigin() const override { return mGlobal; }

private:
    CPointL mGlobal;
};

TEST_F(CScreenPortTest, OffsetsAndGlobalBounds)
{
    PlacedPort port(CPointL(100, 200));
    port.SetOrigin(CPointL(5, 5));
    EXPECT_EQ(port.PortToGlobalOffset(), CPointL(100, 200));
    // The origin counts against the global offset: 100 - 5 and 200 - 5.
    EXPECT_EQ(port.DrawToGlobalOffset(), CPointL(95, 195));
    CRectL bounds;
    port.GetGlobalBounds(bounds);
    // Port bounds carry no origin, so only (100, 200) is added: the right edge is 40 + 100, the
    // bottom 30 + 200.
    EXPECT_EQ(bounds, CRectL(100, 200, 140, 230));
}

// Every family moves points, rectangles (size kept) and regions alike, and
// each has its inverse.
TEST_F(CScreenPortTest, FourFamiliesOfConversions)
{
    PlacedPort port(CPointL(100, 200));
    port.SetOrigin(CPointL(5, 5));
    struct Row {
        char const* name;
        // The field's type picks the overload: within a family the five functions share one name
        // and differ only in their argument.
        void (CScreenPort::*point)(CPointL&) const;
        void (CScreenPort::*pointD)(CPointD&) const;
        void (CScreenPort::*rect)(CRectL&) const;
        void (CScreenPort::*rectD)(CRectD&) const;
        void (CScreenPort::*region)(CRegion&) const;
        CPointL by;
    } const rows[] = {
        {"port to global", &CScreenPort::PortToGlobal, &CScreenPort::PortToGlobal, &CScreenPort::PortToGlobal,
         &CScreenPort::PortToGlobal, &CScreenPort::PortToGlobal, CPointL(100, 200)},
        {"global to port", &CScreenPort::GlobalToPort, &CScreenPort::GlobalToPort, &CScreenPort::GlobalToPort,
         &CScreenPort::GlobalToPort, &CScreenPort::GlobalToPort, CPointL(-100, -200)},
        // With origin (5, 5) and global origin (100, 200), (0, 0) of the
        // drawing lies at (95, 195).
        {"draw to global", &CScreenPort::DrawToGlobal, &CScreenPort::DrawToGlobal, &CScreenPort::DrawToGlobal,
         &CScreenPort::DrawToGlobal, &CScreenPort::DrawToGlobal, CPointL(95, 195)},
        {"global to draw", &CScreenPort::GlobalToDraw, &CScreenPort::GlobalToDraw, &CScreenPort::GlobalToDraw,
         &CScreenPort::GlobalToDraw, &CScreenPort::GlobalToDraw, CPointL(-95, -195)},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        CPointL point(0, 0);
        (port.*row.point)(point);
        EXPECT_EQ(point, row.by);
        // Halves and quarters plus small integers are exact in binary, so EXPECT_EQ suits the
        // sums; a conversion that went through integers would lose the fraction.
        CPointD pointD(0.5, -0.25);
        (port.*row.pointD)(pointD);
        EXPECT_EQ(pointD.x, 0.5 + row.by.x);
        EXPECT_EQ(pointD.y, -0.25 + row.by.y);
        CRectL rect(1, 2, 11, 22);
        (port.*row.rect)(rect);
        EXPECT_EQ(rect, CRectL(1 + row.by.x, 2 + row.by.y, 11 + row.by.x, 22 + row.by.y));
        CRectD rectD(0.5, 0.5, 1.5, 2.5);
        (port.*row.rectD)(rectD);
        EXPECT_EQ(rectD.left, 0.5 + row.by.x);
        EXPECT_EQ(rectD.bottom, 2.5 + row.by.y);
        CRegion region(CRectL(1, 2, 11, 22));
        (port.*row.region)(region);
        EXPECT_EQ(region.GetBounds(), CRectL(1 + row.by.x, 2 + row.by.y, 11 + row.by.x, 22 + row.by.y));
    }
}

// A desktop port of a given part of the desktop: its origin in global
// coordinates and bounds of its size, and it draws nothing.
TEST_F(CScreenPortTest, DesktopPortOfAGivenRectangle)
{
    // The part lies left of global zero, yet its port bounds start at (0, 0) and are 0 - (-1440) =
    // 1440 wide.
    CDesktopPort port(CRectL(-1440, 0, 0, 900));
    EXPECT_EQ(port.GetOSPort(), nullptr);
    EXPECT_EQ(port.GetGlobalOrigin(), CPointL(-1440, 0));
    CRectL bounds;
    port.GetPortBounds(bounds);
    EXPECT_EQ(bounds, CRectL(0, 0, 1440, 900));
    CPointL point(10, 10);
    port.PortToGlobal(point);
    EXPECT_EQ(point, CPointL(-1430, 10));
    port.SetOrigin(CPointL(3, 4));
    port.GetDrawBounds(bounds);
    // The origin is added to all four edges: 0 + 3, 0 + 4, 1440 + 3, 900 + 4.
    EXPECT_EQ(bounds, CRectL(3, 4, 1443, 904));
    port.FillRect(CRectL(0, 0, 10, 10)); // nothing to draw into, nothing happens
    EXPECT_EQ(port.GetBackingScaleFactor(), 1.0);
}

} // namespace
} // namespace Dravon
