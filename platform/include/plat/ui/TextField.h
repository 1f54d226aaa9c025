#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <optional>
#include <string>

#include "plat/font/Text.h"
#include "plat/ui/Control.h"
#include "plat/ui/TextView.h"

namespace plat::ui {

// A single-line text field, editable (an entry field) or not (a label).
//
// A field that becomes the first responder selects its whole text, so what
// the user types replaces what was there, and is edited until it resigns.
// The text is UTF-16, as the platform's strings are; positions count UTF-16
// units.
//
// With a field editor (fieldEditor answers one: a window's shared text
// view), the field hands it its text and selection when it becomes the
// first responder and becomes its delegate; the editor then takes the
// field's keys first (takesKeysFirst), each change it makes comes back to
// the field (textDidChange: validateEditing copies the editor's text), and
// the field's selection, replacements and undo are the editor's. Before the
// field resigns it is asked whether editing may end (textShouldEndEditing:
// a refusal keeps the first responder); then it takes the editor's text
// and lets it go. The answer may close the field's window and take the
// field with it: the field has resigned then, and nothing of it is touched
// again.
//
// Without one the field edits itself, a field editor's least: typed
// characters replace the selection, Delete removes the selection or the
// character before the caret, the last change can be undone. Control
// characters (Return, Tab, Escape) and the function keys are not text: they
// stay for the window's buttons.
//
// The field draws its background, its border, the selection while it is
// the first responder (in the editor's selected-text colour) and its text.
class TextField : public Control, public TextViewDelegate {
public:
    TextField(Rect frame, std::u16string text, bool editable);
    // The editor editing the field is let go.
    ~TextField() override;

    std::u16string const& stringValue() const { return m_text; }
    // Replaces the text (the editor's too while editing) and puts the caret
    // at its end.
    void setStringValue(std::u16string text);

    bool isEditable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; }
    bool isSelectable() const { return m_selectable || m_editable; }
    void setSelectable(bool selectable) { m_selectable = selectable; }
    bool isBezeled() const { return m_bezeled; }
    void setBezeled(bool bezeled) { m_bezeled = bezeled; }
    bool isBordered() const { return m_bordered; }
    void setBordered(bool bordered) { m_bordered = bordered; }
    bool drawsBackground() const { return m_drawsBackground; }
    void setDrawsBackground(bool draws) { m_drawsBackground = draws; }
    // Red, green, blue and alpha; white at first.
    std::array<double, 4> backgroundColor() const { return m_backgroundColor; }
    void setBackgroundColor(std::array<double, 4> rgba) { m_backgroundColor = rgba; }

    // The attributes the text takes: the font (null: the system font at 12
    // points, as text without a font), the colour (black at first) and the
    // alignment (natural at first).
    font::Font const* font() const override { return m_style.font; }
    void setFont(font::Font const* font) override { m_style.font = font; }
    std::array<double, 4> textColor() const { return m_style.color; }
    void setTextColor(std::array<double, 4> rgba) { m_style.color = rgba; }
    font::TextAlignment alignment() const { return m_style.alignment; }
    void setAlignment(font::TextAlignment alignment) { m_style.alignment = alignment; }
    font::TextStyle const& attributes() const { return m_style; }
    // The text with attributes of its own, which become the field's.
    void setAttributedStringValue(std::u16string text, font::TextStyle const& attributes);

    void drawRect(Rect dirty) override;

    // The selection: [start, end); start == end is a caret. The editor's
    // while editing.
    std::size_t selectionStart() const;
    std::size_t selectionEnd() const;
    void setSelectedRange(std::size_t start, std::size_t end);
    void selectAll();
    // Replaces the selection as the user's typing does (the change can be
    // undone and is told as textDidChange); nothing unless editable.
    void replaceSelection(std::u16string const& text);
    bool canUndo() const;
    void undo();

    // -- Editing (see above)

    // The field editor to edit with when the field becomes the first
    // responder; none here: the field edits itself.
    virtual TextView* fieldEditor() { return nullptr; }
    // The editor editing the field; null when none.
    TextView* currentEditor() const { return m_editor; }
    // The editor's text becomes the field's.
    void validateEditing();
    // Whether editing may end; yes here.
    virtual bool textShouldEndEditing(TextView&) { return true; }
    // The editor changed the text: validateEditing, then textDidChange().
    void textDidChange(TextView& editor) override;
    // The text changed by the user; nothing here.
    virtual void textDidChange() {}
    // Ends editing without asking (textShouldEndEditing) or taking the
    // editor's text: the editor is let go. Whether there was one. Whoever
    // destroys an editor while it edits a field aborts the editing first.
    bool abortEditing();

    bool acceptsFirstResponder() const override { return m_editable && isEnabled(); }
    bool becomeFirstResponder() override;
    bool resignFirstResponder() override;
    // An editable field takes keys first while it is the first responder.
    bool takesKeysFirst() const override;
    // To the editor; without one, typed text and Delete are the field's
    // (used), anything else is left to the window.
    bool keyDownFirst(Event const& event) override;
    void keyDown(Event const& event) override;
    void keyUp(Event const& event) override;

protected:
    // What the field shows of its text: the text here.
    virtual std::u16string shownText() const { return m_text; }

private:
    bool isFirstResponder() const;
    // The field's own editing of a key; whether it used it.
    bool editKey(Event const& event);

    std::u16string m_text;
    bool m_editable;
    bool m_selectable { false };
    bool m_bezeled { false };
    bool m_bordered { false };
    bool m_drawsBackground { false };
    std::array<double, 4> m_backgroundColor { 1, 1, 1, 1 };
    font::TextStyle m_style;
    std::size_t m_selectionStart { 0 };
    std::size_t m_selectionEnd { 0 };
    TextView* m_editor { nullptr };
    std::optional<std::u16string> m_undo;
    // Goes with the field: whoever is asked about the field (its delegate)
    // may destroy it, which a weak reference taken before tells.
    std::shared_ptr<char const> m_standing { std::make_shared<char const>(0) };
};

} // namespace plat::ui
