#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "plat/font/Font.h"
#include "plat/font/Text.h"
#include "plat/testing/Fonts.h"
#include "plat/testing/Graphics.h"
#include "plat/ui/ScrollView.h"
#include "plat/ui/TextField.h"
#include "plat/ui/TextView.h"
#include "plat/ui/Window.h"
#include "support/KeyEvents.h"

namespace {

using plat::ui::Event;
using plat::ui::TextField;
using plat::ui::Window;

Event KeyDown(std::u16string characters) { return plat::testing::KeyDownEvent(std::move(characters)); }

TEST(TextField, EditingReplacesTheSelection)
{
    struct Case {
        char const* name;
        std::u16string start;
        bool selectAll;
        std::u16string typed;
        std::u16string result;
    };
    Case const cases[] = {
        { "typing replaces selected text", u"42", true, u"7", u"7" },
        { "typing at the caret appends", u"42", false, u"7", u"427" },
        { "delete removes the selection", u"42", true, u"\x7f", u"" },
        { "delete removes the character before the caret", u"42", false, u"\x7f", u"4" },
        { "delete on an empty field does nothing", u"", false, u"\x7f\x7f", u"" },
        { "control characters are not text", u"5", false, u"\r\t\x1b", u"5" },
        { "arrows and function keys are not text", u"5", false, u"\xf700\xf704", u"5" },
        { "characters beyond ASCII are text", u"", false, u"\u00e9", u"\u00e9" },
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        TextField field({}, c.start, true);
        if (c.selectAll)
            field.selectAll();
        field.keyDown(KeyDown(c.typed));
        EXPECT_EQ(field.stringValue(), c.result);
        EXPECT_EQ(field.selectionStart(), field.selectionEnd());
        EXPECT_EQ(field.selectionEnd(), c.result.size());
    }
}

TEST(TextField, ALabelOrADisabledFieldTakesNoText)
{
    TextField label({}, u"This file contains 3 frames.", false);
    label.keyDown(KeyDown(u"x"));
    EXPECT_EQ(label.stringValue(), u"This file contains 3 frames.");
    EXPECT_FALSE(label.acceptsFirstResponder());

    TextField disabled({}, u"1", true);
    disabled.setEnabled(false);
    disabled.keyDown(KeyDown(u"x"));
    EXPECT_EQ(disabled.stringValue(), u"1");
    EXPECT_FALSE(disabled.acceptsFirstResponder());
}

TEST(TextField, SettingTheTextPutsTheCaretAtItsEnd)
{
    TextField field({}, u"", true);
    field.selectAll();
    field.setStringValue(u"abc");
    EXPECT_EQ(field.selectionStart(), 3u);
    EXPECT_EQ(field.selectionEnd(), 3u);
}

// A field draws its background, its frame and its text in its attributes,
// wrapped within the frame less two points a side; a label of no background
// or border draws its text alone.
TEST(TextField, DrawsItsBackgroundFrameAndTextInItsAttributes)
{
    plat::testing::ScopedMetricsFont const metrics;
    Window window({ { 0, 0 }, 40, 40 }, Window::kBorderlessWindowMask);
    // The raster is made when it is first drawn.
    plat::testing::SetRecordNewContexts(true);
    (void)window.contentView()->backing();
    plat::testing::SetRecordNewContexts(false);
    TextField& field = window.add(std::make_unique<TextField>(plat::ui::Rect { { 5, 5 }, 30, 30 }, u"", false));
    field.setBordered(true);
    field.setDrawsBackground(true);
    field.setBackgroundColor({ 1, 1, 0, 1 });
    plat::font::TextStyle style;
    style.font = plat::font::Font::ToolTipsFont(0);
    style.color = { 0, 0, 1, 1 };
    style.alignment = plat::font::TextAlignment::Right;
    field.setAttributedStringValue(u"ab cd", style);
    EXPECT_EQ(field.stringValue(), u"ab cd");
    EXPECT_EQ(field.font(), style.font);
    EXPECT_EQ(field.alignment(), plat::font::TextAlignment::Right);
    EXPECT_EQ(field.textColor(), style.color);

    window.display();
    std::vector<std::string> drawn;
    for (std::string const& line : plat::testing::RecordedLog(*window.contentView()->backing())) {
        if (line.rfind("fill ", 0) == 0 || line.rfind("text ", 0) == 0)
            drawn.push_back(line.substr(0, line.find(" color")));
    }
    // Two lines of 14 points right-aligned in 26 (the space hangs past the
    // first): each starts at 5 + 2 + 12;
    // the baselines are the ascent and a line below.
    std::vector<std::string> const expected {
        "fill rect 5 5 30 30",
        "fill rect 5 5 30 1",
        "fill rect 5 34 30 1",
        "fill rect 5 5 1 30",
        "fill rect 34 5 1 30",
        "text \"ab \" font \"DejaVu Sans\" 11 traits 0 at 19 15",
        "text \"cd\" font \"DejaVu Sans\" 11 traits 0 at 19 29",
    };
    EXPECT_EQ(drawn, expected);
}

} // namespace

namespace {

// A field edited through a field editor of its own, that may refuse to end
// its editing.
class EditorField : public TextField {
public:
    EditorField() : TextField({{10, 10}, 80, 20}, u"start", true) {}
    plat::ui::TextView* fieldEditor() override { return &editor; }
    bool textShouldEndEditing(plat::ui::TextView&) override { return mayEnd; }
    void textDidChange() override { ++changes; }

    plat::ui::TextView editor {{}};
    bool mayEnd = true;
    int changes = 0;
};

// Becoming the first responder hands the field editor the text, all of it
// selected; the window's keys go to the editor first and each change comes
// back to the field; a refusal to end editing keeps the field the first
// responder; ending it takes the editor's text and selection and lets the
// editor go.
TEST(TextField, AFieldEditorEditsTheFieldWhileItIsTheFirstResponder)
{
    Window window({{0, 0}, 200, 50}, Window::kBorderlessWindowMask);
    auto& field = window.add(std::make_shared<EditorField>());
    auto& other = window.add(std::make_shared<TextField>(plat::ui::Rect {{100, 10}, 80, 20}, u"", true));
    ASSERT_TRUE(window.makeFirstResponder(&field));
    EXPECT_EQ(field.currentEditor(), &field.editor);
    EXPECT_EQ(field.editor.string(), u"start");
    EXPECT_EQ(field.editor.selectedRange(), (plat::ui::TextView::Range {0, 5}));
    EXPECT_TRUE(field.takesKeysFirst());

    window.sendEvent(KeyDown(u"ab"));
    EXPECT_EQ(field.stringValue(), u"ab");
    EXPECT_EQ(field.changes, 1);
    EXPECT_EQ(field.selectionStart(), 2u) << "the editor's";
    field.replaceSelection(u"c");
    EXPECT_EQ(field.stringValue(), u"abc");
    field.undo();
    EXPECT_EQ(field.stringValue(), u"ab");
    field.setStringValue(u"xyz");
    EXPECT_EQ(field.editor.string(), u"xyz") << "set while editing";

    field.mayEnd = false;
    EXPECT_FALSE(window.makeFirstResponder(&other));
    EXPECT_EQ(window.firstResponder(), &field);
    field.mayEnd = true;
    field.setSelectedRange(1, 2);
    EXPECT_TRUE(window.makeFirstResponder(&other));
    EXPECT_EQ(field.currentEditor(), nullptr);
    EXPECT_EQ(field.editor.delegate(), nullptr);
    EXPECT_EQ(field.stringValue(), u"xyz");
    EXPECT_EQ(field.selectionStart(), 1u);
    EXPECT_EQ(field.selectionEnd(), 2u);
}

// Editing aborted lets the editor go (which may then go itself), the text
// as the field last took it; a field that goes lets its editor go.
TEST(TextField, AFieldAndItsEditorMayGoInEitherOrder)
{
    // A field edited by an editor that someone else holds.
    class HeldEditorField : public TextField {
    public:
        explicit HeldEditorField(plat::ui::TextView* editor) : TextField({{0, 0}, 80, 20}, u"kept", true), mEditor(editor) {}
        plat::ui::TextView* fieldEditor() override { return mEditor; }

    private:
        plat::ui::TextView* mEditor;
    };
    Window window({{0, 0}, 100, 40}, Window::kBorderlessWindowMask);
    auto editor = std::make_unique<plat::ui::TextView>(plat::ui::Rect {});
    auto& field = window.add(std::make_shared<HeldEditorField>(editor.get()));
    ASSERT_TRUE(window.makeFirstResponder(&field));
    editor->insertText(u"typed");
    editor->setString(u"set by program, not taken");
    EXPECT_TRUE(field.abortEditing());
    EXPECT_FALSE(field.abortEditing()) << "once";
    EXPECT_EQ(editor->delegate(), nullptr);
    editor.reset();
    EXPECT_EQ(field.currentEditor(), nullptr);
    EXPECT_EQ(field.stringValue(), u"typed");

    plat::ui::TextView kept {{}};
    {
        HeldEditorField going(&kept);
        EXPECT_TRUE(going.becomeFirstResponder());
        EXPECT_EQ(kept.delegate(), &going);
    }
    EXPECT_EQ(kept.delegate(), nullptr);
}

// A field that hides, or whose holder hides, while it is the first
// responder lets the keyboard go: it is asked to end its editing, and one
// that refuses loses the keyboard and its editor all the same. The keys that
// follow reach nothing, and showing it again gives it nothing back. A text
// view hides with its scroll view the same way.
TEST(TextField, AHiddenFieldLetsTheKeyboardGo)
{
    struct Case {
        char const* name;
        bool holderHides;
        bool mayEnd;
    } const cases[] = {
        {"the field hides", false, true},
        {"its holder hides", true, true},
        {"a field that will not end its editing hides", false, false},
    };
    for (Case const& c : cases) {
        SCOPED_TRACE(c.name);
        Window window({{0, 0}, 200, 50}, Window::kBorderlessWindowMask);
        auto& holder = window.add(std::make_shared<plat::ui::Control>(plat::ui::Rect {{0, 0}, 200, 50}));
        auto const field = std::make_shared<EditorField>();
        holder.addSubview(field);
        ASSERT_TRUE(window.makeFirstResponder(field.get()));
        window.sendEvent(KeyDown(u"ab"));
        field->mayEnd = c.mayEnd;
        plat::ui::Control& hidden = c.holderHides ? holder : *field;
        hidden.setHidden(true);
        EXPECT_EQ(window.firstResponder(), nullptr);
        EXPECT_EQ(field->currentEditor(), nullptr);
        EXPECT_EQ(field->editor.delegate(), nullptr);
        window.sendEvent(KeyDown(u"x"));
        hidden.setHidden(false);
        EXPECT_EQ(window.firstResponder(), nullptr);
        window.sendEvent(KeyDown(u"y"));
        EXPECT_EQ(field->stringValue(), u"ab");
    }

    Window window({{0, 0}, 200, 50}, Window::kBorderlessWindowMask);
    auto& scroll = window.add(std::make_shared<plat::ui::ScrollView>(plat::ui::Rect {{0, 0}, 200, 50}));
    auto const text = std::make_shared<plat::ui::TextView>(plat::ui::Rect {{0, 0}, 200, 50});
    text->setEditable(true);
    text->setSelectable(true);
    scroll.setDocumentView(text);
    ASSERT_TRUE(window.makeFirstResponder(text.get()));
    window.sendEvent(KeyDown(u"ab"));
    scroll.setHidden(true);
    EXPECT_EQ(window.firstResponder(), nullptr);
    window.sendEvent(KeyDown(u"x"));
    EXPECT_EQ(text->string(), u"ab");
}

} // namespace
