#include "plat/ui/TextField.h"

#include <algorithm>
#include <memory>

#include "plat/gfx/Context.h"
#include "plat/gfx/GraphicsContext.h"
#include "plat/text/String.h"
#include "ui/TextCharacters.h"

namespace plat::ui {

namespace {

// The space the text keeps from the field's sides.
constexpr double kPadding = 2.0;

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

void TextField::setAttributedStringValue(std::u16string text, font::TextStyle const& attributes)
{
    setStringValue(std::move(text));
    m_style = attributes;
}

void TextField::drawRect(Rect)
{
    gfx::GraphicsContext* const current = gfx::GraphicsContext::Current();
    if (!current)
        return;
    gfx::Context& context = *current->GraphicsPort();
    Rect const bounds { {}, frame().width, frame().height };
    if (m_drawsBackground) {
        auto const& [r, g, b, a] = m_backgroundColor;
        context.SaveGState();
        context.SetRGBFillColor(r, g, b, a);
        context.FillRect(bounds);
        context.RestoreGState();
    }
    if (m_bordered || m_bezeled) {
        context.SaveGState();
        context.SetRGBFillColor(0.5, 0.5, 0.5, 1.0);
        gfx::FrameRect(bounds);
        context.RestoreGState();
    }
    std::unique_ptr<text::String> const string = text::String::CreateWithCharacters(m_text);
    font::DrawText(*string, m_style, { { kPadding, 0 }, std::max(0.0, bounds.width - 2 * kPadding), bounds.height });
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
        if (c == detail::kDeleteCharacter || c == detail::kBackspaceCharacter) {
            if (m_selectionStart == m_selectionEnd && m_selectionStart > 0)
                --m_selectionStart;
            replaceSelection(std::u16string());
        } else if (detail::isTextCharacter(c)) {
            replaceSelection(std::u16string(1, c));
        }
    }
}

} // namespace plat::ui
