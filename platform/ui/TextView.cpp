#include "plat/ui/TextView.h"

#include <algorithm>
#include <utility>

#include "ui/TextCharacters.h"

namespace plat::ui {

using namespace detail;

TextView::TextView(Rect frame) : View(frame) {}

void TextView::setString(std::u16string text)
{
    m_text = std::move(text);
    m_marked = {};
    m_selection = {m_text.size(), 0};
}

void TextView::setSelectedRange(Range range)
{
    std::size_t const location = std::min(range.location, m_text.size());
    m_selection = {location, std::min(range.length, m_text.size() - location)};
}

void TextView::selectAll()
{
    if (isSelectable())
        m_selection = {0, m_text.size()};
}

void TextView::replace(Range range, std::u16string const& text)
{
    m_text.replace(range.location, range.length, text);
    m_selection = {range.location + text.size(), 0};
}

void TextView::changed()
{
    if (m_delegate)
        m_delegate->textDidChange(*this);
}

void TextView::setMarkedText(std::u16string const& text, Range selected)
{
    if (!m_editable)
        return;
    Range const at = hasMarkedText() ? m_marked : m_selection;
    m_text.replace(at.location, at.length, text);
    m_marked = {at.location, text.size()};
    std::size_t const within = std::min(selected.location, text.size());
    m_selection = {at.location + within, std::min(selected.length, text.size() - within)};
    if (text.empty())
        m_marked = {};
    changed();
}

void TextView::unmarkText() { m_marked = {}; }

void TextView::insertText(std::u16string const& text)
{
    if (!m_editable)
        return;
    replace(hasMarkedText() ? m_marked : m_selection, text);
    m_marked = {};
    changed();
}

void TextView::deleteBackward()
{
    if (!m_editable)
        return;
    Range range = m_selection;
    if (range.length == 0) {
        if (range.location == 0)
            return;
        range = {range.location - 1, 1};
    }
    replace(range, std::u16string());
    changed();
}

void TextView::endEditing(TextViewDelegate::Movement movement)
{
    if (m_delegate)
        m_delegate->textDidEndEditing(*this, movement);
}

void TextView::insertNewline()
{
    if (m_fieldEditor)
        endEditing(TextViewDelegate::kReturnMovement);
    else
        insertNewlineIgnoringFieldEditor();
}

void TextView::insertNewlineIgnoringFieldEditor() { insertText(u"\n"); }

void TextView::insertTab()
{
    if (m_fieldEditor)
        endEditing(TextViewDelegate::kTabMovement);
    else
        insertText(u"\t");
}

void TextView::insertBacktab()
{
    if (m_fieldEditor)
        endEditing(TextViewDelegate::kBacktabMovement);
}

void TextView::cancelOperation()
{
    if (m_fieldEditor)
        endEditing(TextViewDelegate::kCancelMovement);
}

void TextView::moveLeft()
{
    m_marked = {};
    std::size_t const at = m_selection.length ? m_selection.location : m_selection.location ? m_selection.location - 1 : 0;
    m_selection = {at, 0};
}

void TextView::moveRight()
{
    m_marked = {};
    std::size_t const end = m_selection.location + m_selection.length;
    m_selection = {m_selection.length ? end : std::min(end + 1, m_text.size()), 0};
}

void TextView::keyDown(Event const& event)
{
    std::u16string typed;
    auto const flush = [&] {
        if (!typed.empty())
            insertText(std::exchange(typed, std::u16string()));
    };
    bool const shift = (event.modifierFlags & kModifierShift) != 0;
    for (char16_t const c : event.characters) {
        if (isTextCharacter(c)) {
            typed += c;
            continue;
        }
        flush();
        switch (c) {
        case kDeleteCharacter:
        case kBackspaceCharacter:
            deleteBackward();
            break;
        case u'\r':
        case kEnterCharacter:
            insertNewline();
            break;
        case u'\t':
            shift ? insertBacktab() : insertTab();
            break;
        case kBacktabCharacter:
            insertBacktab();
            break;
        case kEscapeCharacter:
            cancelOperation();
            break;
        case kLeftArrowCharacter:
            moveLeft();
            break;
        case kRightArrowCharacter:
            moveRight();
            break;
        default:
            break;
        }
    }
    flush();
}

bool TextView::performKeyEquivalent(Event const& event)
{
    bool const commandA = event.type == EventType::KeyDown
        && (event.modifierFlags & (kModifierCommand | kModifierControl | kModifierOption)) == kModifierCommand
        && (event.charactersIgnoringModifiers == u"a" || event.charactersIgnoringModifiers == u"A");
    if (!commandA)
        return false;
    selectAll();
    return true;
}

bool TextView::tryToPerform(std::string_view action)
{
    if (action == "selectAll:") {
        selectAll();
        return true;
    }
    if (action == "delete:" && m_editable) {
        replace(m_selection, std::u16string());
        changed();
        return true;
    }
    return false;
}

} // namespace plat::ui
