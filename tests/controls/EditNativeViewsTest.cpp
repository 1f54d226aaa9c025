#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/CEditString.h"
#include "controls/EditFixtures.h"
#include "controls/STRAVELLCocoaEditClipView.h"
#include "controls/STRAVELLCocoaEditString.h"
#include "controls/STRAVELLCocoaScrollView.h"
#include "controls/STRAVELLCocoaSecureEditString.h"
#include "controls/STRAVELLCocoaTextView.h"
#include "graphics/CColor.h"
#include "plat/ui/Window.h"
#include "views/CPane.h"

namespace Dravon {
namespace {

using test::EditRoot;

plat::ui::Rect Rect(double x, double y, double width, double height) { return {{x, y}, width, height}; }

CEditString* MakeField(CView& parent, CRectL const& frame, unsigned int textOptions, CObjID id = CObjID("Test/Field"))
{
    return new CEditString(parent, frame, CEditString::DefaultWhiteSpace(), CView::kView_TabStop, 0, id, textOptions,
                           test::FieldFont(), kAlign_Default, 0);
}

bool InWindow(plat::ui::Window& window, plat::ui::Control const* control)
{
    for (plat::ui::Control* const held : window.controls())
        if (held == control)
            return true;
    return false;
}

class EditNativeViewsTest : public test::UITest {};

// Every field is a clip view in the window's content holding the native
// view that keeps the text: a text field, a secure field for a password,
// a scroll view whose document is a text view for a scrolling field.
TEST_F(EditNativeViewsTest, EachFieldKindHasItsNativeViewsInAClipView)
{
    struct Case {
        char const* name;
        unsigned int textOptions;
        bool plain;
        bool secure;
        bool scrolling;
    };
    using E = CEditString;
    Case const cases[] = {
        {"a single-line field", 0, true, false, false},
        {"a password field", E::kText_Password, false, true, false},
        {"a scrolling field", E::kText_MultiLine | E::kText_CanScroll, false, false, true},
        {"a multi-line field that does not scroll", E::kText_MultiLine, true, false, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EditRoot root;
        EXPECT_FALSE(root.GetOSWindow()->autorecalculatesKeyViewLoop());
        CEditString* const field = MakeField(root, CRectL(10, 10, 110, 30), c.textOptions);
        STRAVELLCocoaEditClipView* const clip = field->GetClipView().get();
        ASSERT_NE(clip, nullptr);
        EXPECT_TRUE(clip->isFlipped());
        EXPECT_TRUE(InWindow(*root.GetOSWindow(), clip));
        EXPECT_TRUE(root.GetOSWindow()->autorecalculatesKeyViewLoop()) << "so that Tab moves between native views";
        std::vector<plat::ui::Control*> const held = clip->subviews();
        ASSERT_EQ(held.size(), 1u);
        EXPECT_EQ(dynamic_cast<STRAVELLCocoaEditString*>(held[0]) != nullptr, c.plain);
        EXPECT_EQ(dynamic_cast<STRAVELLCocoaSecureEditString*>(held[0]) != nullptr, c.secure);
        auto* const scroll = dynamic_cast<STRAVELLCocoaScrollView*>(held[0]);
        ASSERT_EQ(scroll != nullptr, c.scrolling);
        if (scroll) {
            EXPECT_EQ(scroll->documentView(), field->GetNativeTextView());
            EXPECT_EQ(field->GetNativeTextView()->getClipView(), clip);
            EXPECT_TRUE(scroll->hasVerticalScroller());
            EXPECT_EQ(scroll->borderType(), plat::ui::ScrollView::kBezelBorder) << "framed";
        }

        // The text lives in the native view, both ways.
        field->SetString("abc");
        std::u16string const native
            = scroll ? field->GetNativeTextView()->string() : field->GetNativeField()->stringValue();
        EXPECT_EQ(native, u"abc");
        field->SetEditable(true);
        field->SetSelection(1, 2);
        if (scroll)
            field->GetNativeTextView()->insertText(u"XY");
        else
            field->GetNativeField()->replaceSelection(u"XY");
        EXPECT_EQ(std::string(field->GetString().AsUTF8()), "aXYc");
        EXPECT_EQ(root.Codes(), (std::vector<int>{1, 4})) << "began, then the user's change";

        // The pane going takes its views out of the window.
        delete field;
        EXPECT_FALSE(InWindow(*root.GetOSWindow(), clip));
    }
}

// The clip view lies over the part of the pane that shows and cuts the
// native field to it; a single-line field keeps its place in the window
// (its offset from the clip view follows the cut), a password field sits
// at its clip view's origin. Both are moved in by a framed field's room.
TEST_F(EditNativeViewsTest, AFieldHalfOutOfItsParentIsCutAtTheParentsEdge)
{
    struct Case {
        char const* name;
        unsigned int textOptions;
        CRectL frame; // in the parent, which is (40, 20, 100, 60) in the root
        plat::ui::Rect clip;
        plat::ui::Rect field;
    };
    Case const cases[] = {
        // Framed: right by 3 - 1, down by 3, smaller by 4 and 4.
        {"a field whole inside", 0, CRectL(5, 5, 55, 25), Rect(45, 25, 50, 20), Rect(2, 3, 46, 16)},
        {"a field cut on the right", 0, CRectL(20, 5, 120, 25), Rect(60, 25, 40, 20), Rect(2, 3, 96, 16)},
        {"a field cut on the left", 0, CRectL(-30, 5, 30, 25), Rect(40, 25, 30, 20), Rect(-28, 3, 56, 16)},
        {"a password field cut on the left", CEditString::kText_Password, CRectL(-30, 5, 30, 25),
         Rect(40, 25, 30, 20), Rect(2, 3, 56, 16)},
        {"an unframed field cut on the left", CEditString::kText_Unframed, CRectL(-30, 5, 30, 25),
         Rect(40, 25, 30, 20), Rect(-30, 0, 60, 20)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EditRoot root;
        CPane* const parent = new CPane(root, CRectL(40, 20, 100, 60), 0, 0, CObjID());
        CEditString* const field = MakeField(*parent, c.frame, c.textOptions);
        field->Hide();
        field->Show();
        plat::ui::Control* const native = field->GetNativeField();
        ASSERT_NE(native, nullptr);
        EXPECT_EQ(field->GetClipView()->frame(), c.clip);
        EXPECT_EQ(native->frame(), c.field);
        EXPECT_FALSE(native->isHiddenOrHasHiddenAncestor() && field->IsFullyDrawable());
    }
}

// Drawn, the field shows only inside its parent: the clip view cuts it.
TEST_F(EditNativeViewsTest, TheWindowShowsOnlyTheVisiblePartOfAField)
{
    EditRoot root;
    CPane* const parent = new CPane(root, CRectL(40, 20, 100, 60), 0, 0, CObjID());
    CEditString* const field = MakeField(*parent, CRectL(20, 5, 120, 25), 0);
    field->Hide();
    field->Show();
    root.ContentView().displayRect(Rect(0, 0, 300, 200));
    plat::ui::Control* const native = field->GetNativeField();
    ASSERT_NE(native, nullptr);
    test::ArgbRaster const raster = root.Raster();
    // The field's background inside the parent, and not past its right edge
    // (at x 100), where the field would reach 160.
    std::uint32_t const inside = raster.At(80, 35);
    CColor text;
    CColor background;
    CColor selection;
    field->GetTextColors(text, background, selection);
    EXPECT_EQ(inside, 0xFF000000u | (background.Get() & 0xFFFFFFu)) << "the field's background";
    EXPECT_NE(raster.At(110, 35), inside);
    EXPECT_EQ(raster.At(110, 35), raster.At(110, 70)) << "past the edge the window shows what is under it";
}

// Hiding a field takes its clip view out of the window; showing it puts it
// back. A password field's clip view stays and hides.
TEST_F(EditNativeViewsTest, HidingTakesTheClipViewOutOfTheWindow)
{
    EditRoot root;
    CEditString* const field = MakeField(root, CRectL(10, 10, 110, 30), 0);
    CEditString* const secret = MakeField(root, CRectL(10, 40, 110, 60), CEditString::kText_Password);
    plat::ui::Window& window = *root.GetOSWindow();
    STRAVELLCocoaEditClipView* const clip = field->GetClipView().get();
    STRAVELLCocoaEditClipView* const secretClip = secret->GetClipView().get();
    ASSERT_TRUE(InWindow(window, clip));

    field->Hide();
    secret->Hide();
    EXPECT_FALSE(InWindow(window, clip));
    EXPECT_TRUE(clip->isHidden());
    EXPECT_TRUE(InWindow(window, secretClip));
    EXPECT_TRUE(secretClip->isHidden());

    field->Show();
    secret->Show();
    EXPECT_TRUE(InWindow(window, clip));
    EXPECT_FALSE(clip->isHidden());
    EXPECT_FALSE(field->GetNativeField()->isHiddenOrHasHiddenAncestor());
    EXPECT_FALSE(secret->GetNativeField()->isHiddenOrHasHiddenAncestor());
}

} // namespace
} // namespace Dravon
