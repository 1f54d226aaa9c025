// End to end: a layout text evaluated into a root over a stand-in window's
// content, the window updated by the platform's display pass, and the
// raster compared with the approved picture (inputs/view-tree.png). Every
// pane stands where the layout's numbers put it.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "graphics/CRegion.h"
#include "layout/CExpressView.h"
#include "support/Swatch.h"
#include "support/WindowRoot.h"
#include "views/CPane.h"

namespace Dravon {
namespace {

using test::ArgbRaster;
using test::kSwatches;
using test::WindowRoot;

// The sizes add up to the root's 240 x 142: across, 8 + 224 + 8; down, 8 + 24 + 6 + 60 + 6 + 30 +
// 8. The row fills the same 224 with 100 + 6 + 118, so changing one number here moves the expected
// frames below.
char const* const kLayout = R"(
CPane(view_id: 'Test/Dialog', placement: place_column, margin: 8, spacing: 6) {
    TestSwatch(view_id: 'Test/Title', width: 224, height: 24, swatch: 1, text: 'View tree');
    CPane(view_id: 'Test/Row', placement: place_row, spacing: 6) {
        TestSwatch(view_id: 'Test/Left', width: 100, height: 60, swatch: 2, text: 'Left',
                   placement: place_column, margin: 6) {
            TestSwatch(view_id: 'Test/Badge', width: 30, height: 14, swatch: 4, vertical: align_top);
        }
        TestSwatch(view_id: 'Test/Right', width: 118, height: 60, swatch: 3, text: 'Right');
    }
    TestSwatch(view_id: 'Test/Footer', width: 224, height: 30, swatch: 5, text: 'Front to back');
}
)";

class ViewTreeEndToEndTest : public test::UITest {};

TEST_F(ViewTreeEndToEndTest, ALayoutDrawsIntoTheWindowRaster)
{
    // The layout names TestSwatch, so the type is registered before the text is evaluated.
    test::TestSwatch::Register();
    WindowRoot root(240, 142);
    CPane* const dialog = MakeLyxaPane(kLayout, root, nullptr);
    ASSERT_NE(dialog, nullptr);
    root.InitializeHierarchy();

    struct Placed {
        char const* id;
        CRectL frame; // in the parent
        // Sums the frame origins up the tree: Badge is (6, 6) in Left, Left (0, 0) in Row and Row
        // (8, 38) in Dialog, which gives (14, 44).
        CPointL port; // the top left in the window
    } const placed[] = {
        {"Test/Dialog", {0, 0, 240, 142}, {0, 0}},
        {"Test/Title", {8, 8, 232, 32}, {8, 8}},
        {"Test/Row", {8, 38, 232, 98}, {8, 38}},
        {"Test/Left", {0, 0, 100, 60}, {8, 38}},
        {"Test/Badge", {6, 6, 36, 20}, {14, 44}},
        {"Test/Right", {106, 0, 224, 60}, {114, 38}},
        {"Test/Footer", {8, 104, 232, 134}, {8, 104}},
    };
    for (Placed const& p : placed) {
        // Names the pane in a failure's message, since the checks are shared by all the rows.
        SCOPED_TRACE(p.id);
        CPane* const pane = root.FindChildPane(CObjID(p.id), true);
        ASSERT_NE(pane, nullptr);
        CRectL frame;
        pane->GetEnclosureView(frame);
        EXPECT_EQ(frame, p.frame);
        EXPECT_EQ(pane->LocalToPortOffset(), p.port);
        EXPECT_TRUE(pane->IsVisible());
        EXPECT_EQ(pane->GetContext(), &root);
    }

    root.Display();
    // Once displayed, nothing may be left to repaint; otherwise the region read after the hide
    // below would hold more than the badge.
    CRegion invalid;
    root.GetContextInvalid(invalid);
    EXPECT_TRUE(invalid.IsEmpty());
    ArgbRaster const raster = root.Raster();
    // Left covers x 8 to 108 and y 38 to 98 in the window. The badge ends at y 58, so y 80 shows
    // Left itself while (20, 50) falls on the badge.
    EXPECT_EQ(raster.At(20, 80), 0xFF000000u | kSwatches[2]) << "inside Left";
    EXPECT_EQ(raster.At(20, 50), 0xFF000000u | kSwatches[4]) << "the badge in front of Left";
    EXPECT_EQ(raster.At(200, 90), 0xFF000000u | kSwatches[3]) << "inside Right";
    EXPECT_TRUE(test::MatchesApprovedPicture(raster, std::string(DRAVON_TEST_INPUTS) + "/view-tree.png",
                                             std::string(DRAVON_TEST_OUTPUT) + "/view-tree.png"));

    // A pane that changes repaints only its own place.
    root.FindChildPane(CObjID("Test/Badge"), true)->Hide();
    root.GetContextInvalid(invalid);
    // The badge's 30 x 14 from (14, 44) ends at (44, 58). Equality also fails if anything beyond
    // it was invalidated.
    EXPECT_TRUE(invalid.Equals(CRegion(CRectL(14, 44, 44, 58))));
    root.Display();
    // The pixel that showed the badge now has Left's colour, so the pane behind was redrawn there.
    EXPECT_EQ(root.Raster().At(20, 50), 0xFF000000u | kSwatches[2]);
}

} // namespace
} // namespace Dravon
