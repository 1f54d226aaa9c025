#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "controls/CEditString.h"
#include "controls/EditFixtures.h"
#include "core/CommandIDs.h"
#include "graphics/CDrawTools.h"
#include "layout/CExpressView.h"
#include "layout/LyxaReaders.h"
#include "plat/testing/Beep.h"
#include "plat/ui/Pasteboard.h"
#include "windows/CWindow.h"
#include "windows/STRAVELLCocoaFieldEditor.h"

namespace Dravon {
namespace {

using plat::ui::EventType;
using test::EditRoot;
using test::HeardKey;
using test::KeyDown;
using test::KeyEvent;
namespace keys = test::keys;

constexpr int kNotHandled = CProcess::kEventNotHandled;
constexpr plat::ui::ModifierFlags kCommand = plat::ui::kModifierCommand;
constexpr plat::ui::ModifierFlags kControl = plat::ui::kModifierControl;

std::string Text(CEditString const& field) { return field.GetString().AsUTF8(); }

CEditString* MakeField(CView& parent, CObjID id = CObjID("Test/Field"), unsigned int textOptions = 0,
                       int maxCharacters = 0, CRectL const& frame = CRectL(10, 10, 110, 30),
                       unsigned int viewOptions = 0)
{
    return new CEditString(parent, frame, CEditString::DefaultWhiteSpace(), viewOptions, 0, id, textOptions,
                           test::FieldFont(),
                           kAlign_Default, maxCharacters);
}

class CEditStringTest : public test::UITest {};

// Text options map onto edit options; every field passes Tab and Escape on
// and is framed unless told otherwise, from a layout as from code.
TEST_F(CEditStringTest, TextOptionsMapOntoEditOptions)
{
    using E = CEditString;
    struct Case {
        char const* name;
        unsigned int textOptions;
        unsigned int editOptions;
    };
    Case const cases[] = {
        {"none", 0, E::kFramed | E::kIgnoreTab | E::kIgnoreEscape},
        {"unframed", E::kText_Unframed, E::kIgnoreTab | E::kIgnoreEscape},
        {"multi-line, auto-grow", E::kText_MultiLine | E::kText_AutoGrow,
         E::kMultiLine | E::kAutoGrow | E::kFramed | E::kIgnoreTab | E::kIgnoreEscape},
        {"all", 0x3FF,
         E::kMultiLine | E::kAutoGrow | E::kReadOnly | E::kPassword | E::kScrolling | E::kReturnIsEnter |
             E::kIgnoreFKeys | E::kNoRangeAlert | E::kNoInvalidValueAlert | E::kIgnoreTab | E::kIgnoreEscape},
    };
    EditRoot root;
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(MakeField(root, CObjID(), c.textOptions)->GetOptions().Get(), c.editOptions);
    }

    CPane* const built = MakeLyxaPane("CEditString(width: 80, height: 20, text_multi_line: true, text_framed: false);",
                                      root, nullptr);
    auto* const field = dynamic_cast<CEditString*>(built);
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->GetOptions().Get(), E::kMultiLine | E::kIgnoreTab | E::kIgnoreEscape);
    EXPECT_EQ(field->GetFrameMetrics(), CEditString::DefaultWhiteSpace()); // unframed: no frame added
    EXPECT_TRUE(field->CanTabStop());
}

// A width or height the layout leaves open is measured from the font: the
// metrics font is 7 wide with lines of 14.
TEST_F(CEditStringTest, TheBuilderMeasuresFromTheFont)
{
    struct Case {
        char const* layout;
        CPointL size;
    };
    Case const cases[] = {
        // max(7, 5 x 7) + frame 2 + 2 + white space 1 + 1, + 2; 14 + 4 + 1 + 2.
        {"CEditString(text_characters: 5);", CPointL(43, 21)},
        // 3 digits of "0"; two lines, unframed.
        {"CEditString(text_digits: 3, text_lines: 2, text_framed: false);", CPointL(25, 31)},
        // 3 x 14 + 4 + 1 + 2 + 5.
        {"CEditString(width: 50, text_lines: 3, pad_height: 5);", CPointL(50, 54)},
        {"CEditString(width: 60, height: 16);", CPointL(60, 16)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.layout);
        EditRoot root;
        CPane* const pane = MakeLyxaPane(c.layout, root, nullptr);
        ASSERT_NE(pane, nullptr);
        CRectL frame;
        pane->GetEnclosureView(frame);
        EXPECT_EQ(CPointL(frame.Width(), frame.Height()), c.size);
    }
}

// The least and default sizes: "00" or the text, with the frame's room,
// in the field's font; nothing without a port to measure with.
TEST_F(CEditStringTest, SizesFollowTheFont)
{
    EditRoot root;
    CEditString* const framed = MakeField(root);
    framed->SetString("abcdef");
    EXPECT_EQ(framed->GetMinSize(), CPointL(2 * 7 + 8, 14 + 5));
    EXPECT_EQ(framed->GetDefaultSize(), CPointL(6 * 7 + 8, 14 + 5));
    CEditString* const plain = MakeField(root, CObjID(), CEditString::kText_Unframed);
    EXPECT_EQ(plain->GetMinSize(), CPointL(2 * 7 + 4, 14 + 3));

    // Behind a field: the theme's content brush, from the field's origin.
    CPointL origin(5, 5);
    EXPECT_EQ(framed->GetEraser(&origin).GetForeground(), CDrawTools::Get(true)->Color_3DContent());
    EXPECT_EQ(origin, CPointL(0, 0));

    CView detached(nullptr, nullptr, CRectL(0, 0, 100, 100), 0, 0, 0, 0, CObjID());
    EXPECT_EQ(MakeField(detached)->GetMinSize(), CPointL(0, 0));
}

// The keys a field hands its platform editor, by the field's options: what
// the platform is told (inserted or consumed), what the text becomes, the
// messages sent and the keys passed on to the dialog.
TEST_F(CEditStringTest, KeysAreTakenPassedOnOrLeftToThePlatform)
{
    using E = CEditString;
    struct Case {
        char const* name;
        unsigned int textOptions;
        int maxCharacters;
        int selectionStart;
        int selectionEnd;
        bool validates;
        bool commandsHandled;
        CObjID id;
        THandlerInfo event;
        int status;
        char const* text;
        std::vector<int> codes;
        std::size_t commands;
        std::vector<HeardKey> passed;
    };
    CObjID const id("Test/Field");
    Case const cases[] = {
        {"a letter is the platform's to insert", 0, 0, 0, 0, true, true, id, KeyDown(keys::kE, u"e"), kNotHandled,
         "abcd", {}, 0, {}},
        {"Tab moves on", 0, 0, 0, 0, true, true, id, KeyDown(keys::kTab, u"\t"), 0, "abcd", {}, 0, {}},
        {"Escape goes to the dialog", 0, 0, 0, 0, true, true, id, KeyDown(keys::kEscape, u"\x1b"), 0, "abcd", {}, 0,
         {{'c', 27}}},
        {"Command-period goes to the dialog", 0, 0, 0, 0, true, true, id, KeyDown(47, u".", kCommand), 0, "abcd", {},
         0, {{'d', '.'}}},
        {"Return enters", 0, 0, 0, 0, true, true, id, KeyDown(keys::kReturn, u"\r"), 0, "abcd", {5}, 1, {}},
        {"Return nobody takes goes on", 0, 0, 0, 0, true, false, id, KeyDown(keys::kReturn, u"\r"), 0, "abcd", {5}, 1,
         {{'c', 13}}},
        {"Return types a line break in a multi-line field", E::kText_MultiLine, 0, 0, 0, true, true, id,
         KeyDown(keys::kReturn, u"\r"), kNotHandled, "abcd", {}, 0, {}},
        {"Return is Enter in a multi-line field", E::kText_MultiLine | E::kText_ReturnIsEnter, 0, 0, 0, true, true, id,
         KeyDown(keys::kReturn, u"\r"), 0, "abcd", {5}, 1, {}},
        {"Enter enters", E::kText_MultiLine, 0, 0, 0, true, true, id, KeyDown(keys::kEnter, u"\x03"), 0, "abcd", {5},
         1, {}},
        {"Control-C is not Enter", 0, 0, 0, 0, true, true, id, KeyDown(keys::kC, u"\x03", kControl), kNotHandled,
         "abcd", {}, 0, {}},
        {"the key-up of Return enters nothing", 0, 0, 0, 0, true, true, id,
         KeyEvent(EventType::KeyUp, keys::kReturn, u"\r"), kNotHandled, "abcd", {}, 0, {}},
        {"a refused entry keeps the key", 0, 0, 0, 0, false, true, id, KeyDown(keys::kReturn, u"\r"), 0, "abcd", {}, 0,
         {}},
        {"a field of id 0 is silent and Return goes on", 0, 0, 0, 0, true, true, CObjID(),
         KeyDown(keys::kReturn, u"\r"), 0, "abcd", {}, 0, {{'c', 13}}},
        {"F2 cuts", 0, 0, 1, 3, true, true, id, KeyDown(keys::kF2, std::u16string(1, keys::kF2Char)), 0, "ad", {4}, 0,
         {}},
        {"F2 goes to the dialog when function keys are ignored", E::kText_IgnoreFKeys, 0, 1, 3, true, true, id,
         KeyDown(keys::kF2, std::u16string(1, keys::kF2Char)), 0, "abcd", {}, 0, {{'d', keys::kF2Char}}},
        {"F5 goes to the dialog when function keys are ignored", E::kText_IgnoreFKeys, 0, 0, 0, true, true, id,
         KeyDown(keys::kF5, std::u16string(1, keys::kF5Char)), 0, "abcd", {}, 0, {{'d', keys::kF5Char}}},
        {"Command-X cuts", 0, 0, 0, 2, true, true, id, KeyDown(keys::kX, u"x", kCommand), 0, "cd", {4}, 0, {}},
        {"Command-A selects all", 0, 0, 0, 0, true, true, id, KeyDown(keys::kA, u"a", kCommand), 0, "abcd", {}, 0, {}},
        {"another Command key goes on", 0, 0, 0, 0, true, true, id, KeyDown(12, u"q", kCommand), 0, "abcd", {}, 0,
         {{'d', 'q'}}},
        {"a fifth letter beeps", 0, 4, 0, 0, true, true, id, KeyDown(keys::kE, u"e"), 0, "abcd", {}, 0, {}},
        {"a letter replacing two fits", 0, 4, 1, 3, true, true, id, KeyDown(keys::kE, u"e"), kNotHandled, "abcd", {},
         0, {}},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        EditRoot root;
        root.handlesCommands = c.commandsHandled;
        CEditString* const field = MakeField(root, c.id, c.textOptions, c.maxCharacters);
        if (!c.validates)
            field->SetValidateCallback([](CEditString&, void*, bool) { return false; }, nullptr);
        field->SetString("abcd");
        field->SetEditable(true);
        field->SetSelection(c.selectionStart, c.selectionEnd);
        root.Forget();
        unsigned long const beeps = plat::testing::BeepCount();

        THandlerInfo event = c.event;
        EXPECT_EQ(field->HandleEditStringEvent(event), c.status);
        EXPECT_EQ(Text(*field), c.text);
        EXPECT_EQ(root.Codes(), c.codes);
        EXPECT_EQ(root.commands.size(), c.commands);
        EXPECT_EQ(root.keys, c.passed);
        EXPECT_EQ(plat::testing::BeepCount() - beeps, std::string(c.name) == "a fifth letter beeps" ? 1u : 0u);
        EXPECT_TRUE(field->IsEditable()); // the focus stays whatever the key
    }
}

// A dialog window that hears its fields.
class EditWindow : public CWindow {
public:
    EditWindow()
        : CWindow(nullptr, kWin_Dialog, kWin_CanMove | kWin_CanTarget | kWin_CanBullseye,
                  CWindowState(EMonitor(0), CPointL(100, 100), CPointL(300, 200)),
                  CObjID(), false)
    {
    }
    bool HandleValue(CValueMessage const& message) override
    {
        codes.push_back(message.Value());
        return true;
    }
    bool HandleCommand(CCommandMessage const& message) override
    {
        commands.push_back(message.ID());
        return true;
    }
    std::vector<int> codes;
    std::vector<CObjID> commands;
};

// While a field is edited, its window's field editor holds its text: keys
// go to the field first, what it leaves the editor types, and each change
// comes back to the field (message 4, the length limit); the editor's
// commands act on the field; editing ends with the editor let go.
TEST_F(CEditStringTest, TypingGoesThroughTheWindowsFieldEditor)
{
    EditWindow window;
    window.BuildWindow();
    CEditString* const field
        = MakeField(window, CObjID("Test/Field"), 0, 4, CRectL(10, 10, 90, 30), CView::kView_TabStop);
    window.OpenDisplay();
    field->SetString("ab");
    field->SetEditable(true);
    STRAVELLCocoaFieldEditor* const editor = window.GetFieldEditor(nullptr, false);
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->getDravonEdit(), field);
    EXPECT_EQ(editor->string(), u"ab");
    window.codes.clear();

    auto const type = [&](unsigned int code, std::u16string characters, plat::ui::ModifierFlags modifiers = 0) {
        editor->keyDown(*KeyDown(code, std::move(characters), modifiers).event);
    };
    field->SetSelection(0, 2);
    type(keys::kE, u"x");
    type(keys::kE, u"y");
    EXPECT_EQ(Text(*field), "xy");
    type(keys::kLeft, std::u16string(1, keys::kLeftChar));
    int start = -1;
    int end = -1;
    field->GetSelection(start, end);
    EXPECT_EQ(start, 1) << "the editor's caret";
    EXPECT_EQ(end, 1);
    type(keys::kE, u"z");
    type(keys::kE, u"w");
    EXPECT_EQ(Text(*field), "xzwy");
    unsigned long const beeps = plat::testing::BeepCount();
    type(keys::kE, u"v");
    EXPECT_EQ(Text(*field), "xzwy") << "past the limit";
    EXPECT_EQ(plat::testing::BeepCount(), beeps + 1);
    EXPECT_EQ(window.codes, (std::vector<int>{4, 4, 4, 4}));

    type(keys::kReturn, u"\r");
    EXPECT_EQ(window.codes.back(), 5);
    EXPECT_EQ(window.commands, (std::vector<CObjID>{CObjID("Test/Field")}));

    plat::ui::Event const selectAll = *KeyDown(keys::kA, u"a", kCommand).event;
    EXPECT_TRUE(editor->performKeyEquivalent(selectAll));
    EXPECT_EQ(editor->selectedRange(), (plat::ui::TextView::Range {0, 4}));
    field->DoCut();
    EXPECT_EQ(editor->string(), u"");
    EXPECT_EQ(Text(*field), "");
    field->DoUndo();
    EXPECT_EQ(editor->string(), u"xzwy");

    field->SetEditable(false);
    EXPECT_EQ(editor->getDravonEdit(), nullptr);
    EXPECT_EQ(Text(*field), "xzwy");
}

// Keys reach a field only while it is edited, and never as framework
// keyboard messages.
TEST_F(CEditStringTest, AnIdleFieldLeavesEveryKeyToThePlatform)
{
    EditRoot root;
    CEditString* const field = MakeField(root);
    THandlerInfo event = KeyDown(keys::kReturn, u"\r");
    EXPECT_EQ(field->HandleEditStringEvent(event), kNotHandled);
    EXPECT_TRUE(root.values.empty());
    CKeyboardMessage const message(*event.event);
    EXPECT_FALSE(field->ReceiveKeyboard(message));
}

// Editing begins with message 1 and ends with 5; localised keys typed into
// the field become their text when editing ends; setting the text sends
// nothing.
TEST_F(CEditStringTest, EditingSendsBeganAndEntered)
{
    EditRoot root;
    CEditString* const field = MakeField(root);
    field->SetEditable(true);
    field->SetEditable(true);
    EXPECT_TRUE(field->IsTicking());
    field->SetString("$$$/Test/Key=Shown");
    EXPECT_EQ(Text(*field), "$$$/Test/Key=Shown");
    field->SetString("$$$/Test/Key=Shown");
    field->SetEditable(false);
    EXPECT_FALSE(field->IsTicking());
    EXPECT_EQ(Text(*field), "Shown");
    EXPECT_EQ(root.Codes(), (std::vector<int>{1, 5}));
}

// The validation is asked on every entry with whether it may alert; while
// it runs, no change message goes out.
TEST_F(CEditStringTest, TheValidationDecidesTheEntry)
{
    EditRoot root;
    CEditString* const field = MakeField(root);
    struct Seen {
        int calls = 0;
        bool mayAlert = true;
        bool answer = false;
    } seen;
    field->SetValidateCallback(
        [](CEditString& edit, void* data, bool mayAlert) {
            auto& s = *static_cast<Seen*>(data);
            ++s.calls;
            s.mayAlert = mayAlert;
            edit.Changed(); // silent while the entry is judged
            return s.answer;
        },
        &seen);
    EXPECT_FALSE(field->Entered());
    EXPECT_FALSE(seen.mayAlert); // no process in front
    seen.answer = true;
    EXPECT_TRUE(field->Entered());
    EXPECT_EQ(seen.calls, 2);
    EXPECT_EQ(root.Codes(), (std::vector<int>{5}));
    field->Changed();
    EXPECT_EQ(root.Codes(), (std::vector<int>{5, 4}));
}

// Selections are character ranges within the text; an empty one puts the
// caret at the start. The room left counts the selection as replaced.
TEST_F(CEditStringTest, SelectionsAndRoom)
{
    EditRoot root;
    CEditString* const field = MakeField(root, CObjID(), 0, 5);
    field->SetString("hello");
    struct Case {
        int start;
        int end;
        int wantStart;
        int wantEnd;
        bool fits;
    };
    Case const cases[] = {
        {5, 5, 0, 0, false}, {1, 3, 1, 3, true}, {-2, 9, 0, 5, true}, {4, 2, 4, 4, false}, {0, 0x7FFFFFFF, 0, 5, true},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << ", " << c.end);
        field->SetSelection(c.start, c.end);
        int start = -1;
        int end = -1;
        field->GetSelection(start, end);
        EXPECT_EQ(start, c.wantStart);
        EXPECT_EQ(end, c.wantEnd);
        EXPECT_EQ(field->CanFitMoreCharacters(), c.fits);
    }
}

// Cut, copy and paste go through the pasteboard; paste keeps to the
// length limit (with a beep) and to one line; undo takes the last change
// back; a read-only field changes nothing.
TEST_F(CEditStringTest, ClipboardAndUndo)
{
    EditRoot root;
    CEditString* const field = MakeField(root, CObjID("Test/Field"), 0, 6);
    field->SetString("abcdef");
    field->SetSelection(2, 4);
    field->DoCopy();
    plat::ui::Pasteboard& pasteboard = plat::ui::Pasteboard::withName(plat::ui::kGeneralPboard);
    EXPECT_EQ(pasteboard.stringForType(plat::ui::kStringPboardType), "cd");
    field->DoCut();
    EXPECT_EQ(Text(*field), "abef");
    pasteboard.declareTypes({plat::ui::kStringPboardType});
    pasteboard.setString("12\n345", plat::ui::kStringPboardType);
    field->SetSelection(0, 1);
    unsigned long const beeps = plat::testing::BeepCount();
    field->DoPaste();
    EXPECT_EQ(Text(*field), "123bef");
    EXPECT_EQ(plat::testing::BeepCount(), beeps + 1);
    field->DoUndo();
    EXPECT_EQ(Text(*field), "abef");
    field->SelectAll();
    field->DoClear();
    EXPECT_EQ(Text(*field), "");

    CEditString* const readOnly = MakeField(root, CObjID(), CEditString::kText_ReadOnly);
    readOnly->SetString("fixed");
    readOnly->SelectAll();
    readOnly->DoCut();
    readOnly->DoPaste();
    readOnly->DoClear();
    EXPECT_EQ(Text(*readOnly), "fixed");
    EXPECT_FALSE(readOnly->CanPaste());
}

// The Edit menu's commands work while the field is edited and go by
// otherwise.
TEST_F(CEditStringTest, EditCommandsWorkWhileEditing)
{
    EditRoot root;
    CEditString* const field = MakeField(root);
    field->SetString("words");
    EXPECT_FALSE(field->HandleCommand(CCommandMessage(kCmnd_SelectAll)));
    field->SetEditable(true);
    EXPECT_TRUE(field->HandleCommand(CCommandMessage(kCmnd_SelectAll)));
    EXPECT_TRUE(field->HasSelection());
    EXPECT_TRUE(field->HandleCommand(CCommandMessage(kCmnd_Cut)));
    EXPECT_EQ(Text(*field), "");
    EXPECT_TRUE(field->HandleCommand(CCommandMessage(kCmnd_Paste)));
    EXPECT_EQ(Text(*field), "words");
    EXPECT_FALSE(field->HandleCommand(CCommandMessage(kCmnd_Quit)));
}

// An auto-grow field takes its text's width and, multi-line, its lines,
// keeping the edge its anchor names, and stays within its parent.
TEST_F(CEditStringTest, AutoGrowKeepsTheAnchoredEdgeWithinTheParent)
{
    struct Case {
        int anchor;
        CRectL frame;
        CRectL grown;
    };
    // Text "aaaa bbbb cccc" within widths 3 to 40: 40 + frame metrics 3 + 3
    // wide; three wrapped lines of 14 + frame metrics 3 + 4 high.
    Case const cases[] = {
        {0, CRectL(100, 50, 140, 70), CRectL(100, 50, 146, 99)},
        {1, CRectL(100, 50, 140, 70), CRectL(97, 50, 143, 99)},
        {2, CRectL(100, 50, 140, 70), CRectL(94, 50, 140, 99)},
        {4, CRectL(100, 50, 140, 70), CRectL(97, 36, 143, 85)},
        {6, CRectL(100, 50, 140, 70), CRectL(100, 21, 146, 70)},
        {8, CRectL(100, 50, 140, 70), CRectL(94, 21, 140, 70)},
        {9, CRectL(100, 50, 140, 70), CRectL(100, 50, 146, 99)},
        {12, CRectL(100, 50, 140, 70), CRectL(100, 50, 146, 99)},
        // Pushed back inside the parent (300 x 200).
        {2, CRectL(0, 50, 40, 70), CRectL(0, 50, 46, 99)},
        {0, CRectL(270, 180, 310, 200), CRectL(254, 151, 300, 200)},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(testing::Message() << "anchor " << c.anchor << " from " << c.frame.left << "," << c.frame.top);
        EditRoot root(300, 200);
        auto* const field = new CEditString(root, c.frame, CEditString::DefaultWhiteSpace(), 0, 0, CObjID(),
                                            CEditString::kText_MultiLine | CEditString::kText_AutoGrow, test::FieldFont(),
                                            EPos(c.anchor), 3, 40, 1, 5, kAlign_Default, 0);
        field->SetString("aaaa bbbb cccc");
        field->SetEditable(true);
        CRectL frame;
        field->GetEnclosureView(frame);
        EXPECT_EQ(frame, c.grown);
    }

    // An empty single-line field shrinks to the least width and keeps its
    // height.
    EditRoot root;
    auto* const field = new CEditString(root, CRectL(10, 10, 110, 30), CEditString::DefaultWhiteSpace(), 0, 0,
                                        CObjID(), CEditString::kText_AutoGrow, test::FieldFont(), EPos(0), 3, 128, 1, 3,
                                        kAlign_Default, 0);
    field->SetAutoGrow(true);
    CRectL frame;
    field->GetEnclosureView(frame);
    EXPECT_EQ(frame, CRectL(10, 10, 19, 30));
}

} // namespace
} // namespace Dravon
