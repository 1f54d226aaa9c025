#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

#include "plat/font/Text.h"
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
//
// Layout and drawing. The text is laid out in one font as the platform's
// attributed strings are (plat/font/Text.h): greedy wrapping within the
// text container, the view's width less kLineFragmentPadding on each side;
// each line is a line fragment, defaultLineHeight high. A vertically
// resizable view takes the height its lines need (within its minimum and
// maximum size) after each change of its text, and, inside a scroll view,
// has the scroll view show the line of its caret. drawRect fills the
// background (when it draws one) and draws the text from the top.
//
// Undo. Each change by the user (typing, deleting, marked text) can be
// undone, the last one first; undoing the last change again redoes it.
// Setting the text by program forgets what there was to undo.
class TextView : public View {
public:
    struct Range {
        std::size_t location { 0 };
        std::size_t length { 0 };
        friend bool operator==(Range const&, Range const&) = default;
    };

    static constexpr double kLineFragmentPadding = 5.0;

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

    // -- Look (the font null: the system font at 12 points)

    font::Font const* font() const { return m_style.font; }
    void setFont(font::Font const* font) { m_style.font = font; }
    // Red, green, blue and alpha: black text on white at first.
    std::array<double, 4> textColor() const { return m_style.color; }
    void setTextColor(std::array<double, 4> rgba) { m_style.color = rgba; }
    std::array<double, 4> backgroundColor() const { return m_background; }
    void setBackgroundColor(std::array<double, 4> rgba) { m_background = rgba; }
    bool drawsBackground() const { return m_drawsBackground; }
    void setDrawsBackground(bool draws) { m_drawsBackground = draws; }
    font::TextAlignment alignment() const { return m_style.alignment; }
    void setAlignment(font::TextAlignment alignment) { m_style.alignment = alignment; }
    // How selected text is shown (background, then text colour), and the
    // caret's colour; kept for whoever draws the text being edited.
    struct SelectedTextAttributes {
        std::array<double, 4> background { 0.7, 0.84, 1, 1 };
        std::array<double, 4> foreground { 0, 0, 0, 1 };
    };
    SelectedTextAttributes const& selectedTextAttributes() const { return m_selectedAttributes; }
    void setSelectedTextAttributes(SelectedTextAttributes const& attributes) { m_selectedAttributes = attributes; }
    std::array<double, 4> insertionPointColor() const { return m_insertionPoint; }
    void setInsertionPointColor(std::array<double, 4> rgba) { m_insertionPoint = rgba; }

    // -- Size

    gfx::Size minSize() const { return m_minSize; }
    void setMinSize(gfx::Size size) { m_minSize = size; }
    gfx::Size maxSize() const { return m_maxSize; }
    void setMaxSize(gfx::Size size) { m_maxSize = size; }
    bool isVerticallyResizable() const { return m_verticallyResizable; }
    void setVerticallyResizable(bool resizable) { m_verticallyResizable = resizable; }
    bool isHorizontallyResizable() const { return m_horizontallyResizable; }
    void setHorizontallyResizable(bool resizable) { m_horizontallyResizable = resizable; }
    // Vertically resizable: the height the lines need, within the minimum
    // and maximum heights.
    void sizeToFit();

    // -- Layout (see above)

    // The lines the text takes within `width` (0 for no text).
    std::size_t lineFragmentCount(double width) const;
    // Within the text container.
    std::size_t numberOfLineFragments() const;
    double textContainerWidth() const;
    double defaultLineHeight() const;

    // -- Undo (see above)

    bool canUndo() const { return m_undo.has_value(); }
    void undo();

    bool acceptsFirstResponder() const override { return isSelectable(); }
    void keyDown(Event const& event) override;
    void keyUp(Event const&) override {}
    bool performKeyEquivalent(Event const& event) override;
    // "selectAll:" and "delete:".
    bool tryToPerform(std::string_view action) override;

protected:
    void drawRect(Rect dirty) override;
    // The user changed the text (before the delegate hears of it); nothing
    // here.
    virtual void didChangeText() {}

private:
    // A change by the user: what there was is kept for undo.
    void replace(Range range, std::u16string const& text);
    void rememberForUndo();
    void endEditing(TextViewDelegate::Movement movement);
    void changed();

    std::u16string m_text;
    Range m_selection;
    Range m_marked;
    bool m_fieldEditor { false };
    bool m_editable { true };
    bool m_selectable { true };
    TextViewDelegate* m_delegate { nullptr };
    font::TextStyle m_style;
    std::array<double, 4> m_background { 1, 1, 1, 1 };
    bool m_drawsBackground { true };
    SelectedTextAttributes m_selectedAttributes;
    std::array<double, 4> m_insertionPoint { 0, 0, 0, 1 };
    gfx::Size m_minSize;
    gfx::Size m_maxSize;
    bool m_verticallyResizable { false };
    bool m_horizontallyResizable { false };
    struct Undo {
        std::u16string text;
        Range selection;
    };
    std::optional<Undo> m_undo;
};

} // namespace plat::ui
