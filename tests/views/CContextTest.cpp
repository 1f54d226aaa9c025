// The window root view: its invalid region, its updates under the one lock
// of the view system, and its geometry in its port.
#include <chrono>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>

#include <gtest/gtest.h>

#include "views/DrawingFixtures.h"
#include "windows/CWindow.h"

namespace Dravon {
namespace {

using test::ImageContext;
using test::PaintLog;
using test::Swatch;
using test::SwatchRoot;
using test::WindowRoot;

class CContextTest : public test::UITest {};

CRegion Invalid(CContext const& root)
{
    CRegion invalid;
    root.GetContextInvalid(invalid);
    return invalid;
}

// Whether another thread can take the view system's lock now.
bool LockIsFree()
{
    auto taken = std::async(std::launch::async, [] {
        CContext::sMutex.Enter();
        CContext::sMutex.Leave();
    });
    return taken.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
}

TEST_F(CContextTest, ARootIsItsOwnContextAndPort)
{
    CContext root(nullptr, CRectL(3, 4, 53, 44), 0, CObjID("Test/Root"));
    EXPECT_EQ(root.GetContext(), &root);
    EXPECT_EQ(root.GetPort(), static_cast<CSystemPort*>(&root));
    EXPECT_EQ(root.GetBinding().Get(), 0xC03u);
    EXPECT_EQ(root.ID(), CObjID("Test/Root"));
    EXPECT_EQ(root.GetWindow(), nullptr);
    EXPECT_EQ(root.GetExecutable(), nullptr);
    EXPECT_EQ(root.GetBackingScaleFactor(), 1.0);
    EXPECT_EQ(root.LocalToPortOffset(), CPointL(3, 4));
    CRectL bounds;
    root.GetBounds(bounds);
    EXPECT_EQ(bounds, CRectL(0, 0, 50, 40));
    auto* const pane = new CPane(root, CRectL(1, 1, 2, 2), 0, 0, CObjID());
    EXPECT_EQ(pane->GetContext(), &root);
    EXPECT_EQ(pane->GetPort(), static_cast<CSystemPort*>(&root));
    EXPECT_EQ(pane->GetWindow(), nullptr);

    CContext sized(nullptr, CRectL(0, 0, 10, 10), 0, kBind_Scrollable, 30, 40, CObjID());
    EXPECT_EQ(sized.GetBinding().Get(), unsigned(kBind_Scrollable));
    sized.GetBounds(bounds);
    EXPECT_EQ(bounds, CRectL(0, 0, 30, 40));
}

// A window's root answers the window; its panes find it through the root.
TEST_F(CContextTest, AWindowIsItsRootsWindowAndExecutable)
{
    CWindow window(nullptr, kWin_Document, kWin_NoFeatures, CWindowState(), CObjID(), false);
    auto* const pane = new CPane(window, CRectL(0, 0, 10, 10), 0, 0, CObjID());
    EXPECT_EQ(pane->GetWindow(), &window);
    EXPECT_EQ(pane->GetExecutable(), static_cast<CExecutable*>(&window));
}

// The root's geometry in its port: the window's visible region within the
// root's own view, the port's bounds as the enclosure.
TEST_F(CContextTest, TheVisibleViewIsTheWindowsWithinTheView)
{
    WindowRoot root(200, 100);
    root.SetViewSize(150, 150);
    CRegion visible;
    root.GetVisibleView(visible);
    EXPECT_TRUE(visible.Equals(CRegion(CRectL(0, 0, 150, 100))));
    CRectL enclosure;
    root.GetEnclosureBounds(enclosure);
    EXPECT_EQ(enclosure, CRectL(0, 0, 200, 100));

    root.SetOrigin(CPointL(9, 9));
    root.OrientAndClipAll();
    EXPECT_EQ(root.GetOrigin(), CPointL(0, 0));
    CRegion clip;
    root.GetClipRegion(clip);
    EXPECT_TRUE(clip.Equals(visible));
}

// Invalidating, validating and updating keep the invalid region; a root
// that does not show collects nothing and keeps nothing.
TEST_F(CContextTest, TheInvalidRegionGrowsAndShrinksWhileTheRootShows)
{
    PaintLog log;
    SwatchRoot root(100, 60, log);
    root.ValidateContext(CRegion(CRectL(0, 0, 100, 60)));
    root.InvalidateContext(CRegion(CRectL(0, 0, 20, 20)));
    root.InvalidateContext(CRegion(CRectL(10, 10, 30, 30)));
    root.ValidateContext(CRegion(CRectL(0, 0, 15, 15)));
    CRegion expected(CRectL(0, 0, 20, 20));
    CRegion::UnionF(expected, CRegion(CRectL(10, 10, 30, 30)), expected);
    CRegion::DifferenceF(expected, CRegion(CRectL(0, 0, 15, 15)), expected);
    EXPECT_TRUE(Invalid(root).Equals(expected));

    root.Hide();
    EXPECT_TRUE(Invalid(root).IsEmpty());
    root.InvalidateContext(CRegion(CRectL(0, 0, 50, 50)));
    root.Show();
    EXPECT_TRUE(Invalid(root).Equals(CRegion(CRectL(0, 0, 100, 60)))) << "only showing again invalidates";

    root.SetVacant();
    root.SetSeen(true);
    root.Show();
    EXPECT_TRUE(Invalid(root).IsEmpty()) << "a vacant root keeps nothing";
}

// An update draws exactly the invalid part of its region and validates it;
// one that misses the invalid region draws nothing and changes nothing.
TEST_F(CContextTest, AnUpdateDrawsOnlyWhatIsInvalid)
{
    PaintLog log;
    SwatchRoot root(100, 60, log);
    ImageContext image(root, 100, 60);
    root.ValidateContext(CRegion(CRectL(0, 0, 100, 60)));
    root.InvalidateContext(CRegion(CRectL(0, 0, 40, 40)));
    root.UpdateContext(CRegion(CRectL(50, 0, 100, 60)), false);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(Invalid(root).Equals(CRegion(CRectL(0, 0, 40, 40))));

    root.UpdateContext(CRegion(CRectL(20, 20, 100, 60)), false);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].region.Equals(CRegion(CRectL(20, 20, 40, 40))));
    CRegion rest(CRectL(0, 0, 40, 40));
    CRegion::DifferenceF(rest, CRegion(CRectL(20, 20, 40, 40)), rest);
    EXPECT_TRUE(Invalid(root).Equals(rest));
    EXPECT_EQ(image.Raster().At(30, 30), 0xFFFFFFFFu);
    EXPECT_EQ(image.Raster().At(10, 10), 0u) << "not drawn";

    // UpdateAll without now only marks; with now, and UpdateView, all is
    // drawn and nothing stays invalid.
    log.clear();
    root.ValidateContext(CRegion(CRectL(0, 0, 100, 60)));
    root.UpdateAll(false);
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(Invalid(root).Equals(CRegion(CRectL(0, 0, 100, 60))));
    root.UpdateAll(true);
    ASSERT_EQ(log.size(), 1u);
    EXPECT_TRUE(log[0].region.Equals(CRegion(CRectL(0, 0, 100, 60))));
    EXPECT_TRUE(Invalid(root).IsEmpty());
}

// Through the window: the damage, validated, goes to UpdateNow.
class RecordingRoot : public WindowRoot {
public:
    using WindowRoot::WindowRoot;
    void UpdateNow(CRegion const& region) override
    {
        handed = region;
        invalidMeanwhile = Invalid(*this);
    }
    CRegion handed;
    CRegion invalidMeanwhile;
};

TEST_F(CContextTest, AnUpdateThroughTheWindowHandsItTheDamage)
{
    RecordingRoot root(100, 60);
    root.ValidateContext(CRegion(CRectL(0, 0, 100, 60)));
    root.InvalidateContext(CRegion(CRectL(0, 0, 40, 40)));
    root.UpdateContext(CRegion(CRectL(20, 0, 100, 60)), true);
    EXPECT_TRUE(root.handed.Equals(CRegion(CRectL(20, 0, 40, 40))));
    EXPECT_TRUE(root.invalidMeanwhile.Equals(CRegion(CRectL(0, 0, 20, 40)))) << "validated before it is handed on";
}

// A paint that throws: the damage stays validated, the port's origin and
// clip are back, the lock is free, and the exception reaches the caller.
class ThrowingPane : public Swatch {
public:
    using Swatch::Swatch;
    void Draw(CViewState const& state) override
    {
        Swatch::Draw(state);
        throw std::runtime_error("paint failed");
    }
};

TEST_F(CContextTest, APaintThatThrowsLeavesTheDamageValidatedAndTheLockFree)
{
    PaintLog log;
    SwatchRoot root(100, 60, log);
    ImageContext image(root, 100, 60);
    new ThrowingPane(root, CRectL(10, 10, 50, 50), 0xFF0000, log, "throws");
    root.ValidateContext(CRegion(CRectL(0, 0, 100, 60)));
    root.SetOriginAndClip(CPointL(7, 8), CRegion(CRectL(1, 2, 3, 4)));
    root.InvalidateContext(CRegion(CRectL(0, 0, 100, 60)));
    EXPECT_THROW(root.UpdateContext(CRegion(CRectL(0, 0, 60, 60)), false), std::runtime_error);
    EXPECT_TRUE(Invalid(root).Equals(CRegion(CRectL(60, 0, 100, 60))));
    CPointL origin;
    CRegion clip;
    root.GetOriginAndClip(origin, clip);
    EXPECT_EQ(origin, CPointL(7, 8));
    EXPECT_TRUE(clip.Equals(CRegion(CRectL(1, 2, 3, 4))));
    EXPECT_TRUE(LockIsFree());
}

// A paint may update its own root: the lock is re-entrant, and the nested
// update draws what is still invalid.
class UpdatingPane : public Swatch {
public:
    using Swatch::Swatch;
    void Draw(CViewState const& state) override
    {
        Swatch::Draw(state);
        if (nested++ == 0) {
            GetContext()->InvalidateContext(CRegion(CRectL(80, 0, 100, 20)));
            GetContext()->UpdateView();
        }
    }
    int nested = 0;
};

TEST_F(CContextTest, APaintUpdatingItsOwnRootDoesNotDeadlock)
{
    PaintLog log;
    SwatchRoot root(100, 60, log);
    ImageContext image(root, 100, 60);
    new UpdatingPane(root, CRectL(0, 0, 20, 20), 0xFF0000, log, "updates");
    root.ValidateContext(CRegion(CRectL(0, 0, 100, 60)));
    root.InvalidateContext(CRegion(CRectL(0, 0, 40, 40)));
    root.UpdateContext(CRegion(CRectL(0, 0, 40, 40)), false);
    std::vector<std::string> names;
    for (auto const& painted : log)
        names.push_back(painted.name);
    EXPECT_EQ(names, (std::vector<std::string> {"updates", "root", "root"}));
    EXPECT_TRUE(log[1].region.Equals(CRegion(CRectL(80, 0, 100, 20)))) << "the nested update, while the outer one paints";
    EXPECT_TRUE(Invalid(root).IsEmpty());
    EXPECT_TRUE(LockIsFree());
}

} // namespace
} // namespace Dravon
