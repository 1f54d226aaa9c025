#include "plat/ui/TextField.h"

#include <algorithm>

namespace plat::ui {

namespace {

// What Delete types.
constexpr char16_t kDeleteCharacter = 0x7F;
constexpr char16_t kBackspaceCharacter = 0x08;
// The platform puts the arrows, the function keys and their kin in this
// block of the private-use area.
constexpr char16_t kFunctionKeysFirst = 0xF700;
constexpr char16_t kFunctionKeysLast = 0xF8FF;

bool isText(char16_t c)
{
    return c >= 0x20 && c != kDeleteCharacter && !(c >= kFunctionKeysFirst && c <= kFunctionKeysLast);
}

} // namespace

TextField::TextField(Rect frame, std::u16string text, bool editable)
    : Control(frame)
    , m_text(std::move(text))
    , m_editable(editable)
    , m_selectionStart(m_text.size())
    , m_selectionEnd(m_text.size())
{
}

void TextField::setStringValue(std::u16string text)
{
    m_text = std::move(text);
    m_selectionStart = m_selectionEnd = m_text.size();
}

void TextField::selectAll()
{
    m_selectionStart = 0;
    m_selectionEnd = m_text.size();
}

void TextField::replaceSelection(std::u16string const& text)
{
    m_text.replace(m_selectionStart, m_selectionEnd - m_selectionStart, text);
    m_selectionStart = m_selectionEnd = m_selectionStart + text.size();
}

void TextField::keyDown(Event const& event)
{
    if (!m_editable || !isEnabled() || event.type != EventType::KeyDown)
        return;
    for (char16_t const c : event.characters) {
        if (c == kDeleteCharacter || c == kBackspaceCharacter) {
            if (m_selectionStart == m_selectionEnd && m_selectionStart > 0)
                --m_selectionStart;
            replaceSelection(std::u16string());
        } else if (isText(c)) {
            replaceSelection(std::u16string(1, c));
        }
    }
}

} // namespace plat::ui
