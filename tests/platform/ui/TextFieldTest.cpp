#include <string>

#include <gtest/gtest.h>

#include "plat/ui/TextField.h"

namespace {

using plat::ui::Event;
using plat::ui::EventType;
using plat::ui::TextField;

Event KeyDown(std::u16string characters)
{
    Event event;
    event.type = EventType::KeyDown;
    event.characters = event.charactersIgnoringModifiers = characters;
    return event;
}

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

} // namespace
