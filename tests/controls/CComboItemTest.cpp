// Combo items: their flags and texts, and how a row of the list draws: the
// selected row in the selection colour with inverted text, a rollover row,
// a divider's line across the middle, a disabled item's dimmed text, and an
// icon after the indent with the text after the icon's space.

#include "controls/CComboItem.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/BundleArtwork.h"
#include "controls/CComboBox.h"
#include "controls/ComboFixtures.h"
#include "controls/EditFixtures.h"
#include "controls/RasterInk.h"
#include "graphics/CBrush.h"
#include "graphics/CDrawTools.h"
#include "graphics/CRegion.h"
#include "graphics/CSystemPort.h"
#include "views/CPane.h"
#include "views/CViewState.h"

namespace Dravon {
namespace {

std::uint32_t Opaque(CColor const& colour) { return 0xFF000000u | (colour.Get() & 0xFFFFFF); }

// Text's fullest ink, smoothed at its edges, is near its colour.
::testing::AssertionResult Near(std::uint32_t ink, std::uint32_t colour)
{
    for (int shift : {16, 8, 0})
        if (std::abs(int(ink >> shift & 0xFF) - int(colour >> shift & 0xFF)) > 16)
            return ::testing::AssertionFailure() << std::hex << ink << " is not near " << colour;
    return ::testing::AssertionSuccess();
}

// Draws rows of a box's items as its list does, 16 high each, on white.
class ListStrip : public CPane {
public:
    struct Row {
        CComboItem* item;
        bool selected;
        bool rollover;
    };
    ListStrip(CView& parent, CComboBox& box) : CPane(parent, CRectL(10, 60, 160, 60 + 16 * 6), 0, 0, CObjID()), mBox(box) {}

    void Draw(CViewState const& state) override
    {
        CBrush const white(CColor(0xFFFFFF), kDrawMode_Normal);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            CRectL const rect(0, int(16 * i), 150, int(16 * i + 16));
            rows[i].item->Draw(mBox, *state.GetPort(), rect, state.GetDrawArea(), white, this, rows[i].selected,
                               rows[i].rollover);
        }
    }

    std::vector<Row> rows;

private:
    CComboBox& mBox;
};

class CComboItemTest : public test::UITest {
protected:
    test::BundleArtwork artwork;
};

// A divider is always disabled; texts go through the string table; an icon
// space below 1 is the icon's width; the setters reach the box.
TEST_F(CComboItemTest, FlagsTextsAndIcons)
{
    test::ComboRoot root;
    auto* const box = new CComboBox(root, CRectL(10, 10, 160, 32), 0, 0, CObjID("Test/Combo"), kCombo_Editable,
                                    test::FieldFont(), 0, 0);
    CComboItem const divider(box, CComboItem::kDivider, nullptr);
    EXPECT_EQ(divider.GetFlags(), CComboItem::kDivider | CComboItem::kDisabled);
    EXPECT_FALSE(divider.IsSelectable());
    CComboItem const keyed(box, CString("$$$/Test/Combo/Key=Shown"), 0, 4, nullptr);
    EXPECT_EQ(std::string(keyed.GetText().AsUTF8()), "Shown");
    CIconSet const icon("ZoomPlus.png");
    ASSERT_GT(icon.Width(), 0);
    CComboItem const withIcon(box, CString("i"), icon, 0, 0, 0, nullptr);
    EXPECT_EQ(withIcon.GetIconSpace(), icon.Width());
    CComboItem const spaced(box, CString("i"), icon, 0, 0, 30, nullptr);
    EXPECT_EQ(spaced.GetIconSpace(), 30);

    box->AppendTextItem(CString("one"), false, false);
    box->SetStation(1, false);
    CComboItem* const item = box->GetItemByPosition(1);
    item->SetText(CString("uno"), true);
    EXPECT_EQ(std::string(box->GetString().AsUTF8()), "uno") << "the station's new text shows";
    int const widest = box->GetWidestItemWidth();
    item->SetIcon(icon, true);
    EXPECT_EQ(box->GetWidestItemWidth(), widest + icon.Width()) << "measured again with its icon";
    item->SetEnabled(false, false);
    EXPECT_FALSE(box->IsItemSelectable(1));
}

TEST_F(CComboItemTest, ARowDrawsItsStateItsDividerAndItsIcon)
{
    test::ComboRoot root(200, 180);
    auto* const box = new CComboBox(root, CRectL(10, 10, 160, 32), 0, 0, CObjID(), 0, test::FieldFont(), 0, 0);
    CIconSet const icon("ZoomPlus.png");
    CComboItem selected(box, CString("Red"), 0, 0, nullptr);
    CComboItem rollover(box, CString("Green"), 0, 0, nullptr);
    CComboItem divider(box, CComboItem::kDivider, nullptr);
    CComboItem disabled(box, CString("Blue"), CComboItem::kDisabled, 0, nullptr);
    CComboItem plain(box, CString("Cyan"), 0, 0, nullptr);
    CComboItem indented(box, CString("Icon"), icon, 0, 20, 24, nullptr);
    auto* const strip = new ListStrip(root, *box);
    strip->rows = {{&selected, true, false}, {&rollover, false, true}, {&divider, false, false},
                   {&disabled, true, false}, {&plain, false, false},  {&indented, false, false}};
    root.InvalidateAll();
    root.Display();
    test::ArgbRaster const raster = root.Raster();
    CDrawTools& tools = *CDrawTools::Get(true);
    std::uint32_t const white = 0xFFFFFFFFu;
    auto const row = [](int i, int left, int right) { return CRectL(10 + left, 60 + 16 * i, 10 + right, 76 + 16 * i); };
    auto const at = [&](int i, int x, int y) { return raster.At(10 + x, 60 + 16 * i + y); };

    // Selected: the selection colour, the text inverted.
    std::uint32_t const select = Opaque(tools.Color_3DSelect());
    EXPECT_EQ(at(0, 140, 8), select);
    EXPECT_TRUE(Near(test::Ink(raster, row(0, 0, 60), select), Opaque(tools.Color_3DTextInvert())));
    // Rollover: its colour, black text.
    std::uint32_t const rolled = Opaque(tools.Color_ComboItemRollover());
    EXPECT_EQ(at(1, 140, 8), rolled);
    EXPECT_TRUE(Near(test::Ink(raster, row(1, 0, 60), rolled), 0xFF000000u));
    // The divider: one line across the middle, nothing else.
    EXPECT_EQ(at(2, 1, 8), Opaque(tools.Color_DimBorder()));
    EXPECT_EQ(at(2, 140, 8), Opaque(tools.Color_DimBorder()));
    EXPECT_EQ(at(2, 70, 7), white);
    EXPECT_EQ(at(2, 70, 9), white);
    // A disabled item is never shown selected, and its text is dimmed.
    EXPECT_EQ(at(3, 140, 8), white);
    std::uint32_t const dimmed = test::Ink(raster, row(3, 0, 60), white);
    EXPECT_FALSE(Near(dimmed, white));
    EXPECT_FALSE(Near(dimmed, 0xFF000000u));
    EXPECT_TRUE(Near(test::Ink(raster, row(4, 0, 60), white), 0xFF000000u));
    // The icon after the indent, the text after the icon's space.
    EXPECT_EQ(test::Ink(raster, row(5, 0, 22), white), white) << "nothing in the indent";
    EXPECT_NE(test::Ink(raster, row(5, 22, 22 + icon.Width()), white), white) << "the icon";
    EXPECT_EQ(test::Ink(raster, row(5, 22 + icon.Width(), 20 + 2 + 24 + 2), white), white);
    EXPECT_TRUE(Near(test::Ink(raster, row(5, 20 + 2 + 24 + 2, 100), white), 0xFF000000u)) << "the text";
}

} // namespace
} // namespace Dravon
