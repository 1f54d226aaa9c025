// The drag source: its threshold, its own outline and the targets it walks,
// and the platform's drag with its image, run by the scripted user.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/CDesktopPort.h"
#include "plat/gfx/BitmapContext.h"
#include "plat/gfx/ColorSpace.h"
#include "plat/testing/DesktopOverlay.h"
#include "plat/testing/Graphics.h"
#include "plat/testing/User.h"
#include "plat/ui/DraggingInfo.h"
#include "plat/ui/Pasteboard.h"
#include "plat/ui/Window.h"
#include "windows/CCoalescedTracker.h"
#include "windows/CDrag.h"
#include "windows/CDrop.h"
#include "windows/TrackerFixtures.h"

namespace Dravon {
namespace {

using plat::testing::User;
using plat::ui::EventType;
using test::Checked;
using test::TrackerHook;

using Log = std::vector<std::string>;

// An image of one colour (premultiplied ARGB).
plat::gfx::Ref<plat::gfx::Image> SolidImage(std::size_t width, std::size_t height, std::uint32_t argb)
{
    std::vector<std::uint32_t> pixels(width * height, argb);
    plat::gfx::Ref<plat::gfx::ColorSpace> const space = plat::gfx::ColorSpace::CreateDeviceRGB();
    auto const context = plat::gfx::BitmapContext::Create(
        pixels.data(), width, height, 8, width * 4, space.Get(),
        plat::gfx::kImageAlphaPremultipliedFirst | plat::gfx::kBitmapByteOrder32Host);
    return context->CreateImage();
}

CKeyboardMod Only(void (CKeyboardMod::*set)(bool))
{
    CKeyboardMod mods;
    (mods.*set)(true);
    return mods;
}

// A pane that takes drops (unless told not to) and notes what it hears.
class Target : public CPane {
public:
    Target(CView& parent, CRectL const& frame, std::string name, Log& log)
        : CPane(parent, frame, 0, 0, CObjID()), mName(std::move(name)), mLog(log)
    {
    }
    bool takes = true;

    CView* DragTarget(CDrop&) override { return takes ? this : nullptr; }
    void DragEnter(CDrop& drop) override { Note("enter", drop); }
    void DragMove(CDrop& drop) override { Note("move", drop); }
    void DragLeave(CDrop& drop) override { Note("leave", drop); }
    void DragDrop(CDrop& drop) override { Note("drop", drop); }

private:
    void Note(char const* what, CDrop const& drop)
    {
        // The drop names its drag, at the mouse's global place.
        mLog.push_back(mName + " " + what + (drop.GetSource() ? "" : " (no source)"));
    }

    std::string mName;
    Log& mLog;
};

// A drag that draws its own outline and finds its targets in a root (the
// windows' own search has no platform side yet); it notes its drops on
// nothing and on the trash.
class OwnDrag : public test::RootDrag<Checked<CDrag>> {
public:
    OwnDrag(CView* source, CView& root, Log& log, bool platform = false)
        : RootDrag(root, source, 4 | 8 | 16), mLog(log)
    {
        SetDragFlag(kDragPlatform, platform);
    }
    void NullDrop() override { mLog.push_back("null drop"); }
    void DroppedOnTrash() override { mLog.push_back("trash"); }

private:
    Log& mLog;
};

class CDragTest : public test::TrackerTest {
protected:
    void SetUp() override
    {
        TrackerTest::SetUp();
        a = new Target(*root, CRectL(130, 10, 170, 50), "A", log);
        b = new Target(*root, CRectL(130, 80, 170, 120), "B", log);
    }

    // A global point of the root.
    CPointD Global(double x, double y) const
    {
        CPointD point(x, y);
        root->LocalToGlobal(point);
        return point;
    }
    // Starts a drag pressed at (60, 60) of the root (over the pane).
    std::shared_ptr<OwnDrag> Start(CPointD const& threshold, bool platform = false)
    {
        return std::static_pointer_cast<OwnDrag>(CCoalescedTracker::Start([&] {
            auto drag = std::make_shared<OwnDrag>(pane, *root, log, platform);
            drag->DragInit(CMouseClick(Global(60, 60), CKeyboardMod(), CSystemTime::Now(), kID_PrimaryButton,
                                       kMsg_MouseDown),
                           threshold);
            return drag;
        }));
    }
    bool Move(OwnDrag& drag, double x, double y, EventType type = EventType::LeftMouseDragged)
    {
        return drag.ProcessOSMessage(MouseAt(*root, type, CPointD(x, y)));
    }

    Log log;
    Target* a = nullptr;
    Target* b = nullptr;
};

// The drag waits until the mouse has gone the threshold on either axis from
// the press; a threshold of 0 engages it at once.
TEST_F(CDragTest, TheThresholdHoldsTheDragBack)
{
    struct Row {
        CPointD threshold;
        CPointD move;
        bool engaged;
    } const rows[] = {
        { { 3, 3 }, { 2, 2 }, false },  { { 3, 3 }, { 3, 0 }, true },   { { 3, 3 }, { 0, -3 }, true },
        { { 3, 3 }, { -2.5, 2.9 }, false }, { { 0, 5 }, { 0, 0 }, true }, { { 5, -1 }, { 0, 0 }, true },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(testing::Message() << row.threshold.x << "," << row.threshold.y << " by " << row.move.x << ","
                                        << row.move.y);
        std::shared_ptr<OwnDrag> const drag = Start(row.threshold);
        Move(*drag, 60 + row.move.x, 60 + row.move.y);
        EXPECT_EQ(drag->IsEngaged(), row.engaged);
        Move(*drag, 60 + row.move.x, 60 + row.move.y, EventType::LeftMouseUp);
        EXPECT_TRUE(test::EndedOnce(*drag, *drag));
    }
}

// From target A to target B: A hears that it was left before B hears the
// entry, each entry is followed by a move, and the release drops on B.
// Released over nothing the drag drops on nothing; cancelled, it only
// leaves its target; released before it engaged, nothing is dropped.
TEST_F(CDragTest, TheOutlineWalksTheTargets)
{
    struct Row {
        char const* what;
        std::vector<CPointD> path;
        bool cancel;
        Log log;
    } const rows[] = {
        { "from A to B", { { 150, 20 }, { 155, 25 }, { 150, 100 } }, false,
          { "A enter", "A move", "A move", "A leave", "B enter", "B move", "B drop" } },
        { "over A, then nothing", { { 150, 20 }, { 100, 140 } }, false,
          { "A enter", "A move", "A leave", "null drop" } },
        { "cancelled over B", { { 150, 100 } }, true, { "B enter", "B move", "B leave" } },
        { "not engaged", { { 61, 61 } }, false, {} },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.what);
        log.clear();
        std::shared_ptr<OwnDrag> const drag = Start(CPointD(3, 3));
        for (CPointD const& point : row.path)
            Move(*drag, point.x, point.y);
        if (row.cancel)
            drag->Cancel();
        else
            Move(*drag, row.path.back().x, row.path.back().y, EventType::LeftMouseUp);
        EXPECT_EQ(log, row.log);
        EXPECT_EQ(drag->GetShownCount(), 0) << "the outline is gone";
        EXPECT_EQ(drag->GetDesktopPort(), nullptr);
        EXPECT_TRUE(test::EndedOnce(*drag, *drag));
    }
    // A view that takes no drops is passed over.
    log.clear();
    a->takes = false;
    std::shared_ptr<OwnDrag> const drag = Start(CPointD(0, 0));
    Move(*drag, 150, 20);
    Move(*drag, 150, 20, EventType::LeftMouseUp);
    EXPECT_EQ(log, (Log { "null drop" }));
}

// The outline is inverted onto the desktop: drawn twice, it is gone; shown
// and hidden, it nests.
TEST_F(CDragTest, TheOutlineDrawnTwiceLeavesTheDesktopAsItWas)
{
    plat::testing::ScopedDesktopOverlay const overlay;
    std::shared_ptr<OwnDrag> const drag = Start(CPointD(50, 50));
    ASSERT_NE(drag->GetDesktopPort(), nullptr);
    ASSERT_NE(drag->GetDesktopPort()->GetOSPort(), nullptr) << "the port draws on the desktop";
    plat::gfx::BitmapContext& raster = *plat::testing::ScopedDesktopOverlay::raster();
    auto const* const words = static_cast<std::uint32_t const*>(raster.GetData());
    CPointD const press = drag->StartingClick().Where();
    CPointD const there(press.x + 100, press.y + 50);
    // The pixels drawn on the desktop around the press and `there` (the
    // desktop and the global space share their top left).
    auto drawn = [&] {
        std::vector<CPointL> pixels;
        for (int y = int(press.y) - 40; y < int(there.y) + 40; ++y)
            for (int x = int(press.x) - 40; x < int(there.x) + 40; ++x)
                if (words[std::size_t(y) * raster.GetWidth() + std::size_t(x)] != 0)
                    pixels.emplace_back(x, y);
        return pixels;
    };
    drag->DrawDragGraphic(there);
    std::vector<CPointL> const ring = drawn();
    ASSERT_FALSE(ring.empty());
    // The default outline is a ring from 16 before to 17 past the point,
    // 2 wide.
    CRectL const outer(int(there.x) - 16, int(there.y) - 16, int(there.x) + 17, int(there.y) + 17);
    for (CPointL const& pixel : ring) {
        EXPECT_TRUE(pixel.x >= outer.left && pixel.x < outer.right && pixel.y >= outer.top && pixel.y < outer.bottom);
        EXPECT_FALSE(pixel.x >= outer.left + 2 && pixel.x < outer.right - 2 && pixel.y >= outer.top + 2
                     && pixel.y < outer.bottom - 2);
    }
    EXPECT_GT(ring.size(), 60u);
    drag->EraseDragGraphic(there);
    EXPECT_TRUE(drawn().empty());

    drag->ShowDrag();
    drag->ShowDrag();
    drag->HideDrag();
    EXPECT_FALSE(drawn().empty()) << "still shown once";
    drag->HideDrag();
    EXPECT_TRUE(drawn().empty());
    drag->HideDrag();
    EXPECT_EQ(drag->GetShownCount(), 0);
    drag->Cancel();
}

// The drag's permissions and kept options come from the constructor's
// options, the platform's drag always; a drag not in a shared pointer has
// none to give.
TEST_F(CDragTest, OptionsBecomeDragFlags)
{
    struct Row {
        unsigned int options;
        unsigned int flags;
    } const rows[] = {
        { 0, CDrag::kDragPlatform },
        { 4 | 8 | 16, CDrag::kDragPlatform | CDrag::kDragMayMove | CDrag::kDragMayCopy | CDrag::kDragMayLink },
        { 2 | 64 | 1 | 32, CDrag::kDragPlatform | CDrag::kDragOption2 | CDrag::kDragOption64 },
    };
    for (Row const& row : rows) {
        CDrag drag(pane, row.options);
        EXPECT_EQ(drag.GetDragFlags(), row.flags) << row.options;
        EXPECT_EQ(drag.GetContext(), root ? &*root : nullptr);
        EXPECT_EQ(drag.GetView(), nullptr) << "no view: no autoscroll, no pinning";
        EXPECT_THROW(drag.GetCDrag(), std::bad_weak_ptr);
    }
    CDrag drag(nullptr, 8);
    drag.SetCanMove(true);
    drag.SetCanCopy(false);
    drag.SetCanLink(true);
    EXPECT_TRUE(drag.CanMove() && !drag.CanCopy() && drag.CanLink());
}

// A stand-in window that takes drags of file names, answers the operation
// it is given and notes the drops it performs.
class Destination : public plat::ui::View {
public:
    explicit Destination(plat::ui::Rect frame) : View(frame)
    {
        registerForDraggedTypes({ plat::ui::kFilenamesPboardType });
    }

    unsigned answer = plat::ui::kDragOperationCopy;
    std::vector<CDrop> drops;
    int entered = 0;

    unsigned draggingEntered(plat::ui::DraggingInfo const&) override
    {
        ++entered;
        return answer;
    }
    unsigned draggingUpdated(plat::ui::DraggingInfo const&) override { return answer; }
    bool performDragOperation(plat::ui::DraggingInfo const& info) override
    {
        drops.emplace_back(&info);
        return true;
    }
};

// The platform's drag, run by the scripted user from the pane's window to
// another: the result follows the operation the destination answered within
// what the modifiers allow; the trash deletes. A threshold of 0 runs it
// before any movement, and the tracker then ends without TrackEnd.
TEST_F(CDragTest, ThePlatformsDragEndsInItsOperation)
{
    using plat::ui::kDragOperationCopy;
    using plat::ui::kDragOperationLink;
    using plat::ui::kDragOperationMove;
    using plat::ui::kDragOperationNone;
    root->SetTargeting(true, false, false);
    pane->SetTargeting(true, true, false);
    ASSERT_TRUE(pane->BecomeBullseye(false));
    plat::ui::Window other({ { 500, 300 }, 200, 150 }, "Other");
    other.setContentView(std::make_unique<Destination>(plat::ui::Rect { { 0, 0 }, 200, 150 }));
    other.orderFront();
    auto& destination = static_cast<Destination&>(*other.contentView());
    plat::ui::Point const over { 600, 375 };
    plat::ui::Point const nowhere { 1300, 800 };
    using End = User::DragEnd;
    struct Row {
        char const* what;
        unsigned answer;
        plat::ui::Point at;
        End end;
        plat::ui::ModifierFlags modifiers;
        bool dropped;
        unsigned int result;
        Log log;
    } const rows[] = {
        { "copied", kDragOperationCopy, over, End::Drop, 0, true, CDrag::kResultCopy, {} },
        { "moved", kDragOperationMove, over, End::Drop, 0, true, CDrag::kResultMove, {} },
        { "linked", kDragOperationLink, over, End::Drop, 0, true, CDrag::kResultLink, {} },
        { "refused", kDragOperationNone, over, End::Drop, 0, false, CDrag::kResultNone, {} },
        { "a move with option held", kDragOperationMove, over, End::Drop, plat::ui::kModifierOption, false,
          CDrag::kResultNone, {} },
        { "over nothing", kDragOperationCopy, nowhere, End::Drop, 0, false, CDrag::kResultNone, {} },
        { "cancelled", kDragOperationCopy, over, End::Cancel, 0, false, CDrag::kResultNone, {} },
        { "on the trash", kDragOperationCopy, nowhere, End::Trash, 0, true, CDrag::kResultTrash, { "trash" } },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.what);
        log.clear();
        destination.answer = row.answer;
        destination.drops.clear();
        CDrag(nullptr, 0).SetDraggingFilesForType({ CString("/tmp/a.ei") }, CDrop::kFileNames);
        User::moveDrag({ { 300, 500 }, row.at }, row.end, row.modifiers);
        std::shared_ptr<OwnDrag> const drag = Start(CPointD(0, 0), true);
        EXPECT_EQ(User::pendingActions(), 0u) << "the drag took the user's moves";
        EXPECT_EQ(drag->Entries().size(), 3u) << drag->Describe();
        EXPECT_EQ(drag->Count(TrackerHook::End), 0);
        EXPECT_TRUE(test::EndedOnce(*drag, *drag));
        EXPECT_EQ(drag->WasDropped(), row.dropped);
        EXPECT_EQ(drag->GetDropResult(), row.result);
        EXPECT_EQ(log, row.log);
        // The mouse is where the drag was let go, at the centre of its image
        // (the outline's square, as the drag had no image of its own).
        ASSERT_NE(drag->GetDragImage(), nullptr);
        EXPECT_EQ(drag->GetDragImage()->Width(), 33u);
        CPointD const end = TranslateScreenCGToCPointD(row.at);
        EXPECT_NEAR(drag->CurrentMouse().Where().x, end.x, 1.0);
        EXPECT_NEAR(drag->CurrentMouse().Where().y, end.y, 1.0);
        // The destination's drop came from this drag, at its place.
        if (row.dropped && row.end == End::Drop) {
            ASSERT_EQ(destination.drops.size(), 1u);
            EXPECT_EQ(destination.drops[0].GetSource(), drag);
            std::vector<CString> files;
            EXPECT_TRUE(destination.drops[0].GetDraggingFilesForType(files, CDrop::kFileNames));
            EXPECT_EQ(destination.drops[0].GetMouse().Where(), end);
        } else {
            EXPECT_TRUE(destination.drops.empty());
        }
    }
}

// The end of a platform drag as the window's content view reports it: each
// operation's result, the mouse at the image's centre, and the modifier
// held then in place of the old ones.
TEST_F(CDragTest, TheEndOfAPlatformDrag)
{
    struct Row {
        unsigned int operation;
        bool dropped;
        unsigned int result;
        bool trash;
    } const rows[] = {
        { plat::ui::kDragOperationCopy, true, CDrag::kResultCopy, false },
        { plat::ui::kDragOperationLink, true, CDrag::kResultLink, false },
        { plat::ui::kDragOperationMove, true, CDrag::kResultMove, false },
        { plat::ui::kDragOperationDelete, true, CDrag::kResultTrash, true },
        { plat::ui::kDragOperationNone, false, CDrag::kResultNone, false },
        { plat::ui::kDragOperationGeneric, false, CDrag::kResultNone, false },
        { plat::ui::kDragOperationCopy | plat::ui::kDragOperationMove, false, CDrag::kResultNone, false },
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.operation);
        log.clear();
        auto const drag = std::make_shared<OwnDrag>(pane, *root, log, true);
        drag->DoDragEnded(CPointD(100, 200), row.operation);
        EXPECT_EQ(drag->WasDropped(), row.dropped);
        EXPECT_EQ(drag->GetDropResult(), row.result);
        EXPECT_EQ(log, row.trash ? Log { "trash" } : Log {});
    }

    struct Keys {
        plat::ui::ModifierFlags held;
        CKeyboardMod mods;
    } const keys[] = {
        { plat::ui::kModifierCommand | plat::ui::kModifierOption, Only(&CKeyboardMod::SetCommand) },
        { plat::ui::kModifierOption | plat::ui::kModifierControl, Only(&CKeyboardMod::SetOption) },
        { plat::ui::kModifierControl, Only(&CKeyboardMod::SetControl) },
        { 0, Only(&CKeyboardMod::SetShift) }, // none held: they stay
    };
    for (Keys const& key : keys) {
        SCOPED_TRACE(key.held);
        plat::ui::Event flags;
        flags.type = EventType::FlagsChanged;
        flags.modifierFlags = key.held;
        Post(plat::ui::makeEvent(flags));
        test::WindowEvents::Run(0);
        auto const drag = std::make_shared<OwnDrag>(pane, *root, log, true);
        plat::gfx::Ref<plat::gfx::Image> image = SolidImage(20, 10, 0xFF000000);
        drag->SetDragImage(image);
        EXPECT_EQ(image.Get(), nullptr) << "taken";
        CMouseState shifted = drag->CurrentMouse();
        shifted.SetModifiers(Only(&CKeyboardMod::SetShift));
        drag->DragInit(CMouseClick(shifted, kID_PrimaryButton), CPointD(3, 3));
        drag->Track(drag->GetOriginalClick());
        drag->DoDragEnded(CPointD(100, 200), plat::ui::kDragOperationCopy);
        EXPECT_TRUE(drag->CurrentMouse().Mods() == key.mods);
        EXPECT_EQ(drag->CurrentMouse().Where(), TranslateScreenCGToCPointD({ 110, 205 }));
        EXPECT_EQ(drag->PreviousMouse().Where(), drag->CurrentMouse().Where());
        drag->Cancel();
    }
}

// The client's image is faded to half once, at its size in points, and the
// faded copy replaces it.
TEST_F(CDragTest, TheDragsImageIsFadedOnce)
{
    auto const drag = std::make_shared<OwnDrag>(pane, *root, log, true);
    drag->ProcessDragImage();
    EXPECT_FALSE(drag->DragImageProcessed()) << "no image to process";
    plat::gfx::Ref<plat::gfx::Image> image = SolidImage(20, 10, 0xFFCC0000);
    plat::gfx::Image const* const given = image.Get();
    drag->SetDragImage(image);
    drag->ProcessDragImage();
    plat::gfx::Image* const faded = drag->GetDragImage();
    ASSERT_NE(faded, nullptr);
    EXPECT_NE(faded, given);
    EXPECT_TRUE(drag->DragImageProcessed());
    EXPECT_EQ(faded->Width(), 20u);
    EXPECT_EQ(faded->Height(), 10u);
    std::uint32_t const pixel = plat::testing::PixelAt(*faded, 3, 4);
    EXPECT_NEAR(pixel >> 24, 0x80, 1) << "half the coverage";
    EXPECT_NEAR((pixel >> 16) & 0xFF, 0x66, 1) << "half the red, premultiplied";
    EXPECT_EQ(pixel & 0xFFFF, 0u);
    drag->ProcessDragImage();
    EXPECT_EQ(drag->GetDragImage(), faded) << "once";
}

// Without a window with the focus there is nowhere to drag from: nothing
// runs, and no scripted drag is taken.
TEST_F(CDragTest, NoFocusWindowNoPlatformDrag)
{
    User::moveDrag({ { 10, 10 } });
    std::shared_ptr<OwnDrag> const drag = Start(CPointD(0, 0), true);
    EXPECT_EQ(User::pendingActions(), 1u);
    EXPECT_FALSE(drag->WasDropped());
    EXPECT_TRUE(test::EndedOnce(*drag, *drag));
    User::clear();
}

} // namespace
} // namespace Dravon
