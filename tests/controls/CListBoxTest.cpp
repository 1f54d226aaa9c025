// List boxes: rows addressed by position and index, the shared row height
// and width, what row changes re-measure, separators, and the options that
// become cell options.
#include <vector>

#include <gtest/gtest.h>

#include "controls/CListBox.h"
#include "controls/CListBoxItem.h"
#include "controls/ListFixtures.h"
#include "core/CKeyboardMod.h"
#include "core/CMessage.h"
#include "core/CSystemTime.h"
#include "graphics/CFont.h"
#include "support/WindowRoot.h"
#include "windows/CMouseState.h"
#include "windows/EventIDs.h"

namespace Dravon {
namespace {

// A window root that keeps the change codes that reach it.
class ListRoot : public test::WindowRoot {
public:
    ListRoot() : WindowRoot(200, 200) {}
    bool HandleValue(CValueMessage const& message) override
    {
        // Codes are kept in the order they arrive and none is dropped, so a test can check both
        // how many changes were reported and that a silent change reported nothing.
        codes.push_back(message.Value());
        return true;
    }
    std::vector<int> codes;
};

// Every font is the metrics font here: characters 7 wide, lines of
// 10 + 3 + 1.
class ListBoxTest : public test::UITest {
protected:
    void SetUp() override
    {
        UITest::SetUp();
        // The root has to exist before the list, which takes it as its parent, and each test gets
        // a new one, so codes and rows never carry over.
        root = std::make_unique<ListRoot>();
        root->Activate();
        list = new CListBox(*root, CRectL(0, 0, 120, 100), CView::kView_ContextClick, CView::kBind_Scrollable,
                            CObjID("Test/List"), kListBox_MultiSelect, CFont(kTextMode_Transparent), CRectL(),
                            CPointL(0, 0), CPointL(0, 0), 0);
    }
    void TearDown() override
    {
        // The root goes before the base fixture is torn down. The list is not deleted here, and
        // its pointer must not be used after this.
        root.reset();
        UITest::TearDown();
    }

    // The rows' texts, in order.
    std::vector<std::string> Texts() const
    {
        std::vector<std::string> texts;
        for (unsigned int i = 0; i < list->ItemCount(); ++i)
            texts.emplace_back(list->GetItemByIndex(i)->GetText().AsUTF8());
        return texts;
    }
    void Append(std::vector<char const*> const& texts)
    {
        // Passing true first makes the new row count at once, so tests can read sizes straight
        // after. A caller that passes false, as the long-list test does, has to call UpdateItems
        // itself.
        for (char const* text : texts)
            list->AppendTextItem(CString(text), true, false);
    }

    std::unique_ptr<ListRoot> root;
    // Plain pointer to a child of the root, set anew in SetUp.
    CListBox* list = nullptr;
};

TEST_F(ListBoxTest, RowsAreAsHighAsTheFontOrTheTallestIcon)
{
    Append({"one", "two"});
    // A text line is 14 high and the row adds 2, which gives 16.
    EXPECT_EQ(list->GetItemsHeight(), 16);
    EXPECT_EQ(list->GetCellSize().y, 16);
    list->AppendItem(new CListBoxItem(*list, CString("icon"), test::SquareIcon(18, 0x3366CC), 0u, 0, 0, nullptr),
                     true, false);
    EXPECT_EQ(list->CalcItemsIconHeight(), 18);
    // The icon's 18 plus 2 beats the text's 16, and the height is shared: the two text rows grow
    // as well, so the bounds below are 3 x 20 = 60.
    EXPECT_EQ(list->GetCellSize().y, 20);
    CRectL bounds;
    list->GetBounds(bounds);
    EXPECT_EQ(bounds.Height(), 60);
}

// A list box that counts its walks over the rows for the tallest icon.
class CountingList : public CListBox {
public:
    using CListBox::CListBox;
    // Counts the call, then leaves the result to the base class, so the measured heights are those
    // of a plain list box.
    int CalcItemsIconHeight() override
    {
        ++walks;
        return CListBox::CalcItemsIconHeight();
    }
    int walks = 0;
};

// An update measures the rows' shared height once, however many rows there
// are, not once for each row it measures: a long list updates in time that
// grows with its rows, not with their square. Every row still takes the
// height of the tallest icon.
TEST_F(ListBoxTest, AnUpdateMeasuresTheSharedHeightOnce)
{
    // Two lengths, since a walk for each row would give about 10 and 1000 instead of the same 1.
    for (int const rows : {10, 1000}) {
        SCOPED_TRACE(rows);
        auto* const counting = new CountingList(*root, CRectL(0, 0, 120, 100), 0, CView::kBind_Scrollable, CObjID(),
                                                0u, CFont(kTextMode_Transparent), CRectL(), CPointL(0, 0),
                                                CPointL(0, 0), 0);
        // Only the middle row (5 of 10, 500 of 1000) has the 24 high icon, the others have 12. A
        // walk that stopped early or looked only at the ends would miss it.
        for (int i = 0; i < rows; ++i)
            counting->AppendItem(new CListBoxItem(*counting, CString("row"), test::SquareIcon(i == rows / 2 ? 24 : 12, 0),
                                                  0u, 0, 0, nullptr),
                                 false, false);
        // Walks made while the rows were added do not count, only those of the update.
        counting->walks = 0;
        counting->UpdateItems(false);
        EXPECT_EQ(counting->walks, 1);
        // 24 + 2. The first and last rows, whose own icons need only 14, must take it too.
        EXPECT_EQ(counting->GetCellSize().y, 26);
        for (int i : {0, rows / 2, rows - 1})
            EXPECT_EQ(counting->GetItemByIndex(unsigned(i))->GetSize().y, 26) << i;
        delete counting;
    }
}

// Row widths: indent + (icon space + 2) + (text + 2) + 2.
TEST_F(ListBoxTest, RowsAreAsWideAsTheirPartsAndTheListAsTheWidest)
{
    // A part that is missing drops out together with its 2: the empty row keeps only the final 2.
    // A room given for the icon replaces its width, so 20 counts and not 12. A separator is 0 wide
    // despite its text and its indent of 9.
    struct Row {
        char const* name;
        // A function rather than a finished item, because an item needs its list when it is made.
        CListBoxItem* (*make)(CListBox&);
        int width;
    } const rows[] = {
        {"text with an indent", [](CListBox& l) { return new CListBoxItem(l, CString("abcdefg"), 0u, 4, nullptr); },
         4 + 49 + 2 + 2},
        {"icon and text",
         [](CListBox& l) { return new CListBoxItem(l, CString("ab"), test::SquareIcon(12, 0), 0u, 0, 0, nullptr); },
         12 + 2 + 14 + 2 + 2},
        {"icon with its own room",
         [](CListBox& l) { return new CListBoxItem(l, CString(), test::SquareIcon(12, 0), 0u, 3, 20, nullptr); },
         3 + 20 + 2 + 2},
        {"empty", [](CListBox& l) { return new CListBoxItem(l, 0u, nullptr); }, 2},
        {"separator", [](CListBox& l) { return new CListBoxItem(l, CString("---"), CListBoxItem::kSeparator, 9,
                                                                 nullptr); },
         0},
    };
    // The first row is already the widest at 57, so the narrower rows after it check that the list
    // does not shrink to the latest one.
    int widest = 0;
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        CListBoxItem* const item = row.make(*list);
        list->AppendItem(item, true, false);
        EXPECT_EQ(item->GetSize().x, row.width);
        widest = std::max(widest, row.width);
        EXPECT_EQ(list->GetCellSize().x, widest);
    }
    // Positions count from one, so the count itself is the position of the last row, here the
    // separator.
    CListBoxItem* const separator = list->GetItemByPosition(list->ItemCount());
    EXPECT_TRUE(separator->IsSeparator());
    EXPECT_FALSE(separator->IsEnabled());
}

TEST_F(ListBoxTest, ChangingARowMeasuresTheListAgain)
{
    Append({"ab", "abcd"});
    // The longer row decides: 4 characters x 7 = 28, plus 2 for the text and 2 at the end.
    EXPECT_EQ(list->GetCellSize().x, 28 + 4);
    list->GetItemByIndex(0)->SetText(CString("abcdefghij"), true);
    EXPECT_EQ(list->GetCellSize().x, 70 + 4);
    list->GetItemByIndex(0)->SetIndent(10, true);
    EXPECT_EQ(list->GetCellSize().x, 80 + 4);
    // The icon keeps the room the row was made with (none here).
    list->GetItemByIndex(0)->SetIcon(test::SquareIcon(30, 0), true);
    // The icon's room is 0, yet its 2 still count, so the width is 86. The height does follow the
    // icon: 30 + 2.
    EXPECT_EQ(list->GetCellSize(), CPointL(10 + 0 + 2 + 70 + 2 + 2, 32));
    list->GetItemByIndex(0)->SetIconSpace(30, true);
    EXPECT_EQ(list->GetCellSize(), CPointL(10 + 30 + 2 + 70 + 2 + 2, 32));
    list->GetItemByIndex(0)->ClearIcon(true);
    // Without an icon neither the room of 30 nor its 2 count any more: 10 + 70 + 2 + 2.
    EXPECT_EQ(list->GetCellSize(), CPointL(84, 16));
    // Position 2 is the narrower "abcd", so the width stays.
    list->RemoveItem(2, true, false);
    EXPECT_EQ(list->GetCellSize().x, 84);
    list->RemoveItem(1, true, false);
    EXPECT_EQ(list->ItemCount(), 0u);
    EXPECT_EQ(list->GetItemsWidth(), 0);
}

TEST_F(ListBoxTest, PositionsCountFromOneAndZeroIsNone)
{
    Append({"a", "b", "c"});
    EXPECT_EQ(list->GetItemByPosition(0), nullptr);
    EXPECT_EQ(list->GetItemByIndex(3), nullptr);
    EXPECT_EQ(list->GetItemByPosition(2), list->GetItemByIndex(1));
    EXPECT_EQ(list->ItemToPosition(*list->GetItemByIndex(2)), 3u);
    EXPECT_EQ(list->ItemToIndex(*list->GetItemByIndex(2)), 2u);

    // Inserting past the end appends and position 0 means the front. Position 3 is counted after
    // the earlier inserts, so "third" lands behind "first" and "zero".
    list->InsertTextItem(CString("far"), 99, true, false);
    list->InsertTextItem(CString("zero"), 0, true, false);
    list->PrependTextItem(CString("first"), true, false);
    list->InsertTextItem(CString("third"), 3, true, false);
    EXPECT_EQ(Texts(), (std::vector<std::string> {"first", "zero", "third", "a", "b", "c", "far"}));
    // Removing clamps the same way: 0 takes the first row and 99 the last.
    list->RemoveItem(0, true, false);
    list->RemoveItem(99, true, false);
    EXPECT_EQ(Texts(), (std::vector<std::string> {"zero", "third", "a", "b", "c"}));
    EXPECT_EQ(list->GetCellCount(), 5);

    list->SetSelectedPosition(4, false);
    EXPECT_EQ(list->GetSelectedPosition(), 4u);
    EXPECT_TRUE(list->GetItemByIndex(3)->IsSelected());
    list->SetSelectedPosition(0, false);
    EXPECT_EQ(list->GetSelectedPosition(), 0u);
    // Only five rows are left, so position 6 selects nothing.
    list->SetSelectedPosition(6, false);
    EXPECT_EQ(list->GetSelectedPosition(), 0u);
    // Selecting from code with false reports no change to the root.
    EXPECT_TRUE(root->codes.empty());

    list->RemoveAllItems(true, false);
    EXPECT_EQ(list->ItemCount(), 0u);
    EXPECT_EQ(list->GetCellCount(), 0);
    // Removing from an empty list must simply return.
    list->RemoveItem(1, true, false);
}

TEST_F(ListBoxTest, ListOptionsBecomeCellOptionsOfOneColumn)
{
    struct Row {
        unsigned int list;
        unsigned int cells;
    } const rows[] = {
        {kListBox_NoOptions, kCellSheet_OneDimension},
        {kListBox_MultiSelect, kCellSheet_OneDimension | kCellSheet_MultiSelect},
        {kListBox_ContiguousSelect | kListBox_DeselectOutside,
         kCellSheet_OneDimension | kCellSheet_ContiguousSelect | kCellSheet_DeselectOutside},
        {kListBox_TrackSelect | kListBox_TrackRange, kCellSheet_OneDimension | kCellSheet_TrackSelect
                                                         | kCellSheet_TrackRange},
        {0xFFFFFFE0u, kCellSheet_OneDimension},
    };
    // The last case sets every bit except the low five, and none of them may reach the cell
    // options.
    for (Row const& row : rows)
        EXPECT_EQ(CListBox::MakeCellSheetFlags(row.list).Get(), row.cells) << row.list;
}

TEST_F(ListBoxTest, RowsNeverRollOverAndClicksSelectThem)
{
    Append({"a", "b", "c", "d"});
    // Rows are 16 high, so y 20 lies in the row with index 1 and y 52 in the one with index 3.
    list->MouseMove(CMouseState(CPointD(10, 20)));
    EXPECT_EQ(list->GetRolloverCell(), -1);
    list->Click(CMouseClick(CPointD(10, 20), CKeyboardMod(), CSystemTime(1.0), kID_PrimaryButton));
    list->Click(CMouseClick(CPointD(10, 52), CKeyboardMod(CKeyboardMod::kShift), CSystemTime(2.0), kID_PrimaryButton));
    // The shift click extends the selection from index 1 to index 3. The selected position stays
    // that of the first row, counted from one, while GetSelected gives indexes counted from zero.
    EXPECT_EQ(list->GetSelectedPosition(), 2u);
    int first = 0, last = 0, number = 0;
    list->GetSelected(first, last, number);
    EXPECT_EQ(last, 3);
    // One code for each click, and none for the mouse move.
    EXPECT_EQ(root->codes, (std::vector<int> {2, 2}));
}

} // namespace
} // namespace Dravon
