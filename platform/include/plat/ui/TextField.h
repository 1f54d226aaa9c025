#pragma once

#include <array>
#include <cstddef>
#include <string>

#include "plat/font/Text.h"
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

    // The selection: [start, end); start == end is a caret.
    std::size_t selectionStart() const { return m_selectionStart; }
    std::size_t selectionEnd() const { return m_selectionEnd; }
    void selectAll();

    bool acceptsFirstResponder() const override { return m_editable && isEnabled(); }
    // A field that cannot edit refuses the keyboard.
    bool becomeFirstResponder() override
    {
        if (!acceptsFirstResponder())
            return false;
        selectAll();
        return true;
    }
    void keyDown(Event const& event) override;

private:
    void replaceSelection(std::u16string const& text);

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
};

} // namespace plat::ui
