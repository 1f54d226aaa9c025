// Sheets: their options, and the in-place edit field they open over a
// rectangle of themselves, which closes when the content moves or resizes
// and when the sheet loses the focus or its activation, and which Return
// or Enter commits.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/CEditString.h"
#include "controls/EditFixtures.h"
#include "core/CString.h"
#include "graphics/TextOptions.h"
#include "layout/CExpressView.h"
#include "views/CSheet.h"
#include "views/ViewFixtures.h"
#include "windows/CKeyboard.h"
#include "windows/CKeyboardMessage.h"
#include "windows/CMenu.h"
#include "windows/EventIDs.h"

namespace Dravon {
namespace {

using test::EditRoot;
using test::FieldFont;

// The layout string in the first test spells out this same id, so a change here must be made there
// too.
CObjID const kSheetID("Test/Sheet");

// A sheet whose keys go through its field's commit first, as derived
// sheets route them.
class KeyedSheet : public CSheet {
public:
    using CSheet::CSheet;
    // The field's commit gets the first look at a key. When it takes one, the short circuit keeps
    // that key from CSheet::HandleKeyboard, so one Return is not handled twice.
    bool HandleKeyboard(CKeyboardMessage const& message) override
    {
        return HandleSheetKeyboard(message) || CSheet::HandleKeyboard(message);
    }
};

// A 200 x 100 sheet over 400 x 300 content at (10, 10) of the root, a
// target that may take the focus.
KeyedSheet* MakeSheet(CView& parent)
{
    // The parent holds the new sheet as its child, so tests keep a plain pointer. Content of 400 x
    // 300 in a 200 x 100 view leaves 200 to scroll each way, enough for the offsets used below.
    return new KeyedSheet(parent, CRectL(10, 10, 210, 110), CView::kView_Target | CView::kView_Bullseye,
                          CView::kBind_Scrollable, 400, 300, kSheetID);
}

using test::FrameOf;

std::string TextOf(CEditString const& field) { return field.GetString().AsUTF8(); }

// Builds a key press without modifiers. Key code and character are given separately because Return
// (36, '\r') and Enter (76, 3) differ in both.
CKeyboardMessage Key(unsigned int key, unsigned int character)
{
    return CKeyboardMessage(kMsg_KeyDown, CKeyboardKey(CKeyboard::KeyCode(key), character), CKeyboardMod(),
                            CSystemTime());
}

class CSheetTest : public test::UITest {};

// The two traits must hold however a sheet is made: by constructor, by a layout with default
// options, or by a layout with its own options.
TEST_F(CSheetTest, SheetsRedrawOnActivationAndNeverDrawInParts)
{
    EditRoot root;
    // kView_DrawParts is asked for so that its absence below proves the sheet drops it;
    // kView_TabStop shows that other options still get through.
    auto* const coded = new CSheet(root, CRectL(0, 0, 50, 50), CView::kView_DrawParts | CView::kView_TabStop, 0,
                                   100, 100, CObjID());
    EXPECT_TRUE(coded->GetState().Get() & CView::kStateInvalidOnActivate);
    EXPECT_FALSE(coded->GetState().Get() & CView::kStateDrawContentParts);
    EXPECT_TRUE(coded->GetState().Get() & CView::kStateTabStop);

    CPane* const made = MakeLyxaPane("CSheet(view_id: 'Test/Sheet', width: 120, height: 80,"
                                     " view_bounds_width: 300, view_bounds_height: 200);",
                                     root, nullptr);
    auto* const sheet = dynamic_cast<CSheet*>(made);
    ASSERT_NE(sheet, nullptr);
    EXPECT_TRUE(sheet->GetState().Get() & CView::kStateContextualClick) << "context clicks by default";
    EXPECT_TRUE(sheet->GetState().Get() & CView::kStateInvalidOnActivate);
    // The whole binding word is compared, so a change to any default binding of a laid-out sheet
    // fails here.
    EXPECT_EQ(sheet->GetBinding().Get(), 0xC303u);
    CRectL bounds;
    sheet->GetBounds(bounds);
    // The bounds come from the view_bounds sizes, not from the 120 x 80 frame.
    EXPECT_EQ(bounds, CRectL(0, 0, 300, 200));

    // Naming view_options replaces the defaults, so context clicks go, while the sheet's own two
    // traits stay.
    CPane* const plain = MakeLyxaPane("CSheet(width: 120, height: 80, view_options: kView_DrawParts);", root, nullptr);
    EXPECT_FALSE(plain->GetState().Get() & CView::kStateContextualClick);
    EXPECT_FALSE(plain->GetState().Get() & CView::kStateDrawContentParts);
    EXPECT_TRUE(plain->GetState().Get() & CView::kStateInvalidOnActivate);

    CMenu menu(static_cast<CMessenger*>(nullptr), CString("Sheet"), CMenuID("test/sheet/menu"), 0);
    EXPECT_EQ(sheet->GetSheetContextMenu(), nullptr);
    sheet->SetSheetContextMenu(&menu);
    EXPECT_EQ(sheet->GetSheetContextMenu(), &menu);
}

// The view is (0, 0, 200, 100), scrolled to (30, 40) in the last rows.
TEST_F(CSheetTest, TheFieldCoversTheRectangleGrownByAPixelWithinTheView)
{
    // The rectangle grows by 1 on each side and is then cut to the visible part of the content.
    // Scrolled to (30, 40), the view shows x from 30 to 230, so {0, 50, 100, 66} grows to {-1, 49,
    // 101, 67} and its left edge stops at 30. A rectangle wholly beyond the view ends as an empty
    // one at the view's corner, (200, 100), and still yields a field.
    struct Row {
        char const* name;
        CPointL scroll;
        CRectL rect;
        CRectL field;
    } const rows[] = {
        {"inside", {0, 0}, {20, 30, 120, 46}, {19, 29, 121, 47}},
        {"out at the left and top", {0, 0}, {-40, -5, 60, 16}, {0, 0, 61, 17}},
        {"out at the right and bottom", {0, 0}, {150, 90, 260, 140}, {149, 89, 200, 100}},
        {"beyond the view", {0, 0}, {300, 200, 340, 216}, {200, 100, 200, 100}},
        {"in a scrolled view", {30, 40}, {0, 50, 100, 66}, {30, 49, 101, 67}},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        EditRoot root;
        KeyedSheet* const sheet = MakeSheet(root);
        // Scrolling comes before opening, because a scroll would close an open field.
        sheet->ScrollTo(row.scroll, false, false);
        CEditString* const field = sheet->OpenEditField(row.rect, FieldFont(), CString("Name"), kAlign_Right, false);
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(FrameOf(*field), row.field);
        EXPECT_EQ(field->ID(), kID_SheetEditField);
        EXPECT_EQ(field->GetParent(), sheet);
        EXPECT_FALSE(field->IsFramed());
        // The white space of 1 undoes the growth: a frame starting at 19 puts its text area back
        // at the 20 the caller asked for.
        EXPECT_EQ(field->GetWhiteSpace(), CRectL(1, 1, 1, 1));
        EXPECT_EQ(field->GetAlignment(), kAlign_Right);
        // The port-coordinates bit may be either way; apart from it the binding must be exactly
        // fixed top left.
        EXPECT_EQ(field->GetBinding().Get() & ~CView::kBind_PortCoordinates, unsigned(CView::kBind_FixedTopLeft));
    }
}

TEST_F(CSheetTest, AnOpenFieldIsShownEnabledFilledAndMayTakeTheFocus)
{
    EditRoot root;
    KeyedSheet* const sheet = MakeSheet(root);
    EXPECT_EQ(sheet->GetEditField(), nullptr);
    EXPECT_FALSE(sheet->IsEditFieldOpen());
    sheet->CloseEditField(); // nothing to close

    // The part after the equals sign is the key's default text, so the field holds "Tree", and its
    // four characters are selected from 0 to 4.
    CEditString* const first = sheet->OpenEditField(CRectL(10, 10, 90, 26), FieldFont(), CString("$$$/Test/Key=Tree"),
                                                    kAlign_Left, true);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(first->IsVisible() && first->IsAble());
    EXPECT_EQ(sheet->GetEditField(), first);
    EXPECT_TRUE(sheet->IsEditFieldOpen());
    EXPECT_EQ(TextOf(*first), "Tree") << "the text is localised";
    EXPECT_TRUE(first->IsBullseye());
    // Starting from -1 makes the check of the start fail if GetSelection leaves the values alone.
    int start = -1, end = -1;
    first->GetSelection(start, end);
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 4);

    // A second field replaces the first; nothing of it is carried over.
    CEditString* const second
        = sheet->OpenEditField(CRectL(10, 40, 90, 56), FieldFont(), CString("Leaf"), kAlign_Left, false);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(sheet->FindChildPane(kID_SheetEditField, false), second);
    // One child means the second field took the first one's place instead of joining it, so the
    // first pointer is not used from here on.
    EXPECT_EQ(sheet->ChildCount(), 1u);
    EXPECT_EQ(TextOf(*second), "Leaf");
    EXPECT_FALSE(second->IsBullseye());

    // Closed, it stays hidden and disabled until the next open.
    sheet->CloseEditField();
    // The sheet answers null although the hidden pane is still its child, so a null answer does
    // not mean that the pane is gone.
    EXPECT_EQ(sheet->GetEditField(), nullptr);
    EXPECT_FALSE(sheet->IsEditFieldOpen());
    EXPECT_FALSE(second->IsShown());
    EXPECT_FALSE(second->IsEnabled());
    EXPECT_EQ(sheet->ChildCount(), 1u);
}

// Each way the content moves, resizes or loses the user closes the field.
TEST_F(CSheetTest, ScrollingResizingAndLosingTheFocusCloseTheField)
{
    struct Row {
        char const* name;
        // Captureless lambdas convert to this plain function pointer, so an action reaches the
        // root and sheet only through its arguments.
        void (*act)(EditRoot& root, KeyedSheet& sheet);
    } const rows[] = {
        {"a scroll", [](EditRoot&, KeyedSheet& sheet) { sheet.ScrollTo(CPointL(0, 20), true, false); }},
        {"a scroll of an enclosing view",
         [](EditRoot&, KeyedSheet& sheet) { sheet.ScrollTo(CPointL(0, 0), true, false), sheet.PreScrollView(0, 5); }},
        {"a resize", [](EditRoot&, KeyedSheet& sheet) { sheet.ChangeEnclosureView(CRectL(0, 0, 10, 0)); }},
        {"the window's deactivation", [](EditRoot& root, KeyedSheet&) { root.Deactivate(); }},
        {"the focus moving elsewhere",
         [](EditRoot& root, KeyedSheet&) {
             auto* const other = new CPane(root, CRectL(250, 0, 290, 40), CView::kView_Bullseye, 0, CObjID());
             // A failed ASSERT returns from the lambda only; the row's checks after it still run.
             ASSERT_TRUE(other->BecomeBullseye(true));
         }},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        EditRoot root;
        KeyedSheet* const sheet = MakeSheet(root);
        CEditString* const field
            = sheet->OpenEditField(CRectL(10, 10, 90, 26), FieldFont(), CString("Name"), kAlign_Left, true);
        // Without this check a field that never opened would pass the closing checks below.
        ASSERT_TRUE(sheet->IsEditFieldOpen());
        row.act(root, *sheet);
        EXPECT_FALSE(sheet->IsEditFieldOpen());
        // Reading the field after it closed relies on closing to hide the pane, not delete it.
        EXPECT_FALSE(field->IsShown());
    }
}

TEST_F(CSheetTest, ReturnOrEnterCommitsTheFieldOnlyWhileItIsTheTarget)
{
    using namespace test::keys;
    struct Row {
        char const* name;
        // Passed as the last argument of OpenEditField: whether the field takes the focus as it
        // opens.
        bool focus;
        CKeyboardMessage key;
        bool taken;
    } const rows[] = {
        {"Return", true, Key(36, '\r'), true},
        {"Enter", true, Key(76, 3), true},
        {"another key", true, Key(0, 'a'), false},
        {"Return while the field is not the target", false, Key(36, '\r'), false},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.name);
        EditRoot root;
        KeyedSheet* const sheet = MakeSheet(root);
        // The sheet holds the focus first, so in the last row Return arrives while the sheet, not
        // its open field, is the target.
        sheet->BecomeBullseye(true);
        CEditString* const field
            = sheet->OpenEditField(CRectL(10, 10, 90, 26), FieldFont(), CString("Name"), kAlign_Left, row.focus);
        // Clears what the root recorded while the field opened, so that Codes() below holds only
        // what the key caused.
        root.Forget();
        EXPECT_EQ(sheet->HandleSheetKeyboard(row.key), row.taken);
        // A taken key closes the field and a refused one leaves it open, so the two expectations
        // are always opposite.
        EXPECT_EQ(sheet->IsEditFieldOpen(), !row.taken);
        EXPECT_EQ(field->IsTarget(), row.focus && !row.taken);
        // Giving up the target delivers the entry.
        EXPECT_EQ(root.Codes(), row.taken ? std::vector<int> {5} : std::vector<int> {});
    }

    // A closed field takes nothing.
    EditRoot root;
    KeyedSheet* const sheet = MakeSheet(root);
    sheet->OpenEditField(CRectL(10, 10, 90, 26), FieldFont(), CString("Name"), kAlign_Left, true);
    sheet->CloseEditField();
    EXPECT_FALSE(sheet->HandleSheetKeyboard(Key(36, '\r')));
}

// KeyedSheet overrides none of these three, so the answers are those CSheet itself gives.
TEST_F(CSheetTest, TheHooksTakeNothing)
{
    EditRoot root;
    KeyedSheet* const sheet = MakeSheet(root);
    EXPECT_FALSE(sheet->HandleSheetMenu(CMenuMessage()));
    EXPECT_FALSE(sheet->HandleSheetCommand(CCommandMessage(CObjID("Test/Command"))));
    EXPECT_FALSE(sheet->HandleSheetValue(CValueMessage()));
}

// A sheet that goes takes its field with it, open or closed.
TEST_F(CSheetTest, TheFieldGoesWithTheSheet)
{
    // The closed case matters because a closed field remains a hidden child that must go as well.
    for (bool const open : {true, false}) {
        EditRoot root;
        KeyedSheet* const sheet = MakeSheet(root);
        sheet->OpenEditField(CRectL(10, 10, 90, 26), FieldFont(), CString("Name"), kAlign_Left, true);
        if (!open)
            sheet->CloseEditField();
        // Deleting the sheet while the root lives must also take it off the root's list of
        // children; otherwise the root would keep a dangling pointer.
        delete sheet;
        EXPECT_EQ(root.ChildCount(), 0u);
        EXPECT_EQ(root.FindChildPane(kID_SheetEditField, true), nullptr);
    }
}

} // namespace
} // namespace Dravon
