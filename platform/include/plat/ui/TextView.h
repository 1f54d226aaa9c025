#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "plat/ui/View.h"

namespace plat::ui {

class TextView;

// What a text view tells the object it is given (not owned): its text
// changed by the user's typing, or, as a field editor, editing ended by a
// key (the movement says which, by the platform's numbers).
class TextViewDelegate {
public:
    enum Movement : int {
        kIllegalMovement = 0,
        kReturnMovement = 0x10,
        kTabMovement = 0x11,
        kBacktabMovement = 0x12,
        kCancelMovement = 0x17,
    };

    virtual ~TextViewDelegate() = default;
    virtual void textDidChange(TextView&) {}
    virtual void textDidEndEditing(TextView&, Movement) {}
};

// A view of editable text, and, as a window's field editor, the one text
// view that edits whichever field has the keyboard. Its text is UTF-16, as
// the platform's strings are, and positions count UTF-16 units.
//
// Typing goes through keyDown, which reads each key as the platform's key
// bindings do: a character that is text replaces the selection (or the
// marked text), Delete deletes backward, Return inserts a newline, Tab and
// Shift-Tab a tab or a backtab, Escape cancels, the left and right arrows
// move the caret; other keys do nothing. A field editor does not keep Return,
// Tab, Shift-Tab and Escape: it ends editing and tells its delegate, unless
// a newline is inserted ignoring that (insertNewlineIgnoringFieldEditor).
// Command-A selects all (performKeyEquivalent); cut, copy and paste are the
// fields' own.
//
// Marked text is what an input method shows before it commits it:
// setMarkedText puts it in place of the selection (or of the marked text
// there was), insertText replaces it with committed text, unmarkText
// commits it as it stands.
class TextView : public View {
public:
    struct Range {
        std::size_t location { 0 };
        std::size_t length { 0 };
        friend bool operator==(Range const&, Range const&) = default;
    };

    explicit TextView(Rect frame);

    std::u16string const& string() const { return m_text; }
    // Replaces the text, unmarked, with the caret at its end.
    void setString(std::u16string text);

    bool isFieldEditor() const { return m_fieldEditor; }
    void setFieldEditor(bool fieldEditor) { m_fieldEditor = fieldEditor; }
    bool isEditable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; }
    bool isSelectable() const { return m_selectable || m_editable; }
    void setSelectable(bool selectable) { m_selectable = selectable; }

    TextViewDelegate* delegate() const { return m_delegate; }
    void setDelegate(TextViewDelegate* delegate) { m_delegate = delegate; }

    // Kept within the text.
    Range selectedRange() const { return m_selection; }
    void setSelectedRange(Range range);
    void selectAll();

    bool hasMarkedText() const { return m_marked.length != 0; }
    Range markedRange() const { return m_marked; }
    // `selected` is within the marked text.
    void setMarkedText(std::u16string const& text, Range selected);
    void unmarkText();

    // The typing commands (nothing unless editable).
    void insertText(std::u16string const& text);
    void deleteBackward();
    virtual void insertNewline();
    void insertNewlineIgnoringFieldEditor();
    void insertTab();
    void insertBacktab();
    void cancelOperation();
    void moveLeft();
    void moveRight();

    bool acceptsFirstResponder() const override { return isSelectable(); }
    void keyDown(Event const& event) override;
    void keyUp(Event const&) override {}
    bool performKeyEquivalent(Event const& event) override;
    // "selectAll:" and "delete:".
    bool tryToPerform(std::string_view action) override;

private:
    void replace(Range range, std::u16string const& text);
    void endEditing(TextViewDelegate::Movement movement);
    void changed();

    std::u16string m_text;
    Range m_selection;
    Range m_marked;
    bool m_fieldEditor { false };
    bool m_editable { true };
    bool m_selectable { true };
    TextViewDelegate* m_delegate { nullptr };
};

} // namespace plat::ui
