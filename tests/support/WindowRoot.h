#pragma once

// What the tests of views, windows and controls share: a root view over a
// stand-in window's content, drawing into the window's backing raster as a
// framework window does, and a test base that starts each test on the
// virtual clock with the metrics font and no framework services.

#include <memory>

#include <gtest/gtest.h>

#include "plat/testing/Fonts.h"
#include "plat/ui/Event.h"
#include "plat/ui/Window.h"
#include "support/ApprovedPicture.h"
#include "views/CContext.h"

namespace Dravon::test {

// A root view over a stand-in window whose content is `width` x `height`
// with its top left at (left, top) of the main screen (y down). It is seen,
// enabled and capable, as its window makes it, and paints the way a window
// does: the platform asks the content view to draw a rectangle, the content
// view hands the root the platform context of that draw and the rectangle,
// and the root adds the rectangle to its invalid region and updates it.
class WindowRoot : public CContext {
public:
    WindowRoot(int width, int height, int left = 100, int top = 100, CFlags<unsigned int> options = 0,
               CObjID id = CObjID());
    ~WindowRoot() override;

    plat::ui::Window* GetOSWindow() const override { return mWindow.get(); }
    // The window's views' events come from its platform window, as a
    // window's do.
    plat::ui::Window* OSWindowTarget() const override { return mWindow.get(); }
    plat::ui::View& ContentView() const { return *mWindow->contentView(); }
    // Has the platform draw every rectangle of the region (port
    // coordinates) at once.
    void UpdateNow(CRegion const& region) override;
    // The platform's display pass: whatever is invalid is drawn.
    void Display();
    // A mouse event of the stand-in's (its point global) as a window hands
    // it on: while the current event-driven tracker has begun, it takes the
    // mouse, the keys and the modifier changes (ProcessOSMessage);
    // otherwise a move goes to the root's MouseInView, a press or release
    // to ClickView or MouseUpView with the port oriented and clipped to the
    // root, each in the root's coordinates. False for any other event.
    bool DeliverMouse(plat::ui::Event const& event);
    // The window's backing raster.
    ArgbRaster Raster() const;

    // As a window keeps them: the current tracker, and whether it holds the
    // mouse for one.
    CTracker* GetCurrentTracker() const override { return mTracker; }
    void SetCurrentTracker(CTracker* tracker) override { mTracker = tracker; }
    void CaptureMouse() override { mCapturesMouse = true; }
    void ReleaseMouse() override { mCapturesMouse = false; }
    bool CapturesMouse() const { return mCapturesMouse; }

private:
    class Content;
    // A draw of the content view: the rectangle (port coordinates) is
    // invalidated and updated with the draw's platform context.
    void DrawFromPlatform(CRectL const& dirty);

    std::unique_ptr<plat::ui::Window> mWindow;
    CTracker* mTracker = nullptr;
    bool mCapturesMouse = false;
};

// The backing raster of a stand-in content view.
ArgbRaster RasterOfView(plat::ui::View const& view);

// Each test starts with the virtual clock at 0, no framework services, no
// graphics state, and the metrics font (every character 7 wide, lines of
// 10 + 3 + 1); and ends with no services again.
class UITest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

private:
    plat::testing::ScopedMetricsFont mFont;
};

} // namespace Dravon::test
