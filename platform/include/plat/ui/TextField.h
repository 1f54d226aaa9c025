#pragma once

#include <cstddef>
#include <string>

#include "plat/ui/Control.h"

namespace plat::ui {

// A single-line text field, editable (an entry field) or not (a label).
//
// Editing is the field editor's least: typed characters replace the
// selection, Delete removes the selection or the character before the
// caret, and a field that becomes the first responder selects its whole
// text, so what the user types replaces what was there. Control characters
// (Return, Tab, Escape) and the function keys are not text: they stay for
// the window's buttons. The text is UTF-16, as the platform's strings are;
// positions count UTF-16 units.
class TextField : public Control {
public:
    TextField(Rect frame, std::u16string text, bool editable);

    std::u16string const& stringValue() const { return m_text; }
    // Replaces the text and puts the caret at its end.
    void setStringValue(std::u16string text);

    bool isEditable() const { return m_editable; }
    void setEditable(bool editable) { m_editable = editable; }

    // The selection: [start, end); start == end is a caret.
    std::size_t selectionStart() const { return m_selectionStart; }
    std::size_t selectionEnd() const { return m_selectionEnd; }
    void selectAll();

    bool acceptsFirstResponder() const override { return m_editable && isEnabled(); }
    void becomeFirstResponder() override { selectAll(); }
    void keyDown(Event const& event) override;

private:
    void replaceSelection(std::u16string const& text);

    std::u16string m_text;
    bool m_editable;
    std::size_t m_selectionStart { 0 };
    std::size_t m_selectionEnd { 0 };
};

} // namespace plat::ui
