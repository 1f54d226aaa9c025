// The combo box without its list: items and where the station goes as they
// come and go, nudging over dividers and disabled items, the station of a
// typed text (against a brute-force search over the collators), the value
// messages of typing and of the arrow keys, its geometry, measuring and
// focus.

#include "controls/CComboBox.h"

#include <memory>
#include <random>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unicode/ucol.h>

#include "controls/CComboEdit.h"
#include "controls/CComboItem.h"
#include "controls/CScrollBar.h"
#include "controls/ComboFixtures.h"
#include "controls/EditFixtures.h"
#include "core/CKeyboardMod.h"
#include "core/CSystemTime.h"
#include "graphics/CFontMetrics.h"
#include "graphics/ThemeMetrics.h"
#include "layout/CExpressView.h"
#include "windows/CKeyboardKey.h"
#include "windows/CKeyboardMessage.h"
#include "windows/EventIDs.h"
#include "windows/WindowFixtures.h"

namespace Dravon {
namespace {

using test::ComboRoot;
using test::HeardCombo;
using test::Plain;
using test::Station;
using Items = std::vector<std::string>;

CObjID const kBoxID("Test/Combo");

class CComboBoxTest : public test::UITest {
protected:
    void SetUp() override
    {
        test::UITest::SetUp();
        root = std::make_unique<ComboRoot>();
    }
    void TearDown() override
    {
        root.reset();
        test::UITest::TearDown();
    }

    CComboBox* Box(unsigned int options = 0, Items const& items = {}, CObjID id = kBoxID)
    {
        auto* const box = new CComboBox(*root, CRectL(10, 10, 160, 32), 0, 0, id, options, test::FieldFont(), 0, 0);
        test::Fill(*box, items);
        return box;
    }

    std::unique_ptr<ComboRoot> root;
};

// Insertion at 0 goes first and past the end last; the station moves with
// its item as items come and go, and the station's own item going leaves
// the one before it current, without a message.
TEST_F(CComboBoxTest, TheStationMovesWithItsItem)
{
    CComboBox* const box = Box(0, {"b", "c"});
    box->SetStation(2, false);
    box->InsertTextItem(CString("a"), 0, false, false);
    EXPECT_EQ(test::Texts(*box), (Items {"a", "b", "c"}));
    EXPECT_EQ(box->GetStation(), 3u);
    EXPECT_EQ(box->GetStationItem()->GetText().AsUTF8(), std::string("c"));
    box->InsertTextItem(CString("z"), 99, false, false);
    box->InsertDivider(3, false, false);
    EXPECT_EQ(test::Texts(*box), (Items {"a", "b", "-", "c", "z"}));
    EXPECT_EQ(box->GetStation(), 4u);
    box->InsertItem(nullptr, 1, true, true);
    EXPECT_EQ(box->ItemCount(), 5u) << "a null item is ignored";

    box->RemoveItem(0, false, false);
    EXPECT_EQ(test::Texts(*box), (Items {"b", "-", "c", "z"}));
    EXPECT_EQ(box->GetStation(), 3u);
    box->RemoveItem(3, false, false);
    EXPECT_EQ(test::Texts(*box), (Items {"b", "-", "z"}));
    EXPECT_EQ(box->GetStation(), 2u) << "the item before, a divider though it is";
    box->RemoveItem(99, false, false);
    EXPECT_EQ(test::Texts(*box), (Items {"b", "-"}));
    EXPECT_EQ(box->GetStation(), 2u);
    box->RemoveAllItems(true, false);
    EXPECT_EQ(box->ItemCount(), 0u);
    EXPECT_EQ(box->GetStation(), 0u);
    box->RemoveItem(1, true, true);
    EXPECT_TRUE(root->values.empty()) << "no item change sends a message";
}

// Item access by position (from 1) and index (from 0); out of range gives
// nothing; a divider is always disabled.
TEST_F(CComboBoxTest, ItemsAreReachedByPositionAndIndex)
{
    CComboBox* const box = Box(0, {"one", "!two", "-"});
    box->AppendItem(new CComboItem(box, CComboItem::kDivider, nullptr), false, false);
    int data = 0;
    box->SetItemData(1, &data);
    struct Row {
        unsigned int position;
        bool enabled, divider, selectable;
        char const* text;
    } const rows[] = {
        {0, false, false, false, ""},  {1, true, false, true, "one"}, {2, false, false, false, "two"},
        {3, false, true, false, ""},   {4, false, true, false, ""},  {5, false, false, false, ""},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.position);
        EXPECT_EQ(box->IsItemEnabled(row.position), row.enabled);
        EXPECT_EQ(box->IsItemDivider(row.position), row.divider);
        EXPECT_EQ(box->IsItemSelectable(row.position), row.selectable);
        EXPECT_EQ(box->GetItemText(row.position).AsUTF8(), std::string(row.text));
    }
    EXPECT_EQ(box->GetItemData(1), &data);
    EXPECT_EQ(box->GetItemData(9), nullptr);
    CComboItem* const second = box->GetItemByIndex(1);
    EXPECT_EQ(box->GetItemByPosition(2), second);
    EXPECT_EQ(box->GetItemByPosition(0), nullptr);
    EXPECT_EQ(box->GetItemByIndex(4), nullptr);
    EXPECT_EQ(box->ItemToIndex(second), 1u);
    EXPECT_EQ(box->ItemToPosition(second), 2u);
    CComboItem stranger(box, CString("x"), 0, 0, nullptr);
    EXPECT_EQ(box->ItemToPosition(&stranger), 0u);
    EXPECT_EQ(box->ItemToIndex(&stranger), 0u);

    box->SetItemEnabled(2, true, false);
    box->SetItemText(2, CString("deux"), false);
    EXPECT_TRUE(box->IsItemSelectable(2));
    EXPECT_EQ(box->GetItemText(2).AsUTF8(), std::string("deux"));
    box->SetItemEnabled(4, true, false);
    EXPECT_FALSE(box->IsItemSelectable(4)) << "a divider stays disabled";
}

// A nudge limits the position to the items and moves it to the nearest
// selectable item in its direction; at the end it stays there, not found.
TEST_F(CComboBoxTest, NudgingSkipsWhatCannotBeChosen)
{
    CComboBox* const box = Box(0, {"-", "a", "!b", "-", "c", "-"});
    struct Row {
        unsigned int from;
        bool backward;
        unsigned int to;
        bool found;
    } const rows[] = {
        {0, false, 2, true}, {1, false, 2, true}, {3, false, 5, true},  {3, true, 2, true},
        {6, false, 6, false}, {6, true, 5, true}, {1, true, 1, false},  {99, true, 5, true},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(testing::Message() << row.from << (row.backward ? " back" : " on"));
        unsigned int position = row.from;
        EXPECT_EQ(box->ConfirmNudgePosition(position, row.backward), row.found);
        EXPECT_EQ(position, row.to);
    }
    CComboBox* const empty = Box();
    unsigned int position = 3;
    EXPECT_FALSE(empty->ConfirmNudgePosition(position, false));
    EXPECT_EQ(position, 0u);
}

// Up and down step the station over what cannot be chosen, each step
// reported as a station message (new, old, old); at the first selectable
// item up keeps the station and is still taken. Not while the box is
// disabled.
TEST_F(CComboBoxTest, ArrowKeysStepTheStation)
{
    CComboBox* const box = Box(0, {"-", "a", "-", "!b", "c"});
    EXPECT_TRUE(box->HandleKeyboard(test::KeyDownMessage(125)));
    EXPECT_EQ(box->GetStation(), 2u);
    EXPECT_TRUE(box->HandleKeyboard(test::KeyDownMessage(125)));
    EXPECT_EQ(box->GetStation(), 5u);
    EXPECT_TRUE(box->HandleKeyboard(test::KeyDownMessage(125)));
    EXPECT_EQ(box->GetStation(), 5u);
    EXPECT_TRUE(box->HandleKeyboard(test::KeyDownMessage(126)));
    EXPECT_EQ(box->GetStation(), 2u);
    EXPECT_TRUE(box->HandleKeyboard(test::KeyDownMessage(126))) << "up on the first selectable item is taken";
    EXPECT_EQ(box->GetStation(), 2u);
    EXPECT_EQ(root->values, (std::vector<HeardCombo> {Station(kBoxID, 2, 2, 0, 0), Station(kBoxID, 2, 5, 2, 2),
                                                     Station(kBoxID, 2, 2, 5, 5)}));
    box->Disable();
    EXPECT_FALSE(box->HandleKeyboard(test::KeyDownMessage(125)));
    EXPECT_EQ(box->GetStation(), 2u);
}

// Setting the station in code sends nothing and keeps to the items; an
// editable box shows the station's text in its field.
TEST_F(CComboBoxTest, SettingTheStationShowsItsText)
{
    CComboBox* const box = Box(kCombo_Editable, {"red", "green"});
    ASSERT_NE(box->GetEditField(), nullptr);
    box->SetStation(2, false);
    EXPECT_EQ(box->GetString().AsUTF8(), std::string("green"));
    box->SetStation(7, false);
    EXPECT_EQ(box->GetStation(), 2u);
    box->SetItemText(2, CString("lime"), true);
    EXPECT_EQ(box->GetString().AsUTF8(), std::string("lime")) << "the station item's new text shows";
    box->SetListSelection(1, false);
    EXPECT_EQ(box->GetString().AsUTF8(), std::string("red"));
    EXPECT_EQ(box->GetStation(), 2u) << "shown, not chosen";
    EXPECT_EQ(box->PosToString(2).AsUTF8(), std::string("lime"));
    EXPECT_EQ(box->PosToString(9).AsUTF8(), std::string("red")) << "no item: the present text";
    EXPECT_TRUE(root->values.empty());

    // A typed text the items do not have stays as the items change.
    box->SetString(CString("blue"), false, false);
    box->Changed();
    EXPECT_EQ(box->GetStation(), 0u);
    box->AppendTextItem(CString("cyan"), true, true);
    EXPECT_EQ(box->GetString().AsUTF8(), std::string("blue"));
}

// Each change of the text: the station of the text (0 for none), value
// message 2 and, when the station changed, its message; Return or Enter
// the same with 5. The field's own hooks reach the box.
TEST_F(CComboBoxTest, TypingFindsTheItemByItsWholeText)
{
    CComboBox* const box = Box(kCombo_Editable, {"Alpha", "!Beta", "beta", "-", "alpha"});
    CComboEdit* const edit = box->GetEditField();
    ASSERT_NE(edit, nullptr);
    struct Row {
        char const* typed;
        unsigned int station;
    } const rows[] = {
        {"alpha", 5},  // the exact case first
        {"ALPHA", 1},  // then the first without case
        {"Beta", 3},   // the disabled one is never chosen
        {"Alph", 0},   // whole texts only
        {"", 0},
    };
    for (Row const& row : rows) {
        SCOPED_TRACE(row.typed);
        EXPECT_EQ(box->StringToPos(CString(row.typed)), row.station);
    }

    edit->SetString(CString("ALPHA"), false, false);
    edit->Changed();
    edit->SetString(CString("alpha"), false, false);
    edit->Changed();
    EXPECT_TRUE(edit->Entered());
    edit->SetString(CString("x"), false, false);
    EXPECT_TRUE(box->Entered());
    EXPECT_EQ(root->values, (std::vector<HeardCombo> {Plain(kBoxID, 2), Station(kBoxID, 2, 1, 0, 0),
                                                     Plain(kBoxID, 2), Station(kBoxID, 2, 5, 1, 1),
                                                     Plain(kBoxID, 5), Plain(kBoxID, 5),
                                                     Station(kBoxID, 2, 0, 5, 5)}));
    EXPECT_TRUE(box->SendEnteredCommand());
    EXPECT_EQ(root->commands, std::vector<CObjID> {kBoxID});

    // A box without an id sends nothing.
    root->values.clear();
    CComboBox* const silent = Box(kCombo_Editable, {"a"}, CObjID());
    silent->SetString(CString("a"), false, false);
    silent->Changed();
    EXPECT_EQ(silent->GetStation(), 1u);
    EXPECT_FALSE(silent->SendEnteredCommand());
    EXPECT_TRUE(root->values.empty());
}

// The station of random texts over random items is the first selectable
// item equal to the text by the collator at tertiary strength, else at
// secondary strength (case ignored, accents kept); disabled items and
// dividers are never chosen.
TEST_F(CComboBoxTest, TheTypedStationMatchesTheCollators)
{
    UErrorCode status = U_ZERO_ERROR;
    auto const open = [&](UColAttributeValue strength) {
        UCollator* const collator = ucol_open("", &status);
        ucol_setStrength(collator, strength);
        ucol_setAttribute(collator, UCOL_NORMALIZATION_MODE, UCOL_ON, &status);
        ucol_setAttribute(collator, UCOL_ALTERNATE_HANDLING, UCOL_NON_IGNORABLE, &status);
        return collator;
    };
    UCollator* const exact = open(UCOL_TERTIARY);
    UCollator* const caseless = open(UCOL_SECONDARY);
    ASSERT_TRUE(U_SUCCESS(status));
    auto const equal = [](UCollator* collator, std::u16string const& a, std::u16string const& b) {
        return ucol_strcoll(collator, reinterpret_cast<UChar const*>(a.data()), int32_t(a.size()),
                            reinterpret_cast<UChar const*>(b.data()), int32_t(b.size())) == UCOL_EQUAL;
    };
    // Letters that differ by case, by accent, composed and decomposed.
    std::u16string const pieces[] = {u"a", u"A", u"\u00e1", u"\u00c1", u"a\u0301", u"e", u"E", u"\u00e9", u"-", u" "};
    std::mt19937 random(62);
    auto const word = [&] {
        std::u16string text;
        for (int n = std::uniform_int_distribution<int>(0, 3)(random); n > 0; --n)
            text += pieces[std::uniform_int_distribution<std::size_t>(0, std::size(pieces) - 1)(random)];
        return text;
    };
    auto const string = [](std::u16string const& text) {
        CString converted;
        converted.AssignUTF16(reinterpret_cast<unsigned short const*>(text.data()), unsigned(text.size()));
        return converted;
    };
    for (int round = 0; round < 60; ++round) {
        CComboBox* const box = Box();
        std::vector<std::u16string> texts;
        std::vector<bool> selectable;
        for (int n = std::uniform_int_distribution<int>(0, 8)(random); n > 0; --n) {
            int const kind = std::uniform_int_distribution<int>(0, 5)(random);
            texts.push_back(kind == 0 ? u"" : word());
            selectable.push_back(kind > 1);
            if (kind == 0)
                box->AppendDivider(false, false);
            else
                box->AppendItem(new CComboItem(box, string(texts.back()),
                                               kind == 1 ? CComboItem::kDisabled : 0, 0, nullptr),
                                false, false);
        }
        for (int typed = 0; typed < 8; ++typed) {
            std::u16string const text = typed == 0 && !texts.empty() ? texts[0] : word();
            unsigned int expected = 0;
            for (UCollator* collator : {exact, caseless}) {
                for (std::size_t i = 0; expected == 0 && i < texts.size(); ++i)
                    if (selectable[i] && equal(collator, texts[i], text))
                        expected = unsigned(i + 1);
                if (expected != 0)
                    break;
            }
            SCOPED_TRACE(testing::Message() << "round " << round << ", typed \"" << string(text).AsUTF8() << "\"");
            EXPECT_EQ(box->StringToPos(string(text)), expected);
        }
        delete box;
    }
    ucol_close(exact);
    ucol_close(caseless);
}

// The item frame is the box less the drop-down button (18 wide below a
// height of 22, else 22), the item rectangle 3 inside it; a native
// control's pane counts in its window's coordinates.
TEST_F(CComboBoxTest, TheButtonTakesTheRightEnd)
{
    CComboBox* const box = Box();
    EXPECT_EQ(box->GetItemFrame(), CRectL(10, 10, 138, 32));
    EXPECT_EQ(box->GetItemRect(), CRectL(13, 13, 135, 29));
    EXPECT_EQ(box->GetPopupRect(), CRectL(138, 10, 160, 32));
    auto* const low = new CComboBox(*root, CRectL(10, 40, 110, 60), 0, 0, CObjID(), 0, test::FieldFont(), 40, 0);
    EXPECT_EQ(low->GetPopupRect(), CRectL(92, 40, 110, 60));
    EXPECT_EQ(CComboBox::GetPopupWidth(21), 18);
    EXPECT_EQ(CComboBox::GetPopupWidth(22), 22);
    EXPECT_EQ(low->GetMaxItems(), 40);
    EXPECT_EQ(box->GetMaxItems(), 32) << "below 1 means 32";
    EXPECT_TRUE(box->GetComboOptions().Get() & kCombo_PassTab);
}

// The sizes come from the theme's edit-text frame, the scroll bar's
// thickness and the font: a line of 14, characters 7 wide.
TEST_F(CComboBoxTest, SizesAndLayoutsMeasureFromTheFont)
{
    CRectL const frame = ThemeFrameSize(kThemeFrame_EditText);
    int const thickness = CScrollBar::DefaultThickness();
    int const height = frame.top + frame.bottom + 4 + 14;
    EXPECT_EQ(CComboBox::DefaultWidth(), frame.left + frame.right + thickness + 23);
    EXPECT_EQ(CComboBox::DefaultHeight(CFontMetrics(10, 3, 1, 7), true), height);

    CComboBox* const box = Box(0, {"ab", "abcdef", "-"});
    int const row = 23 + frame.left + frame.right + thickness;
    EXPECT_EQ(box->GetMinSize(), CPointL(row + 6 * 7, height));
    EXPECT_EQ(box->GetDefaultSize(), CPointL(row + 5 * 7, height)) << "room for \"To Do\"";
    EXPECT_EQ(box->GetWidestItemWidth(), row + 6 * 7 + thickness);
    EXPECT_EQ(Box()->GetMinSize(), CPointL(0, height));

    struct Case {
        char const* layout;
        int width, height;
    } const cases[] = {
        {"CComboBox();", 55 + thickness + frame.left + frame.right, height},
        {"CComboBox(pad_width: 5, pad_height: 2);", 60 + thickness + frame.left + frame.right, height + 2},
        {"CComboBox(width: 90, height: 24);", 90, 24},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.layout);
        CPane* const built = MakeLyxaPane(c.layout, *root, nullptr);
        ASSERT_NE(dynamic_cast<CComboBox*>(built), nullptr);
        CRectL laid;
        built->GetEnclosureView(laid);
        EXPECT_EQ(laid.Width(), c.width);
        EXPECT_EQ(laid.Height(), c.height);
    }
}

// A layout's options, limits and font; an editable box's field fills the
// item rectangle and takes the focus for the box.
TEST_F(CComboBoxTest, ALayoutMakesTheFieldOfAnEditableBox)
{
    auto* const box = dynamic_cast<CComboBox*>(MakeLyxaPane(
        "CComboBox(view_id: 'Test/Combo', width: 150, height: 22, combo_editable: true, max_items: 5,"
        " max_characters: 12);",
        *root, nullptr));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->GetMaxItems(), 5);
    CComboEdit* const edit = box->GetEditField();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->ID(), kID_ComboBoxEdit);
    EXPECT_EQ(edit->GetMaxCharacters(), 12);
    EXPECT_FALSE(edit->IsFramed());
    EXPECT_TRUE(edit->GetOptions().Get() & CEditString::kIgnoreYArrows);
    CRectL frame;
    edit->GetEnclosureView(frame);
    EXPECT_EQ(frame, box->GetItemRect());
    EXPECT_TRUE(box->NoFocusOnClick());
    EXPECT_TRUE(box->IsBullseyeView());
    EXPECT_EQ(box->GetDefaultBullseye(), edit);
    EXPECT_EQ(box->GetRetireBullseye(), edit);

    CComboBox* const plain = Box(0, {"a"});
    EXPECT_EQ(plain->GetEditField(), nullptr);
    EXPECT_EQ(plain->GetDefaultBullseye(), plain);
    // One tab stop each: the plain box itself, the editable box's field.
    EXPECT_TRUE(plain->CanTabStop());
    EXPECT_FALSE(box->IsTabStopView());
    EXPECT_TRUE(edit->CanTabStop());
    EXPECT_FALSE(plain->IsFocused());
    ASSERT_TRUE(plain->BecomeBullseye(false));
    EXPECT_TRUE(plain->IsFocused());
    // The box with the focus lets its field edit; the field's native view
    // takes the keys, and gives them up when another pane takes the focus.
    EXPECT_FALSE(box->IsEditable());
    ASSERT_TRUE(box->BecomeBullseye(false));
    EXPECT_FALSE(plain->IsFocused());
    EXPECT_TRUE(box->IsFocused());
    EXPECT_TRUE(box->IsEditable());
    ASSERT_TRUE(plain->BecomeBullseye(false));
    EXPECT_FALSE(box->IsEditable());
}

// Tab and the Tab character pass from the field; only characters are
// valid keys; the edit key commands reach the field, OK enters while the
// list is closed.
TEST_F(CComboBoxTest, KeysTheFieldPassesAndTheCommands)
{
    CComboBox* const box = Box(kCombo_Editable, {"cat", "dog"});
    CKeyboardMessage const tabDown(kMsg_KeyDown, CKeyboardKey(48, 0), CKeyboardMod(), CSystemTime());
    CKeyboardMessage const tabChar(kMsg_KeyChar, CKeyboardKey(48, 9), CKeyboardMod(), CSystemTime());
    CKeyboardMessage const returnChar(kMsg_KeyChar, CKeyboardKey(36, 13), CKeyboardMod(), CSystemTime());
    EXPECT_TRUE(box->IsPassKey(tabDown));
    EXPECT_TRUE(box->IsPassKey(tabChar));
    EXPECT_FALSE(box->IsPassKey(returnChar));
    EXPECT_TRUE(box->IsValidKey(tabChar));
    EXPECT_FALSE(box->IsValidKey(tabDown));

    box->SetString(CString("dog"), false, false);
    bool pass = true;
    EXPECT_TRUE(box->PreprocessKey(returnChar, pass));
    EXPECT_FALSE(pass) << "the entered command was handled";
    EXPECT_EQ(box->GetStation(), 2u);
    EXPECT_EQ(root->commands, std::vector<CObjID> {kBoxID});
    CKeyboardMessage const selectAll(kMsg_KeyDown, CKeyboardKey(0, 'a'), CKeyboardMod(CKeyboardMod::kCommand),
                                     CSystemTime());
    box->SetSelection(0, 0);
    EXPECT_TRUE(box->PreprocessKey(selectAll, pass));
    int start = -1, end = -1;
    box->GetSelection(start, end);
    EXPECT_EQ(end - start, 3);
    CKeyboardMessage const escape(kMsg_KeyDown, CKeyboardKey(53, 27), CKeyboardMod(), CSystemTime());
    EXPECT_TRUE(box->PreprocessKey(escape, pass));
    EXPECT_TRUE(pass) << "cancel goes on";

    // In the field, up and down are kept from typing.
    bool fieldPass = true;
    EXPECT_TRUE(box->GetEditField()->PreprocessKey(test::KeyDownMessage(126), fieldPass));
    EXPECT_FALSE(fieldPass);
}

} // namespace
} // namespace Dravon
