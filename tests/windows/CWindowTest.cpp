// The window core: class and features as a platform window, the options,
// the lookups from platform windows, and the title.
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "core/CService.h"
#include "plat/testing/Loop.h"
#include "plat/testing/Screens.h"
#include "views/CSizeBox.h"
#include "windows/CDesktop.h"
#include "windows/STRAVELLCocoaContentView.h"
#include "windows/STRAVELLCocoaPanel.h"
#include "windows/STRAVELLCocoaWindow.h"
#include "windows/WindowFixtures.h"
#include "windows/WindowIDs.h"

namespace Dravon {
namespace {

using test::TestWindow;
using plat::ui::kWindowStyleClosable;
using plat::ui::kWindowStyleMiniaturizable;
using plat::ui::kWindowStyleResizable;
using plat::ui::kWindowStyleTitled;
using plat::ui::kWindowStyleUtility;

// Builds windows of the different classes and checks what the class number and feature word turn
// into: option bits, platform style, level, shadow and size box. Further tests change features on
// a built window, go from platform windows back to framework ones, and search the window list. The
// platform's window order is shared by all windows alive at the time, so in the ordering and
// search tests the sequence in which windows are built and brought forward decides the result and
// must not be rearranged.
class CWindowTest : public test::WindowsTest {};

// The cast goes by the object's actual class, so a plain window gives false, and so does a null
// pointer.
bool IsPanel(plat::ui::Window const* window) { return dynamic_cast<STRAVELLCocoaPanel const*>(window) != nullptr; }

// Looks for the window's number in the platform's front-to-back list. A window that was made but
// never ordered in is not listed.
bool OnScreen(plat::ui::Window const* window)
{
    std::vector<int> const numbers = plat::ui::Window::windowNumbersFrontToBack();
    return std::find(numbers.begin(), numbers.end(), window->windowNumber()) != numbers.end();
}

// Each class with feature words, as the platform sees the window it makes.
TEST_F(CWindowTest, MakeWindowTurnsClassAndFeaturesIntoOptionsAndAPlatformWindow)
{
    constexpr unsigned int kTitled = kWindowStyleTitled;
    constexpr unsigned int kAll = kTitled | kWindowStyleClosable | kWindowStyleMiniaturizable | kWindowStyleResizable;
    // features goes in; the fields after it are what is expected after BuildWindow. ordered tells
    // whether building alone already put the window on screen, and sizeBox whether a size box pane
    // was added.
    struct Case {
        char const* name;
        int windowClass;
        unsigned int features;
        unsigned int options;
        bool panel;
        unsigned int style;
        int level;
        bool shadow;
        bool ordered;
        bool sizeBox;
    };
    // The option word is the class's own bits plus those the features bring. A document without
    // features has 0x840; class 12 with feature 0x1 has 0x860, the same bits plus 0x20, and gains
    // the closable style. In the same way a toolbar's 0x4 becomes 0x4000004 with feature 0x2000,
    // while 0x7F adds nothing to it.
    Case const cases[] = {
        // Documents always move and collapse; no close box unless asked.
        {"document, no features", 1, 0, 0x840, false, kTitled | kWindowStyleMiniaturizable, 0, true, false, false},
        {"document, every control", 1, 0x7F, 0xFE0, false, kAll, 0, true, false, true},
        {"seamless document as a document", 12, 0x1, 0x860, false, kTitled | kWindowStyleClosable
                                                                        | kWindowStyleMiniaturizable,
         0, true, false, false},
        // Alerts and dialogs are modal and disable their owner; neither has
        // a close, zoom or collapse box; a dialog that cannot move is
        // borderless.
        {"alert", 2, 0x7F, 0x4042, true, kTitled, 0, true, false, false},
        {"fixed alert", 2, 0, 0x4002, true, 0, 0, true, false, false},
        {"dialog, every control", 3, 0x7F, 0x43C2, true, kTitled | kWindowStyleResizable, 0, true, false, true},
        {"dialog sized without moving", 3, 0x7D, 0x4002, true, 0, 0, true, false, false},
        // Palettes float, always move and collapse.
        {"palette", 4, 0x1, 0x864, true, kTitled | kWindowStyleClosable | kWindowStyleMiniaturizable
                                              | kWindowStyleUtility,
         3, true, false, false},
        {"toolbar: no controls at all", 5, 0x7F, 0x4, false, 0, 0, false, false, false},
        {"popup, at the status level", 6, 0x7F, 0x1, true, 0, 25, true, false, false},
        // The plain kinds go below the null window: to the back of the
        // screen.
        {"class 0 as class 7", 0, 0x3, 0x60, false, 0, 0, false, true, false},
        {"MDI frame", 7, 0, 0, false, 0, 0, false, true, false},
        {"MDI document", 8, 0x40, 0x800, false, 0, 0, false, true, false},
        {"class 15 as class 7", 15, 0, 0, false, 0, 0, false, true, false},
        {"overlay", 9, 0, 0x20000000, true, 0, 3, false, false, false},
        {"overlay 13", 13, 0x20, 0x20000400, true, 0, 3, false, false, false},
        {"simple", 10, 0x2, 0x40, false, 0, 0, true, false, false},
        {"simple 14", 14, 0x1000, 0x4000, false, 0, 0, true, false, false},
        {"utility", 11, 0, 0x848, true, kTitled | kWindowStyleMiniaturizable | kWindowStyleUtility, 3, true, false,
         false},
        // Dropped files, in every class.
        {"dropped files", 5, 0x2000, 0x4000004, false, 0, 0, false, false, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        // One window per row, gone at the end of the pass. This matters for the palette row: a
        // hidden dialog still alive from an earlier row would give the palette something to go
        // behind, and it would come out as ordered.
        TestWindow window(c.windowClass, c.features);
        window.BuildWindow();
        plat::ui::Window const* const native = window.GetOSWindow();
        ASSERT_NE(native, nullptr);
        EXPECT_EQ(window.GetOptions().Get(), c.options);
        EXPECT_EQ(IsPanel(native), c.panel);
        EXPECT_EQ(native->styleMask(), c.style);
        EXPECT_EQ(native->level(), c.level);
        EXPECT_EQ(native->hasShadow(), c.shadow);
        EXPECT_EQ(OnScreen(native), c.ordered);
        EXPECT_EQ(window.FindChildPane(kID_SizeBox, false) != nullptr, c.sizeBox);
        // The cast is needed only because the lookup takes a non-const pointer. It must lead back
        // to the same framework window whatever the class.
        EXPECT_EQ(CWindow::OSWinToWindow(const_cast<plat::ui::Window*>(native)), &window);
        EXPECT_EQ(window.builds, 1);
    }
}

// A palette without owner goes behind the last hidden popup or modal window
// of the application (and nowhere without one); with an owner, behind the
// window made just before the owner's.
TEST_F(CWindowTest, APaletteIsOrderedBehindTheWindowItsOwnerOrTheSearchGives)
{
    // Has to come first: once the hidden dialog below exists, a palette without owner finds a
    // place.
    TestWindow alone(kWin_Palette, 0);
    alone.BuildWindow();
    EXPECT_FALSE(OnScreen(alone.GetOSWindow())) << "no hidden popup or modal window to go behind";

    // Built and never shown, which is just what the search for a palette's place looks for.
    TestWindow hiddenDialog(kWin_Dialog, kWin_CanMove);
    hiddenDialog.BuildWindow();
    TestWindow searched(kWin_Palette, 0);
    searched.BuildWindow();
    EXPECT_TRUE(OnScreen(searched.GetOSWindow())) << "behind the hidden dialog: at the back of its level";

    // Made immediately before the owner on purpose. The owned palette goes behind the window made
    // before its owner's, so a window built between these two would change the expected neighbour.
    TestWindow shown(kWin_Palette, 0);
    shown.BuildWindow();
    shown.GetOSWindow()->orderFront();
    TestWindow owner(kWin_Document, 0);
    owner.BuildWindow();
    TestWindow owned(kWin_Palette, 0);
    // The owner is handed straight to MakeWindow, as the constructor was given none.
    owned.MakeWindow(kWin_Palette, 0, &owner, false);
    // Brought forward last, so the shown palette is not simply the first in the list. With front
    // at 0 and shown at 1, owned has to be at 2.
    TestWindow front(kWin_Palette, 0);
    front.BuildWindow();
    front.GetOSWindow()->orderFront();
    std::vector<int> const order = plat::ui::Window::windowNumbersFrontToBack();
    // Gives a window's index in the list copied above, 0 being the front; a window that is not
    // listed gives the list's length.
    auto const at = [&order](CWindow const& w) {
        return std::find(order.begin(), order.end(), w.GetOSWindow()->windowNumber()) - order.begin();
    };
    EXPECT_EQ(at(owned), at(shown) + 1) << "just behind the window before the owner's";
    EXPECT_LT(at(front), at(shown));
}

TEST_F(CWindowTest, TargetingFeaturesImplyOneAnother)
{
    struct Case {
        unsigned int given;
        unsigned int read;
    };
    // The implication runs one way. 0x200 brings 0x100 and 0x80, which makes 0x380; 0x100 brings
    // only 0x80, which makes 0x180; 0x80 brings nothing. In the last row the move bit 0x2 passes
    // through unchanged, giving 0x382.
    Case const cases[] = {
        {0x200, 0x380},
        {0x100, 0x180},
        {0x80, 0x80},
        {0x200 | kWin_CanMove, 0x382},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.given);
        TestWindow window(kWin_Document, c.given);
        EXPECT_EQ(window.GetFeatures().Get(), c.read);
        // The same completion must happen in SetFeatures as in the constructor, and without a
        // platform window, since neither object is built here.
        TestWindow later(kWin_Document, 0);
        later.SetFeatures(c.given);
        EXPECT_EQ(later.GetFeatures().Get(), c.read);
    }
    // Auto-delete comes from the features.
    TestWindow deleting(kWin_Document, kWin_AutoDelete);
    EXPECT_TRUE(deleting.AutoDelete());
}

TEST_F(CWindowTest, ModalityFillOnlyAndDroppedFilesAreOptions)
{
    TestWindow dialog(kWin_Dialog, kWin_CanMove);
    dialog.BuildWindow();
    EXPECT_TRUE(dialog.IsModal());
    // Switched off before Show, so showing the dialog takes no modal level and the desktop stays
    // out of the modal state.
    dialog.SetModal(false);
    EXPECT_FALSE(dialog.HasOption(CWindow::kOptModal));
    EXPECT_FALSE(dialog.HasOption(CWindow::kOptDisablesOwner)) << "the owner is no longer disabled on Show";
    dialog.Show();
    EXPECT_FALSE(CDesktop::Get(true)->InModalState());
    dialog.SetModal(true);
    // One call restores both bits, just as one call cleared them.
    EXPECT_TRUE(dialog.HasOption(CWindow::kOptModal | CWindow::kOptDisablesOwner));

    dialog.SetFillOnlyMode(true);
    EXPECT_TRUE(dialog.IsFillOnlyMode());
    dialog.SetFillOnlyMode(false);
    EXPECT_FALSE(dialog.IsFillOnlyMode());

    dialog.SetDropFiles(true);
    EXPECT_TRUE(dialog.CanDropFiles());
    // The setting lives in the options and in the feature word, and both must change together in
    // either direction.
    EXPECT_EQ(dialog.GetFeatures().Get() & kWin_DropFiles, unsigned(kWin_DropFiles));
    dialog.SetDropFiles(false);
    EXPECT_FALSE(dialog.CanDropFiles());
    EXPECT_EQ(dialog.GetFeatures().Get() & kWin_DropFiles, 0u);
}

// Who takes select clicks and the target on activation, by class.
TEST_F(CWindowTest, FloatersAndUtilityWindowsTakeSelectClicksOthersTheTarget)
{
    struct Case {
        int windowClass;
        bool selectClicks;
        bool targetOnActivate;
        short active;
        short inactive;
    };
    // Select clicks and the target exclude each other, and class 6 takes neither. Class 12 gets a
    // document's options when built, yet its brushes are 15 and 15 where class 1 has 5 and 6.
    Case const cases[] = {
        {1, false, true, 5, 6},  {2, false, true, 3, 4},   {3, false, true, 1, 2},     {4, true, false, 7, 8},
        {5, true, false, 7, 8},  {6, false, false, 7, 8},  {7, false, true, 15, 15},   {11, true, false, 7, 8},
        {12, false, true, 15, 15}, {0, false, true, 15, 15}, {15, false, true, 15, 15},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.windowClass);
        TestWindow window(c.windowClass, 0);
        // The brushes are already known from construction and are read before building; the two
        // click and target answers are read from the built window.
        EXPECT_EQ(window.GetActiveBrush(), c.active);
        EXPECT_EQ(window.GetInactiveBrush(), c.inactive);
        window.BuildWindow();
        EXPECT_EQ(window.WantsSelectClicks(), c.selectClicks);
        EXPECT_EQ(window.TargetOnActivate(), c.targetOnActivate);
    }
}

// The size box comes and goes with its feature; the platform style and the
// options follow zoom and sizing.
TEST_F(CWindowTest, ChangedFeaturesAddOrRemoveTheSizeBoxAndRestyleTheWindow)
{
    // Being sizable is not enough: without the size box feature there is neither a box nor a
    // resizable platform style.
    TestWindow window(kWin_Document, kWin_CanMove | kWin_CanSize);
    window.BuildWindow();
    plat::ui::Window* const native = window.GetOSWindow();
    EXPECT_EQ(window.FindChildPane(kID_SizeBox, false), nullptr);
    EXPECT_EQ(native->styleMask() & kWindowStyleResizable, 0u);

    // SetFeatures replaces the whole word, so the features to be kept are named again.
    window.SetFeatures(kWin_CanMove | kWin_CanSize | kWin_HasSizeBox | kWin_CanZoom);
    auto const* const box = dynamic_cast<CSizeBox const*>(window.FindChildPane(kID_SizeBox, false));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsCapable());
    // Bound to the right and bottom edges and to nothing else, which keeps the box in its corner
    // when the window changes size.
    EXPECT_EQ(box->GetBinding().Get(), unsigned(kBind_Right | kBind_Bottom));
    // Only these two bits are compared; the title bar has to survive the restyling.
    EXPECT_EQ(native->styleMask() & (kWindowStyleResizable | kWindowStyleTitled),
              kWindowStyleResizable | kWindowStyleTitled);
    EXPECT_TRUE(window.HasOption(CWindow::kOptResizable | CWindow::kOptSizeBox | CWindow::kOptZoomable));

    // Leaves out sizing and the size box but keeps zoom, which shows that zoom alone does not make
    // the platform window resizable. The pane found earlier is no longer the window's, so box must
    // not be used from here on.
    window.SetFeatures(kWin_CanMove | kWin_CanZoom);
    EXPECT_EQ(window.FindChildPane(kID_SizeBox, false), nullptr);
    EXPECT_EQ(native->styleMask() & kWindowStyleResizable, 0u) << "a feature turned off clears the bit";
    EXPECT_FALSE(window.HasOption(CWindow::kOptResizable));
    EXPECT_FALSE(window.HasOption(CWindow::kOptSizeBox));
    EXPECT_TRUE(window.HasOption(CWindow::kOptZoomable));
}

// The size box sits in the window's bottom-right corner and follows it.
TEST_F(CWindowTest, TheSizeBoxFollowsTheBottomRightCorner)
{
    TestWindow window(kWin_Document, kWin_CanSize | kWin_HasSizeBox | kWin_LiveResize,
                      CWindowState(EWindowState(1), CRectL(100, 100, 300, 250)));
    window.BuildWindow();
    auto const* const box = dynamic_cast<CSizeBox const*>(window.FindChildPane(kID_SizeBox, false));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->IsLiveResize());
    CRectL frame;
    box->GetEnclosureView(frame);
    // In the window's own coordinates. The content is 200 by 150 and the box 15 square, so its top
    // left is 200 - 15 = 185 and 150 - 15 = 135.
    EXPECT_EQ(frame, CRectL(185, 135, 200, 150));
    // Wider and lower at once, so both bindings are tried: 300 - 15 = 285 and 100 - 15 = 85.
    window.Size(300, 100);
    box->GetEnclosureView(frame);
    EXPECT_EQ(frame, CRectL(285, 85, 300, 100));
}

TEST_F(CWindowTest, PlatformWindowsLeadBackToTheirFrameworkWindowOnly)
{
    // Null is an accepted argument and means no window, so callers may pass on whatever the
    // platform gave them.
    EXPECT_EQ(CWindow::OSWinToWindow(nullptr), nullptr);
    EXPECT_FALSE(CWindow::OSWinIsWindow(nullptr));
    // A platform window the framework did not make must give null, not a wrong framework window.
    plat::ui::Window foreign({{0, 0}, 10, 10}, "Foreign");
    EXPECT_EQ(CWindow::OSWinToWindow(&foreign), nullptr);
    EXPECT_FALSE(CWindow::OSWinIsWindow(&foreign));

    TestWindow window(kWin_Document, 0);
    EXPECT_EQ(window.GetOSWindow(), nullptr);
    EXPECT_EQ(window.GetOSContentView(), nullptr);
    // MakeWindow is called directly instead of BuildWindow, so the window is still in its raw
    // state, before any placing, when its rectangle is checked below.
    window.MakeWindow(kWin_Document, 0, nullptr, false);
    plat::ui::Window* const native = window.GetOSWindow();
    EXPECT_EQ(CWindow::OSWinToWindow(native), &window);
    EXPECT_EQ(CWindow::OSWinFindWindow(native), &window);
    EXPECT_TRUE(CWindow::OSWinIsWindow(native));
    EXPECT_EQ(window.OSWindowTarget(), native);
    auto* const content = dynamic_cast<STRAVELLCocoaContentView*>(window.GetOSContentView());
    // The content view carries its own link to the framework window, apart from the one found
    // through the platform window.
    ASSERT_NE(content, nullptr);
    EXPECT_EQ(content->getDravonWindow(), &window);
    // Made off screen, 1 x 1, until the state places it.
    EXPECT_EQ(native->contentRect(), (plat::ui::Rect{{-32000, -32000}, 1, 1}));
    EXPECT_TRUE(window.IsAble());
    // Seen does not mean on screen: the window is able and seen as soon as it is made, while shown
    // waits for Show.
    EXPECT_TRUE(window.IsSeen());
    EXPECT_FALSE(window.IsShown());

    // An owned window takes its owner's platform window from the chain.
    TestWindow owned(kWin_Document, 0, CWindowState(), &window);
    owned.BuildWindow();
    EXPECT_EQ(owned.GetOSOwner(), native);
    EXPECT_EQ(owned.GetOwnerWindow(), &window);

    // After this native points to a window that is gone and must not be used; the options and
    // children are cleared as well.
    window.DisposeWindow();
    EXPECT_EQ(window.GetOSWindow(), nullptr);
    EXPECT_EQ(window.GetOptions().Get(), 0u);
    EXPECT_EQ(window.disposes, 1);
    EXPECT_EQ(window.ChildCount(), 0u);
}

TEST_F(CWindowTest, TheTitleShowsTranslatedOnThePlatformWindow)
{
    TestWindow window(kWin_Document, 0);
    // Set before there is a platform window. Title reads from that window and is empty until then,
    // but the text is kept and applied when the window is built. Of the string, only the part
    // after the equals sign is shown here.
    window.SetTitle("$$$/Test/Window/Title=Pictures");
    EXPECT_TRUE(window.Title().IsEmpty()) << "no platform window yet";
    window.BuildWindow();
    EXPECT_STREQ(window.Title().AsUTF8(), "Pictures");
    // Text without a key goes through unchanged.
    window.SetTitle("Plain");
    EXPECT_EQ(window.GetOSWindow()->title(), "Plain");
}

// The first window of a list by its options: on-screen windows front to
// back, or the hidden ones walked either way.
TEST_F(CWindowTest, FindMacWindowMatchesByKindAndOrder)
{
    // Made before the others, so it is the oldest entry when the hidden windows are walked in the
    // order they were made.
    plat::ui::Window foreign({{0, 0}, 10, 10}, "Foreign");
    TestWindow document(kWin_Document, 0);
    TestWindow dialog(kWin_Dialog, kWin_CanMove);
    TestWindow palette(kWin_Palette, 0);
    TestWindow popup(kWin_Popup, 0);
    // The build order counts twice: the dialog must exist before the palette, which goes behind it
    // and so on screen, and the popup must be the newest of the hidden windows.
    for (TestWindow* w : {&document, &dialog, &palette, &popup})
        w->BuildWindow();
    // The palette went behind the hidden dialog: it alone is on screen.
    EXPECT_EQ(CWindow::FindMacWindow(true, true, true, true, true, true, true), palette.GetOSWindow());
    // The second argument false searches the hidden windows: foreign, document, dialog, popup.
    // With the first argument true the walk starts at the oldest, with false at the newest, hence
    // foreign here and the popup next.
    EXPECT_EQ(CWindow::FindMacWindow(true, false, true, true, true, true, true), &foreign);
    EXPECT_EQ(CWindow::FindMacWindow(false, false, true, true, true, true, true), popup.GetOSWindow());
    // Only one kind is admitted here, so the walk from the newest passes over the popup and stops
    // at the dialog. The next call passes over the foreign window in the same way and stops at the
    // document.
    EXPECT_EQ(CWindow::FindMacWindow(false, false, false, false, true, false, false), dialog.GetOSWindow());
    EXPECT_EQ(CWindow::FindMacWindow(true, false, false, false, false, false, true), document.GetOSWindow());

    // From here the front-to-back order is palette, document, foreign: the palette's level keeps
    // it above, and the document was brought forward after the foreign window.
    foreign.orderFront();
    document.GetOSWindow()->orderFront();
    palette.GetOSWindow()->orderFront();
    EXPECT_EQ(CWindow::FindMacWindow(true, true, true, true, true, true, true), palette.GetOSWindow());
    // Documents alone are admitted, so the palette in front is passed over.
    EXPECT_EQ(CWindow::FindMacWindow(true, true, false, false, false, false, true), document.GetOSWindow());
    EXPECT_EQ(CWindow::FindMacWindow(false, true, true, false, false, false, false), &foreign);
    // The palette is in front but floats, so the answer is the document behind it, given as a
    // framework window.
    EXPECT_EQ(CWindow::GetTopNonFloater(false), &document);
}

} // namespace
} // namespace Dravon
